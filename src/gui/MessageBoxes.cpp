#include "gui/MessageBoxes.h"

#include "gui/Icons.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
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

void showBox(BoxKind kind, const QString& caption, const QString& text)
{
    if (sink()) {
        sink()(kind, caption, text);
        return;
    }
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
        QMessageBox::Ok, messageParent());
    box.setWindowIcon(windowIcon());
    if (kind == BoxKind::Information) {
        box.adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    box.exec();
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

void showInformation(const QString& text)
{
    showBox(BoxKind::Information, QStringLiteral("Information"), text);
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
