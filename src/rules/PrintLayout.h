// The printed listing's page layout: document lines in, pages of positioned
// text runs out, one page at a time, so a print job can render a page, let
// window events run and only then read the lines of the next.
//
//   Document::line(i) --> PageLayout::nextPage() --> PrintedPage --> printer
//
// Everything is in the printer's device pixels; the font and page sizes come
// through PrintMetrics, so the layout runs without a window toolkit.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkard {
class Document;
}

namespace velkard::rules {

// The printer font and printable area, in device pixels.
class PrintMetrics
{
public:
    virtual ~PrintMetrics() = default;
    // The font's character height (ascent plus descent).
    virtual int lineHeight() const = 0;
    virtual int averageCharWidth() const = 0;
    // Advance of one Windows-1252 character.
    virtual int charWidth(unsigned char c) const = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
};

// Text printed at (x, y), y being the top of its printed line.
struct TextRun
{
    int x = 0;
    int y = 0;
    std::size_t offset = 0; // into PrintedPage::text
    std::size_t length = 0;
};

struct PrintedPage
{
    std::string text; // the runs' characters, one after another
    std::vector<TextRun> runs;

    std::string_view textOf(const TextRun& run) const
    {
        return std::string_view(text).substr(run.offset, run.length);
    }
};

// Reads line index of the document, when its turn comes.
using LineSource = std::function<std::string(int index)>;

class PageLayout
{
public:
    // Lines 0 to lineCount - 1 of source, each cut after its 255th
    // character. The metrics are read once, here.
    PageLayout(LineSource source, int lineCount, const PrintMetrics& metrics);
    // The document's lines from 0 to its count now.
    PageLayout(const Document& document, const PrintMetrics& metrics);

    // The next page, reading only the lines it needs; nullopt once every
    // page has been given. There is always at least one page, and the last
    // one is never empty unless it is the only one.
    std::optional<PrintedPage> nextPage();

private:
    void layoutLine(std::string_view line);
    void printText(std::string_view text);
    void placeRun(std::string_view text, int width);
    void newLine();
    void newPage();

    LineSource source_;
    const Document* document_ = nullptr; // read directly, without copies
    int lineCount_;
    int nextLine_ = 0;
    bool finished_ = false;

    int lineHeight_;
    int tabWidth_;
    int pageWidth_;
    int pageHeight_;
    int widths_[256];

    int x_ = 0;
    int y_ = 0;
    bool lineUsed_ = false; // something printed on the current printed line
    int blankPages_ = 0; // blank pages not yet given: nothing printed since
    bool anyPage_ = false; // a page has been put in ready_
    PrintedPage current_;
    std::deque<PrintedPage> ready_;
};

// Every page at once.
std::vector<PrintedPage> layoutPages(LineSource source, int lineCount, const PrintMetrics& metrics);

} // namespace velkard::rules
