// The document holds single-byte Windows-1252 text; widgets hold QString.
// These two functions are the only crossing between them.
#pragma once

#include <QList>
#include <QString>
#include <string>
#include <string_view>

namespace velkard::gui {

QString fromCp1252(std::string_view bytes);
// A character Windows-1252 cannot hold becomes "?".
std::string toCp1252(const QString& text);

} // namespace velkard::gui
