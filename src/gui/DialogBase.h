// A dialog window of the program: created once, on first use, shown without
// blocking (made visible, raised, activated) and hidden by its own buttons,
// after which the main window is active again.
#pragma once

#include <QDialog>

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

protected:
    // Call at the end of the constructor, after setupUi: fixes the size to
    // the form's, takes the default role from every button (Enter presses
    // none) and centres the dialog on the screen unless told not to.
    void finishSetup(bool centre = true);

    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool returnToParent_ = true;
};

// Centres a top-level window on the primary screen.
void centreOnScreen(QWidget* window);
// Takes the default and auto-default roles from every push button below
// root, so Enter in a field presses nothing.
void clearDefaultButtons(QWidget* root);

} // namespace velkard::gui
