// The printed listing's layout, with a fixed-width fake font: every
// character 6 pixels wide except '|' (1 pixel), lines 10 pixels high, so a
// printed line advances 12 pixels and an empty one 10.
#include "FileTestSupport.h"
#include "document/Document.h"
#include "rules/PrintLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using velkard::rules::PageLayout;
using velkard::rules::PrintedPage;
using velkard::rules::PrintMetrics;

namespace {

// Two widths are enough to place text to the pixel by counting characters. Tab stops lie at
// multiples of 8 * 6 = 48, so 47 bars leave the pen one pixel short of a stop, which no number of
// 6-pixel letters can do.
class FakeFont : public PrintMetrics
{
public:
    FakeFont(int width, int height)
        : width_(width)
        , height_(height)
    { }
    int lineHeight() const override { return 10; }
    int averageCharWidth() const override { return 6; }
    int charWidth(unsigned char c) const override { return c == '|' ? 1 : 6; }
    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }

private:
    int width_;
    int height_;
};

// One printed run in a form that can be compared and shown. The text is copied out of its page, so
// a run stays valid after the page is gone, and the defaulted comparison covers the page, both
// coordinates and the text.
struct PrintedRun
{
    // Counts from 0, in the order the pages come out.
    int page;
    int x;
    int y;
    std::string text;
    bool operator==(const PrintedRun&) const = default;
};

// Googletest uses this to show a run in a failure message; without it a mismatch would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const PrintedRun& r)
{
    return os << "{page " << r.page << ", " << r.x << ", " << r.y << ", \"" << r.text << "\"}";
}

// Puts the runs of all pages in one list, in page order. A page without runs adds nothing but
// still uses up its number: "a\f\fb" gives runs on pages 0 and 2. A blank page at the end
// therefore leaves no trace here, and the number of pages has to be checked separately.
std::vector<PrintedRun> flatten(const std::vector<PrintedPage>& pages)
{
    std::vector<PrintedRun> runs;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const auto& run : pages[p].runs)
            runs.push_back({ static_cast<int>(p), run.x, run.y, std::string(pages[p].textOf(run)) });
    return runs;
}

// Lays out a whole list of lines at once. The lines are fetched with at(), so a layout that asked
// for a line outside the list would throw and fail the test instead of reading stray memory.
std::vector<PrintedPage> layout(const std::vector<std::string>& lines, int width, int height)
{
    FakeFont font(width, height);
    return velkard::rules::layoutPages(
        [&](int i) { return lines.at(static_cast<std::size_t>(i)); }, static_cast<int>(lines.size()), font);
}

std::vector<std::string> repeat(const std::string& line, int n)
{
    return std::vector<std::string>(static_cast<std::size_t>(n), line);
}

