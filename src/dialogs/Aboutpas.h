// The about dialog: the program's name and version, and the way on to the
// licensing text.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

namespace velkard {
struct Application;
}
namespace Ui {
class TAbout;
}

class TAbout : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    TAbout(velkard::Application& app, QWidget* parent);
    ~TAbout() override;

public slots:
    void OkClick();
    void licensClick();

private:
    velkard::Application& app_;
    std::unique_ptr<Ui::TAbout> ui;
};
