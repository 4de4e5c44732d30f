#include "gui/Icons.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace velkard::gui {
namespace {

QPixmap readPng(const QString& path, qreal devicePixelRatio)
{
    QImageReader reader(path, "png");
    // Only the named format: no plugin is asked whether it reads the file.
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// Waits for the window's first paint, then, once that frame is out, sets
// the application's icon for every window.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(windowIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QIcon icon(const char* name)
{
    const QString base = QStringLiteral(":/icons/") + QLatin1String(name);
    QIcon result;
    for (const auto& [suffix, ratio] : { std::pair { ".png", 1.0 }, std::pair { "@2x.png", 2.0 } }) {
        // As with QIcon(path), the @2x picture is added only where a screen
        // is scaled; elsewhere the window icon would offer it as well.
        if (ratio > 1.0 && !(qApp->devicePixelRatio() > 1.0))
            break;
        const QPixmap pixmap = readPng(base + QLatin1String(suffix), ratio);
        if (!pixmap.isNull())
            result.addPixmap(pixmap);
    }
    return result;
}

QIcon windowIcon()
{
    // :/window-icon/<size>/<app id>.png, the same files as the desktop's
    // icon theme gets.
    const QDir sizes(QStringLiteral(":/window-icon"));
    QIcon result;
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const QDir dir(sizes.filePath(size));
        // Picked by name here: a name filter would compile a regular
        // expression, which brings in half a megabyte of its compiler.
        for (const QString& file : dir.entryList(QDir::Files)) {
            if (!file.endsWith(QLatin1String(".png")))
                continue;
            const QPixmap pixmap = readPng(dir.filePath(file), 1.0);
            if (!pixmap.isNull())
                result.addPixmap(pixmap);
        }
    }
    return result;
}

void setWindowIconAfterFirstPaint(QWidget* window)
{
    new FirstPaintWatcher(window);
}

} // namespace velkard::gui
