// Text that comes from file names, shown in lists, labels and the caption.
// A Linux file name may hold any byte but "/" and NUL: bytes that are not
// UTF-8 and control characters (a newline, a tab, an escape) are shown as
// a stand-in, so a name never breaks a row or a caption into lines.
#pragma once

#include <QString>
#include <string_view>

namespace velkard::gui {

// text with each control character (C0, DEL, C1) and each line or
// paragraph separator replaced by replacement.
QString withoutControls(QString text, QChar replacement);

// A file name's or path's bytes as shown in the file dialogs: decoded as
// UTF-8, with U+FFFD for what does not decode and for control characters.
QString displayName(std::string_view bytes);

// The main window's caption for the open dialog's file-name field:
// "Velkard - New File" while it holds the mask "*.cfg", otherwise
// "Velkard - " and the name, its control characters and U+FFFD (what a
// dialog shows for bytes that are not UTF-8) shown as "?".
QString captionFor(const QString& fileName);

} // namespace velkard::gui
