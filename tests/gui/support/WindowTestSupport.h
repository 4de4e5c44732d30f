// Shared by the window tests: children by name, the message boxes
// recorded or answered, files written by their bytes, list rows, and a
// process that can start no thread.
#pragma once

#include "gui/MessageBoxes.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>

class QAbstractItemView;
class QMenu;
class QPoint;

namespace velkard::test {

// The child of parent with this object name, failing the test if absent.
template <typename T> T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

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
