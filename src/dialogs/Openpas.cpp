#include "dialogs/Openpas.h"

Topen::Topen(velkard::Application& app, QWidget* parent)
    : DialogBase(parent), app_(app)
{
    finishSetup();
}

QString Topen::fileName() const { return fnam_; }
void Topen::setFileName(const QString& name) { fnam_ = name; }
