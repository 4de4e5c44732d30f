// The program's pictures from its resources.
#pragma once

#include <QIcon>

namespace velkard::gui {

// The picture :/icons/<name>.png, with its double-size twin <name>@2x.png
// where a screen is scaled, as QIcon(path) would give it. Both are read with
// the built-in PNG reader: QIcon(path) would have Qt load every image format
// plugin to find one that claims the file. A null icon when the picture is
// missing.
QIcon icon(const char* name);

// The program's icon in every size installed for the desktop (16 to 256
// pixels), so the window manager, the task switcher and the panel each
// take the size they show instead of scaling one.
QIcon windowIcon();

} // namespace velkard::gui
