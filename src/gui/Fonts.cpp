#include "gui/Fonts.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>
#include <system_error>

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
{
    try {
        thread_ = std::thread([] {
            // Looked up, not linked: the toolkit loads fontconfig where it
            // uses it.
            if (auto* init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
                init();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the toolkit reads it when it first needs it.
    }
}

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
