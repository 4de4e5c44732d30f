#include "dialogs/Licnspas.h"

Tlicense::Tlicense(velkard::Application& app, QWidget* parent)
    : DialogBase(parent), app_(app)
{
    finishSetup();
}
