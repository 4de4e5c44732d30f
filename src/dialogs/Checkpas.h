// The game check's window: what the game will make of the document being
// edited, one finding a row (line, kind, text), or "No problems found". It
// does not block: the document can be edited and saved while it shows.
#pragma once

#include "check/GameCheck.h"
#include "gui/DialogBase.h"

#include <memory>
#include <vector>

namespace Ui {
class Tcheck;
}

class Tcheck : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    explicit Tcheck(QWidget* parent = nullptr);
    ~Tcheck() override;

    // Lists the findings and shows the window.
    void showFindings(const std::vector<velkard::check::Finding>& findings);

public slots:
    void okClick();

private:
    std::unique_ptr<Ui::Tcheck> ui;
};
