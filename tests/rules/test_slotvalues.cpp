// Reading a slot line back as the value its field shows: the inverse of
// the value and colour lines, for putting a field back after a refused
// write.
#include "rules/SlotLines.h"

#include <gtest/gtest.h>

#include <string>

namespace rules = velkard::rules;

namespace {

TEST(SlotValues, ValueLineReadsBackAsWhatTheGameReads)
{
    // The value as typed and as it must come back. The two differ where building the line changed
    // it, by an apostrophe or a cut.
    struct Case
    {
        const char* what;
        std::string value;
        std::string readBack;
    };
    // In the cut rows 5 is the length of "name " and 7 adds the two quotes: 300 blanks come back
    // as 248.
    const Case cases[] = {
        { "plain word", "Ann", "Ann" },
        { "empty", "", "" },
        { "quoted for a blank", "Ann Lee", "Ann Lee" },
        { "quoted for a semicolon", "a;quit", "a;quit" },
        { "double quote becomes an apostrophe", "say \"hi\"", "say 'hi'" },
        { "leading double quote", "\"x", "'x" },
        { "high byte", "caf\xe9", "caf\xe9" },
        { "cut at 255", std::string(300, 'n'), std::string(255 - 5, 'n') },
        { "quoted and cut", std::string(300, ' '), std::string(255 - 7, ' ') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::slotValue("name ", rules::nameLine(c.value)), c.readBack);
        // The long rows are left out because their expected lengths are counted for "name "; the
        // longer "hostname " would leave four characters fewer.
        if (c.value.size() < 100) {
            EXPECT_EQ(rules::slotValue("hostname ", rules::hostnameLine(c.value)), c.readBack);
        }
    }
}

// A line of another kind reads the same as an empty value. The head counts with its blank, so
// "name" alone does not match.
TEST(SlotValues, LinesOfAnotherKindHoldNoValue)
{
    EXPECT_EQ(rules::slotValue("name ", "hostname x"), "");
    EXPECT_EQ(rules::slotValue("name ", "name"), "");
    EXPECT_EQ(rules::slotValue("name ", "echo hi"), "");
    EXPECT_EQ(rules::slotValue("name ", "name \""), "\""); // one quote alone is the value
}

TEST(SlotValues, ColoursOfAColourLine)
{
    using Colours = std::optional<std::pair<int, int>>;
    EXPECT_EQ(rules::colorsOf("color 0 0"), (Colours { { 0, 0 } }));
    EXPECT_EQ(rules::colorsOf("color 12 6"), (Colours { { 12, 6 } }));
    EXPECT_EQ(rules::colorsOf(rules::colorLine(13, 4)), (Colours { { 13, 4 } }));
    // Accepted is just the form colorLine writes: single blanks, lower case, two numbers without
    // leading zeros. The last entry does not fit a 32-bit int.
    for (const char* other : { "", "color", "color 1", "color 1 2 3", "color 01 2", "color  1 2", "color 1 x",
             "color -", "COLOR 1 2", "name 1 2", "color 99999999999 1" })
        EXPECT_EQ(rules::colorsOf(other), std::nullopt) << other;
}

} // namespace
