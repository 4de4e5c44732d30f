#pragma once

#include "document/Document.h"

#include <QWidget>
#include <filesystem>

namespace velkard { struct Application; }

class Tmain : public QWidget
{
    Q_OBJECT
public:
    Tmain(velkard::Application& app, std::filesystem::path dataDir, QWidget* parent = nullptr);

    velkard::Document temp;     // the configuration document
    velkard::Document complist; // the template list
    velkard::Document dscrptn;  // the description list

private:
    velkard::Application& app_;
    std::filesystem::path dataDir_;
};
