// The licensing dialog: the program's copyright, licence and legal notices,
// read from the bundled text :/text/licence.txt.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

namespace velkard {
struct Application;
}
namespace Ui {
class Tlicense;
}

class Tlicense : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    Tlicense(velkard::Application& app, QWidget* parent);
    ~Tlicense() override;

public slots:
    void OkClick();

private:
    velkard::Application& app_;
    std::unique_ptr<Ui::Tlicense> ui;
};
