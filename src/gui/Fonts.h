// The program's own fonts. Every window keeps the System font (the
// desktop's sans face at 10 points, as it was at start) and every control
// the face its form gives it, whatever the application's font becomes once
// the windows exist: a desktop theme may set its own, larger font then, and
// the windows' fixed sizes would cut their texts.
#pragma once

#include <QFont>

class QWidget;

namespace velkard::gui {

// The System font, taken from the application's font the first time it is
// asked for: call it once at start, before any window exists.
QFont systemFont();

// Fixes window's font: what its form set on the window itself, the System
// font for the rest, every property set so that no later change of the
// application's font reaches the window or its controls. Call it once the
// form is set up.
void keepOwnFonts(QWidget* window);

// Keeps the family widget's form names, with a fallback of the same kind
// (hint) where the desktop lacks that family.
void setFallback(QWidget* widget, QFont::StyleHint hint);

} // namespace velkard::gui
