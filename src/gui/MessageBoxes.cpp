#include "gui/MessageBoxes.h"

#include "document/Document.h"
#include "gui/Icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <exception>

namespace velkard::gui {
namespace {

// A box's informative text: plain text (a file name is never markup) that
// wraps, as the box's main text does, rather than one line per paragraph.
QString informative(const QString& detail)
{
    return Qt::convertFromPlainText(detail, Qt::WhiteSpaceNormal);
}

MessageSink& sink()
{
    static MessageSink s;
    return s;
}

DetailedMessageSink& detailedSink()
{
    static DetailedMessageSink s;
    return s;
}

// A QPointer, so it turns null by itself when the main window is destroyed.
QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

void showBox(BoxKind kind, const QString& caption, const QString& text, const QString& detail,
    QWidget* parent = nullptr)
{
    if (detailedSink()) {
        detailedSink()(kind, caption, text, detail);
        return;
    }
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
    // The informative text follows no text format of its own: made rich
    // text from plain, a name in it is shown as it stands.
    if (!detail.isEmpty()) {
        box.setInformativeText(informative(detail));
        // As wide as the detail needs, up to a third of the screen, and not
        // as narrow as a short main text would make it.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const int most = screen ? screen->availableGeometry().width() / 3 : 480;
            label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(detail), most));
        }
    }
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
    if (!box.escapeButton())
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

void setDetailedMessageSink(DetailedMessageSink s)
{
    detailedSink() = std::move(s);
}

QString reasonOf(const std::exception& error)
{
    const auto* core = dynamic_cast<const Error*>(&error);
    return core ? QString::fromLocal8Bit(core->reason()) : QString();
}

QString failureOf(const std::exception& error)
{
    const QString what = QString::fromUtf8(error.what());
    const QString reason = reasonOf(error);
    return reason.isEmpty() ? what : what + QStringLiteral(": ") + reason;
}

QWidget* messageParent()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    // The active window can be null, for instance while another program has the focus.
    QWidget* main = mainWindow();
    return main && main->isVisible() ? main : nullptr;
}

void setMainWindow(QWidget* window)
{
    mainWindow() = window;
}

void showError(const QString& text, const QString& detail)
{
    showBox(BoxKind::Error, QStringLiteral("Velkard"), text + QLatin1Char('.'), detail);
}

void showInformation(const QString& text, QWidget* parent, const QString& detail)
{
    showBox(BoxKind::Information, QStringLiteral("Information"), text, detail, parent);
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

bool askToOverwriteChanged(QWidget* parent, const QString& name)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velkard"),
        QStringLiteral(
            "%1 has been changed by another program since it was opened or saved here. Overwrite it?")
            .arg(name),
        QMessageBox::Cancel, parent);
    box.setInformativeText(QStringLiteral("Overwrite replaces the other program's text with this one."));
    QPushButton* overwrite = box.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    ask(box);
    returnTo(parent);
    return box.clickedButton() == overwrite;
}

namespace {

// A warning box of three answers: the first, the second (which drops
// something) and "Later" (Escape), which leaves things as they are; the
// index of the answer given, Later's (2) when the box is closed otherwise.
int askFirstSecondOrLater(QWidget* parent, const QString& text, const QString& detail, const QString& first,
    const QString& second, bool firstIsDefault)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velkard"), text, QMessageBox::NoButton, parent);
    box.setInformativeText(informative(detail));
    const QPushButton* buttons[] = { box.addButton(first, QMessageBox::AcceptRole),
        box.addButton(second, QMessageBox::DestructiveRole),
        box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole) };
    box.setDefaultButton(const_cast<QPushButton*>(buttons[firstIsDefault ? 0 : 2]));
    box.setEscapeButton(const_cast<QPushButton*>(buttons[2]));
    ask(box);
    returnTo(parent);
    return box.clickedButton() == buttons[0] ? 0 : box.clickedButton() == buttons[1] ? 1 : 2;
}

} // namespace

BackupAnswer askAboutInterruptedSave(
    QWidget* parent, const QString& name, const QString& backup, const QString& time)
{
    const int answer = askFirstSecondOrLater(parent,
        QStringLiteral("A save of %1 was stopped before it ended (%2). %1 may hold the new text over part of "
                       "the old one; its whole old text is kept beside it in %3.")
            .arg(name, time, backup),
        QStringLiteral(
            "Restore Old Text writes the old text back into %1. Keep File keeps %1 as it is now and "
            "removes the copy. Later leaves both as they are.")
            .arg(name),
        QStringLiteral("Restore Old Text"), QStringLiteral("Keep File"), false);
    return answer == 0 ? BackupAnswer::Restore : answer == 1 ? BackupAnswer::Keep : BackupAnswer::Later;
}

RescueAnswer askAboutRescue(QWidget* parent, const QString& name, const QString& time, const QString& path)
{
    const QString of = name.isEmpty() ? QStringLiteral("a new configuration") : name;
    const int answer = askFirstSecondOrLater(parent,
        QStringLiteral(
            "Changes to %1 were not saved when Velkard ended. A copy of them, written at %2, is kept "
            "in %3.")
            .arg(of, time, path),
        QStringLiteral(
            "Open It shows them again, as changes not yet saved%1. Discard removes the copy. Later "
            "keeps it and asks again at the next start.")
            .arg(name.isEmpty() ? QString() : QStringLiteral(" to ") + name),
        QStringLiteral("Open It"), QStringLiteral("Discard"), true);
    return answer == 0 ? RescueAnswer::Open : answer == 1 ? RescueAnswer::Discard : RescueAnswer::Later;
}

namespace {

// A box of its own beside parent, which stays usable: nothing waits for it.
void tellWithoutWaiting(QWidget* parent, const QString& text, const QString& detail)
{
    if (detailedSink()) {
        detailedSink()(BoxKind::Notice, QStringLiteral("Velkard"), text, detail);
        return;
    }
    if (sink()) {
        sink()(BoxKind::Notice, QStringLiteral("Velkard"), text);
        return;
    }
    auto* box
        = new QMessageBox(QMessageBox::Information, QStringLiteral("Velkard"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowIcon(windowIcon());
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(informative(detail));
    box->show();
}

} // namespace

void tellChangedOnDisk(QWidget* parent, const QString& name)
{
    tellWithoutWaiting(parent,
        QStringLiteral("%1 has been changed by another program since it was opened or saved here.").arg(name),
        QStringLiteral("Saving it will ask before writing over that change."));
}

void tellNotReadThere(QWidget* parent, const QString& name, const QString& folder, const QString& where)
{
    tellWithoutWaiting(parent, QStringLiteral("The game never reads %1 in %2.").arg(name, folder), where);
}

void tellRemoved(QWidget* parent, const QString& name)
{
    showBox(BoxKind::Information, QStringLiteral("Velkard"),
        QStringLiteral("%1 has been removed since it was opened or saved here.").arg(name),
        QStringLiteral("Choose where to save it in the Save dialog."), parent);
}

void guarded(const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()), reasonOf(e));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
}

} // namespace velkard::gui
