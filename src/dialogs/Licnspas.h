// The licensing dialog: the program's copyright, licence and legal notices,
// read from the bundled text :/text/licence.txt.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

namespace Ui {
class Tlicense;
}

class Tlicense : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    explicit Tlicense(QWidget* parent);
    ~Tlicense() override;

public slots:
    void OkClick();

private:
    std::unique_ptr<Ui::Tlicense> ui;
};
