/*
 * Checks the files in turn, printing findings and a summary line to out, and failures to err,
 * worded by whyUnreadable where an Error was thrown. Each file has its own try block, so one that
 * fails does not stop the rest, and the exit status keeps the worst result seen.
 */
#include "app/CheckCommand.h"

#include "document/Document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace velkard {

namespace {

// Why a file named on the command line cannot be checked: the system's
// reason, after the name as it is printed.
std::string whyUnreadable(const std::string& fileName, const Error& error)
{
    const std::string name = check::shownFileName(fileName);
    if (!error.reason().empty())
        return name + ": " + error.reason();
    // An error without a reason of its own is explained by looking at the path: stat's errno
    // first, then the file type, and the error's own text last. stat follows links, so a link to a
    // directory reads as a directory.
    struct stat st
    {
    };
    if (::stat(fileName.c_str(), &st) != 0)
        return name + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return name + ": Is a directory";
    if (!S_ISREG(st.st_mode))
        return name + ": not a regular file";
    return name + ": " + error.what();
}

} // namespace

int runCheck(
    const std::vector<std::string>& files, std::optional<game::Engine> engine, std::FILE* out, std::FILE* err)
{
    int status = 0;
    for (const std::string& file : files) {
        try {
            const check::CheckResult result = check::checkFile(file, engine);
            for (const check::Finding& finding : result.findings) {
                const std::string line = check::formatFinding(file, finding) + '\n';
                std::fputs(line.c_str(), out);
            }
            const std::string summary = check::summaryOf(result);
            if (!summary.empty()) {
                std::fputs((check::shownFileName(file) + ": " + summary + '\n').c_str(), out);
                // The maximum keeps an earlier 2: an unreadable file followed by one with warnings
                // gives max(2, 1) = 2.
                status = std::max(status, 1);
            }
        } catch (const Error& error) {
            std::fputs(("velkard: " + whyUnreadable(file, error) + '\n').c_str(), err);
            status = 2;
        } catch (const std::bad_alloc&) {
            // Too little memory for this file: the others are still checked.
            std::fputs(
                ("velkard: " + check::shownFileName(file) + ": " + std::strerror(ENOMEM) + '\n').c_str(),
                err);
            status = 2;
        }
    }
    std::fflush(out);
    return status;
}

} // namespace velkard
