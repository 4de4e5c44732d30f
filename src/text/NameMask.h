// The file list's mask, matched against the names as shown.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <string_view>
#include <vector>

namespace velkard::gui {

// "*.*" means every file, as it does on the system the masks come from,
// names without a dot included. Several masks may be separated by ";";
// they match letter case ignored. Each is compiled once for a fill; the
// usual "*" and "*.cfg" are matched without a regular expression.
class NameMask
{
public:
    explicit NameMask(const QString& mask);
    bool matches(const QString& name) const;
    // The same for a name of printable ASCII, shown as its bytes: a mask
    // of suffixes alone is matched on them, without making the text.
    bool matchesAscii(std::string_view name) const;

private:
    std::vector<QByteArray> suffixes_;
    std::vector<QRegularExpression> patterns_;
};

} // namespace velkard::gui
