#pragma once

#include "gui/DialogBase.h"

class Tfind : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    explicit Tfind(QWidget* parent = nullptr);

    // Shows the dialog naming the data file that failed to load.
    void showMissing(const QString& fileName);
};
