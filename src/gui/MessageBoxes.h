// The program's two kinds of message box, and the one guarded place that
// turns an exception from an event handler into the standard error box.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace velkard::gui {

enum class BoxKind { Error, Information, Notice };

// Tests replace the real, modal boxes with a sink that records them; the
// second kind is given the box's informative text too.
using MessageSink = std::function<void(BoxKind, const QString& caption, const QString& text)>;
void setMessageSink(MessageSink sink);
using DetailedMessageSink
    = std::function<void(BoxKind, const QString& caption, const QString& text, const QString& detail)>;
void setDetailedMessageSink(DetailedMessageSink sink);

// The standard error box: caption "Velkard", the text and a full stop, OK,
// stop icon; a detail (the system's reason) as its informative text.
void showError(const QString& text, const QString& detail = {});
// Caption "Information", information icon, OK, centred on the screen;
// waits for OK. It belongs to parent where that is shown (the dialog whose
// action failed), else to messageParent(). A detail is its informative
// text.
void showInformation(const QString& text, QWidget* parent = nullptr, const QString& detail = {});

// What a box says of an error under its own text: the system's reason for
// it ("Permission denied"), or for an Open or Save box, whose text names no
// file, the error's whole text and that reason.
QString reasonOf(const std::exception& error);
QString failureOf(const std::exception& error);

// The question before unsaved changes would be lost: Save (the default),
// Discard or Cancel (Escape), in a warning box over parent; waits for the
// answer. Save leaves the activation to the save dialog that follows.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askToSave(QWidget* parent, const QString& question);
// "NAME has been changed by another program since it was opened or saved
// here. Overwrite it?" over parent, Overwrite or Cancel (the default, and
// Escape); true for Overwrite.
bool askToOverwriteChanged(QWidget* parent, const QString& name);
// Says the same without waiting: a box of its own beside parent, which
// stays usable.
void tellChangedOnDisk(QWidget* parent, const QString& name);
// "The game never reads NAME in FOLDER.", without waiting, where saying
// where it does.
void tellNotReadThere(QWidget* parent, const QString& name, const QString& folder, const QString& where);
// The file name, to be saved in place, is no longer there: "NAME has been
// removed since it was opened or saved here.", in an information box over
// parent; waits for OK.
void tellRemoved(QWidget* parent, const QString& name);

// A save in place of the file name was stopped before it ended, at time:
// the file may be a mix, and its whole old text is in the copy named
// backup beside it. Restore writes the old text back, Keep keeps the file
// as it is and removes the copy, Later (the default, and Escape) leaves
// both.
enum class BackupAnswer { Restore, Keep, Later };
BackupAnswer askAboutInterruptedSave(
    QWidget* parent, const QString& name, const QString& backup, const QString& time);

// A rescue copy left by a program that ended with changes not saved, of
// the file name (empty: a new configuration), last written at time,
// kept at path: Open It (the default), Discard, or Later (Escape), which
// leaves it to be offered again at the next start.
enum class RescueAnswer { Open, Discard, Later };
RescueAnswer askAboutRescue(QWidget* parent, const QString& name, const QString& time, const QString& path);

// "NAME already exists. Replace it?" over parent, Replace or Cancel (the
// default, and Escape); true for Replace.
bool askToReplace(QWidget* parent, const QString& name);

// The window a message box belongs to, its parent: the active window (a
// dialog, or the main window itself), else the main window; null while no
// main window is shown. A box with a parent stays in front of it, is
// centred on it and cannot be minimised apart from it.
QWidget* messageParent();
// The window messageParent() falls back on; the main window sets itself.
void setMainWindow(QWidget* window);

// Runs an event handler's body. Any exception it throws is shown in the
// standard error box and goes no further, so none reaches Qt's event loop.
void guarded(const std::function<void()>& body) noexcept;

} // namespace velkard::gui
