#include "gui/MessageBoxes.h"

#include "gui/Icons.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <exception>

namespace velkard::gui {
namespace {

MessageSink& sink()
{
    static MessageSink s;
    return s;
}

void showBox(BoxKind kind, const QString& caption, const QString& text)
{
    if (sink()) {
        sink()(kind, caption, text);
        return;
    }
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
        QMessageBox::Ok);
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
