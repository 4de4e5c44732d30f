// The program's own fonts. Every window keeps the System font (the
// desktop's sans face at 10 points, as it was at start) and every control
// the face its form gives it, whatever the application's font becomes once
// the windows exist: a desktop theme may set its own, larger font then, and
// the windows' fixed sizes would cut their texts.
#pragma once

#include <QFont>
#include <thread>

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

// Reads the desktop's font configuration (fontconfig's, which the
// toolkit's font database reads at the first text laid out) on a thread of
// its own, while the application connects to the display. Make it before
// the application object and call ready() before the first window is
// made; without fontconfig, or where no thread can be started, it does
// nothing.
class FontConfigWarmup
{
public:
    FontConfigWarmup();
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup&) = delete;
    FontConfigWarmup& operator=(const FontConfigWarmup&) = delete;

    // Waits until the configuration is read; read twice at once, it would
    // be read by both threads.
    void ready();

private:
    std::thread thread_;
};

} // namespace velkard::gui
