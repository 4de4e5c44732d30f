// The Execution Commands dialog: appends a console command with its
// argument to the end of the configuration document.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

namespace velkard {
class Session;
}
namespace Ui {
class Texec;
}

class Texec : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    Texec(velkard::Session& session, QWidget* parent);
    ~Texec() override;

public slots:
    void exeyesClick();
    void doneClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitLabels();

    velkard::Session& session_;
    std::unique_ptr<Ui::Texec> ui;
    bool labelsFitted_ = false;
};
