// The game check's window: what the game will make of the document being
// edited, one finding a row (line, kind, text), or "No problems found"; the
// engine it was checked by, which the player may change; below the list,
// the whole text of the finding picked and the document's line it is
// about. It does not block, and can be resized: the document can be edited
// and saved while it shows.
#pragma once

#include "check/GameCheck.h"
#include "document/Document.h"
#include "gui/DialogBase.h"

#include <memory>
#include <optional>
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

    // Lists the findings of document and shows the window.
    void showFindings(const velkard::check::CheckResult& result, const velkard::Document& document);

    // The engine the player picked in the list; none for the one that fits
    // the file.
    std::optional<velkard::game::Engine> pickedEngine() const;

signals:
    // The player picked another engine: the window's owner checks again.
    void engineChanged();

public slots:
    void okClick();
    void engineChange(int index);
    void findingsChange();

private:
    std::unique_ptr<Ui::Tcheck> ui;
    std::vector<velkard::check::Finding> findings_;
    std::vector<std::string> lines_; // the document's line of each finding
};
