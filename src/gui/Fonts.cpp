/*
 * Takes one copy of the application's font for later calls to share, completes window fonts from
 * it, and has a thread initialise fontconfig early.
 */
#include "gui/Fonts.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>

namespace velkard::gui {

QFont systemFont()
{
    static const QFont font = [] {
        QFont system = QApplication::font();
        system.setStyleHint(QFont::SansSerif);
        system.setPointSize(10);
        return system;
    }();
    return font;
}

void keepOwnFonts(QWidget* window)
{
    QFont own = window->font().resolve(systemFont());
    // Values resolve() filled in still count as inherited until the mask marks them set.
    own.setResolveMask(QFont::AllPropertiesResolved);
    window->setFont(own);
}

void setFallback(QWidget* widget, QFont::StyleHint hint)
{
    QFont font = widget->font();
    font.setStyleHint(hint);
    widget->setFont(font);
}

FontConfigWarmup::FontConfigWarmup()
    : thread_([] {
        // Looked up, not linked: the toolkit loads fontconfig where it uses it.
        if (auto* init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
            init();
    })
{ }

FontConfigWarmup::~FontConfigWarmup()
{
    ready();
}

void FontConfigWarmup::ready()
{
    // The destructor may follow an explicit ready(), and a second join would throw.
    if (thread_.joinable())
        thread_.join();
}

} // namespace velkard::gui
