#include "dialogs/Aboutpas.h"

TAbout::TAbout(velkard::Application& app, QWidget* parent)
    : DialogBase(parent), app_(app)
{
    finishSetup();
}
