// The program's pictures from its resources.
#pragma once

#include <QIcon>

class QWidget;

namespace velkard::gui {

// The picture :/icons/<name>.png, with its double-size twin <name>@2x.png
// where a screen is scaled, as QIcon(path) would give it. Both are read with
// the built-in PNG reader: QIcon(path) would have Qt load every image format
// plugin to find one that claims the file. A null icon when the picture is
// missing.
QIcon icon(const char* name);

// The program's icon in every size installed for the desktop (16 to 256
// pixels), each read from its file when asked for and not kept. It offers
// a window the sizes a window manager shows (16 to 64 pixels), so the title
// bar, the task switcher and the panel each take the size they show
// instead of scaling one. Each size is read from
// its file when a window is given the icon, and not kept: give it to the
// windows the window manager lists (the main window, the dialogs and
// message boxes; a dialog shows its parent's icon unless given its own),
// not to every menu and tooltip, which keep the application's icon.
QIcon windowIcon();

// Gives window the windowIcon() once it has painted its first frame:
// reading the sizes takes time the first frame need not wait for. Until then it carries the application's
// icon.
void setWindowIconAfterFirstPaint(QWidget* window);

} // namespace velkard::gui
