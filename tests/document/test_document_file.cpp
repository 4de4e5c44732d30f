// The document's file form on disk: what a load accepts and refuses, byte
// exact round trips, and how save treats its target.
#include "DocumentTestSupport.h"
#include "document/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using velkard::Document;
using velkard::kMaxTextSize;

namespace {

using filetest::expectErrorText;
using filetest::readFile;
using filetest::writeFile;

using namespace std::string_literals;

using DocumentSave = filetest::EachSaveMethod;

using filetest::TempDir;

std::string textOfSize(std::size_t size)
{
    std::string text;
    while (text.size() + 82 <= size)
        text += std::string(80, 'r') + "\r\n";
    text += std::string(size - text.size() - 2, 's') + "\r\n";
    return text;
}

Document original()
{
    Document doc;
    doc.loadBytes("keep me\r\nas I am\r\n");
    return doc;
}

TEST(DocumentFile, SavesWhatItLoadedWithCrLfLineEnds)
{
    // Every file that loads, holds no NUL and uses CR LF throughout is
    // saved back unchanged; any other line end is saved as CR LF, and a NUL
    // ends what is read.
    struct Case
    {
        const char* what;
        std::string bytes;
        std::optional<std::string> saved = std::nullopt; // none: the same bytes
    };
    const Case cases[] = {
        { "empty", "" },
        { "final line end", "bind w +forward\r\nname Ann\r\n" },
        { "no final line end", "bind w +forward\r\nname Ann" },
        { "empty lines", "\r\n\r\na\r\n\r\n" },
        { "300-character line", std::string(300, 'L') + "\r\nnext\r\n" },
        { "high bytes", "name \x80\xc4\xe9\xff\r\n" },
        { "at the limit", textOfSize(kMaxTextSize) },
        { "lone LF", "a\nb\n", "a\r\nb\r\n" },
        { "lone CR", "a\rb\r", "a\r\nb\r\n" },
        { "mixed", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd" },
        { "NUL cuts", "a\r\nb\0c\r\n"s, "a\r\nb" },
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& saved = c.saved ? *c.saved : c.bytes;
        writeFile(dir / "in.cfg", c.bytes);
        Document doc;
        doc.load(dir / "in.cfg");
        doc.save(dir / "out.cfg");
        EXPECT_EQ(readFile(dir / "out.cfg"), saved);
        EXPECT_EQ(doc.text(), saved);
    }
}

TEST(DocumentFile, LoadSizeLimit)
{
    TempDir dir;
    writeFile(dir / "fits.cfg", textOfSize(kMaxTextSize));
    writeFile(dir / "over.cfg", textOfSize(kMaxTextSize + 1));
    Document doc = original();
    doc.load(dir / "fits.cfg");
    EXPECT_EQ(doc.size(), kMaxTextSize);

    doc = original();
    expectErrorText([&] { doc.load(dir / "over.cfg"); }, "Text greater than 32K");
    EXPECT_EQ(doc.text(), original().text());
}

TEST(DocumentFile, LoadRefusesWhatIsNotARegularFile)
{
    TempDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.path() / "sub");
    const std::string cases[] = { dir / "missing.cfg", dir / "sub", fifo, "/dev/zero", "" };
    for (const auto& name : cases) {
        SCOPED_TRACE(name);
        Document doc = original();
        // Run the load apart, so that a load that blocks fails the test
        // instead of hanging it.
        auto done = std::async(std::launch::async,
            [&] { expectErrorText([&] { doc.load(name); }, "Cannot open file " + name); });
        if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "load blocked";
            // Give the FIFO a writer that goes away, so the read ends.
            ::close(::open(fifo.c_str(), O_RDWR));
        }
        done.wait();
        EXPECT_EQ(doc.text(), original().text());
    }
}

TEST_P(DocumentSave, FailsWhereNoFileCanBeCreated)
{
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    // A name longer than the system takes is refused before anything is
    // written, as a name it cannot hold.
    const std::string cases[]
        = { dir / "sub", dir / "missing/out.cfg", dir / "sub/", "", dir / std::string(256, 'n') };
    for (const auto& name : cases) {
        SCOPED_TRACE(name.size());
        expectErrorText([&] { original().save(name); }, "Cannot create file " + name);
        EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
        EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
        EXPECT_EQ(dir.names(), std::vector<std::string> { "sub" });
    }
}

