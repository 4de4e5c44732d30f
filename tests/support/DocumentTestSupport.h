// The document's test helpers: its lines, its errors, and the save's
// seam made to fail.
#pragma once

#include "FileTestSupport.h"
#include "document/AtomicSave.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace filetest {

// Every line of the document, as line() reads it.
inline std::vector<std::string> allLines(const velkard::Document& doc)
{
    std::vector<std::string> lines;
    for (int i = 0; i < doc.count(); ++i)
        lines.push_back(doc.line(i));
    return lines;
}

// The action fails with exactly this velkard::Error text.
inline void expectErrorText(const std::function<void()>& action, const std::string& text)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected \"" << text << '"';
    } catch (const velkard::Error& e) {
        EXPECT_EQ(e.what(), text);
    }
}

// Makes the nameless temporary file fail as on a file system without
// them, so that a save falls back to a named one.
inline void withoutNamelessFiles(bool without)
{
    if (!without) {
        velkard::setSaveCallSeam({});
        return;
    }
    velkard::setSaveCallSeam(
        [](velkard::SaveCall call) { return call == velkard::SaveCall::OpenNameless ? EOPNOTSUPP : 0; });
}

// Each call the save's seam sees, in order. Those a test names fail with
// their errno: every call of a kind, or the call at a place in the order
// (from 0).
class FailingCalls
{
public:
    explicit FailingCalls(std::map<velkard::SaveCall, int> kinds, std::map<std::size_t, int> places = {})
    {
        velkard::setSaveCallSeam(
            [this, kinds = std::move(kinds), places = std::move(places)](velkard::SaveCall call) {
                calls_.push_back(call);
                if (const auto at = places.find(calls_.size() - 1); at != places.end())
                    return at->second;
                const auto it = kinds.find(call);
                return it == kinds.end() ? 0 : it->second;
            });
    }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;
    ~FailingCalls() { velkard::setSaveCallSeam({}); }
    const std::vector<velkard::SaveCall>& calls() const { return calls_; }

private:
    std::vector<velkard::SaveCall> calls_;
};

// A save test that runs twice: with the nameless temporary file a save
// makes where the file system has them, and with the named one that takes
// its place elsewhere.
class EachSaveMethod : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { withoutNamelessFiles(GetParam()); }
    void TearDown() override { withoutNamelessFiles(false); }
};

inline std::string saveMethodName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "NamedTemporary" : "NamelessTemporary";
}

} // namespace filetest
