/*
 * Runs the whole program for the window tests on a throwaway data directory and plays the user's
 * part in it. A ProgramTest calls prepare first, since launch needs the directory, then launch,
 * and finish at the end; answerQuestions belongs before the first box that needs an answer. Boxes
 * reach a test by one of two paths: MessageRecorder takes them from the program's message sink
 * without showing them, while Answerer watches for real QMessageBox windows and answers them from
 * the event loop. The remaining helpers click, type, read lists and handle files.
 */
#include "TestSupport.h"

#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "gui/FileControls.h"
#include "mainpas/Mainpas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkard::test {
namespace {

// Ends each line with CR LF, the last one included, and writes Latin-1. A file that can't be
// opened aborts the test program, as no test could go on without its data.
void writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

} // namespace

DataDir::DataDir()
{
    QStringList heads;
    QStringList descriptions;
    for (int i = 0; i < 47; ++i) {
        heads << QStringLiteral("head%1").arg(i);
        // Rows 3 to 5 are the odd cases: a bare question mark, one after a space, and text with
        // markup and an entity in it, which shows whether a description is displayed as plain
        // text.
        descriptions << (i == 3 ? QStringLiteral("?")
                : i == 4        ? QStringLiteral(" ?")
                : i == 5        ? QStringLiteral("<b>bold</b> &amp;")
                                : QStringLiteral("description %1").arg(i));
    }
    heads << QStringLiteral("name player") << QStringLiteral("hostname UNNAMED")
          << QStringLiteral("color 0 0");
    writeLines(dir_.filePath(QStringLiteral("default.fil")), heads);
    writeLines(dir_.filePath(QStringLiteral("dscrptn.txt")), descriptions);
}

std::filesystem::path DataDir::path() const
{
    return dir_.path().toStdString();
}

std::string DataDir::file(const char* name) const
{
    return dir_.filePath(QString::fromLatin1(name)).toStdString();
}

void DataDir::remove(const char* name) const
{
    QFile::remove(dir_.filePath(QString::fromLatin1(name)));
}

MessageRecorder::MessageRecorder()
{
    // The sink holds this recorder's address, so the recorder must stay where it is until its
    // destructor clears the sink. There is one sink: a second recorder takes over from the first,
    // and the end of either leaves none set.
    gui::setDetailedMessageSink(
        [this](gui::BoxKind kind, const QString& caption, const QString& text, const QString& detail) {
            boxes.append({ kind, caption, text, detail });
        });
}

MessageRecorder::~MessageRecorder()
{
    gui::setDetailedMessageSink(nullptr);
}

QStringList MessageRecorder::errors() const
{
    QStringList texts;
    for (const Box& box : boxes)
        if (box.kind == gui::BoxKind::Error)
            texts << box.text;
    return texts;
}

Answerer::Answerer()
{
    // A filter on the application object sees the events of every widget in the main thread, so
    // boxes need not be known beforehand. The QApplication must already exist.
    qApp->installEventFilter(this);
}

Answerer::~Answerer()
{
    qApp->removeEventFilter(this);
}

bool Answerer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Answered from the box's own event loop, once it waits.
            QPointer<QMessageBox> shown(box);
            // With this as the context, the call is dropped if the Answerer goes first; the
            // QPointer and the visibility test cover a box that was deleted or closed in the
            // meantime.
            QTimer::singleShot(0, this, [this, shown] {
                if (shown && shown->isVisible())
                    answer(shown);
            });
        }
    return false;
}

void Answerer::answer(QMessageBox* box)
{
    questions << box->text();
    if (!answers_.empty()) {
        // Taken off the queue before it runs: the answer may bring up another box, and that one
        // must get the following answer.
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        next(*box);
    } else if (otherwise) {
        otherwise(*box);
    } else {
        unexpected << box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    }
}

