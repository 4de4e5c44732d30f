// The shipped data files, as the document reads them: the template's 50
// slots and the descriptions, each line end CR LF.
#include "FileTestSupport.h"
#include "document/Document.h"
#include "platform/DataFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace {

using filetest::readFile;

const fs::path kSourceData = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

// Every line end is CR LF, and the file ends in one.
void expectCrLfThroughout(const std::string& bytes)
{
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            ASSERT_EQ(bytes[i + 1], '\n') << "lone CR at byte " << i;
        } else if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
        }
    }
}

TEST(DataFiles, ShippedTemplate)
{
    const std::string bytes = readFile(kSourceData / velkard::kTemplateFile);
    expectCrLfThroughout(bytes);
    velkard::Document doc;
    doc.loadBytes(bytes);
    ASSERT_EQ(doc.count(), 50);
    // Bare console names: no blank may follow, or the value would be
    // written after two blanks.
    for (int i = 0; i < velkard::kVariableCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.line(i).find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos);
        EXPECT_FALSE(doc.line(i).empty());
    }
    EXPECT_EQ(doc.line(0), "cl_anglespeedkey");
    EXPECT_EQ(doc.line(4), "cl_bobup");
    EXPECT_EQ(doc.line(36), "sv_nostep");
    EXPECT_EQ(doc.line(46), "vid_wait");
    EXPECT_EQ(doc.line(velkard::kNameSlot), "name player");
    EXPECT_EQ(doc.line(velkard::kHostnameSlot), "hostname UNNAMED");
    EXPECT_EQ(doc.line(velkard::kColorSlot), "color 0 0");
}

TEST(DataFiles, ShippedDescriptions)
{
    const std::string bytes = readFile(kSourceData / velkard::kDescriptionFile);
    expectCrLfThroughout(bytes);
    velkard::Document doc;
    doc.loadBytes(bytes);
    ASSERT_EQ(doc.count(), velkard::kVariableCount);
    for (int i = 0; i < doc.count(); ++i) {
        SCOPED_TRACE(doc.line(i));
        // Two lines of a 160-pixel label hold about this much.
        EXPECT_LE(doc.line(i).size(), 50u);
        EXPECT_FALSE(doc.line(i).empty());
        EXPECT_EQ(doc.line(i).find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
            std::string::npos);
    }
}

} // namespace
