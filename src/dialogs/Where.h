// The missing-file dialog: tells the user that a data file needed at start
// failed to load.
#pragma once

#include "gui/DialogBase.h"

#include <memory>

namespace Ui {
class Tfind;
}

class Tfind : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    explicit Tfind(QWidget* parent = nullptr);
    ~Tfind() override;

    // Shows the dialog naming the data file that failed to load.
    void showMissing(const QString& fileName);

public slots:
    void okClick();

private:
    std::unique_ptr<Ui::Tfind> ui;
};
