// Any bytes go through the game check by every engine, and by the engine
// chosen for them, without a crash or a hang, and every finding names a
// place inside the text, in order.
#include "check/GameCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The lines as grep -n counts them: each line feed ends one.
    int lines = 1;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i)
        if (bytes[i] == '\n')
            ++lines;
    std::vector<std::vector<velkard::check::Finding>> results;
    for (const auto engine : velkard::check::engines())
        results.push_back(velkard::check::checkText(bytes, engine, "config.cfg"));
    results.push_back(velkard::check::checkStartFile(bytes, std::nullopt, {}, "choose another").findings);
    for (const auto& findings : results) {
        int line = 1;
        int column = 1;
        for (const auto& finding : findings) {
            const bool ordered = finding.line > line || (finding.line == line && finding.column >= column);
            if (finding.line < 1 || finding.line > lines || finding.column < 1 || !ordered || finding.text.empty()) {
                std::fprintf(stderr, "%s\n", velkard::check::formatFinding("input", finding).c_str());
                std::abort();
            }
            line = finding.line;
            column = finding.column;
        }
    }
    return 0;
}
