#pragma once

#include "gui/DialogBase.h"

namespace velkard { struct Application; }

class Topen : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    Topen(velkard::Application& app, QWidget* parent);

    // The file-name field fnam: the program's only record of the current
    // file name, shown in the main window's caption.
    QString fileName() const;
    void setFileName(const QString& name);

private:
    velkard::Application& app_;
    QString fnam_ = QStringLiteral("*.cfg");
};
