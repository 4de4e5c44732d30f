#include "dialogs/Savepas.h"

Tsave::Tsave(velkard::Application& app, QWidget* parent)
    : DialogBase(parent), app_(app)
{
    finishSetup();
}
