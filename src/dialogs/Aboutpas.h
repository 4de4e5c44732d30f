// The about dialog: the program's name and version, and the way on to the
// licensing text.
#pragma once

#include "gui/DialogBase.h"

#include <functional>
#include <memory>

namespace Ui {
class TAbout;
}

class TAbout : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    // showLicense shows the licensing text, the way on from this dialog.
    TAbout(std::function<void()> showLicense, QWidget* parent);
    ~TAbout() override;

public slots:
    void OkClick();
    void licensClick();

private:
    std::function<void()> showLicense_;
    std::unique_ptr<Ui::TAbout> ui;
};
