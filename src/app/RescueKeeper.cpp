#include "app/RescueKeeper.h"

#include "gui/Session.h"

#include <cstdlib>

namespace velkard {
namespace {

// The keeper whose copy a program ended by exit() (the toolkit's answer to
// a lost X display) still writes on its way out.
RescueKeeper* atExit = nullptr;

void writeAtExit()
{
    if (atExit)
        atExit->keepNow();
}

} // namespace

RescueKeeper::RescueKeeper(Session& session, std::string directory, QObject* parent)
    : QObject(parent)
    , session_(session)
    , directory_(std::move(directory))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RescueKeeper::update);
    connect(&session_, &Session::documentChanged, this, &RescueKeeper::changed);
    static const bool registered = (std::atexit(writeAtExit), true);
    Q_UNUSED(registered);
    atExit = this;
}

RescueKeeper::~RescueKeeper()
{
    if (atExit == this)
        atExit = nullptr;
    if (copy_ && !kept_)
        copy_->remove();
}

void RescueKeeper::changed()
{
    if (kept_)
        return;
    // Nothing left to lose: the copy goes at once. Otherwise it is written
    // once the edits pause.
    if (!session_.document().modified()) {
        timer_.stop();
        if (copy_)
            copy_->remove();
        return;
    }
    timer_.start();
}

void RescueKeeper::update()
{
    timer_.stop();
    const Document& document = session_.document();
    if (!document.modified()) {
        if (copy_)
            copy_->remove();
        return;
    }
    try {
        if (!copy_)
            copy_ = std::make_unique<RescueCopy>(directory_);
        copy_->write(document.text(), session_.currentFile(), session_.stamp());
    } catch (const std::exception&) {
        // No copy can be kept (no home, a full disk): the program goes on
        // as it did without one.
    }
}

std::string RescueKeeper::keepNow()
{
    if (!kept_)
        update();
    kept_ = true;
    return path();
}

std::string RescueKeeper::path() const
{
    return copy_ && copy_->written() ? copy_->path() : std::string();
}

} // namespace velkard
