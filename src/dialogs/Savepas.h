// The save dialog: picks a directory and a file name, then writes the
// configuration document to that file.
#pragma once

#include "gui/DialogBase.h"

#include <memory>
#include <string>

namespace velkard {
class Session;
}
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
    // Writes the document to path, the file whose name is bytes, shown as
    // name. Throws when it cannot be written, after an error box of its own
    // where the file may be left incomplete.
    void saveFile(const std::string& path, const std::string& bytes, const QString& name);
    // Whether saving to path replaces a file other than the current one.
    bool replacesAnotherFile(const std::string& path) const;

    velkard::Session& session_;
    std::unique_ptr<Ui::Tsave> ui;
    velkard::gui::FileControls* controls_;
};
