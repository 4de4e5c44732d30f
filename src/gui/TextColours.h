// Coloured text that stays readable on light and dark window colours.
#pragma once

#include <QColor>

class QLabel;

namespace velkard::gui {

// The contrast ratio of two colours as WCAG 2 defines it: from 1 (the same
// luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The text contrast that normal-sized text needs to be read with ease.
inline constexpr double kReadableContrast = 4.5;

// hue itself where it reaches kReadableContrast on background; otherwise
// the same hue made darker on a light background or lighter on a dark one,
// only as far as needed. Where no shade of the hue reaches it (a middle
// grey), the shade that comes closest.
QColor readableShade(const QColor& hue, const QColor& background);

// Paints label's text in the readable shade of hue on its window's
// colour, now and whenever the window's palette changes (a theme switch).
void keepReadable(QLabel* label, const QColor& hue);

} // namespace velkard::gui
