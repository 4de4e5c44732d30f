#include "gui/MessageBoxes.h"

#include "gui/Icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <exception>

namespace velkard::gui {
namespace {

MessageSink& sink()
{
    static MessageSink s;
    return s;
}

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

void showBox(BoxKind kind, const QString& caption, const QString& text, QWidget* parent = nullptr)
{
    if (sink()) {
        sink()(kind, caption, text);
        return;
    }
    // The box is transient for its parent, so that a Wayland compositor,
    // which places windows itself, puts it over that window.
    if (!parent || !parent->isVisible())
        parent = messageParent();
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
        QMessageBox::Ok, parent);
    box.setWindowIcon(windowIcon());
    // Texts carry file and directory names, which are never markup.
    box.setTextFormat(Qt::PlainText);
    if (kind == BoxKind::Information) {
        box.adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    box.exec();
}

// Lists the box's buttons for a screen reader in the order Tab visits
// them, the order of the desktop's button layout; they were made in another.
void listButtonsAsTabVisits(QMessageBox& box)
{
    const QList<QAbstractButton*> buttons = box.buttons();
    for (QWidget* w = box.nextInFocusChain(); w != &box; w = w->nextInFocusChain())
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && buttons.contains(button))
            button->raise(); // the last of its parent's children
}

// Waits for the answer to a question, its text never markup (a file name
// is not) and Escape its Cancel.
void ask(QMessageBox& box)
{
    listButtonsAsTabVisits(box);
    box.setWindowIcon(windowIcon());
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
}

// After the answer the window the question belongs to is the active one
// again, as after a dialog, so the keys go on there; not where the answer
// shows a dialog, which is to have them.
void returnTo(QWidget* parent)
{
    if (parent && parent->isVisible())
        parent->activateWindow();
}

} // namespace

void setMessageSink(MessageSink s)
{
    sink() = std::move(s);
}

QWidget* messageParent()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    QWidget* main = mainWindow();
    return main && main->isVisible() ? main : nullptr;
}

void setMainWindow(QWidget* window)
{
    mainWindow() = window;
}

void showError(const QString& text)
{
    showBox(BoxKind::Error, QStringLiteral("Velkard"), text + QLatin1Char('.'));
}

void showInformation(const QString& text, QWidget* parent)
{
    showBox(BoxKind::Information, QStringLiteral("Information"), text, parent);
}

SaveAnswer askToSave(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velkard"), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(QStringLiteral("If you do not save, your changes will be lost."));
    box.setDefaultButton(QMessageBox::Save);
    ask(box);
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return SaveAnswer::Save; // the save dialog comes next
    returnTo(parent);
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

bool askToReplace(QWidget* parent, const QString& name)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velkard"),
        QStringLiteral("%1 already exists. Replace it?").arg(name), QMessageBox::Cancel, parent);
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    ask(box);
    returnTo(parent);
    return box.clickedButton() == replace;
}

void guarded(const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
}

} // namespace velkard::gui
