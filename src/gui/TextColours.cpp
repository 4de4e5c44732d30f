#include "gui/TextColours.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <cmath>
#include <functional>

namespace velkard::gui {
namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green())
        + 0.0722 * channel(colour.blue());
}

// The hue at HSL lightness l, rounded to the 8-bit colour that is painted.
QColor atLightness(const QColor& hue, double l)
{
    const QColor shade = QColor::fromHslF(hue.hslHueF(), hue.hslSaturationF(), float(l));
    return QColor(shade.red(), shade.green(), shade.blue());
}

// Runs its function again when the watched widget takes a new palette.
class PaletteFollower : public QObject
{
public:
    PaletteFollower(QWidget* watched, QObject* owner, std::function<void()> apply)
        : QObject(owner)
        , apply_(std::move(apply))
    {
        watched->installEventFilter(this);
        apply_();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            apply_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> apply_;
};

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableShade(const QColor& hue, const QColor& background, double needed)
{
    const QColor start(hue.red(), hue.green(), hue.blue());
    if (contrastRatio(start, background) >= needed)
        return start;
    // Towards black where black stands out more than white, else towards
    // white. Along that way the contrast only grows, so halving the
    // interval finds the least change that reaches the goal.
    const double lb = luminance(background);
    const bool darken = (lb + 0.05) / 0.05 > 1.05 / (lb + 0.05);
    double near = hue.lightnessF();
    double far = darken ? 0.0 : 1.0;
    if (contrastRatio(atLightness(hue, far), background) < needed)
        return atLightness(hue, far);
    for (int i = 0; i < 20; ++i) {
        const double middle = (near + far) / 2;
        if (contrastRatio(atLightness(hue, middle), background) >= needed)
            far = middle;
        else
            near = middle;
    }
    return atLightness(hue, far);
}

void followPalette(QWidget* widget, std::function<void()> apply)
{
    new PaletteFollower(widget, widget, std::move(apply));
}

void keepReadable(QLabel* label, const QColor& hue)
{
    // The label's window is watched, whose colour the text is on.
    new PaletteFollower(label->window(), label, [label, hue] {
        const QColor shade = readableShade(hue, label->window()->palette().color(QPalette::Window));
        QPalette palette = label->palette();
        if (palette.color(QPalette::WindowText) == shade)
            return;
        palette.setColor(QPalette::WindowText, shade);
        label->setPalette(palette);
    });
}

} // namespace velkard::gui
