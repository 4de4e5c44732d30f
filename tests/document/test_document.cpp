// The document's operations on text in memory: reading, set line, append,
// the 255-character cut, the cleaning of line-end bytes and the size cap.
#include "DocumentTestSupport.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include <string>
#include <vector>

using velkard::Document;
using velkard::kMaxTextSize;

namespace {

using filetest::allLines;
using filetest::expectErrorText;

using namespace std::string_literals;

Document fromText(const std::string& bytes)
{
    Document doc;
    doc.loadBytes(bytes);
    return doc;
}

// What every operation must keep true: size() is the length of text(), and
// the text never grows past what a load accepts.
void expectConsistent(const Document& doc)
{
    EXPECT_EQ(doc.size(), doc.text().size());
    EXPECT_LE(doc.size(), kMaxTextSize);
    EXPECT_EQ(doc.endsWithLineEnd(), doc.text().ends_with("\r\n"));
}

struct LoadCase
{
    const char* name;
    std::string bytes;
    std::string text;
    std::vector<std::string> lines;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

const LoadCase kLoadCases[] = {
    { "empty", "", "", {} },
    { "one line, no line end", "a", "a", { "a" } },
    { "two lines, final line end", "a\r\nb\r\n", "a\r\nb\r\n", { "a", "b" } },
    { "lone LF ends", "a\nb\n", "a\r\nb\r\n", { "a", "b" } },
    { "lone CR ends", "a\rb", "a\r\nb", { "a", "b" } },
    { "mixed ends", "a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc", { "a", "", "b", "", "c" } },
    { "LF then CR is two ends", "\n\r", "\r\n\r\n", { "", "" } },
    { "just a line end", "\r\n", "\r\n", { "" } },
    { "NUL cuts the text", "ab\0cd\r\n"s, "ab", { "ab" } },
    { "NUL first", "\0abc"s, "", {} },
    { "high bytes kept", "\x80\xe9\xff\r\n", "\x80\xe9\xff\r\n", { "\x80\xe9\xff" } },
};

class LoadBytes : public testing::TestWithParam<LoadCase>
{
};

TEST_P(LoadBytes, SplitsAtEveryKindOfLineEnd)
{
    const LoadCase& c = GetParam();
    const Document doc = fromText(c.bytes);
    EXPECT_EQ(doc.text(), c.text);
    EXPECT_EQ(allLines(doc), c.lines);
    expectConsistent(doc);
}

INSTANTIATE_TEST_SUITE_P(Document, LoadBytes, testing::ValuesIn(kLoadCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(Document, LineOutsideTheTextIsEmpty)
{
    const Document doc = fromText("a\r\nb\r\n");
    for (int index : { -1, 2, 3, 1000 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(doc.line(index), "");
    }
    EXPECT_EQ(Document().line(0), "");
}

TEST(Document, LongLineIsReadCutButKeptWhole)
{
    const std::string longLine(300, 'q');
    const Document doc = fromText("head\r\n" + longLine + "\r\n");
    EXPECT_EQ(doc.line(1), std::string(255, 'q'));
    EXPECT_EQ(doc.text(), "head\r\n" + longLine + "\r\n");
}

struct EditCase
{
    const char* what;
    std::string before;
    int index; // -99 means append
    std::string given;
    std::string after;
    int count;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.what;
}

constexpr int kAppend = -99;

const EditCase kEditCases[] = {
    // set line on a line that exists keeps that line's line end
    { "replace first", "a\r\nb\r\n", 0, "x", "x\r\nb\r\n", 2 },
    { "replace last without line end", "a\r\nb", 1, "x", "a\r\nx", 2 },
    { "the text it holds, once cleaned", "a b\r\n", 0, "a\rb", "a b\r\n", 1 },
    // index == count: only after a final line end or on an empty text
    { "at count after line end", "a\r\nb\r\n", 2, "x", "a\r\nb\r\nx", 3 },
    { "at count without line end", "a\r\nb", 2, "x", "a\r\nb", 2 },
    { "at count on empty text", "", 0, "x", "x", 1 },
    { "empty text at count", "a\r\n", 1, "", "a\r\n", 1 },
    // an index that names no line changes nothing
    { "past count", "", 1, "x", "", 0 },
    { "negative", "a\r\n", -1, "x", "a\r\n", 1 },
    { "far past count", "a\r\n", 5, "x", "a\r\n", 1 },
    // emptying lines
    { "empty a middle line", "a\r\nb\r\n", 1, "", "a\r\n\r\n", 2 },
    { "empty last line without end", "a\r\nb", 1, "", "a\r\n", 1 },
    { "empty the only line", "b", 0, "", "", 0 },
    // bytes that would split the line are stored as blanks
    { "CR LF NUL in set line", "a\r\n", 0, "x\ry\nz\0w"s, "x y z w\r\n", 1 },
    { "cut at 255 in set line", "a\r\n", 0, std::string(300, 'x'), std::string(255, 'x') + "\r\n", 1 },
    // append
    { "append to empty", "", kAppend, "x", "x\r\n", 1 },
    { "append after line end", "a\r\n", kAppend, "x", "a\r\nx\r\n", 2 },
    { "append without line end", "a", kAppend, "x", "a\r\nx", 2 },
    { "append empty to empty", "", kAppend, "", "\r\n", 1 },
    { "append empty without line end", "a", kAppend, "", "a\r\n", 1 },
    { "append empty after line end", "a\r\n", kAppend, "", "a\r\n\r\n", 2 },
    { "CR LF NUL in append", "", kAppend, "\r\n\0"s, "   \r\n", 1 },
    { "cut at 255 in append", "", kAppend, std::string(300, 'y'), std::string(255, 'y') + "\r\n", 1 },
};

class Edit : public testing::TestWithParam<EditCase>
{
};

TEST_P(Edit, ChangesTheTextAsHeld)
{
    const EditCase& c = GetParam();
    Document doc = fromText(c.before);
    if (c.index == kAppend)
        doc.append(c.given);
    else
        doc.setLine(c.index, c.given);
    EXPECT_EQ(doc.text(), c.after);
    EXPECT_EQ(doc.count(), c.count);
    // Only an edit that changes the text leaves something to save.
    EXPECT_EQ(doc.modified(), c.after != c.before);
    expectConsistent(doc);
    // What the document holds is what a load of the saved text gives.
    EXPECT_EQ(allLines(fromText(doc.text())), allLines(doc));
}

INSTANTIATE_TEST_SUITE_P(Document, Edit, testing::ValuesIn(kEditCases), [](const auto& info) {
    std::string n = info.param.what;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

std::string linesOf(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    return text;
}

// Set line by index on short files; the pages' slot writes append there
// instead (see test_document_slots.cpp).
TEST(Document, SetLineAtSlotIndexesOfShortFiles)
{
    // 30 lines: index 47 names no line.
    Document shortDoc = fromText(linesOf(30));
    shortDoc.setLine(47, "name Ann");
    EXPECT_EQ(shortDoc.text(), linesOf(30));
    EXPECT_EQ(shortDoc.line(47), "");

    // 47 lines ending in a line end: index 47 becomes the last line, with
    // no line end after it, so index 48 then names no line.
    Document doc = fromText(linesOf(47));
    doc.setLine(47, "name Ann");
    EXPECT_EQ(doc.count(), 48);
    EXPECT_EQ(doc.line(47), "name Ann");
    EXPECT_FALSE(doc.endsWithLineEnd());
    doc.setLine(48, "hostname Box");
    EXPECT_EQ(doc.text(), linesOf(47) + "name Ann");
}

TEST(Document, AppendWithoutFinalLineEndKeepsNone)
{
    Document doc = fromText("a\r\nb");
    doc.append("c");
    doc.append("d");
    EXPECT_EQ(doc.text(), "a\r\nb\r\nc\r\nd");
}

// A text of exactly `size` bytes, CR LF throughout, ending in a line end.
std::string textOfSize(std::size_t size)
{
    std::string text;
    while (text.size() + 100 + 2 <= size)
        text += std::string(100, 'z') + "\r\n";
    text += std::string(size - text.size() - 2, 'w') + "\r\n";
    return text;
}

TEST(Document, LoadLimit)
{
    EXPECT_EQ(fromText(textOfSize(kMaxTextSize)).size(), kMaxTextSize);

    struct TooLarge
    {
        const char* what;
        std::string bytes;
    };
    const TooLarge cases[] = {
        { "one byte over", textOfSize(kMaxTextSize + 1) },
        { "over, though a NUL comes early", "a\0"s + std::string(kMaxTextSize, 'b') },
        { "lone LF ends grow past the limit", std::string(kMaxTextSize - 3, 'a') + "\n\n" },
        { "lone CR ends grow past the limit", std::string(kMaxTextSize - 3, 'a') + "\r\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = fromText("keep\r\n");
        expectErrorText([&] { doc.loadBytes(c.bytes); }, "Text greater than 32K");
        EXPECT_EQ(doc.text(), "keep\r\n");
        EXPECT_EQ(doc.count(), 1);
    }
    // One lone LF that grows the text to exactly the limit still loads.
    const std::string justFits = std::string(kMaxTextSize - 2, 'a') + "\n";
    EXPECT_EQ(fromText(justFits).size(), kMaxTextSize);
}

TEST(Document, LoadLeavesNothingToSaveAFailedLoadKeepsTheChanges)
{
    Document doc = fromText("a\r\n");
    EXPECT_FALSE(doc.modified());
    doc.append("b");
    expectErrorText([&] { doc.loadBytes(textOfSize(kMaxTextSize + 1)); }, "Text greater than 32K");
    EXPECT_TRUE(doc.modified());
    doc.loadBytes("c\r\n");
    EXPECT_FALSE(doc.modified());
}

TEST(Document, EditsPastTheCapFailAndChangeNothing)
{
    // 32755 bytes: room for exactly one more "x" line with its line end.
    const std::string full = textOfSize(kMaxTextSize - 3);
    struct Case
    {
        const char* what;
        std::function<void(Document&)> edit;
        bool fits;
    };
    const Case cases[] = {
        { "append that just fits", [](Document& d) { d.append("x"); }, true },
        { "append one byte too many", [](Document& d) { d.append("xy"); }, false },
        { "append empty line fits", [](Document& d) { d.append(""); }, true },
        { "set line at count fits", [](Document& d) { d.setLine(d.count(), "xyz"); }, true },
        { "set line at count too long", [](Document& d) { d.setLine(d.count(), "wxyz"); }, false },
        { "grow a line past the cap", [](Document& d) { d.setLine(0, std::string(104, 'g')); }, false },
        { "grow a line to the cap", [](Document& d) { d.setLine(0, std::string(103, 'g')); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = fromText(full);
        if (c.fits) {
            c.edit(doc);
            EXPECT_EQ(doc.size(), doc.text().size());
        } else {
            expectErrorText([&] { c.edit(doc); }, "Unable to insert a line");
            EXPECT_EQ(doc.text(), full);
            EXPECT_EQ(doc.size(), full.size());
        }
        EXPECT_EQ(doc.modified(), c.fits);
        expectConsistent(doc);
        // Whatever the edits left can be loaded again.
        EXPECT_NO_THROW(fromText(doc.text()));
    }
}

TEST(Document, AppendsStopAtTheCap)
{
    Document doc;
    int added = 0;
    try {
        for (;; ++added)
            doc.append(std::string(255, 'k'));
    } catch (const velkard::Error& e) {
        EXPECT_STREQ(e.what(), "Unable to insert a line");
    }
    EXPECT_EQ(doc.count(), added);
    EXPECT_EQ(added, static_cast<int>(kMaxTextSize / 257));
    expectConsistent(doc);
}

} // namespace
