// The program's windows, each created once at start and kept until exit.
// The members carry the windows' instance names; as members they cannot
// collide with the C library's open() and exec().
#pragma once

#include <filesystem>
#include <memory>

class Tmain;
class Tsave;
class Topen;
class Texec;
class TAbout;
class Tlicense;
class Tfind;

namespace velkard {

struct Application
{
    Tfind* find = nullptr;
    Tmain* main = nullptr;
    Tsave* save = nullptr;
    TAbout* About = nullptr;
    Topen* open = nullptr;
    Texec* exec = nullptr;
    Tlicense* license = nullptr;

    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Creates the missing-file dialog, then the main window (whose
    // creation loads the data files from dataDir, an empty path when none
    // was found), then the other dialogs, once each.
    // Also gives every window the desktop's sans font at 10 points, the
    // program's System font.
    static std::unique_ptr<Application> create(const std::filesystem::path& dataDir);

    // Shows the main window; a missing-file notice shown by its creation
    // stays in front of it.
    void showWindows();

private:
    std::unique_ptr<Tfind> findOwner_;
    std::unique_ptr<Tmain> mainOwner_; // owns the other dialogs as children
};

} // namespace velkard
