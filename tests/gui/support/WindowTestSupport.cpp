#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QPointer>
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

MessageRecorder::MessageRecorder()
{
    gui::setDetailedMessageSink(
        [this](gui::BoxKind kind, const QString& caption, const QString& text, const QString& detail) {
            boxes.append({ kind, caption, text, detail });
        });
}

MessageRecorder::~MessageRecorder()
{
    // Clears the sink instead of putting an earlier one back, so recorders should not be nested.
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
    qApp->installEventFilter(this);
}

Answerer::~Answerer()
{
    qApp->removeEventFilter(this);
}

bool Answerer::eventFilter(QObject* watched, QEvent* event)
{
    // Only the showing is noted here, and false is returned so that the box still receives its
    // event. A box shown twice is answered twice.
    if (event->type() == QEvent::Show)
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Answered from the box's own event loop, once it waits.
            QPointer<QMessageBox> shown(box);
            QTimer::singleShot(0, this, [this, shown] {
                if (shown && shown->isVisible())
                    answer(shown);
            });
        }
    return false;
}

void Answerer::answer(QMessageBox* box)
{
    // The text is recorded before the answer runs, since answering may close the box.
    questions << box->text();
    if (!answers_.empty()) {
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        next(*box);
    } else if (otherwise) {
        otherwise(*box);
    } else {
        unexpected << box->text();
        // Escape stands in for the missing answer so that a box with a cancel choice doesn't keep
        // the test waiting.
        QTest::keyClick(box, Qt::Key_Escape);
    }
}

Answerer::Answer click(const QString& button)
{
    return [button](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                // Leaves at once, as the click may have closed the box whose buttons are being
                // walked.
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
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    // The probe also handles events that were already waiting, so a queued answer or a deferred
    // call may run during this look.
    const bool ended = probe.exec() == -1;
    if (ended) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return ended;
}

bool writeBytes(const QByteArray& path, const QByteArray& bytes)
{
    // The bytes go to the system as they are, with no conversion through QString. An existing file
    // is emptied first, but a missing directory makes the call fail.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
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
    // Only column 0 of the top-level rows is read; an empty model gives an empty list.
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

QPoint rowCentre(QAbstractItemView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    // The centre is relative to the viewport, so a click at it has to be sent to the list's
    // viewport.
    return list->visualRect(index).center();
}

// The filter is installed in the forked child only, and for good, so the calling process can still
// start threads. Since clone is refused whatever its flags, body can't start a child process
// through it either.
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
        sock_fprog program { static_cast<unsigned short>(std::size(filter)), filter };
        // The order matters: the kernel accepts the filter from an ordinary process only once
        // no-new-privileges is set.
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
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A child ended by signal 9 gives 128 + 9 = 137. Body should avoid returning 125, 126 or
    // values from 128 up, which would look like these other endings.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace velkard::test
