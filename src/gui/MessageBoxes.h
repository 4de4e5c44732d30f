// The program's two kinds of message box, and the one guarded place that
// turns an exception from an event handler into the standard error box.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velkard::gui {

enum class BoxKind { Error, Information };

// Tests replace the real, modal boxes with a sink that records them.
using MessageSink = std::function<void(BoxKind, const QString& caption, const QString& text)>;
void setMessageSink(MessageSink sink);

// The standard error box: caption "Velkard", the text and a full stop, OK,
// stop icon.
void showError(const QString& text);
// Caption "Information", information icon, OK, centred on the screen;
// waits for OK. It belongs to parent where that is shown (the dialog whose
// action failed), else to messageParent().
void showInformation(const QString& text, QWidget* parent = nullptr);

// The question before unsaved changes would be lost: Save (the default),
// Discard or Cancel (Escape), in a warning box over parent; waits for the
// answer. Save leaves the activation to the save dialog that follows.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askToSave(QWidget* parent, const QString& question);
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
