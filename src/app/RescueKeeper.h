// Keeps the session's rescue copy current: written a short while after the
// last change while there are changes not saved, removed once they are
// saved, discarded or replaced, and kept, written at once, when the program
// is ended from outside (keepNow).
#pragma once

#include "document/Rescue.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

namespace velkard {

class Session;

class RescueKeeper : public QObject
{
    Q_OBJECT
public:
    // The pause after the last change before the copy is written.
    static constexpr int kDelayMs = 2000;

    // Watches session's document; copies go to directory.
    RescueKeeper(Session& session, std::string directory, QObject* parent = nullptr);
    // Removes the copy: the program ends as the user chose, having saved or
    // discarded the changes. Unless keepNow was called.
    ~RescueKeeper() override;

    void setDelay(int milliseconds) { timer_.setInterval(milliseconds); }
    // Writes the copy now, while there are changes not saved, and keeps it
    // from then on; returns its path, empty when there is none.
    std::string keepNow();
    // Writes the copy now while there are changes not saved; removes it
    // otherwise.
    void update();
    // The copy's path, empty while none is written.
    std::string path() const;
    const std::string& directory() const { return directory_; }

private:
    void changed();

    Session& session_;
    std::string directory_;
    std::unique_ptr<RescueCopy> copy_; // made with the first copy written
    QTimer timer_;
    bool kept_ = false;
};

} // namespace velkard
