/*
 * Converts between Windows-1252 bytes and QString, one byte per character, with a table for 0x80
 * to 0x9F that decoding indexes and encoding searches.
 */
#include "text/Cp1252.h"

#include "document/Cp1252Table.h"

namespace velkard::gui {
namespace {

char encode(char32_t c)
{
    // U+0080 to U+009F must go to the search: Windows-1252 uses those bytes for other characters.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // Unsigned, or bytes from 0x80 could turn negative and miss the table.
    for (unsigned char b : bytes)
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
    return out;
}

std::optional<QString> fieldText(std::string_view bytes)
{
    // One tab refuses the whole value; an empty value passes.
    for (const unsigned char b : bytes)
        if (b < 0x20 || b == 0x7f || b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d)
            return std::nullopt;
    return fromCp1252(bytes);
}

std::string toCp1252(const QString& text)
{
    std::string out;
    // Enough room: a surrogate pair is two units but gives one byte.
    out.reserve(static_cast<std::size_t>(text.size()));
    // Walk by code point, so a character outside the BMP gives one "?".
    for (char32_t c : text.toUcs4())
        out.push_back(encode(c));
    return out;
}

} // namespace velkard::gui
