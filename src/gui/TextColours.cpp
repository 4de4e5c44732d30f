#include "gui/TextColours.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <cmath>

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

// Re-applies the shade when the label's window takes a new palette. The
// window's palette change arrives after its children have theirs.
class ReadableKeeper : public QObject
{
public:
    ReadableKeeper(QLabel* label, const QColor& hue)
        : QObject(label)
        , label_(label)
        , hue_(hue)
    {
        label->window()->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        const QColor shade = readableShade(hue_, label_->window()->palette().color(QPalette::Window));
        QPalette palette = label_->palette();
        if (palette.color(QPalette::WindowText) == shade)
            return;
        palette.setColor(QPalette::WindowText, shade);
        label_->setPalette(palette);
    }

    QLabel* label_;
    QColor hue_;
};

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableShade(const QColor& hue, const QColor& background)
{
    const QColor start(hue.red(), hue.green(), hue.blue());
    if (contrastRatio(start, background) >= kReadableContrast)
        return start;
    // Towards black where black stands out more than white, else towards
    // white. Along that way the contrast only grows, so halving the
    // interval finds the least change that reaches the goal.
    const double lb = luminance(background);
    const bool darken = (lb + 0.05) / 0.05 > 1.05 / (lb + 0.05);
    double near = hue.lightnessF();
    double far = darken ? 0.0 : 1.0;
    if (contrastRatio(atLightness(hue, far), background) < kReadableContrast)
        return atLightness(hue, far);
    for (int i = 0; i < 20; ++i) {
        const double middle = (near + far) / 2;
        if (contrastRatio(atLightness(hue, middle), background) >= kReadableContrast)
            far = middle;
        else
            near = middle;
    }
    return atLightness(hue, far);
}

void keepReadable(QLabel* label, const QColor& hue)
{
    new ReadableKeeper(label, hue);
}

} // namespace velkard::gui
