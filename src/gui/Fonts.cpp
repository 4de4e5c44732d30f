#include "gui/Fonts.h"

#include <QApplication>
#include <QWidget>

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
    own.setResolveMask(QFont::AllPropertiesResolved);
    window->setFont(own);
}

void setFallback(QWidget* widget, QFont::StyleHint hint)
{
    QFont font = widget->font();
    font.setStyleHint(hint);
    widget->setFont(font);
}

} // namespace velkard::gui
