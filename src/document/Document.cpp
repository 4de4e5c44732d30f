// The document's in-memory operations and the parsing of the file form.
//
// The text is held as its counted lines plus a flag for a final line end, so
// that reading or writing one line never copies the whole text; size_ is
// kept equal to the length of text() at every step.
#include "document/Document.h"

#include "document/FileBytes.h"
#include "game/ConsoleWords.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velkard {

namespace {

constexpr std::size_t kLineEndSize = 2; // CR LF

// A text as the document stores it: cut after the 255th character, with
// every CR, LF and NUL turned into a blank so that it stays one line.
std::string cleanLine(std::string_view text)
{
    std::string line(text.substr(0, kMaxLineLength));
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return line;
}

[[noreturn]] void throwUnableToInsert()
{
    throw Error("Unable to insert a line");
}

} // namespace

Error systemError(const std::string& what, int error)
{
    return Error(what, std::strerror(error));
}

bool SlotKind::holds(std::string_view line) const
{
    if (head.empty() || line.size() < head.size())
        return false;
    const std::string_view word = line.substr(0, head.size());
    const bool same = anyCase ? game::sameWithoutCase(word, head) : word == head;
    const std::string_view rest = line.substr(head.size());
    if (!same || (!rest.empty() && !game::isConsoleBlank(rest.front())))
        return false;
    // A further command after a ";", or a comment, is the player's too: a
    // line holding one is left alone, and the slot's line appended instead.
    bool quoted = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ';' || rest.substr(i, 2) == "//"))
            return false;
    }
    return true;
}

std::string Document::line(int index) const
{
    return std::string(lineView(index));
}

std::string_view Document::lineView(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return std::string_view(lines_[static_cast<std::size_t>(index)]).substr(0, kMaxLineLength);
}

void Document::setLine(int index, std::string_view text)
{
    if (index < 0 || index > count())
        return;
    std::string cleaned = cleanLine(text);

    if (index == count()) {
        // Only an empty text or one ending in a line end takes a new line
        // here; it becomes the last line, with no line end after it.
        if (!lines_.empty() && !finalLineEnd_)
            return;
        if (cleaned.empty())
            return; // the text stays as it is
        const std::size_t newSize = size_ + cleaned.size();
        if (newSize > kMaxTextSize)
            throwUnableToInsert();
        lines_.push_back(std::move(cleaned));
        finalLineEnd_ = false;
        size_ = newSize;
        modified_ = true;
        watcher_.changed();
        return;
    }

    std::string& held = lines_[static_cast<std::size_t>(index)];
    if (held == cleaned)
        return; // nothing changes
    const std::size_t newSize = size_ - held.size() + cleaned.size();
    if (newSize > kMaxTextSize)
        throwUnableToInsert();
    modified_ = true;
    const bool isLast = static_cast<std::size_t>(index) + 1 == lines_.size();
    if (isLast && !finalLineEnd_ && cleaned.empty()) {
        // Emptying a last line that has no line end leaves the text ending
        // in the line end before it (or leaves no text at all).
        lines_.pop_back();
        finalLineEnd_ = !lines_.empty();
        size_ = lines_.empty() ? 0 : newSize;
        // A slot whose line that was is absent now.
        std::replace(slotLines_.begin(), slotLines_.end(), index, -1);
        watcher_.changed();
        return;
    }
    held = std::move(cleaned);
    size_ = newSize;
    watcher_.changed();
}

void Document::append(std::string_view text)
{
    std::string cleaned = cleanLine(text);
    const std::size_t newSize = size_ + cleaned.size() + kLineEndSize;
    if (newSize > kMaxTextSize)
        throwUnableToInsert();
    if (!lines_.empty() && !finalLineEnd_ && cleaned.empty()) {
        // A line end goes before the new, empty line: the text now ends in
        // that line end, and the empty line after it is not counted.
        finalLineEnd_ = true;
    } else {
        // After an empty text or a final line end the new line gets a line
        // end of its own; otherwise the line end goes before it.
        if (lines_.empty())
            finalLineEnd_ = true;
        lines_.push_back(std::move(cleaned));
    }
    size_ = newSize;
    modified_ = true;
    watcher_.changed();
}

void Document::setSlotKinds(std::vector<SlotKind> kinds)
{
    slotKinds_ = std::move(kinds);
    findSlots();
}

void Document::findSlots()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        const bool present = slot < count() && i < slotKinds_.size() && slotKinds_[i].holds(lines_[i]);
        slotLines_[i] = present ? slot : -1;
    }
}

void Document::setSlot(int slot, std::string_view text)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    int& held = slotLines_[static_cast<std::size_t>(slot)];
    if (held >= 0) {
        setLine(held, text);
        return;
    }
    const int before = count();
    append(text);
    // An empty text after a last line without a line end adds no line.
    if (count() > before)
        held = count() - 1;
}

int Document::slotLine(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return -1;
    return slotLines_[static_cast<std::size_t>(slot)];
}

std::string_view Document::slotView(int slot) const
{
    const int held = slotLine(slot);
    return held < 0 ? std::string_view() : lineView(held);
}

std::string Document::text() const
{
    std::string out;
    out.reserve(size_);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines_[i];
    }
    if (finalLineEnd_)
        out += "\r\n";
    return out;
}

void Document::loadBytes(std::string_view bytes)
{
    if (bytes.size() > kMaxTextSize)
        throw Error("Text greater than 32K");
    bytes = textBeforeNul(bytes);

    std::vector<std::string> lines;
    std::size_t lineEnds = 0;
    std::size_t textSize = 0;
    std::size_t start = 0;
    forEachLineEnd(bytes, [&](std::size_t at, std::size_t length) {
        lines.emplace_back(bytes.substr(start, at - start));
        textSize += at - start + kLineEndSize;
        ++lineEnds;
        start = at + length;
    });
    const bool finalLineEnd = start == bytes.size() && lineEnds > 0;
    if (start != bytes.size()) {
        lines.emplace_back(bytes.substr(start));
        textSize += bytes.size() - start;
    }
    // Lone CR or LF line ends grow into CR LF; the text must still fit.
    if (textSize > kMaxTextSize)
        throw Error("Text greater than 32K");

    lines_ = std::move(lines);
    finalLineEnd_ = finalLineEnd;
    size_ = textSize;
    modified_ = false;
    findSlots();
    watcher_.changed();
}

} // namespace velkard
