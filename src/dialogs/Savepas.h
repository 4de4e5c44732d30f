#pragma once

#include "gui/DialogBase.h"

namespace velkard { struct Application; }

class Tsave : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    Tsave(velkard::Application& app, QWidget* parent);

private:
    velkard::Application& app_;
};
