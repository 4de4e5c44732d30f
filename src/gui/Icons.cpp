#include "gui/Icons.h"

#include "gui/IconPixels.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace velkard::gui {
namespace {

QPixmap readPng(const QString& path, qreal devicePixelRatio)
{
    // The pictures of every start are compiled in as pixels: no PNG is
    // decoded for them, and no image format plugin looked for.
    for (const BuiltInPicture* p = kBuiltInPictures; p->resource; ++p)
        if (path == QLatin1String(p->resource)) {
            QPixmap pixmap = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p->argb), p->width,
                p->height, QImage::Format_ARGB32_Premultiplied));
            pixmap.setDevicePixelRatio(devicePixelRatio);
            return pixmap;
        }
    QImageReader reader(path, "png");
    // Only the named format: no plugin is asked whether it reads the file.
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

constexpr int kLargestShown = 64;

// The icon in the sizes drawn for it, each read from its file whenever it
// is asked for. A window hands its icon to the window system when it is
// made, which keeps a copy of its own; kept here as well, the sizes would
// take about 350 KiB for nothing.
class SizesEngine : public QIconEngine
{
public:
    // One file for each size; the icon is square.
    using Files = QList<std::pair<int, QString>>;
    explicit SizesEngine(Files files)
        : files_(std::move(files))
    { }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (files_.isEmpty())
            return {};
        const QSize shown = actualSize(size, {}, {});
        QPixmap pixmap = readPng(bestFor(size).second, 1.0);
        if (!pixmap.isNull() && pixmap.size() != shown)
            pixmap = pixmap.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }
    // As Qt's own icons: the closest size drawn, never larger than asked.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (files_.isEmpty())
            return {};
        const int side = std::min({ bestFor(size).first, size.width(), size.height() });
        return { side, side };
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    // The sizes a window hands to the window system, which decodes each one
    // when a window is given the icon: those a window manager draws, in
    // title bars and task switchers. The larger ones are for launchers,
    // which take them from the icon theme; they are still drawn when asked
    // for by size.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& [side, file] : files_)
            if (side <= kLargestShown)
                sizes << QSize(side, side);
        return sizes;
    }
    bool isNull() override { return files_.isEmpty(); }
    QIconEngine* clone() const override { return new SizesEngine(files_); }

private:
    // The smallest size drawn at least as large as asked, else the largest.
    const std::pair<int, QString>& bestFor(const QSize& size) const
    {
        const int wanted = std::min(size.width(), size.height());
        const std::pair<int, QString>* best = nullptr;
        for (const auto& entry : files_)
            if (entry.first >= wanted && (!best || entry.first < best->first))
                best = &entry;
        if (best)
            return *best;
        return *std::max_element(
            files_.cbegin(), files_.cend(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    Files files_;
};

// Waits for the window's first paint, then, once that frame is out, gives
// it the icon in the sizes a window shows.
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
                    static_cast<QWidget*>(parent())->setWindowIcon(windowIcon());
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
    SizesEngine::Files files;
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const QDir dir(sizes.filePath(size));
        // Picked by name here: a name filter would compile a regular
        // expression, which brings in half a megabyte of its compiler.
        for (const QString& file : dir.entryList(QDir::Files))
            if (file.endsWith(QLatin1String(".png")) && size.toInt() > 0)
                files.append({ size.toInt(), dir.filePath(file) });
    }
    // Largest first: a window hands the sizes over in this order, gathered
    // in one buffer, which then grows least. Smallest first, the program's
    // peak memory is about 0.4 MB higher.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return QIcon(new SizesEngine(std::move(files)));
}

void setWindowIconAfterFirstPaint(QWidget* window)
{
    new FirstPaintWatcher(window);
}

} // namespace velkard::gui
