#pragma once

#include "gui/DialogBase.h"

namespace velkard { struct Application; }

class TAbout : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    TAbout(velkard::Application& app, QWidget* parent);

private:
    velkard::Application& app_;
};
