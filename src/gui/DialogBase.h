// A dialog window of the program: created once, on first use, shown without
// blocking (made visible, raised, activated) and hidden by its own buttons,
// after which the main window is active again. Enter presses no button and
// Escape closes nothing, but in the file dialogs (answerKeys).
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velkard::gui {

class DialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit DialogBase(QWidget* parent = nullptr);

    // Shows the dialog and brings it to the front; returns at once.
    void showDialog();
    // Hides the dialog; its parent, the window it returns to, becomes
    // active again.
    void closeDialog();
    // Hides the dialog for another that is shown in its place, leaving the
    // parent as it is: activated in between, it would take the keyboard
    // from the dialog shown next where activation arrives late (Wayland).
    void giveWay();
    // Closed by the window manager: as Escape.
    void reject() override;

protected:
    // Call at the end of the constructor, after setupUi: fixes the size to
    // the form's, takes the default role from every button (Enter presses
    // none) and centres the dialog on the screen unless told not to.
    void finishSetup(bool centre = true);
    // Enter in field presses enter and Escape presses escape, as in a file
    // dialog of the desktop; so does the window manager's close. Without
    // this, neither key does anything.
    void answerKeys(QLineEdit* field, QPushButton* enter, QPushButton* escape);

    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool returnToParent_ = true;
    QPushButton* escape_ = nullptr;
};

// Centres a top-level window on the primary screen.
void centreOnScreen(QWidget* window);
// Takes the default and auto-default roles from every push button below
// root, so Enter in a field presses nothing.
void clearDefaultButtons(QWidget* root);

} // namespace velkard::gui
