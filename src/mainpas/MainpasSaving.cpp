// The main window's saves without the Save dialog: Ctrl+S of the open
// file, the caption's mark of changes not saved, and the notice of a start
// file saved where the game never reads it.
#include "mainpas/Mainpas.h"

#include "check/GameFolders.h"
#include "dialogs/Savepas.h"
#include "gui/Announcer.h"
#include "gui/MessageBoxes.h"
#include "gui/Session.h"
#include "platform/Directory.h"
#include "text/DisplayText.h"

using velkard::gui::guarded;

void Tmain::showCaption(const QString& caption)
{
    caption_ = caption;
    marked_ = temp.modified();
    setWindowTitle(marked_ ? caption + u'*' : caption);
}

void Tmain::saveOpenFile()
{
    guarded([&] {
        // A slider's value still pending is saved with the rest.
        flushSettings();
        const std::string file = session_.currentFile();
        if (file.empty()) {
            SaveClick();
            return;
        }
        const QString name = velkard::gui::displayName(velkard::fileNameOf(file));
        // Never a new file in its place unasked: the dialog is for that.
        if (velkard::isMissing(file)) {
            velkard::gui::tellRemoved(this, name);
            SaveClick();
            return;
        }
        if (velkard::saveDocument(session_, this, file, velkard::fileNameOf(file), name)
            != velkard::SaveOutcome::Saved)
            return;
        // The caption names the file saved, as after the Save dialog.
        showCaption(velkard::gui::captionFor(session_.fileName()));
        velkard::gui::announce(this, QStringLiteral("Saved %1").arg(name));
    });
}

void Tmain::tellWhereTheGameReads(const std::string& path)
{
    guarded([&] {
        if (!velkard::check::isUnreadStartFile(path, velkard::homeDirectory())
            || !toldUnread_.insert(path).second)
            return;
        velkard::gui::tellNotReadThere(this, velkard::gui::displayName(velkard::fileNameOf(path)),
            velkard::gui::displayName(velkard::parentPath(path)),
            QStringLiteral("The game %1.").arg(QString::fromUtf8(velkard::check::kWhereTheGameReads)));
    });
}
