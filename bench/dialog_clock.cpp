// The first frame of an open dialog, timed inside the program: velkard's
// Open dialog, or Qt's own widget file dialog for comparison, each shown
// for the first time in the current directory after the main window is up.
//
//   dialog_clock velkard|qt [DIRECTORY]
//
// Prints the milliseconds from the click (the dialog asked to show, made on
// first use) to the end of its first paint, and the number of files listed
// when that frame was drawn. With DIRECTORY, a subdirectory of the current
// one, the dialog is shown first and then the directory entered, as a
// double click in the directory list does: timed from the change to the
// end of the file list's next paint. bench/dialogs runs it in turns.
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "mainpas/Mainpas.h"
#include "platform/DataFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

// Ends the program once the watched window has painted, printing the time
// since start and the files listed then.
class FirstPaint : public QObject
{
public:
    // Watches painted, a part of window or window itself.
    FirstPaint(QWidget* window, const QElapsedTimer& clock, QWidget* painted = nullptr)
        : window_(window)
        , watched_(painted ? painted : window)
        , clock_(clock)
    {
        watched_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == watched_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // After this paint returns and the frame is flushed.
            QTimer::singleShot(0, this, [this] {
                const double ms = double(clock_.nsecsElapsed()) / 1e6;
                int listed = -1;
                if (auto* files = window_->findChild<QListWidget*>(QStringLiteral("FileListBox1")))
                    listed = files->count();
                else if (auto* view = window_->findChild<QListView*>(QStringLiteral("listView")))
                    listed = view->model()->rowCount(view->rootIndex());
                std::printf("%.2f %d\n", ms, listed);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    QWidget* watched_;
    const QElapsedTimer& clock_;
    bool painted_ = false;
};

void whenExposed(QWidget* window, const std::function<void()>& then)
{
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        if (window->windowHandle() && window->windowHandle()->isExposed()) {
            poll->stop();
            // Settled: the main window's own frames are out.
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
    QApplication application(argc, argv);
    QElapsedTimer clock;
    std::unique_ptr<FirstPaint> watch;
    std::unique_ptr<velkard::Application> app;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QFileDialog> dialog;
    QWidget* main = nullptr;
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
    const auto showDialog = [&] {
        if (ours) {
            Topen* open = app->open.get();
            if (entered.isEmpty())
                watch = std::make_unique<FirstPaint>(open, clock);
            open->showDialog();
            return static_cast<QWidget*>(open);
        }
        dialog = std::make_unique<QFileDialog>(
            main, QStringLiteral("Open"), QDir::currentPath(), QStringLiteral("Config Files (*.cfg)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        if (entered.isEmpty())
            watch = std::make_unique<FirstPaint>(dialog.get(), clock);
        dialog->show();
        return static_cast<QWidget*>(dialog.get());
    };
    whenExposed(main, [&] {
        clock.start();
        QWidget* shown = showDialog();
        if (entered.isEmpty())
            return;
        whenExposed(shown, [&, shown] {
            if (ours) {
                auto* directories = shown->findChild<QListWidget*>(QStringLiteral("Directory"));
                const QList<QListWidgetItem*> found = directories->findItems(entered, Qt::MatchExactly);
                if (found.isEmpty()) {
                    std::fprintf(stderr, "dialog_clock: no directory %s listed\n", qPrintable(entered));
                    QCoreApplication::exit(1);
                    return;
                }
                auto* files = shown->findChild<QListWidget*>(QStringLiteral("FileListBox1"));
                watch = std::make_unique<FirstPaint>(shown, clock, files->viewport());
                clock.start();
                emit directories->itemActivated(found.last());
            } else {
                // The list or the detail view, whichever the dialog shows.
                QAbstractItemView* files = shown->findChild<QListView*>(QStringLiteral("listView"));
                if (!files->isVisible())
                    files = shown->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                watch = std::make_unique<FirstPaint>(shown, clock, files->viewport());
                clock.start();
                dialog->setDirectory(QDir::current().absoluteFilePath(entered));
            }
        });
    });
    return QApplication::exec();
}
