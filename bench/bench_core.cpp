// The document's speed, each figure a ratio against a baseline measured in
// the same run: the machines are shared and noisy, absolute times are not
// comparable from one run to the next.
//
// The fixture is a .cfg of 1,000 lines and exactly 32,758 bytes, the most a
// load accepts; the file dialogs' lists are timed on two folders of 20,000
// files each.
#include "check/FileSettings.h"
#include "check/GameCheck.h"
#include "document/Document.h"
#include "gui/FileControls.h"
#include "rules/KeyBinding.h"
#include "rules/PrintLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTextDocument>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFixtureSize = velkard::kMaxTextSize;
constexpr int kFixtureLines = 1000;

// Template-like slots, then bindings and aliases, padded so that the file
// is exactly kFixtureSize bytes of kFixtureLines CR LF-ended lines.
std::string fixtureBytes()
{
    static const char* const heads[]
        = { "cl_forwardspeed 200", "sensitivity 5", "name player", "hostname UNNAMED", "color 4 12" };
    static const char* const tails[] = { "bind w +forward", "bind SPACE \"+jump; wait; -jump\"",
        "alias zoom \"fov 30; sensitivity 2\"", "connect quake.example.org" };
    std::vector<std::string> lines;
    for (int i = 0; i < kFixtureLines; ++i)
        lines.emplace_back(i < 50 ? heads[i % 5] : tails[i % 4]);
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    // Spread the padding over the lines, a blank and an 'x' at a time.
    for (std::size_t i = 0; size < kFixtureSize; i = (i + 1) % lines.size()) {
        lines[i] += (lines[i].size() % 2 == 0) ? ' ' : 'x';
        ++size;
    }
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    if (bytes.size() != kFixtureSize)
        throw std::logic_error("fixture size");
    return bytes;
}

// A temporary directory holding the fixture, removed at exit.
struct Workspace
{
    fs::path dir;
    fs::path cfg;
    std::string bytes;

    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "velkard-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        dir = pattern;
        cfg = dir / "fixture.cfg";
        bytes = fixtureBytes();
        writeFile(cfg, bytes);
    }
    ~Workspace() { fs::remove_all(dir); }

    static void writeFile(const fs::path& path, const std::string& bytes)
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
            throw std::runtime_error("cannot write " + path.string());
    }
};

Workspace& workspace()
{
    static Workspace w;
    return w;
}

velkard::Document fullDocument()
{
    velkard::Document document;
    document.load(workspace().cfg.string());
    return document;
}

// ---- load ----------------------------------------------------------------

void BM_Load(benchmark::State& state)
{
    const std::string path = workspace().cfg.string();
    velkard::Document document;
    for (auto _ : state) {
        document.load(path);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_Load);

// Read the file's bytes into a string and split them at line ends.
std::vector<std::string> readAndSplit(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st
    {
    };
    ::fstat(fd, &st);
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        const std::size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
        lines.emplace_back(bytes, start, end - start);
        start = i + 1;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes, start);
    return lines;
}

void BM_LoadBaseline(benchmark::State& state)
{
    const std::string path = workspace().cfg.string();
    for (auto _ : state) {
        auto lines = readAndSplit(path);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LoadBaseline);

// ---- what a file sets ----------------------------------------------------

// What the pages show after an Open, read again at each edit of a setting:
// the whole fixture's text made and read once.
void BM_ReadSettings(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    for (auto _ : state) {
        auto settings = velkard::check::readSettings(document.text(), velkard::game::Engine::current);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_ReadSettings);

// ---- save ----------------------------------------------------------------

void BM_Save(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    const std::string target = (workspace().dir / "saved.cfg").string();
    for (auto _ : state)
        document.save(target);
}
BENCHMARK(BM_Save)->UseRealTime();

// Write the same bytes to a temporary file beside the target, flush them to
// the disk as save does, rename the file over the target and flush the
// directory that holds the new name.
void BM_SaveBaseline(benchmark::State& state)
{
    const std::string bytes = fullDocument().text();
    const std::string target = (workspace().dir / "baseline.cfg").string();
    const int dir = ::open(workspace().dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        std::string temp = (workspace().dir / ".baseline.cfg.XXXXXX").string();
        const int fd = ::mkstemp(temp.data());
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())
            || ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0
            || ::fsync(dir) != 0) {
            state.SkipWithError("baseline save failed");
            break;
        }
    }
    ::close(dir);
}
BENCHMARK(BM_SaveBaseline)->UseRealTime();

// ---- one copy of the document's bytes: the yardstick of the rest ----------

void BM_DocumentCopy(benchmark::State& state)
{
    const std::string text = fullDocument().text();
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DocumentCopy);

