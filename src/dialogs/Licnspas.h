#pragma once

#include "gui/DialogBase.h"

namespace velkard { struct Application; }

class Tlicense : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    Tlicense(velkard::Application& app, QWidget* parent);

private:
    velkard::Application& app_;
};
