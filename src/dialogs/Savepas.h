// The save dialog: picks a directory and a file name, then writes the
// configuration document to that file.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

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

public slots:
    void SaveClick();
    void CancelClick();

private:
    velkard::Session& session_;
    std::unique_ptr<Ui::Tsave> ui;
    velkard::gui::FileControls* controls_;
};
