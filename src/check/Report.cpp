// The findings as text: the compilers' "FILE:LINE:COLUMN: kind: text" form.
#include "check/GameCheck.h"

#include "document/Cp1252Table.h"

namespace velkard::check {

namespace {

std::string utf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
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
    std::string line(fileName);
    line += ':' + std::to_string(finding.line) + ':' + std::to_string(finding.column) + ": ";
    line += severityName(finding.severity);
    line += ": " + utf8(finding.text);
    return line;
}

} // namespace velkard::check
