// Shared by the window tests.
#pragma once

#include "gui/MessageBoxes.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

class QAbstractItemView;
class QMenu;
class QPoint;
class Tmain;
namespace velkard {
struct Application;
}

namespace velkard::test {

// The child of parent with this object name, failing the test if absent.
template <typename T> T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// A temporary data directory with a small template of 50 lines
// ("head0" ... "head46", "name player", "hostname UNNAMED", "color 0 0")
// and 47 descriptions ("description 0" ..., "?" at line 3, " ?" at 4).
class DataDir
{
public:
    DataDir();
    std::filesystem::path path() const;
    std::string file(const char* name) const;
    void remove(const char* name) const;

private:
    QTemporaryDir dir_;
};

// Records the program's message boxes instead of showing them.
struct Box
{
    gui::BoxKind kind;
    QString caption;
    QString text;
    QString detail; // the informative text
};
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    QList<Box> boxes;
    // The texts of the error boxes, in order.
    QStringList errors() const;
};

// Answers the program's questions, its modal message boxes, as a user
// would: each box that shows is handed, once it waits for its answer, to
// the next of the queued answers, which clicks a button or presses a key.
// With none queued, otherwise answers; without it the box is cancelled and
// its text recorded in unexpected. Every question's text is recorded.
class Answerer : public QObject
{
public:
    using Answer = std::function<void(QMessageBox&)>;
    Answerer();
    ~Answerer() override;
    void queue(Answer answer) { answers_.push_back(std::move(answer)); }
    Answer otherwise;
    QStringList questions;
    QStringList unexpected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QMessageBox* box);
    std::deque<Answer> answers_;
};
// Clicks the box's button with this text.
Answerer::Answer click(const QString& button);
// Presses key in the box.
Answerer::Answer press(Qt::Key key);

// Whether QCoreApplication::exit, the end of the program, has been called
// since the last look. Until the application's loop runs again every event
// loop (a question's) would end at once, so it is run here.
bool programEnded();

// Writes a file by its path's own bytes, for names that are not UTF-8.
bool writeBytes(const QByteArray& path, const QByteArray& bytes);
// Writes the file's bytes, replacing what it held.
bool writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes, or "<cannot read>".
QByteArray readAll(const QString& path);

// Both file dialogs of app list directory, as if the user had moved there.
void startFileDialogsIn(Application& app, const QString& directory);
// Types name into a shown file dialog's field and presses its button.
void useFileDialog(QWidget* dialog, const QString& name, const char* button);

// Creates the program's windows on dataDir, as the program entry does.
std::unique_ptr<Application> startProgram(const std::filesystem::path& dataDir);

// The fixture of the window tests that drive the whole program: each test
// gets a data directory of its own, its message boxes recorded (unless it
// wants them shown), and the program started on them.
class ProgramTest : public QObject
{
protected:
    void prepare(bool recordBoxes = true);
    // Answers the program's questions from answers_; finish fails the test
    // for any question no answer was queued for.
    void answerQuestions();
    // Starts the program as its entry does; the main window becomes active.
    void launch();
    // Closes the program, then stops recording and answering and removes
    // the directory.
    void finish();

    std::unique_ptr<DataDir> data_;
    std::unique_ptr<MessageRecorder> boxes_;
    std::unique_ptr<Answerer> answers_;
    std::unique_ptr<Application> app_;
    Tmain* main_ = nullptr;
};

// Clicks the main window's tab index, as a user chooses a page. A page other
// than the first is built the first time its tab is chosen: its controls
// exist from then on.
void choosePage(Tmain* main, int index);
// Chooses each page in turn, then the first page again.
void buildEveryPage(Tmain* main);

// Whether a menu other than this one shows, as a control's own menu would
// in its place.
bool otherMenuShown(const QMenu* menu);

// The texts a list shows, row by row, as its model gives them.
QStringList rowTexts(const QAbstractItemView* list);
// The middle of a list's row, brought into view first: where a click on
// the row lands.
QPoint rowCentre(QAbstractItemView* list, int row);

// Runs body in a child process that can start no thread (the system
// refuses, as it does for a process at its limit) and gives the child's
// exit status: body's result, 126 for an exception out of it, or 128 and
// the signal that ended it (134 for std::terminate). body must not touch
// the test framework.
int inProcessWithoutThreads(const std::function<int()>& body);

} // namespace velkard::test