TEST_P(DocumentSave, ReplacesTheOldTextWhole)
{
    TempDir dir;
    writeFile(dir / "x.cfg", std::string(5000, 'o') + "\r\n");
    original().save(dir / "x.cfg");
    EXPECT_EQ(readFile(dir / "x.cfg"), original().text());
    EXPECT_EQ(dir.names(), std::vector<std::string> { "x.cfg" });
}

TEST_P(DocumentSave, TakesNamesUpToTheSystemLimit)
{
    // The temporary file beside the target must not need a longer name.
    TempDir dir;
    for (std::size_t length : { 247, 248, 255 }) {
        SCOPED_TRACE(length);
        const std::string target = dir / std::string(length, 'n');
        original().save(target); // a new file
        original().save(target); // over the old one
        EXPECT_EQ(readFile(target), original().text());
        fs::remove(target);
    }
    EXPECT_TRUE(dir.names().empty());
}

// A path of exactly length bytes below root: directories of 200 bytes,
// then a file name of what is left (at least 50).
std::string pathOfLength(const fs::path& root, std::size_t length)
{
    std::string dir = root.string();
    while (length - dir.size() - 1 > 255) {
        dir += "/" + std::string(std::min<std::size_t>(200, length - dir.size() - 52), 'd');
        fs::create_directory(dir);
    }
    return dir + "/" + std::string(length - dir.size() - 1, 'f');
}

TEST_P(DocumentSave, TakesPathsUpToTheSystemLimit)
{
    // PATH_MAX (4096) counts the final NUL: 4095 bytes is the longest path.
    // The temporary file beside the target must not need a longer one.
    TempDir dir;
    for (std::size_t length : { 4087, 4088, 4095 }) {
        SCOPED_TRACE(length);
        const fs::path root = dir.path() / std::to_string(length);
        fs::create_directory(root);
        const std::string target = pathOfLength(root, length);
        ASSERT_EQ(target.size(), length);
        original().save(target); // a new file
        writeFile(target, "old\r\n");
        original().save(target); // over the old one
        Document loaded;
        loaded.load(target);
        EXPECT_EQ(loaded.text(), original().text());
        EXPECT_EQ(filetest::namesIn(fs::path(target).parent_path()),
            std::vector<std::string> { fs::path(target).filename().string() });
    }
    fs::create_directory(dir.path() / "4096");
    const std::string tooLong = pathOfLength(dir.path() / "4096", 4096);
    expectErrorText([&] { original().save(tooLong); }, "Cannot create file " + tooLong);
    EXPECT_TRUE(filetest::namesIn(fs::path(tooLong).parent_path()).empty());
}

// The events in dir, in order, while action runs: each its mask and name.
std::vector<std::pair<std::uint32_t, std::string>> eventsDuring(
    const std::string& dir, const std::function<void()>& action)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || ::inotify_add_watch(fd, dir.c_str(), IN_ALL_EVENTS) < 0)
        throw std::runtime_error("inotify failed");
    action();
    std::vector<std::pair<std::uint32_t, std::string>> events;
    alignas(inotify_event) char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            events.emplace_back(event->mask, event->len ? event->name : "");
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(fd);
    return events;
}

// Counts the writes, while action runs, to files that have a name in dir:
// writes that follow the creation of their name there.
int namedWritesDuring(const std::string& dir, const std::function<void()>& action)
{
    std::set<std::string> created;
    int writes = 0;
    for (const auto& [mask, name] : eventsDuring(dir, action)) {
        if (mask & IN_CREATE)
            created.insert(name);
        else if ((mask & IN_MODIFY) && created.contains(name))
            ++writes;
    }
    return writes;
}

TEST(DocumentFile, SaveWritesBeforeTheFileHasAName)
{
    // A save killed while it writes then leaves no file behind: the text
    // goes to a nameless file, named only once it is on disk.
    TempDir dir;
    writeFile(dir / "mine.cfg", "old\r\n");
    EXPECT_EQ(namedWritesDuring(dir.path().string(), [&] { original().save(dir / "mine.cfg"); }), 0);
    EXPECT_EQ(readFile(dir / "mine.cfg"), original().text());

    // The stand-in for file systems without nameless files writes to a name.
    filetest::withoutNamelessFiles(true);
    EXPECT_GT(namedWritesDuring(dir.path().string(), [&] { original().save(dir / "mine.cfg"); }), 0);
    filetest::withoutNamelessFiles(false);
    EXPECT_EQ(dir.names(), std::vector<std::string> { "mine.cfg" });
}

