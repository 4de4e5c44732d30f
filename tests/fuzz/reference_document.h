// A plain model of the document for the fuzz targets to check against: the
// whole text as one string, each operation done on it as literally as the
// rules read, with no care for speed.
#pragma once

#include "document/Document.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// One scratch file for the whole run, in memory where the system has it;
// its directory goes when the run ends.
inline const std::string& scratchFile(const char* target)
{
    static const std::string path = [target] {
        std::string dir = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = dir + "/velkard-fuzz-" + target + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        static const std::string root = pattern;
        std::atexit([] { std::filesystem::remove_all(root); });
        return pattern + "/out.cfg";
    }();
    return path;
}

constexpr std::size_t kMaxLine = 255;
constexpr std::size_t kMaxText = 32758;

// The file form: bytes up to the first NUL; CR LF, lone CR and lone LF
// each one line end, held as CR LF. Nothing when the load must fail.
inline std::optional<std::string> loadText(std::string_view bytes)
{
    if (bytes.size() > kMaxText)
        return std::nullopt;
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.substr(i, 2) == "\r\n") {
            text += "\r\n";
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            text += "\r\n";
        } else {
            text += bytes[i];
        }
    }
    if (text.size() > kMaxText)
        return std::nullopt;
    return text;
}

// The stretches of text between line ends; the empty stretch after a final
// line end is not a line.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::string cleaned(std::string_view given)
{
    std::string s(given.substr(0, kMaxLine));
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return s;
}

// Whether line is a slot's of that kind: its text up to the first blank
// (any byte up to the blank, or 128 to 255) is the head, in any case for a
// command; and outside double quotes it holds no ";" and no "//".
inline bool isSlotLine(const velkard::SlotKind& kind, std::string_view line)
{
    if (kind.head.empty())
        return false;
    std::size_t wordEnd = 0;
    while (wordEnd < line.size() && static_cast<unsigned char>(line[wordEnd]) > ' '
        && static_cast<unsigned char>(line[wordEnd]) < 0x80)
        ++wordEnd;
    std::string word(line.substr(0, wordEnd));
    std::string head = kind.head;
    if (kind.anyCase)
        for (std::string* s : { &word, &head })
            for (char& c : *s)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
    if (word != head)
        return false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && (line[i] == ';' || line.substr(i, 2) == "//"))
            return false;
    }
    return true;
}