// The document as this program holds it, a vector of lines: copying it
// is the other reading of "one document copy".
void BM_DocumentObjectCopy(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    for (auto _ : state) {
        velkard::Document copy(document);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_DocumentObjectCopy);

// What every key typed into the nickname field costs. The document is full,
// so the names are as long as the line they replace.
void BM_SetLine47(benchmark::State& state)
{
    velkard::Document document = fullDocument();
    const std::size_t length = document.line(velkard::kNameSlot).size();
    const std::string names[]
        = { "name " + std::string(length - 5, 'A'), "name " + std::string(length - 5, 'B') };
    std::size_t i = 0;
    for (auto _ : state) {
        document.setLine(velkard::kNameSlot, names[i ^= 1]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetLine47);

void BM_LineAtLastIndex(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    const int last = document.count() - 1;
    for (auto _ : state) {
        std::string line = document.line(last);
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_LineAtLastIndex);

// One Commit press: key 'w' and "Move Forwards" make a binding line.
void BM_CommitPress(benchmark::State& state)
{
    const velkard::rules::KeyPageState page;
    velkard::rules::CommitInput input;
    input.key = "w";
    input.movement = 0;
    for (auto _ : state) {
        auto result = velkard::rules::commitPress(page, input);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CommitPress);

// A 10-point fixed-width font on an A4 page at 600 dots per inch.
class FixedWidthFont : public velkard::rules::PrintMetrics
{
public:
    int lineHeight() const override { return 83; }
    int averageCharWidth() const override { return 50; }
    int charWidth(unsigned char) const override { return 50; }
    int pageWidth() const override { return 4760; }
    int pageHeight() const override { return 6776; }
};

void BM_PrintLayout(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    const FixedWidthFont font;
    for (auto _ : state) {
        velkard::rules::PageLayout layout(document, font);
        while (auto page = layout.nextPage())
            benchmark::DoNotOptimize(page->runs.data());
    }
}
BENCHMARK(BM_PrintLayout);

// The printer's 10-point font at 600 dots per inch, measured as the print
// job measures it, on an image of that resolution in place of a printer.
class PrinterFont : public velkard::rules::PrintMetrics
{
public:
    explicit PrinterFont(const QPaintDevice* device)
        : metrics_(font(), device)
    { }
    static QFont font()
    {
        QFont font = QGuiApplication::font();
        font.setPointSize(10);
        font.setKerning(false);
        return font;
    }
    int lineHeight() const override { return metrics_.height(); }
    int averageCharWidth() const override { return metrics_.averageCharWidth(); }
    int charWidth(unsigned char c) const override { return metrics_.horizontalAdvance(QChar(c)); }
    int pageWidth() const override { return 4760; }
    int pageHeight() const override { return 6776; }

private:
    QFontMetrics metrics_;
};

QImage printerPage()
{
    QImage page(1, 1, QImage::Format_Mono);
    page.setDotsPerMeterX(23622); // 600 dots per inch
    page.setDotsPerMeterY(23622);
    return page;
}

// The print layout as the print job runs it: the font measured for the
// page, then every page laid out.
void BM_PrintLayoutPrinterFont(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    const QImage page = printerPage();
    for (auto _ : state) {
        const PrinterFont font(&page);
        velkard::rules::PageLayout layout(document, font);
        while (auto next = layout.nextPage())
            benchmark::DoNotOptimize(next->runs.data());
    }
}
BENCHMARK(BM_PrintLayoutPrinterFont);

// What a Qt program would do for the same job: QTextDocument laying out the
// same text in the same font on the same page, to its last page.
void BM_QTextDocumentLayout(benchmark::State& state)
{
    QString text = QString::fromLatin1(workspace().bytes.data(), qsizetype(workspace().bytes.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QImage page = printerPage();
    for (auto _ : state) {
        QTextDocument document;
        document.documentLayout()->setPaintDevice(const_cast<QImage*>(&page));
        document.setDefaultFont(PrinterFont::font());
        document.setDocumentMargin(0);
        document.setPageSize(QSizeF(4760, 6776));
        document.setPlainText(text);
        benchmark::DoNotOptimize(document.pageCount());
    }
}
BENCHMARK(BM_QTextDocumentLayout);

// What the layout cannot go below: reading each line once through the
// document's line operation, as the print job must.
void BM_ReadEveryLine(benchmark::State& state)
{
    const velkard::Document document = fullDocument();
    for (auto _ : state) {
        for (int i = 0; i < document.count(); ++i) {
            std::string line = document.line(i);
            benchmark::DoNotOptimize(line.data());
        }
    }
}
BENCHMARK(BM_ReadEveryLine);

// ---- the file dialogs' lists ---------------------------------------------

constexpr int kFolderFiles = 20000;

// Two folders of kFolderFiles files each, most of them .cfg, a few
// subdirectories among them, in no order.
const std::array<std::string, 2>& bigFolders()
{
    static const std::array<std::string, 2> folders = [] {
        std::array<std::string, 2> made;
        for (int f = 0; f < 2; ++f) {
            const fs::path dir = workspace().dir / ("big" + std::to_string(f));
            fs::create_directory(dir);
            for (int i = 0; i < 20; ++i)
                fs::create_directory(dir / ("Mod " + std::to_string(i * 7919 % 20)));
            for (int i = 0; i < kFolderFiles; ++i) {
                // Scattered, so the sort has work to do.
                const int n = int((i * 7919LL) % kFolderFiles);
                const char* const kinds[] = { ".cfg", ".CFG", ".dem", ".cfg" };
                const std::string name = (n % 3 ? "demo" : "Config ") + std::to_string(n) + kinds[n % 4];
                const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0)
                    throw std::runtime_error("cannot make " + name);
                ::close(fd);
            }
            made[std::size_t(f)] = dir.string();
        }
        return made;
    }();
    return folders;
}

// A move of the dialogs' controls into a folder of 20,000 files and the
// file list drawn: the directory read, the mask matched and the names
// sorted (on the controls' thread), the lists filled and laid out. The two
// folders take turns, so that each move reads and fills anew.
void BM_BigFolderListing(benchmark::State& state)
{
    const auto& folders = bigFolders();
    QWidget window;
    window.resize(334, 216);
    auto* drives = new QComboBox(&window);
    auto* directories = new QListView(&window);
    auto* label = new QLabel(&window);
    auto* files = new QListView(&window);
    auto* filter = new QComboBox(&window);
    auto* fileName = new QLineEdit(&window);
    directories->setGeometry(173, 64, 145, 97);
    files->setGeometry(16, 64, 145, 97);
    velkard::gui::FileControls controls(
        drives, directories, label, files, filter, fileName, nullptr, folders[0]);
    window.show();
    QImage image(files->size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t turn = 0;
    for (auto _ : state) {
        turn ^= 1;
        controls.setDirectory(folders[turn]);
        while (controls.isListing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        files->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["files"] = files->model()->rowCount();
}
BENCHMARK(BM_BigFolderListing)->UseRealTime();

// The floor: the same folder's names read with readdir, nothing else.
void BM_BigFolderReaddir(benchmark::State& state)
{
    const auto& folders = bigFolders();
    std::size_t turn = 0;
    for (auto _ : state) {
        turn ^= 1;
        std::vector<std::string> names;
        DIR* dir = ::opendir(folders[turn].c_str());
        if (!dir)
            throw std::runtime_error("opendir");
        while (const dirent* entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_BigFolderReaddir)->UseRealTime();

// ---- the game check -------------------------------------------------------

// A player's file grown to 1 MiB: values, bindings, alias pairs, sequences
// and comments, each kind of line the check reads, written once beside the
// load's fixture.
const std::string& megabyteFile()
{
    static const std::string path = [] {
        static const char* const lines[] = { "// movement", "bind w +forward", "BIND SHIFT \"+speed\"",
            "alias +vk_j \"+jump;-forward;impulse 1;+attack\"; alias -vk_j \"-jump;-attack\"; BIND j +vk_j",
            "BIND k \"impulse 1; messagemode; quit;\"", "name \"Big Ann\"", "hostname \"My Server (EU)\"",
            "cl_bob 0.02", "sv_gravity 800", "color 2 0", "echo \"it's\" // a comment", "FOV 110",
            "say hi there" };
        std::string bytes;
        for (std::size_t i = 0; bytes.size() < (1u << 20); ++i)
            bytes.append(lines[i % std::size(lines)]).append("\r\n");
        const fs::path file = workspace().dir / "megabyte.cfg";
        Workspace::writeFile(file, bytes);
        return file.string();
    }();
    return path;
}

// velkard --check on that file: read, cut into commands and words, checked.
void BM_CheckMegabyte(benchmark::State& state)
{
    for (auto _ : state) {
        auto findings = velkard::check::checkFile(megabyteFile(), velkard::game::Engine::current).findings;
        benchmark::DoNotOptimize(findings.data());
    }
}
BENCHMARK(BM_CheckMegabyte)->Unit(benchmark::kMillisecond);

// A file the game runs whole: the same lines up to just under Quakespasm's
// 256 KiB command buffer, checked as --check checks it, the engine chosen
// for it; its bytes per second give the check's time per MiB. (The 1 MiB
// file is refused whole, and only that is told.)
const std::string& runnableFile()
{
    static const std::string path = [] {
        std::ifstream in(megabyteFile(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        bytes.resize(bytes.rfind("\r\n", 250000) + 2);
        const fs::path file = workspace().dir / "runnable.cfg";
        Workspace::writeFile(file, bytes);
        return file.string();
    }();
    return path;
}

void BM_CheckRunnableFile(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = velkard::check::checkFile(runnableFile(), std::nullopt);
        benchmark::DoNotOptimize(result.findings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
        * static_cast<std::int64_t>(fs::file_size(runnableFile())));
}
BENCHMARK(BM_CheckRunnableFile)->Unit(benchmark::kMillisecond);

void BM_ReadRunnableFile(benchmark::State& state)
{
    for (auto _ : state) {
        auto lines = readAndSplit(runnableFile());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadRunnableFile)->Unit(benchmark::kMillisecond);

// The plain load of the same file: its bytes read and split at line ends.
void BM_ReadMegabyte(benchmark::State& state)
{
    for (auto _ : state) {
        auto lines = readAndSplit(megabyteFile());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadMegabyte)->Unit(benchmark::kMillisecond);

// ---- the ratio table ------------------------------------------------------

struct Ratio
{
    const char* measure;
    const char* subject;
    const char* baseline;
    double goal; // 0: shown to explain another ratio, no goal of its own
    bool strict; // under the goal, not at most
};

const Ratio kRatios[] = {
    { "load 32758 bytes / read and split", "BM_Load", "BM_LoadBaseline", 2.0, false },
    { "what 32758 bytes set / their load", "BM_ReadSettings", "BM_Load", 3.0, false },
    { "atomic save / write, fsync, rename, fsync directory", "BM_Save", "BM_SaveBaseline", 1.3, false },
    { "set line 47 / document copy", "BM_SetLine47", "BM_DocumentCopy", 1.0, false },
    { "line at last index / document copy", "BM_LineAtLastIndex", "BM_DocumentCopy", 1.0, false },
    { "commit press / document copy", "BM_CommitPress", "BM_DocumentCopy", 10.0, true },
    { "print layout / QTextDocument, same text, page", "BM_PrintLayoutPrinterFont", "BM_QTextDocumentLayout",
        1.0, false },
    { "  print layout / document copy", "BM_PrintLayout", "BM_DocumentCopy", 0, false },
    { "  print layout / copy of the Document object", "BM_PrintLayout", "BM_DocumentObjectCopy", 0, false },
    { "  reading every line / document copy", "BM_ReadEveryLine", "BM_DocumentCopy", 0, false },
    { "  print layout / reading every line", "BM_PrintLayout", "BM_ReadEveryLine", 0, false },
    { "check a 250 KB file the game runs / read and split it", "BM_CheckRunnableFile", "BM_ReadRunnableFile",
        5.0, false },
    { "  check a 1 MiB file the game refuses / read and split it", "BM_CheckMegabyte", "BM_ReadMegabyte", 0,
        false },
    { "20000-file folder listed and drawn / readdir", "BM_BigFolderListing", "BM_BigFolderReaddir", 0,
        false },
};

// Shows the usual console output and keeps each benchmark's time per
// iteration: the median of the repetitions when there are several.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const double seconds
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.function_name;
            if (median || !medians_.count(name))
                times_[name] = seconds;
            if (median)
                medians_[name] = true;
        }
    }

    int printRatios() const
    {
        int misses = 0;
        std::printf("\n%-46s %9s %8s  %s\n", "measure", "ratio", "goal", "result");
        for (const Ratio& r : kRatios) {
            const auto s = times_.find(r.subject);
            const auto b = times_.find(r.baseline);
            if (s == times_.end() || b == times_.end() || b->second <= 0) {
                std::printf(
                    "%-46s %9s %7s%.1f  %s\n", r.measure, "-", r.strict ? "<" : "<=", r.goal, "not run");
                continue;
            }
            const double ratio = s->second / b->second;
            if (r.goal == 0) {
                std::printf("%-46s %8.2fx %8s  %s\n", r.measure, ratio, "", "");
                continue;
            }
            const bool pass = r.strict ? ratio < r.goal : ratio <= r.goal;
            misses += pass ? 0 : 1;
            std::printf("%-46s %8.2fx %6s%.1fx  %s\n", r.measure, ratio, r.strict ? "<" : "<=", r.goal,
                pass ? "pass" : "MISS");
        }
        return misses;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    // Every benchmark on the same footing: memory freed stays in the process
    // and is used again, never handed back to the kernel to be faulted in
    // anew (some 2.5 us a page). Otherwise a large buffer's first touch costs
    // more than its use, and whether the allocator trims or unmaps it after
    // a pass depends on what the benchmarks before it left in the heap.
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the most glibc takes
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    // Fonts for the print layouts and the file lists, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}
