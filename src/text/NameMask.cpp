#include "text/NameMask.h"

#include <algorithm>

namespace velkard::gui {
namespace {

// "*" and then ASCII text only, none of it a wildcard nor a letter that
// ignoring case matches a character beyond ASCII as well ("k" the Kelvin
// sign, "s" the long s).
bool isPlainSuffix(const QString& pattern)
{
    if (!pattern.startsWith(QLatin1Char('*')))
        return false;
    for (const QChar c : QStringView(pattern).mid(1))
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f || QStringView(u"*?[]\\kKsS").contains(c))
            return false;
    return true;
}

char16_t codeOf(QChar c)
{
    return c.unicode();
}

char16_t codeOf(char c)
{
    return static_cast<unsigned char>(c);
}

// Whether name (a QString, or a string_view of bytes) ends in lowerSuffix,
// ASCII letter case ignored.
template <class Text> bool endsWith(const Text& name, const QByteArray& lowerSuffix)
{
    const auto length = std::size_t(lowerSuffix.size());
    if (std::size_t(name.size()) < length)
        return false;
    const auto tail = name.begin() + (std::size_t(name.size()) - length);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = codeOf(tail[i]);
        if (c >= 0x80 || char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != lowerSuffix[qsizetype(i)])
            return false;
    }
    return true;
}

} // namespace

NameMask::NameMask(const QString& mask)
{
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString m = part.trimmed();
        const QString pattern = m == QLatin1String("*.*") ? QStringLiteral("*") : m;
        if (isPlainSuffix(pattern))
            suffixes_.push_back(pattern.mid(1).toLatin1().toLower());
        else
            patterns_.push_back(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive));
    }
}

bool NameMask::matches(const QString& name) const
{
    return std::any_of(suffixes_.begin(), suffixes_.end(),
               [&](const QByteArray& suffix) { return endsWith(name, suffix); })
        || std::any_of(patterns_.begin(), patterns_.end(),
            [&](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); });
}

bool NameMask::matchesAscii(std::string_view name) const
{
    if (!patterns_.empty())
        return matches(QString::fromLatin1(name.data(), qsizetype(name.size())));
    return std::any_of(
        suffixes_.begin(), suffixes_.end(), [&](const QByteArray& suffix) { return endsWith(name, suffix); });
}

} // namespace velkard::gui