class Model
{
public:
    const std::string& text() const { return text_; }
    // Line ends, plus one for a last line that has none.
    int count() const
    {
        int ends = 0;
        for (std::size_t at = text_.find("\r\n"); at != std::string::npos; at = text_.find("\r\n", at + 2))
            ++ends;
        return ends + (!text_.empty() && !text_.ends_with("\r\n") ? 1 : 0);
    }
    std::string line(int index) const
    {
        const auto lines = linesOf(text_);
        if (index < 0 || index >= static_cast<int>(lines.size()))
            return {};
        return lines[static_cast<std::size_t>(index)].substr(0, kMaxLine);
    }
    // The line slot is at, -1 while absent.
    int slotLine(int slot) const
    {
        return slot >= 0 && slot < velkard::kSlotCount ? slots_[static_cast<std::size_t>(slot)] : -1;
    }
    void setSlotKinds(std::vector<velkard::SlotKind> kinds)
    {
        kinds_ = std::move(kinds);
        findSlots();
    }
    // Each returns the error text, or nothing when it succeeded.
    std::optional<std::string> loadBytes(std::string_view bytes)
    {
        auto text = loadText(bytes);
        if (!text)
            return "Text greater than 32K";
        text_ = *text;
        findSlots();
        return std::nullopt;
    }
    // A present slot's line is set; an absent slot's text is appended and
    // its line from then on, if a line was added.
    std::optional<std::string> setSlot(int slot, std::string_view given)
    {
        if (slot < 0 || slot >= velkard::kSlotCount)
            return std::nullopt;
        const int at = slots_[static_cast<std::size_t>(slot)];
        if (at >= 0)
            return setLine(at, given);
        const int before = count();
        auto error = append(given);
        if (count() > before)
            slots_[static_cast<std::size_t>(slot)] = count() - 1;
        return error;
    }
    std::optional<std::string> setLine(int index, std::string_view given)
    {
        const std::string line = cleaned(given);
        const auto lines = linesOf(text_);
        std::string next;
        if (index >= 0 && index < static_cast<int>(lines.size())) {
            // Find where line `index` starts and ends in the text.
            std::size_t start = 0;
            for (int i = 0; i < index; ++i)
                start = text_.find("\r\n", start) + 2;
            std::size_t end = text_.find("\r\n", start);
            if (end == std::string::npos)
                end = text_.size();
            next = text_.substr(0, start) + line + text_.substr(end);
        } else if (index == static_cast<int>(lines.size()) && (text_.empty() || text_.ends_with("\r\n"))) {
            next = text_ + line;
        } else {
            return std::nullopt;
        }
        auto error = commit(next);
        // A line that went takes its slot with it.
        for (int& at : slots_)
            if (at >= count())
                at = -1;
        return error;
    }
    std::optional<std::string> append(std::string_view given)
    {
        const std::string line = cleaned(given);
        if (text_.empty() || text_.ends_with("\r\n"))
            return commit(text_ + line + "\r\n");
        return commit(text_ + "\r\n" + line);
    }

private:
    std::optional<std::string> commit(const std::string& next)
    {
        if (next.size() > kMaxText)
            return "Unable to insert a line";
        text_ = next;
        return std::nullopt;
    }
    void findSlots()
    {
        const auto lines = linesOf(text_);
        for (std::size_t slot = 0; slot < slots_.size(); ++slot)
            slots_[slot]
                = slot < lines.size() && slot < kinds_.size() && isSlotLine(kinds_[slot], lines[slot])
                ? static_cast<int>(slot)
                : -1;
    }
    std::string text_;
    std::vector<velkard::SlotKind> kinds_;
    std::array<int, velkard::kSlotCount> slots_ = [] {
        std::array<int, velkard::kSlotCount> none {};
        none.fill(-1);
        return none;
    }();
};

// Checks the document against the model; aborts with a message on the
// first difference so the fuzzer records the input. With lines false only
// the whole text, its size and its count are compared: enough after a
// single edit, and much cheaper.
inline void expectSame(const velkard::Document& doc, const Model& model, const char* where, bool lines = true)
{
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "%s: %s differs\n", where, what);
        std::abort();
    };
    if (doc.text() != model.text())
        fail("text");
    if (doc.size() != model.text().size() || doc.size() > kMaxText)
        fail("size");
    if (doc.count() != model.count())
        fail("count");
    if (doc.endsWithLineEnd() != model.text().ends_with("\r\n"))
        fail("final line end");
    if (!lines)
        return;
    const auto all = linesOf(model.text());
    if (doc.count() != static_cast<int>(all.size()))
        fail("count of lines");
    for (std::size_t i = 0; i < all.size(); ++i)
        if (doc.line(static_cast<int>(i)) != all[i].substr(0, kMaxLine))
            fail("a line");
    if (!doc.line(-1).empty() || !doc.line(doc.count()).empty())
        fail("a line outside the text");
}

// Checks which line each slot is at, and what reading it gives.
inline void expectSameSlots(const velkard::Document& doc, const Model& model, const char* where)
{
    for (int slot = -1; slot <= velkard::kSlotCount; ++slot) {
        const int at = model.slotLine(slot);
        if (doc.slotLine(slot) != at || doc.slotView(slot) != (at < 0 ? std::string() : model.line(at))) {
            std::fprintf(stderr, "%s: slot %d differs\n", where, slot);
            std::abort();
        }
    }
}

// Runs a document operation and returns its error text, if any.
template <typename F> std::optional<std::string> errorOf(F&& operation)
{
    try {
        operation();
        return std::nullopt;
    } catch (const velkard::Error& e) {
        return std::string(e.what());
    }
}

} // namespace reference
