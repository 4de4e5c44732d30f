// Tells a screen reader what an action did, where nothing moves the focus
// to say it. Qt 6.4 has no announcement of its own, and Orca passes over
// a changed name or description (on a label by its role; on the focused
// control because Qt sends the object, not the text, with the change): what
// it speaks is a notification that shows, so each announcement is one.
#pragma once

#include <QString>

class QWidget;

namespace velkard::gui {

// Shows text as a notification of window (the window of widget) for a
// screen reader: an object of no size, which nothing draws.
void announce(QWidget* widget, const QString& text);

// The notification announce() last showed in widget's window, or an empty
// text.
QString lastAnnouncement(const QWidget* widget);

} // namespace velkard::gui
