// One showing of an open dialog, timed inside the program: velkard's Open
// dialog, or Qt's own widget file dialog for comparison, each shown for the
// first time in the current directory after the main window is up.
//
//   dialog_clock velkard|qt [DIRECTORY]
//
// Prints four figures: the milliseconds from the click (the dialog asked
// to show, made on first use) to the end of its first paint; the files
// listed in that frame; the milliseconds to the end of the first paint of
// the file list holding every file of the folder; and the KiB of resident
// memory the process holds, once the dialog has closed, beyond what it held
// before it was shown. With DIRECTORY, a subdirectory of the current one,
// the dialog is shown first and then the directory entered, as a double
// click in the directory list does: timed from the change to the file
// list's next paint (then the memory is not measured, 0). bench/dialogs runs
// it in turns.
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "mainpas/Mainpas.h"
#include "platform/DataFiles.h"
#include "platform/Directory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

long residentKiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The .cfg files of a directory: what each dialog lists in it.
int configFilesIn(const std::string& path)
{
    int count = 0;
    for (const std::string& name : velkard::readDirectory(path).files)
        count += name.size() > 4 && name.compare(name.size() - 4, 4, ".cfg") == 0;
    return count;
}

// Watches the dialog's paints and its file list's: the first frame, then
// the first paint of a list that holds every file.
class PaintClock : public QObject
{
public:
    PaintClock(QWidget* dialog, QAbstractItemView* files, const QElapsedTimer& clock, int expected,
        bool firstFrame, std::function<void(double, int, double)> done)
        : dialog_(dialog)
        , files_(files)
        , clock_(clock)
        , expected_(expected)
        , firstFrameDone_(!firstFrame)
        , done_(std::move(done))
    {
        dialog_->installEventFilter(this);
        files_->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || ended_)
            return false;
        // After this paint returns and the frame is flushed.
        if (!firstFrameDone_ && watched == dialog_) {
            firstFrameDone_ = true;
            QTimer::singleShot(0, this, [this] {
                firstFrame_ = ms();
                listedFirst_ = listed();
            });
        }
        if (watched == files_->viewport() && listed() >= expected_ && !wholePending_) {
            wholePending_ = true;
            QTimer::singleShot(0, this, [this] {
                ended_ = true;
                const double whole = ms();
                if (firstFrame_ < 0) {
                    firstFrame_ = whole;
                    listedFirst_ = listed();
                }
                done_(firstFrame_, listedFirst_, whole);
            });
        }
        return false;
    }

private:
    double ms() const { return double(clock_.nsecsElapsed()) / 1e6; }
    int listed() const { return files_->model()->rowCount(files_->rootIndex()); }

    QWidget* dialog_;
    QAbstractItemView* files_;
    const QElapsedTimer& clock_;
    int expected_;
    bool firstFrameDone_;
    bool wholePending_ = false;
    bool ended_ = false;
    double firstFrame_ = -1;
    int listedFirst_ = -1;
    std::function<void(double, int, double)> done_;
};

void whenExposed(QWidget* window, const std::function<void()>& then)
{
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            poll->stop();
            // Settled: the window's own frames are out.
            QTimer::singleShot(200, window, then);
        }
    });
    poll->start(5);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (std::strcmp(argv[1], "velkard") != 0 && std::strcmp(argv[1], "qt") != 0)) {
        std::fprintf(stderr, "usage: dialog_clock velkard|qt [DIRECTORY]\n");
        return 2;
    }
    const bool ours = std::strcmp(argv[1], "velkard") == 0;
    const QString entered = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int expected = configFilesIn(entered.isEmpty() ? "." : entered.toStdString());
    QApplication application(argc, argv);
    QElapsedTimer clock;
    std::unique_ptr<PaintClock> watch;
    std::unique_ptr<velkard::Application> app;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QFileDialog> dialog;
    QWidget* main = nullptr;
    long before = 0;
    if (ours) {
        const auto dataDir = velkard::findDataDir(QCoreApplication::applicationDirPath().toStdString());
        app = velkard::Application::create(dataDir.value_or(std::string()));
        app->showWindows();
        main = app->main;
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(516, 366);
        window->show();
        main = window.get();
    }
    // The file list: the list view, or Qt's detail view where it shows that.
    const auto fileList = [&](QWidget* shown) -> QAbstractItemView* {
        if (ours)
            return shown->findChild<QListView*>(QStringLiteral("FileListBox1"));
        QAbstractItemView* files = shown->findChild<QListView*>(QStringLiteral("listView"));
        if (!files->isVisible())
            files = shown->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        return files;
    };
    const auto report = [&](double first, int listed, double whole) {
        const auto print = [=](long kept) {
            std::printf("%.2f %d %.2f %ld\n", first, listed, whole, kept);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        };
        if (!entered.isEmpty()) {
            print(0);
            return;
        }
        // Closed as Cancel closes it, and given time to settle.
        if (ours)
            app->open->closeDialog();
        else
            dialog->reject();
        QTimer::singleShot(500, [=] { print(residentKiB() - before); });
    };
    const auto showDialog = [&]() -> QWidget* {
        if (ours) {
            Topen* open = app->open.get();
            if (entered.isEmpty())
                watch = std::make_unique<PaintClock>(open, fileList(open), clock, expected, true, report);
            open->showDialog();
            return open;
        }
        dialog = std::make_unique<QFileDialog>(
            main, QStringLiteral("Open"), QDir::currentPath(), QStringLiteral("Config Files (*.cfg)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        if (entered.isEmpty())
            watch = std::make_unique<PaintClock>(dialog.get(), fileList(dialog.get()), clock, expected, true, report);
        dialog->show();
        return dialog.get();
    };
    whenExposed(main, [&] {
        before = residentKiB();
        clock.start();
        QWidget* shown = showDialog();
        if (entered.isEmpty())
            return;
        whenExposed(shown, [&, shown] {
            watch = std::make_unique<PaintClock>(shown, fileList(shown), clock, expected, false, report);
            if (ours) {
                auto* directories = shown->findChild<QListView*>(QStringLiteral("Directory"));
                const QModelIndexList found = directories->model()->match(
                    directories->model()->index(0, 0), Qt::DisplayRole, entered, -1, Qt::MatchExactly);
                if (found.isEmpty()) {
                    std::fprintf(stderr, "dialog_clock: no directory %s listed\n", qPrintable(entered));
                    QCoreApplication::exit(1);
                    return;
                }
                clock.start();
                emit directories->activated(found.last());
            } else {
                clock.start();
                dialog->setDirectory(QDir::current().absoluteFilePath(entered));
            }
        });
    });
    return QApplication::exec();
}
