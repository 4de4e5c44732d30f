// Shared by the tests that drive the whole program through its windows.
#pragma once

#include "WindowTestSupport.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

class QWidget;
class Tmain;
namespace velkard {
struct Application;
}

namespace velkard::test {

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

} // namespace velkard::test
