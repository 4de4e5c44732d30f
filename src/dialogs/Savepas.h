// The save dialog: picks a directory and a file name, then writes the
// configuration document to that file.
#pragma once

#include "gui/DialogBase.h"

#include <QString>
#include <memory>
#include <string>

class QWidget;

namespace velkard {
class Session;

// How a save ended: the document written; not written, the boxes that say
// why shown; or kept from writing over another program's change, as the
// user answered.
enum class SaveOutcome { Saved, Failed, Kept };

// The save of the Save dialog, which Ctrl+S makes of the open file
// without it: writes session's document to path, the file whose name is
// nameBytes, shown as name, asking first over parent where it is the
// current file and another program has changed it. Once written the
// document has no changes left to save and the file is the session's
// current one, named in the Open dialog's field; a copy of the old text
// left behind is named in an error box. When it fails, "Save Unsuccesful"
// says why over parent.
SaveOutcome saveDocument(Session& session, QWidget* parent, const std::string& path,
    const std::string& nameBytes, const QString& name);
} // namespace velkard
namespace velkard::gui {
class FileControls;
}
namespace Ui {
class Tsave;
}

class Tsave : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    // Starts as the session's saveStart() says.
    Tsave(velkard::Session& session, QWidget* parent);
    ~Tsave() override;

signals:
    // Each use of the dialog ends with this, once it has hidden: saved is
    // whether the document was written.
    void saveEnded(bool saved);

public slots:
    void SaveClick();
    void CancelClick();

private:
    // Whether saving to path replaces a file other than the current one.
    bool replacesAnotherFile(const std::string& path) const;

    velkard::Session& session_;
    std::unique_ptr<Ui::Tsave> ui;
    velkard::gui::FileControls* controls_;
};