Answerer::Answer click(const QString& button)
{
    return [button](QMessageBox& box) {
        // The text must match exactly, including any "&" that marks an access key.
        for (QAbstractButton* b : box.buttons())
            if (b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        qFatal("no button %s in \"%s\"", qPrintable(button), qPrintable(box.text()));
    };
}

Answerer::Answer press(Qt::Key key)
{
    return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
}

bool programEnded()
{
    // A loop started after QCoreApplication::exit returns -1 at once, while otherwise the timer
    // ends it with 0. So -1 means that the end is pending.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    const bool ended = probe.exec() == -1;
    if (ended) {
        // Running the application's loop clears the pending end; the timer stops that loop again
        // as soon as it starts.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return ended;
}

bool writeBytes(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close comes first in the condition so that the descriptor is released even when the write
    // fell short.
    return ::close(fd) == 0 && written;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

void startFileDialogsIn(Application& app, const QString& directory)
{
    for (QWidget* dialog : { static_cast<QWidget*>(app.open.get()), static_cast<QWidget*>(app.save.get()) })
        dialog->findChild<gui::FileControls*>()->setDirectory(directory);
}

void useFileDialog(QWidget* dialog, const QString& name, const char* button)
{
    // The name goes in as key presses, so the field reacts as it would to a user; clearing it
    // first drops any name left from before.
    auto* fnam = child<QLineEdit>(dialog, "fnam");
    fnam->clear();
    QTest::keyClicks(fnam, name);
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

std::unique_ptr<Application> startProgram(const std::filesystem::path& dataDir)
{
    auto app = Application::create(dataDir);
    app->showWindows();
    return app;
}

void ProgramTest::prepare(bool recordBoxes)
{
    data_ = std::make_unique<DataDir>();
    if (recordBoxes)
        boxes_ = std::make_unique<MessageRecorder>();
}

void ProgramTest::answerQuestions()
{
    answers_ = std::make_unique<Answerer>();
}

void ProgramTest::launch()
{
    app_ = startProgram(data_->path());
    main_ = app_->main;
    // A failure here returns from launch alone. app_ and main_ are already set by then, so finish
    // can still clean up.
    QVERIFY(QTest::qWaitForWindowActive(main_));
}

void ProgramTest::finish()
{
    // Checked last: a failed check ends cleanup, which must reset all first.
    QStringList unexpected;
    // The texts are copied out because the Answerer is gone by the time they are checked.
    if (answers_) {
        unexpected = answers_->unexpected;
        programEnded(); // a failed row may have left the end pending
    }
    // The program goes first, while its boxes can still be answered or recorded and its directory
    // still exists.
    app_.reset();
    main_ = nullptr;
    answers_.reset();
    boxes_.reset();
    data_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void choosePage(Tmain* main, int index)
{
    auto* tabs = child<QTabBar>(main, "TabSet");
    // A real click can miss, for instance on a disabled tab, hence the check of the current index
    // afterwards.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    if (tabs->currentIndex() != index)
        qFatal("tab %d was not chosen", index);
}

void buildEveryPage(Tmain* main)
{
    for (int index : { 1, 2, 3, 4, 0 })
        choosePage(main, index);
}

// An open menu is a top-level widget, so the application's list finds it whoever owns it. With a
// null menu, any visible menu counts.
bool otherMenuShown(const QMenu* menu)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(top) && top != menu && top->isVisible())
            return true;
    return false;
}

QStringList rowTexts(const QAbstractItemView* list)
{
    QStringList texts;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

QPoint rowCentre(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    // Scrolling has to come before visualRect, whose result depends on the scroll position. The
    // point is in the viewport's coordinates.
    list->scrollTo(index);
    return list->visualRect(index).center();
}

int inProcessWithoutThreads(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Each way of making a thread fails as a full process table does.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 2, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        };
        // Jumps count from the next instruction: clone3 skips 2 and clone skips 1, both landing on
        // the EAGAIN return, while any other call falls through to ALLOW.
        sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
        // Without no-new-privileges the kernel refuses a filter from an unprivileged process. Exit
        // status 125 tells that the setup failed and body never ran.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
            || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(125);
        // Nothing returns into the test framework in the child.
        try {
            ::_exit(body());
        } catch (...) {
            ::_exit(126);
        }
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace velkard::test
