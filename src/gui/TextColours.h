// Coloured text that stays readable on light and dark window colours.
#pragma once

#include <QColor>
#include <functional>

class QLabel;
class QWidget;

namespace velkard::gui {

// The contrast ratio of two colours as WCAG 2 defines it: from 1 (the same
// luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The text contrast that normal-sized text needs to be read with ease.
inline constexpr double kReadableContrast = 4.5;
// The contrast the edge of a graphic needs to be seen (a colour swatch's
// outline).
inline constexpr double kGraphicContrast = 3.0;

// hue itself where it reaches the contrast needed on background; otherwise
// the same hue made darker on a light background or lighter on a dark one,
// only as far as needed. Where no shade of the hue reaches it (a middle
// grey), the shade that comes closest.
QColor readableShade(const QColor& hue, const QColor& background, double needed = kReadableContrast);

// Runs apply now, and again whenever widget takes a new palette (a theme
// switch), for as long as widget lives.
void followPalette(QWidget* widget, std::function<void()> apply);

// Paints label's text in the readable shade of hue on its window's
// colour, now and whenever the window's palette changes.
void keepReadable(QLabel* label, const QColor& hue);

} // namespace velkard::gui
