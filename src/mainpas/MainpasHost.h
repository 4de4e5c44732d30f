// What the main window asks of the program that made it: the dialogs it
// shares with the rest of the program, each made the first time it is
// asked for; the question before the document's changes are dropped; and
// the rescue copy. The shell (app/Application) answers; the window knows
// nothing above itself.
#pragma once

#include "gui/Session.h"

#include <QString>
#include <functional>
#include <string>

class QWidget;
class TAbout;
class Texec;
class Topen;
class Tsave;

namespace velkard {

class MainpasHost
{
public:
    virtual Topen& openDialog() = 0;
    virtual Tsave& saveDialog() = 0;
    virtual Texec& execDialog() = 0;
    virtual TAbout& aboutDialog() = 0;

    // Asked before New, Open or the end of the program drops the document:
    // Now, No, or AfterSave, when then runs once the save dialog's save
    // succeeds. The user is asked in a box over parent, naming what
    // `before` says ("closing").
    virtual Proceed mayDropChanges(QWidget* parent, const QString& before, std::function<void()> then) = 0;
    // The window's creation could not load the data file fileName.
    virtual void noteMissingFile(const QString& fileName) = 0;
    // Writes the rescue copy of the unsaved changes now and keeps it;
    // returns its path, empty when there is none.
    virtual std::string keepRescueNow() = 0;

protected:
    ~MainpasHost() = default;
};

} // namespace velkard