// The first list is taken by value and extended, so the caller's list stays as it was. It lets the
// table below build its line lists in place from pieces.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the layout table: the lines to print, the page size in pixels, and the pages and runs
// they must give.
struct LayoutCase
{
    const char* name;
    std::vector<std::string> lines;
    int width;
    int height;
    // Checked for every row, also for those that list no runs.
    int pages;
    std::vector<PrintedRun> expected; // compared whole when not empty
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// A page 100 pixels high takes printed lines at y = 0, 12, ..., 72: after
// the one at 72 the next would begin at 84, within 2 * 12 of the bottom.
const LayoutCase kLayoutCases[] = {
    { "lines start at the left edge, 12 pixels apart", { "abc", "de" }, 200, 100, 1,
        { { 0, 0, 0, "abc" }, { 0, 0, 12, "de" } } },
    { "an empty line advances by the height alone", { "a", "", "b" }, 200, 100, 1,
        { { 0, 0, 0, "a" }, { 0, 0, 22, "b" } } },
    { "a wide line breaks at the first character that does not fit", { "abcdefghijklmnopqrstuvwxy" }, 60, 100,
        1, { { 0, 0, 0, "abcdefghij" }, { 0, 0, 12, "klmnopqrst" }, { 0, 0, 24, "uvwxy" } } },
    { "a line exactly as wide as the page stays whole", { "abcdefghij", "k" }, 60, 100, 1,
        { { 0, 0, 0, "abcdefghij" }, { 0, 0, 12, "k" } } },
    { "a tab moves to the next multiple of eight average widths", { "\tx", "abc\ty" }, 200, 100, 1,
        { { 0, 48, 0, "x" }, { 0, 0, 12, "abc" }, { 0, 48, 12, "y" } } },
    { "a tab two pixels before a multiple moves to it", { std::string(46, '|') + "\tx" }, 200, 100, 1,
        { { 0, 0, 0, std::string(46, '|') }, { 0, 48, 0, "x" } } },
    { "a tab one pixel before a multiple skips to the one after", { std::string(47, '|') + "\tx" }, 200, 100,
        1, { { 0, 0, 0, std::string(47, '|') }, { 0, 96, 0, "x" } } },
    { "a tab on a multiple moves to the next", { std::string(48, '|') + "\tx" }, 200, 100, 1,
        { { 0, 0, 0, std::string(48, '|') }, { 0, 96, 0, "x" } } },
    { "a tab past the right edge goes on at the left of the next line", { "abcdefgh\tx" }, 60, 100, 1,
        { { 0, 0, 0, "abcdefgh" }, { 0, 0, 12, "x" } } },
    { "a tab up to the right edge leaves no room for the next character", { std::string(47, '|') + "\tx" },
        96, 100, 1, { { 0, 0, 0, std::string(47, '|') }, { 0, 0, 12, "x" } } },
    { "a carriage return prints nothing", { "ab\rcd" }, 200, 100, 1,
        { { 0, 0, 0, "ab" }, { 0, 12, 0, "cd" } } },
    { "a form feed starts a new page", { "ab\fcd", "e" }, 200, 100, 2,
        { { 0, 0, 0, "ab" }, { 1, 0, 0, "cd" }, { 1, 0, 12, "e" } } },
    { "two form feeds leave a blank page between", { "a\f\fb" }, 200, 100, 3,
        { { 0, 0, 0, "a" }, { 2, 0, 0, "b" } } },
    { "seven printed lines fill a page", repeat("a", 8), 200, 100, 2,
        { { 0, 0, 0, "a" }, { 0, 0, 12, "a" }, { 0, 0, 24, "a" }, { 0, 0, 36, "a" }, { 0, 0, 48, "a" },
            { 0, 0, 60, "a" }, { 0, 0, 72, "a" }, { 1, 0, 0, "a" } } },
    { "a last line near the bottom leaves no empty page", repeat("a", 7), 200, 100, 1, {} },
    { "empty lines after the last full page leave no empty page", repeat("a", 7) + repeat("", 3), 200, 100, 1,
        {} },
    { "a trailing form feed leaves no empty page", { "a\f" }, 200, 100, 1, { { 0, 0, 0, "a" } } },
    { "after an empty line a page breaks only below the bottom",
        std::vector<std::string> { "a" } + repeat("", 8) + std::vector<std::string> { "b" }, 200, 100, 1,
        { { 0, 0, 0, "a" }, { 0, 0, 92, "b" } } },
    { "an empty line that ends below the bottom breaks the page",
        std::vector<std::string> { "a" } + repeat("", 9) + std::vector<std::string> { "b" }, 200, 100, 2,
        { { 0, 0, 0, "a" }, { 1, 0, 0, "b" } } },
    { "the page-break rule holds between the pieces of a broken line",
        repeat("a", 6) + std::vector<std::string> { std::string(25, 'b') }, 60, 100, 2,
        { { 0, 0, 0, "a" }, { 0, 0, 12, "a" }, { 0, 0, 24, "a" }, { 0, 0, 36, "a" }, { 0, 0, 48, "a" },
            { 0, 0, 60, "a" }, { 0, 0, 72, "bbbbbbbbbb" }, { 1, 0, 0, "bbbbbbbbbb" },
            { 1, 0, 12, "bbbbb" } } },
    { "a character wider than the page prints alone on its line", { "ab" }, 4, 100, 1,
        { { 0, 0, 0, "a" }, { 0, 0, 12, "b" } } },
    { "an empty document prints one empty page", {}, 200, 100, 1, {} },
};

// Runs the same check over each row of kLayoutCases.
class LayoutTable : public ::testing::TestWithParam<LayoutCase>
{
};

// Two rows that differ by one empty line show the page break after empty lines. "a" moves the pen
// to 12; eight empty lines take it to 92, still on a page 100 high, so "b" prints there. A ninth
// takes it to 102, and "b" starts page 1. After a printed line the limit is stricter: 84 already
// breaks the page, although 84 is less than 92.
TEST_P(LayoutTable, PlacesRunsAndPages)
{
    const LayoutCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const auto pages = layout(c.lines, c.width, c.height);
    // An expectation, not an assertion, so that a wrong page count still lets the runs be compared
    // and shown.
    EXPECT_EQ(static_cast<int>(pages.size()), c.pages);
    if (!c.expected.empty()) {
        EXPECT_EQ(flatten(pages), c.expected);
    }
}

// No name generator is given, so the tests are numbered from 0. The case's name reaches the output
// through PrintTo and the trace.
INSTANTIATE_TEST_SUITE_P(PrintLayout, LayoutTable, ::testing::ValuesIn(kLayoutCases));

TEST(PrintLayout, PrintsTheFirst255CharactersOfALongLine)
{
    // The letter changes exactly at the limit, so a cut one character early or late shows in the
    // text. At 6 pixels each the 300 characters need 1800 pixels, far less than the page's 100000,
    // so the width cannot be what ends the line.
    const std::string longLine = std::string(255, 'x') + std::string(45, 'y');
    const auto runs = flatten(layout({ longLine, "next" }, 100000, 1000));
    // Two runs, not three: the 45 characters past the limit are dropped and do not go on to a line
    // of their own.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, std::string(255, 'x'));
    EXPECT_EQ(runs[1], (PrintedRun { 0, 0, 12, "next" }));

    // The same limit has to hold when the lines come from a document and the pages are asked for
    // one at a time.
    velkard::Document document;
    document.loadBytes(longLine + "\r\nnext\r\n");
    FakeFont font(100000, 1000);
    PageLayout fromDocument(document, font);
    const auto page = fromDocument.nextPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->runs.size(), 2u);
    EXPECT_EQ(page->textOf(page->runs[0]), std::string(255, 'x'));
}

