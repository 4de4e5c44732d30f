// The start-up's connection to the display. Where there is none (a
// terminal, ssh, a service), the toolkit would log its reasons and abort;
// the program says plainly instead that it needs a graphical session, or,
// where the toolkit's plugin for the display is not installed, passes on
// the toolkit's lines and names the plugin and the package that brings it.
// Either way it ends with status 2 as it does for the other start-up errors.
#pragma once

namespace velkard::gui {

// Create it just before the application object and call opened() just
// after. In between, a fatal message from the toolkit (which cannot open
// the display) prints the plain message to standard error and ends the
// program with status 2; the toolkit's other messages are held back, and
// passed on by opened().
class DisplayGuard
{
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    void opened();

private:
    bool active_ = true;
};

// Call once the application object exists. Qt 6.4's Wayland plugin asks the
// compositor to activate the focus window at every change of its focus
// object (QTBUG-111377, gone in Qt 6.5): when a dialog hides and the
// compositor hands the keyboard to the main window, that request lands
// after the dialog shown next has mapped, and takes the keyboard from it.
void leaveActivationToCompositor();

} // namespace velkard::gui
