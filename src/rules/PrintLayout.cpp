// The layout follows a printer text stream: a cursor moves along the page,
// a line end moves it down by the line's height plus 2 pixels (the height
// alone after an empty line), and it starts a new page once the next line
// would come too close to the bottom. A blank page is only given once
// something is printed after it, so the listing never ends with a blank
// sheet.
#include "rules/PrintLayout.h"

#include "document/Document.h"

#include <algorithm>
#include <utility>

namespace velkard::rules {

PageLayout::PageLayout(LineSource source, int lineCount, const PrintMetrics& metrics)
    : source_(std::move(source))
    , lineCount_(std::max(lineCount, 0))
    , lineHeight_(std::max(metrics.lineHeight(), 1))
    , tabWidth_(std::max(metrics.averageCharWidth() * 8, 1))
    , pageWidth_(metrics.pageWidth())
    , pageHeight_(metrics.pageHeight())
{
    for (int c = 0; c < 256; ++c)
        widths_[c] = std::max(metrics.charWidth(static_cast<unsigned char>(c)), 0);
}

PageLayout::PageLayout(const Document& document, const PrintMetrics& metrics)
    : PageLayout(LineSource(), document.count(), metrics)
{
    document_ = &document;
}

std::optional<PrintedPage> PageLayout::nextPage()
{
    while (ready_.empty() && !finished_) {
        if (nextLine_ < lineCount_) {
            // A document's line is laid out in place: it cannot change
            // before the next page is asked for.
            if (document_) {
                layoutLine(document_->lineView(nextLine_++));
            } else {
                const std::string line = source_(nextLine_++);
                layoutLine(std::string_view(line).substr(0, kMaxLineLength));
            }
        } else {
            // Blank pages still waiting here would only waste paper.
            if (!current_.runs.empty() || !anyPage_)
                ready_.push_back(std::move(current_));
            finished_ = true;
        }
    }
    if (ready_.empty())
        return std::nullopt;
    PrintedPage page = std::move(ready_.front());
    ready_.pop_front();
    return page;
}

void PageLayout::layoutLine(std::string_view line)
{
    // Most lines hold no control character and fit the page: one pass over
    // the characters, without branches, settles that.
    int total = 0;
    bool controls = false;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        total += widths_[byte];
        controls |= byte == '\t' || byte == '\r' || byte == '\f';
    }
    if (!controls && x_ + total <= pageWidth_) {
        if (!line.empty())
            placeRun(line, total);
        newLine();
        return;
    }

    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\t' && c != '\r' && c != '\f')
            continue;
        printText(line.substr(start, i - start));
        start = i + 1;
        if (c == '\t') {
            // The next multiple of the tab width past x + 1: from one pixel
            // before a multiple, the one after it.
            x_ = ((x_ + 1) / tabWidth_ + 1) * tabWidth_;
            if (x_ > pageWidth_)
                newLine();
        } else if (c == '\f') {
            newPage();
        }
        // A carriage return prints nothing.
    }
    printText(line.substr(start));
    newLine();
}

void PageLayout::printText(std::string_view text)
{
    while (!text.empty()) {
        // The longest start of the text that fits between x and the right
        // edge; the line is broken at the first character that does not.
        std::size_t fit = 0;
        int width = 0;
        while (fit < text.size()) {
            const int w = widths_[static_cast<unsigned char>(text[fit])];
            if (x_ + width + w > pageWidth_)
                break;
            width += w;
            ++fit;
        }
        // A character wider than the whole page still prints, alone on its
        // line, rather than never being printed at all.
        if (fit == 0 && x_ == 0) {
            width = widths_[static_cast<unsigned char>(text[0])];
            fit = 1;
        }
        if (fit > 0)
            placeRun(text.substr(0, fit), width);
        text.remove_prefix(fit);
        if (!text.empty())
            newLine();
    }
}

void PageLayout::placeRun(std::string_view text, int width)
{
    for (; blankPages_ > 0; --blankPages_)
        ready_.emplace_back(); // pages that form feeds or empty lines left blank
    current_.runs.push_back(TextRun { x_, y_, current_.text.size(), text.size() });
    current_.text.append(text);
    x_ += width;
    lineUsed_ = true;
}

void PageLayout::newLine()
{
    const int advance = lineUsed_ ? lineHeight_ + 2 : lineHeight_;
    y_ += advance;
    x_ = 0;
    const bool full = lineUsed_ ? y_ > pageHeight_ - 2 * advance : y_ > pageHeight_;
    lineUsed_ = false;
    if (full)
        newPage();
}

void PageLayout::newPage()
{
    x_ = 0;
    y_ = 0;
    lineUsed_ = false;
    // A page with text on it is done and can be printed at once; a blank
    // one waits until something follows it.
    if (current_.runs.empty()) {
        ++blankPages_;
    } else {
        ready_.push_back(std::move(current_));
        current_ = PrintedPage();
        anyPage_ = true;
    }
}

std::vector<PrintedPage> layoutPages(LineSource source, int lineCount, const PrintMetrics& metrics)
{
    PageLayout layout(std::move(source), lineCount, metrics);
    std::vector<PrintedPage> pages;
    while (auto page = layout.nextPage())
        pages.push_back(std::move(*page));
    return pages;
}

} // namespace velkard::rules
