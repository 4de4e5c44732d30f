/*
 * Sets up a fixed-size main window that must not outlive its Application.
 */
#include "Mainpas.h"

Tmain::Tmain(velkard::Application& app, std::filesystem::path dataDir, QWidget* parent)
    : QWidget(parent), app_(app), dataDir_(std::move(dataDir))
{
    setWindowTitle(QStringLiteral("Velkard"));
    setFixedSize(516, 366);
}
