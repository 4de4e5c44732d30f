#include "dialogs/Execpas.h"

Texec::Texec(velkard::Application& app, QWidget* parent)
    : DialogBase(parent), app_(app)
{
    finishSetup();
}
