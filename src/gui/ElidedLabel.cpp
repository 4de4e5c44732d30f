/*
 * The cut text is worked out from the current font, width and mode at each paint and tooltip
 * request, so text() stays whole and a resize leaves nothing stale.
 */
#include "gui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace velkard::gui {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), mode_, contentsRect().width());
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    mode_ = mode;
    // The base class knows nothing of mode_, so the repaint is asked for here.
    update();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

bool ElidedLabel::event(QEvent* event)
{
    // The tooltip shows the whole text only when part of it is hidden.
    if (event->type() == QEvent::ToolTip) {
        if (shownText() != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            // Although true is returned, an ignored tooltip event still goes on to the parent
            // widget.
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

} // namespace velkard::gui
