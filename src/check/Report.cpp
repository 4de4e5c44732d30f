// The findings as text: the compilers' "FILE:LINE:COLUMN: kind: text" form.
#include "check/GameCheck.h"

#include "document/Cp1252Table.h"

namespace velkard::check {

namespace {

void escapeByte(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += "\\x";
        out += "0123456789abcdef"[byte >> 4];
        out += "0123456789abcdef"[byte & 15];
    }
}

bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

// The text in UTF-8, its control characters escaped.
std::string utf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            escapeByte(out, byte);
            continue;
        }
        char32_t code = byte < 0x80 ? byte : byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
        if (code >= 0x80 && code < 0xA0)
            code = 0xFFFD; // an unassigned byte: no C1 control on a terminal
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

} // namespace

std::string_view severityName(Severity severity)
{
    switch (severity) {
    case Severity::error:
        return "error";
    case Severity::warning:
        return "warning";
    case Severity::note:
        break;
    }
    return "note";
}

namespace {

// The length of the UTF-8 sequence at text[i] of a character that is no
// control, or 0 where none starts.
std::size_t printableUtf8At(std::string_view text, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return isControl(lead) ? 0 : 1;
    const std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2
        : lead >= 0xE0 && lead < 0xF0                      ? 3
        : lead >= 0xF0 && lead < 0xF5                      ? 4
                                                           : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    // No overlong or surrogate forms, nothing past U+10FFFF, no C1.
    if ((lead == 0xE0 && at(i + 1) < 0xA0) || (lead == 0xED && at(i + 1) >= 0xA0)
        || (lead == 0xF0 && at(i + 1) < 0x90) || (lead == 0xF4 && at(i + 1) >= 0x90)
        || (lead == 0xC2 && at(i + 1) < 0xA0))
        return 0;
    return length;
}

} // namespace

std::string shownFileName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        std::size_t length = printableUtf8At(name, i);
        // A byte outside UTF-8 is the name's own and stays, unless a
        // terminal of 8-bit characters would take it for a C1 control.
        const auto byte = static_cast<unsigned char>(name[i]);
        if (length == 0 && byte >= 0xA0 && byte != 0xC2)
            length = 1;
        if (length == 0) {
            // A C1 character goes as both its bytes.
            const std::size_t bytes = static_cast<unsigned char>(name[i]) == 0xC2 && i + 1 < name.size()
                    && (static_cast<unsigned char>(name[i + 1]) & 0xE0) == 0x80
                ? 2
                : 1;
            for (std::size_t k = 0; k < bytes; ++k)
                escapeByte(out, static_cast<unsigned char>(name[i + k]));
            i += bytes;
            continue;
        }
        out.append(name.substr(i, length));
        i += length;
    }
    return out;
}

std::string summaryOf(const CheckResult& result)
{
    std::size_t errors = 0;
    std::size_t warnings = 0;
    for (const Finding& finding : result.findings) {
        errors += finding.severity == Severity::error;
        warnings += finding.severity == Severity::warning;
    }
    if (errors + warnings == 0)
        return {};
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + ' ' + (n == 1 ? one : many);
    };
    return count(errors, "error", "errors") + ", " + count(warnings, "warning", "warnings") + " ("
        + std::string(profile(result.engine).title) + ")";
}

std::string formatFinding(std::string_view fileName, const Finding& finding)
{
    std::string line = shownFileName(fileName);
    line += ':' + std::to_string(finding.line) + ':' + std::to_string(finding.column) + ": ";
    line += severityName(finding.severity);
    line += ": " + utf8(finding.text);
    return line;
}

} // namespace velkard::check
