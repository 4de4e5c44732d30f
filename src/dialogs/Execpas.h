#pragma once

#include "gui/DialogBase.h"

namespace velkard { struct Application; }

class Texec : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    Texec(velkard::Application& app, QWidget* parent);

private:
    velkard::Application& app_;
};
