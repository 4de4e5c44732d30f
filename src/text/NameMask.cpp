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

bool endsWith(const QString& name, const QByteArray& lowerSuffix)
{
    if (name.size() < lowerSuffix.size())
        return false;
    const QChar* tail = name.constData() + (name.size() - lowerSuffix.size());
    for (qsizetype i = 0; i < lowerSuffix.size(); ++i) {
        const char16_t c = tail[i].unicode();
        if (c >= 0x80 || char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != lowerSuffix[i])
            return false;
    }
    return true;
}

bool endsWith(std::string_view name, const QByteArray& lowerSuffix)
{
    if (name.size() < std::size_t(lowerSuffix.size()))
        return false;
    const std::string_view tail = name.substr(name.size() - std::size_t(lowerSuffix.size()));
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c) != lowerSuffix[qsizetype(i)])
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
