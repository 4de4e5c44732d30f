// The document holds single-byte Windows-1252 text; widgets hold QString.
// These two functions are the only crossing between them.
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace velkard::gui {

QString fromCp1252(std::string_view bytes);
// A character Windows-1252 cannot hold becomes "?".
std::string toCp1252(const QString& text);

// A value from the document as a field shows it, or none when a byte of it
// cannot be shown as it stands: a control character, or one of the five
// bytes Windows-1252 leaves unassigned.
std::optional<QString> fieldText(std::string_view bytes);

} // namespace velkard::gui
