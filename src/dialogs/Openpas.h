// The open dialog: picks a directory and a file name, then replaces the
// configuration document with that file's text.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

namespace velkard {
struct Application;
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
    Topen(velkard::Application& app, QWidget* parent);
    ~Topen() override;

    // The file-name field fnam: the program's only record of the current
    // file name, shown in the main window's caption.
    QString fileName() const;
    void setFileName(const QString& name);

public slots:
    void OpenClick();
    void CancelClick();

private:
    velkard::Application& app_;
    std::unique_ptr<Ui::Topen> ui;
    velkard::gui::FileControls* controls_;
};
