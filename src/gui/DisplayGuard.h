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

} // namespace velkard::gui