TEST(DocumentFile, SaveNamesItsTemporaryOnlyForTheRename)
{
    // A save killed between the two leaves the name behind: nothing else
    // happens in the directory between the name's creation and its rename.
    TempDir dir;
    writeFile(dir / "mine.cfg", "old\r\n");
    const auto events = eventsDuring(dir.path().string(), [&] { original().save(dir / "mine.cfg"); });
    const auto created = std::find_if(events.begin(), events.end(), [](const auto& event) {
        return (event.first & IN_CREATE) && event.second.starts_with(".mine.cfg.");
    });
    ASSERT_NE(created, events.end());
    ASSERT_NE(created + 1, events.end());
    EXPECT_EQ(created[1], std::make_pair(std::uint32_t(IN_MOVED_FROM), created->second));
    EXPECT_EQ(readFile(dir / "mine.cfg"), original().text());
}

TEST_P(DocumentSave, KeepsPermissionsAndGivesNewFilesTheUmask)
{
    TempDir dir;
    const std::string existing = dir / "mine.cfg";
    writeFile(existing, "old\r\n");
    ::chmod(existing.c_str(), 0640);
    original().save(existing);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(existing.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const mode_t oldMask = ::umask(027);
    original().save(dir / "new.cfg");
    ::umask(oldMask);
    ASSERT_EQ(::stat((dir / "new.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Another user's file keeps its owner, where the saver may give it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(existing.c_str(), 65534, 65534), 0);
        original().save(existing);
        ASSERT_EQ(::stat(existing.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string> { "mine.cfg", "new.cfg" }));
}

TEST_P(DocumentSave, ThroughASymlinkWritesItsTarget)
{
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    writeFile(dir / "real/game.cfg", "old\r\n");
    struct Case
    {
        const char* what;
        std::string link;
        std::string pointsTo;
        std::string written;
    };
    const Case cases[] = {
        { "absolute link", dir / "abs.cfg", dir / "real/game.cfg", dir / "real/game.cfg" },
        { "relative link", dir / "rel.cfg", "real/game.cfg", dir / "real/game.cfg" },
        { "link to a link", dir / "chain.cfg", "abs.cfg", dir / "real/game.cfg" },
        { "dangling link", dir / "dangling.cfg", "real/new.cfg", dir / "real/new.cfg" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.pointsTo, c.link);
        writeFile(dir / "real/game.cfg", "old\r\n");
        original().save(c.link);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link).string(), c.pointsTo);
        EXPECT_EQ(readFile(c.written), original().text());
    }
    // No temporary file stays beside the target.
    std::vector<std::string> real;
    for (const auto& e : fs::directory_iterator(dir.path() / "real"))
        real.push_back(e.path().filename().string());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string> { "game.cfg", "new.cfg" }));
}

TEST_P(DocumentSave, RefusesToReplaceWhatIsNotAFile)
{
    TempDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectErrorText([&] { original().save(fifo); }, "Cannot create file " + fifo);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(dir.names(), std::vector<std::string> { "pipe" });
}

TEST_P(DocumentSave, LeavesAFileTheUserMayNotWrite)
{
    // Root may write anything, so as root the check runs in a child that
    // has given up its rights.
    TempDir dir;
    const std::string target = dir / "locked.cfg";
    writeFile(target, "old\r\n");
    ::chmod(target.c_str(), 0444);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
    }
    const pid_t child = root ? ::fork() : 0;
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        int result = 1;
        try {
            original().save(target);
        } catch (const velkard::Error& e) {
            result = e.what() == "Cannot create file " + target ? 0 : 3;
        }
        if (root)
            ::_exit(result);
        EXPECT_EQ(result, 0);
    } else {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    EXPECT_EQ(readFile(target), "old\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string> { "locked.cfg" });
}

INSTANTIATE_TEST_SUITE_P(, DocumentSave, ::testing::Bool(), filetest::saveMethodName);

} // namespace
