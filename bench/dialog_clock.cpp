// The first frame of an open dialog, timed inside the program: velkard's
// Open dialog, or Qt's own widget file dialog for comparison, each shown
// for the first time in the current directory after the main window is up.
//
//   dialog_clock velkard|qt
//
// Prints the milliseconds from the click (the dialog asked to show, made on
// first use) to the end of its first paint, and the number of files listed
// when that frame was drawn. bench/dialogs runs it in turns.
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
    FirstPaint(QWidget* window, const QElapsedTimer& clock)
        : window_(window)
        , clock_(clock)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !painted_) {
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
    if (argc != 2 || (std::strcmp(argv[1], "velkard") != 0 && std::strcmp(argv[1], "qt") != 0)) {
        std::fprintf(stderr, "usage: dialog_clock velkard|qt\n");
        return 2;
    }
    const bool ours = std::strcmp(argv[1], "velkard") == 0;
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
    whenExposed(main, [&] {
        clock.start();
        if (ours) {
            Topen* open = app->open.get();
            watch = std::make_unique<FirstPaint>(open, clock);
            open->showDialog();
        } else {
            dialog = std::make_unique<QFileDialog>(
                main, QStringLiteral("Open"), QDir::currentPath(), QStringLiteral("Config Files (*.cfg)"));
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            watch = std::make_unique<FirstPaint>(dialog.get(), clock);
            dialog->show();
        }
    });
    return QApplication::exec();
}
