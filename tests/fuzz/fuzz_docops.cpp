// A byte stream read as a run of document operations (set line, set slot,
// append, line, count, save and load), done on the document and on the
// plain model side by side: every result and every error must agree, the
// slots must sit at the same lines, and the text never grows past what a
// load accepts.
#include "document/Document.h"
#include "reference_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

namespace {

class Stream
{
public:
    Stream(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    { }
    bool done() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // A text to store: raw bytes from the stream (CR, LF and NUL
    // included), or a run of one byte long enough to reach the cut and the
    // size cap quickly.
    std::string text()
    {
        const std::size_t length = byte();
        const std::uint8_t kind = byte();
        if (kind & 1)
            return std::string(length * 2, static_cast<char>(kind >> 1));
        std::string s;
        for (std::size_t i = 0; i < length && !done(); ++i)
            s += static_cast<char>(byte());
        return s;
    }

    // An index near the interesting places: the slots, the end of the text
    // and just outside it.
    int index(int count)
    {
        const std::uint8_t b = byte();
        switch (b >> 6) {
        case 0:
            return count + (b & 7) - 2;
        case 1:
            return 44 + (b & 7);
        default:
            return static_cast<int>(b) - 140;
        }
    }

    // Bytes for a load: a short pattern repeated to a chosen length, small
    // or close to either side of the load limit.
    std::string file()
    {
        const std::uint8_t size = byte();
        const std::size_t length = (size & 0x80) ? 32700 + (size & 0x7f) : size * 4u;
        std::string pattern;
        for (int i = byte() % 9; i > 0; --i)
            pattern += static_cast<char>(byte());
        if (pattern.empty())
            pattern = "x\r\n";
        std::string s;
        while (s.size() < length)
            s += pattern;
        s.resize(length);
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void agree(const std::optional<std::string>& got, const std::optional<std::string>& expected, const char* op)
{
    if (got != expected) {
        std::fprintf(stderr, "%s: error \"%s\", expected \"%s\"\n", op, got ? got->c_str() : "",
            expected ? expected->c_str() : "");
        std::abort();
    }
}

// Slot kinds that a load's short patterns meet often: even variable slots
// "x", odd ones "X", looked up exactly; then name, hostname and color.
std::vector<velkard::SlotKind> fuzzKinds()
{
    std::vector<velkard::SlotKind> kinds;
    for (int i = 0; i < velkard::kVariableCount; ++i)
        kinds.push_back({ i % 2 ? "X" : "x", false });
    kinds.push_back({ "name", true });
    kinds.push_back({ "hostname", false });
    kinds.push_back({ "color", true });
    return kinds;
}

// Starts of lines near and off the kinds above.
constexpr const char* kHeads[] = { "name ", "NAME ", "x ", "X", "hostname ", "color ", "", "name" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Stream in(data, size);
    velkard::Document doc;
    reference::Model model;
    // Whether any operation changed the text since the last load: what the
    // document must say it holds to save.
    bool changed = false;
    doc.setSlotKinds(fuzzKinds());
    model.setSlotKinds(fuzzKinds());
    for (int step = 0; step < 64 && !in.done(); ++step) {
        std::string before = doc.text();
        switch (in.byte() % 8) {
        case 0: { // set line
            const int index = in.index(doc.count());
            const std::string text = in.text();
            agree(reference::errorOf([&] { doc.setLine(index, text); }), model.setLine(index, text),
                "set line");
            break;
        }
        case 1: { // append
            const std::string text = in.text();
            agree(reference::errorOf([&] { doc.append(text); }), model.append(text), "append");
            break;
        }
        case 2: { // many long appends, to run into the cap
            const std::string text(255, static_cast<char>('a' + in.byte() % 26));
            for (int i = in.byte() % 140; i > 0; --i)
                agree(reference::errorOf([&] { doc.append(text); }), model.append(text), "append");
            break;
        }
        case 3: { // line
            const int index = in.index(doc.count());
            if (doc.line(index) != model.line(index)) {
                std::fprintf(stderr, "line %d differs\n", index);
                std::abort();
            }
            break;
        }
        case 4: // count
            if (doc.count() != model.count())
                std::abort();
            break;
        case 5: { // save, then load the file into a second document
            doc.save(reference::scratchFile("docops"));
            velkard::Document loaded;
            loaded.load(reference::scratchFile("docops"));
            reference::expectSame(loaded, model, "save and load");
            break;
        }
        case 6: { // load bytes
            const std::string bytes = in.file();
            const auto error = reference::errorOf([&] { doc.loadBytes(bytes); });
            agree(error, model.loadBytes(bytes), "load");
            reference::expectSame(doc, model, "load");
            if (!error) { // a new text with nothing to save
                changed = false;
                before = doc.text();
            }
            break;
        }
        default: { // a built-looking line, written to a slot or set at an index
            const std::uint8_t how = in.byte();
            const int index = in.index(doc.count());
            const std::string text = std::string(kHeads[(how >> 1) % std::size(kHeads)]) + in.text();
            if (how & 1)
                agree(reference::errorOf([&] { doc.setSlot(index, text); }), model.setSlot(index, text),
                    "set slot");
            else
                agree(reference::errorOf([&] { doc.setLine(index, text); }), model.setLine(index, text),
                    "set line");
            break;
        }
        }
        reference::expectSame(doc, model, "after an operation", false);
        changed = changed || doc.text() != before;
        if (doc.modified() != changed) {
            std::fprintf(stderr, "modified is %d after an operation that %s the text\n", int(doc.modified()),
                doc.text() != before ? "changed" : "kept");
            std::abort();
        }
        reference::expectSameSlots(doc, model, "after an operation");
    }
    reference::expectSame(doc, model, "at the end");
    reference::expectSameSlots(doc, model, "at the end");
    return 0;
}