// Lines are read when their page is laid out, so a line edited while an
// earlier page is being printed prints as edited.
TEST(PrintLayout, ReadsEachLineWhenItsTurnComes)
{
    std::vector<std::string> lines = repeat("old", 10);
    // The highest line index asked for so far; -1 until the first read.
    int highestRead = -1;
    FakeFont font(200, 100);
    // The callback holds the list by reference, so it sees the edits made below between the two
    // pages.
    PageLayout pages(
        [&](int i) {
            highestRead = std::max(highestRead, i);
            return lines[static_cast<std::size_t>(i)];
        },
        static_cast<int>(lines.size()), font);

    const auto first = pages.nextPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->runs.size(), 7u);
    EXPECT_EQ(highestRead, 6);
    lines[7] = "new";
    lines[9] = "newer";

    const auto second = pages.nextPage();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->runs.size(), 3u);
    EXPECT_EQ(second->textOf(second->runs[0]), "new");
    EXPECT_EQ(second->textOf(second->runs[2]), "newer");
    // The end is reported by an empty result, not by a page without runs.
    EXPECT_FALSE(pages.nextPage());
}

// The lines are counted when printing starts: one appended later is not
// printed.
TEST(PrintLayout, PrintsTheLinesCountedAtTheStart)
{
    velkard::Document document;
    document.loadBytes("one\r\ntwo\r\n");
    FakeFont font(200, 100);
    // Must be constructed before the append, because the count under test is taken here.
    PageLayout pages(document, font);
    document.append("three");
    const auto page = pages.nextPage();
    ASSERT_TRUE(page);
    // The page keeps the text of its runs joined without separators. A third line would have
    // fitted at y = 24, so its absence comes from the count and not from a full page.
    EXPECT_EQ(page->text, "onetwo");
    EXPECT_FALSE(pages.nextPage());
}

// The shipped template on a page that holds 24 printed lines: 50 lines in
// order on three pages, each page starting at its top.
TEST(PrintLayout, ListsTheTemplateLinesInOrder)
{
    velkard::Document document;
    document.load(filetest::templatePath().string());
    ASSERT_EQ(document.count(), 50);
    // The 24 lines stand at y = 0 to 276, so the 50 lines fall into pages of 24, 24 and 2. The
    // width leaves room for any line of up to 255 characters, 1530 pixels, so none is broken into
    // pieces.
    FakeFont font(100000, 300);
    PageLayout layout(document, font);

    // Goes up once for each run and runs on across pages. This relies on each template line giving
    // exactly one run; an empty line would give none and shift all later comparisons.
    int line = 0;
    int pageCount = 0;
    while (const auto page = layout.nextPage()) {
        ++pageCount;
        // Starts again on each page, which is what checks that a new page begins at its top.
        int y = 0;
        for (const auto& run : page->runs) {
            SCOPED_TRACE("line " + std::to_string(line));
            EXPECT_EQ(run.x, 0);
            EXPECT_EQ(run.y, y);
            EXPECT_EQ(page->textOf(run), document.line(line));
            y += 12;
            ++line;
        }
    }
    // The loop checks just the runs that were delivered, so lines missing at the end show up here.
    EXPECT_EQ(line, 50);
    EXPECT_EQ(pageCount, 3);
}

} // namespace
