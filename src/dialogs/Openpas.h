// The open dialog: picks a directory and a file name, then replaces the
// configuration document with that file's text.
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
class Topen;
}

class Topen : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    // Starts as the session's openStart() says; the file-name field and the
    // session's file name follow each other from then on.
    Topen(velkard::Session& session, QWidget* parent);
    ~Topen() override;

public slots:
    void OpenClick();
    void CancelClick();

private:
    void showFileName(const QString& name);

    velkard::Session& session_;
    std::unique_ptr<Ui::Topen> ui;
    velkard::gui::FileControls* controls_;
};
