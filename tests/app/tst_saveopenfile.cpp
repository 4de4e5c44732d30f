// Saving as desktop editors save: Ctrl+S writes the open file in place,
// Ctrl+Shift+S shows the Save dialog; the caption marks changes not saved;
// Enter and Escape answer the file dialogs; a new configuration's first
// save starts in the game folder, and a start file saved where the game
// never reads it is told of.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "check/GameFolders.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "gui/Announcer.h"
#include "gui/FileControls.h"
#include "mainpas/Mainpas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using velkard::gui::BoxKind;
using velkard::test::child;
using velkard::test::click;
using velkard::test::readAll;
using velkard::test::writeFile;

// Tests start the program themselves, because several need files, folders or links in place before
// it runs; init() prepares just the surroundings. Two temporary folders stand apart: home_ becomes
// HOME, where game folders are looked for, and work_ becomes the current directory and holds
// mine.cfg with the line name Old. A test makes an edit through name(), saves by key or dialog,
// and compares disk, caption, boxes and questions.
class SaveOpenFileTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ctrlSWritesTheOpenFileInPlace_data();
    void ctrlSWritesTheOpenFileInPlace();
    void keysThatShowTheSaveDialog_data();
    void keysThatShowTheSaveDialog();
    void ctrlSThatCannotWrite_data();
    void ctrlSThatCannotWrite();
    void captionMarksChangesNotSaved_data();
    void captionMarksChangesNotSaved();
    void fileDialogsAnswerEnterAndEscape_data();
    void fileDialogsAnswerEnterAndEscape();
    void saveDialogClosedByTheWindowManagerLetsTheActionGo();
    void firstSaveStartsInTheGameFolder_data();
    void firstSaveStartsInTheGameFolder();
    void startFileTheGameNeverReadsIsToldOnce_data();
    void startFileTheGameNeverReadsIsToldOnce();

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> work_;
    QByteArray oldHome_;
    QString startDir_;

    QString file(const QString& name = QStringLiteral("mine.cfg")) const
    {
        return work_->path() + u'/' + name;
    }
    QLineEdit* name() const { return child<QLineEdit>(main_, "name"); }
    // Sent to the nickname field, where the user would be typing, so the shortcut has to work
    // while a line edit receives the keys.
    void press(const char* keys) { QTest::keySequence(name(), QKeySequence(QString::fromLatin1(keys))); }
    // Asks created() first: the dialog is made on demand, and a mere look at it should not be what
    // makes it.
    bool saveDialogShown() const { return app_->save.created() && app_->save->isVisible(); }
    QString directoryOf(QWidget* dialog) const
    {
        return QFile::decodeName(
            QByteArray::fromStdString(dialog->findChild<velkard::gui::FileControls*>()->directoryPath()));
    }
    // Boxes of other kinds are left out, so a test can compare this count with the full list to
    // see that nothing else was shown.
    QList<velkard::test::Box> notices() const
    {
        QList<velkard::test::Box> found;
        for (const auto& box : boxes_->boxes)
            if (box.kind == BoxKind::Notice)
                found << box;
        return found;
    }
    // Opens mine.cfg of the working directory (or of its folder) through
    // the Open dialog.
    void openInDialog(const QString& folder = {})
    {
        const QString directory = folder.isEmpty() ? work_->path() : file(folder);
        app_->open->findChild<velkard::gui::FileControls*>()->setDirectory(directory);
        app_->open->showDialog();
        velkard::test::useFileDialog(app_->open.get(), QStringLiteral("mine.cfg"), "Open");
        // A mismatch returns from this helper alone: the row is marked failed, but the calling
        // test goes on.
        QCOMPARE(app_->session.currentFile(),
            QFile::encodeName(directory + QStringLiteral("/mine.cfg")).toStdString());
    }
};

void SaveOpenFileTest::init()
{
    prepare();
    answerQuestions();
    // A home of its own: the game folders a save starts in are looked for
    // there, never in the user's.
    home_ = std::make_unique<QTemporaryDir>();
    oldHome_ = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home_->path()));
    work_ = std::make_unique<QTemporaryDir>();
    startDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work_->path()));
    QVERIFY(writeFile(file(), "name Old\r\n"));
}

void SaveOpenFileTest::cleanup()
{
    finish();
    // The process leaves the working folder before work_.reset() deletes it, so the current
    // directory does not vanish under the next test.
    QDir::setCurrent(startDir_);
    qputenv("HOME", oldHome_);
    work_.reset();
    home_.reset();
}

void SaveOpenFileTest::ctrlSWritesTheOpenFileInPlace_data()
{
    QTest::addColumn<QString>("from"); // how the document came from the file
    QTest::addColumn<QString>("file"); // what mine.cfg is on disk
    QTest::newRow("opened") << "opened"
                            << "plain";
    QTest::newRow("given at start") << "given at start"
                                    << "plain";
    QTest::newRow("saved once") << "saved once"
                                << "plain";
    QTest::newRow("with another hard link") << "opened"
                                            << "hard link";
    QTest::newRow("another user's") << "opened"
                                    << "another owner";
    QTest::newRow("a link to it") << "opened"
                                  << "symbolic link";
}

void SaveOpenFileTest::ctrlSWritesTheOpenFileInPlace()
{
    QFETCH(QString, from);
    // This local hides the method file(), which is why the calls below are written this->file().
    QFETCH(QString, file);
    const QByteArray path = QFile::encodeName(this->file());
    if (file == u"hard link") {
        // Both names now lead to one inode. A save that wrote a new file and renamed it over
        // mine.cfg would leave other.cfg with the old text.
        QVERIFY(::link(path.constData(), QFile::encodeName(this->file(QStringLiteral("other.cfg")))) == 0);
    } else if (file == u"another owner") {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        // Id 65534 merely has to differ from root's 0, so that a file made anew by the saving
        // process would show another owner.
        QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
    } else if (file == u"symbolic link") {
        // The real file moves to target.cfg and mine.cfg becomes a relative link to it. The
        // program is given the link's name throughout.
        QVERIFY(QFile::rename(this->file(), this->file(QStringLiteral("target.cfg"))));
        QVERIFY(QFile::link(QStringLiteral("target.cfg"), this->file()));
    }
    struct stat before
    {
    };
    // lstat looks at the link itself where stat would follow it, so the later check can tell a
    // kept link from a plain file put in its place.
    QVERIFY(::lstat(path.constData(), &before) == 0);

    if (from == u"given at start") {
        // launch() makes and shows the program in one go, but a file given at start is opened
        // between the two, so these steps are spelled out. The empty string from openAtStart means
        // there is nothing to report.
        app_ = velkard::Application::create(data_->path());
        main_ = app_->main;
        QCOMPARE(app_->openAtStart(path.toStdString()), QString());
        app_->showWindows();
        QVERIFY(QTest::qWaitForWindowActive(main_));
    } else {
        launch();
        if (from == u"opened") {
            openInDialog();
        } else {
            app_->save->showDialog();
            // mine.cfg is there from init(), so this first save through the dialog asks before
            // replacing. The check for one question further down counts this one, and Ctrl+S must
            // add none.
            answers_->queue(click(QStringLiteral("Replace")));
            velkard::test::useFileDialog(app_->save.get(), QStringLiteral("mine.cfg"), "Save");
            QVERIFY(!app_->save->isVisible());
        }
    }
    // The caption is set as the window is active again.
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg"));
    // Differs by row: true where the Save dialog was used, and possibly false elsewhere. The
    // comparison after Ctrl+S shows that saving in place does not make the dialog as a side
    // effect.
    const bool dialogMade = app_->save.created();
    QTest::keyClicks(name(), QStringLiteral("Ann"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg*"));

    press("Ctrl+S");

    const QByteArray text = QByteArray::fromStdString(main_->temp.text());
    QCOMPARE(readAll(this->file()), text);
    QVERIFY(!saveDialogShown());
    QCOMPARE(app_->save.created(), dialogMade); // not even made
    QVERIFY(!main_->temp.modified());
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg"));
    QCOMPARE(velkard::gui::lastAnnouncement(main_), QStringLiteral("Saved mine.cfg"));
    QVERIFY2(boxes_->boxes.isEmpty(), qPrintable(boxes_->boxes.value(0).text));
    QCOMPARE(answers_->questions.size(), from == u"saved once" ? 1 : 0);

    // What the file was is kept: its links, its owner, the link to it.
    struct stat after
    {
    };
    QVERIFY(::lstat(path.constData(), &after) == 0);
    QCOMPARE(S_ISLNK(after.st_mode), file == u"symbolic link");
    if (file == u"hard link") {
        // The same inode number before and after means the bytes went into the existing file.
        // other.cfg, being the same file, then shows the new text.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readAll(this->file(QStringLiteral("other.cfg"))), text);
    } else if (file == u"another owner") {
        QCOMPARE(after.st_uid, uid_t(65534));
        QCOMPARE(after.st_gid, gid_t(65534));
    } else if (file == u"symbolic link") {
        QCOMPARE(readAll(this->file(QStringLiteral("target.cfg"))), text);
    }
}

void SaveOpenFileTest::keysThatShowTheSaveDialog_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("opened"); // a file is open
    // With no file open there is no path to write to, so Ctrl+S acts as Ctrl+Shift+S does.
    QTest::newRow("Ctrl+S, a new document") << "Ctrl+S" << false;
    QTest::newRow("Ctrl+Shift+S, a new document") << "Ctrl+Shift+S" << false;
    QTest::newRow("Ctrl+Shift+S, a file open") << "Ctrl+Shift+S" << true;
}

void SaveOpenFileTest::keysThatShowTheSaveDialog()
{
    QFETCH(QString, keys);
    QFETCH(bool, opened);
    launch();
    if (opened)
        openInDialog();
    // Closing the Open dialog hands activation back to the main window through the event loop; a
    // shortcut sent earlier might not be taken.
    QTRY_COMPARE(QApplication::activeWindow(), main_);
    QTest::keyClicks(name(), QStringLiteral("Ann"));

    press(keys.toLatin1().constData());

    QVERIFY(saveDialogShown());
    QCOMPARE(readAll(file()), QByteArray("name Old\r\n"));
    QVERIFY(main_->temp.modified());
    QVERIFY(boxes_->boxes.isEmpty());
}

void SaveOpenFileTest::ctrlSThatCannotWrite_data()
{
    QTest::addColumn<QString>("how"); // what became of mine.cfg
    QTest::newRow("removed") << "removed";
    QTest::newRow("its folder removed") << "folder removed";
    QTest::newRow("a directory in its place") << "directory";
}

void SaveOpenFileTest::ctrlSThatCannotWrite()
{
    QFETCH(QString, how);
    // A folder below the working one can be removed whole, while the current directory stays.
    QVERIFY(QDir(work_->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(file(QStringLiteral("sub/mine.cfg")), "name Old\r\n"));
    launch();
    openInDialog(QStringLiteral("sub"));
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg"));
    QTest::keyClicks(name(), QStringLiteral("Ann"));
    const QString path = file(QStringLiteral("sub/mine.cfg"));
    // Goes first in each row: rmdir takes an empty folder only, and mkdir needs the name to be
    // free.
    QVERIFY(QFile::remove(path));
    if (how == u"folder removed")
        QVERIFY(QDir(work_->path()).rmdir(QStringLiteral("sub")));
    else if (how == u"directory")
        QVERIFY(QDir(work_->path()).mkdir(QStringLiteral("sub/mine.cfg")));

    press("Ctrl+S");

    QCOMPARE(boxes_->boxes.size(), 1);
    const velkard::test::Box box = boxes_->boxes[0];
    QVERIFY(main_->temp.modified());
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg*"));
    // The path exists again, as a directory, so it does not count as removed: the write is tried,
    // fails with the system's reason and shows no dialog. In the other two rows the path is gone,
    // and the dialog is offered along with the message.
    if (how == u"directory") {
        // Written where it was, as the Save dialog would: that fails.
        QCOMPARE(box.text, QStringLiteral("Save Unsuccesful"));
        QCOMPARE(box.detail, QStringLiteral("Cannot create file %1: Is a directory").arg(path));
        QVERIFY(!saveDialogShown());
    } else {
        // Nothing is written in its place unasked: the dialog is for that.
        QCOMPARE(box.caption, QStringLiteral("Velkard"));
        QCOMPARE(box.text, QStringLiteral("mine.cfg has been removed since it was opened or saved here."));
        QVERIFY(saveDialogShown());
        QVERIFY(!QFile::exists(path));
    }
}

void SaveOpenFileTest::captionMarksChangesNotSaved_data()
{
    QTest::addColumn<QString>("then"); // what clears the mark
    QTest::addColumn<QString>("caption");
    QTest::newRow("Ctrl+S") << "Ctrl+S"
                            << "Velkard - mine.cfg";
    QTest::newRow("the Save dialog") << "Save dialog"
                                     << "Velkard - saved.cfg";
    QTest::newRow("Open") << "Open"
                          << "Velkard - other.cfg";
    // New takes away the star but the caption keeps the last file's name.
    QTest::newRow("New") << "New"
                         << "Velkard - mine.cfg";
    // Even with Discard chosen, the star stays when the file cannot be opened; the caption shows
    // the name asked for.
    QTest::newRow("a failed Open") << "failed Open"
                                   << "Velkard - absent.cfg*";
}

void SaveOpenFileTest::captionMarksChangesNotSaved()
{
    QFETCH(QString, then);
    QFETCH(QString, caption);
    QVERIFY(writeFile(file(QStringLiteral("other.cfg")), "name Other\r\n"));
    launch();
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - New File"));
    openInDialog();
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg"));
    // Showing what the file sets is no change; an edit is.
    QTest::keyClicks(name(), QStringLiteral("A"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg*"));
    // The text is back to what was opened but the star must stay: it tells that edits were made
    // and is not worked out by comparing texts.
    QTest::keyClick(name(), Qt::Key_Backspace); // undone by hand, still a change
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg*"));

    if (then == u"Ctrl+S") {
        press("Ctrl+S");
    } else if (then == u"Save dialog") {
        app_->save->findChild<velkard::gui::FileControls*>()->setDirectory(work_->path());
        app_->save->showDialog();
        velkard::test::useFileDialog(app_->save.get(), QStringLiteral("saved.cfg"), "Save");
    } else if (then == u"New") {
        // The edit above is unsaved, so New asks before it clears the document. The answer has to
        // be waiting when the click is handled.
        answers_->queue(click(QStringLiteral("Discard")));
        QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    } else {
        answers_->queue(click(QStringLiteral("Discard")));
        app_->open->showDialog();
        velkard::test::useFileDialog(app_->open.get(),
            then == u"Open" ? QStringLiteral("other.cfg") : QStringLiteral("absent.cfg"), "Open");
    }
    QTRY_COMPARE(main_->windowTitle(), caption);
}

void SaveOpenFileTest::fileDialogsAnswerEnterAndEscape_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("key");
    // Two dialogs and four ways to end them make eight rows. Return and Enter are separate keys in
    // Qt, the second being the one on the keypad.
    for (const char* dialog : { "Save", "Open" })
        for (const char* key : { "Return", "Enter", "Escape", "window manager's close" })
            QTest::addRow("%s, %s", dialog, key) << dialog << key;
}

void SaveOpenFileTest::fileDialogsAnswerEnterAndEscape()
{
    QFETCH(QString, dialog);
    QFETCH(QString, key);
    QVERIFY(writeFile(file(QStringLiteral("other.cfg")), "name Other\r\n"));
    launch();
    velkard::test::startFileDialogsIn(*app_, work_->path());
    QTest::keyClicks(name(), QStringLiteral("Ann"));
    const std::string text = main_->temp.text();
    velkard::gui::DialogBase* shown
        = dialog == u"Save" ? static_cast<velkard::gui::DialogBase*>(app_->save.get()) : app_->open.get();
    QSignalSpy saveEnded(app_->save.get(), &Tsave::saveEnded);
    answers_->queue(click(QStringLiteral("Discard"))); // the Open over the change
    shown->showDialog();
    QTRY_COMPARE(QApplication::activeWindow(), shown);
    auto* fnam = child<QLineEdit>(shown, "fnam");
    fnam->clear();
    QTest::keyClicks(fnam, dialog == u"Save" ? QStringLiteral("new.cfg") : QStringLiteral("other.cfg"));

    if (key == u"window manager's close")
        shown->close();
    else
        QTest::keyClick(fnam,
            key == u"Return"      ? Qt::Key_Return
                : key == u"Enter" ? Qt::Key_Enter
                                  : Qt::Key_Escape);

    const bool pressed = key == u"Return" || key == u"Enter";
    QVERIFY(shown->isHidden());
    QVERIFY(boxes_->boxes.isEmpty());
    if (dialog == u"Save") {
        // readAll gives a marker text for a file it cannot open, which here means that new.cfg was
        // not made.
        QCOMPARE(readAll(file(QStringLiteral("new.cfg"))),
            pressed ? QByteArray::fromStdString(text) : QByteArray("<cannot read>"));
        // Every use of the dialog ends, whatever closed it.
        QCOMPARE(saveEnded.size(), 1);
        // The argument is true after a save and false after Escape or a close, so whoever waits
        // for the dialog can tell the two apart.
        QCOMPARE(saveEnded[0][0].toBool(), pressed);
    } else {
        QCOMPARE(main_->temp.text(), pressed ? std::string("name Other\r\n") : text);
        // Open asks about the unsaved edit once a file has been picked; leaving the dialog asks
        // nothing, so the queued answer stays unused.
        QCOMPARE(answers_->questions.size(), pressed ? 1 : 0);
    }
}

// The window manager's close of the Save dialog that a question's Save
// showed is its Cancel: the action asked about never runs on a later save.
void SaveOpenFileTest::saveDialogClosedByTheWindowManagerLetsTheActionGo()
{
    launch();
    velkard::test::startFileDialogsIn(*app_, work_->path());
    QTest::keyClicks(name(), QStringLiteral("Ann"));
    // Save as the answer to New's question puts New on hold and shows the dialog; New may run once
    // that save is done.
    answers_->queue(click(QStringLiteral("Save")));
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    QVERIFY(app_->save->isVisible());
    app_->save->close();
    QVERIFY(app_->save->isHidden());

    QTest::keyClicks(name(), QStringLiteral("ie"));
    // This save has nothing to do with the earlier New. Were that still on hold, it would run now
    // and the field would lose Annie.
    app_->save->showDialog();
    velkard::test::useFileDialog(app_->save.get(), QStringLiteral("new.cfg"), "Save");
    QVERIFY(readAll(file(QStringLiteral("new.cfg"))).contains("name Annie"));
    QCOMPARE(name()->text(), QStringLiteral("Annie")); // no New ran
}

void SaveOpenFileTest::firstSaveStartsInTheGameFolder_data()
{
    QTest::addColumn<QStringList>("folders"); // made under the home directory
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("directory"); // where the dialog starts, under home or "work"
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("existing"); // an autoexec.cfg is there already
    // Without a game folder the dialog starts in the current directory, with the pattern *.cfg in
    // the name field and no suggested name.
    QTest::newRow("no game folder") << QStringList() << ""
                                    << "work"
                                    << "*.cfg" << false;
    // Both folders exist, and the one of quakespasm comes first.
    QTest::newRow("quakespasm's") << QStringList { ".quakespasm/id1", ".vkquake/id1" } << ""
                                  << ".quakespasm/id1"
                                  << "autoexec.cfg" << false;
    QTest::newRow("vkquake's") << QStringList { ".vkquake/id1" } << ""
                               << ".vkquake/id1"
                               << "autoexec.cfg" << false;
    QTest::newRow("an autoexec.cfg there") << QStringList { ".quakespasm/id1" } << ""
                                           << ".quakespasm/id1"
                                           << "autoexec.cfg" << true;
    QTest::newRow("a link loop") << QStringList { "loop" } << ""
                                 << "work"
                                 << "*.cfg" << false;
    QTest::newRow("after New") << QStringList { ".quakespasm/id1" } << "New"
                               << ".quakespasm/id1"
                               << "autoexec.cfg" << false;
    // An open file outweighs the game folder: the dialog starts at that file's folder and name.
    QTest::newRow("a file opened") << QStringList { ".quakespasm/id1" } << "Open"
                                   << "work"
                                   << "mine.cfg" << false;
}

void SaveOpenFileTest::firstSaveStartsInTheGameFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, before);
    QFETCH(QString, directory);
    QFETCH(QString, fileName);
    QFETCH(bool, existing);
    for (const QString& folder : folders) {
        // id1 is made as a link to id1, that is to itself, so following it ends in an error from
        // the system. The search has to pass over it and fall back to the current directory.
        if (folder == u"loop") {
            QVERIFY(QDir(home_->path()).mkdir(QStringLiteral(".quakespasm")));
            QVERIFY(QFile::link(QStringLiteral("id1"), home_->path() + QStringLiteral("/.quakespasm/id1")));
        } else {
            QVERIFY(QDir(home_->path()).mkpath(folder));
        }
    }
    const QString expected = directory == u"work" ? work_->path() : home_->path() + u'/' + directory;
    launch();
    if (before == u"New") {
        QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    } else if (before == u"Open") {
        openInDialog();
    }
    const QString saved = expected + QStringLiteral("/autoexec.cfg");
    if (existing)
        QVERIFY(writeFile(saved, "name Mine\r\n"));
    QTest::keyClicks(name(), QStringLiteral("Ann"));

    // Ctrl+Shift+S, since in the row with an opened file Ctrl+S would write in place and show no
    // dialog.
    press("Ctrl+Shift+S");

    QVERIFY(saveDialogShown());
    QCOMPARE(directoryOf(app_->save.get()), expected);
    auto* fnam = child<QLineEdit>(app_->save.get(), "fnam");
    QCOMPARE(fnam->text(), fileName);
    if (fileName != u"autoexec.cfg")
        return;

    // Enter saves it there, where the game reads it: nothing to tell. One
    // that is there already is replaced only when the user says so.
    if (existing)
        answers_->queue(click(QStringLiteral("Cancel")));
    QTest::keyClick(fnam, Qt::Key_Return);
    QVERIFY(boxes_->boxes.isEmpty());
    if (existing) {
        QCOMPARE(
            answers_->questions, QStringList { QStringLiteral("autoexec.cfg already exists. Replace it?") });
        // Cancel in the question leaves the file as it was and the dialog open, so another name
        // can be given.
        QCOMPARE(readAll(saved), QByteArray("name Mine\r\n"));
        QVERIFY(saveDialogShown());
        return;
    }
    QCOMPARE(readAll(saved), QByteArray::fromStdString(main_->temp.text()));
    QCOMPARE(app_->session.currentFile(), QFile::encodeName(saved).toStdString());
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - autoexec.cfg"));

    // Shown again, the dialog keeps its last use.
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    // The document was just saved, so New asked nothing; it also closed the file, which is why
    // Ctrl+S shows the dialog here.
    QTest::keyClicks(name(), QStringLiteral("Bob"));
    press("Ctrl+S");
    QVERIFY(saveDialogShown());
    QCOMPARE(directoryOf(app_->save.get()), expected);
    QCOMPARE(fnam->text(), QStringLiteral("autoexec.cfg"));
}

void SaveOpenFileTest::startFileTheGameNeverReadsIsToldOnce_data()
{
    QTest::addColumn<QString>("folder"); // under home
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("told");
    // Inside id1 or a mod's folder beside it the file is read, one level above it is not; a name
    // other than autoexec.cfg or config.cfg is no start file and draws no notice.
    QTest::newRow("one level above id1/") << ".quakespasm"
                                          << "autoexec.cfg" << true;
    QTest::newRow("config.cfg there") << ".quakespasm"
                                      << "config.cfg" << true;
    QTest::newRow("in id1/") << ".quakespasm/id1"
                             << "autoexec.cfg" << false;
    QTest::newRow("in a mod's folder") << ".quakespasm/mymod"
                                       << "autoexec.cfg" << false;
    QTest::newRow("another name") << ".quakespasm"
                                  << "mine.cfg" << false;
}

void SaveOpenFileTest::startFileTheGameNeverReadsIsToldOnce()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(bool, told);
    for (const char* made : { ".quakespasm/id1", ".quakespasm/mymod" })
        QVERIFY(QDir(home_->path()).mkpath(QString::fromLatin1(made)));
    const QString directory = home_->path() + u'/' + folder;
    launch();
    QTest::keyClicks(name(), QStringLiteral("Ann"));
    app_->save->findChild<velkard::gui::FileControls*>()->setDirectory(directory);
    app_->save->showDialog();
    velkard::test::useFileDialog(app_->save.get(), fileName, "Save");
    QVERIFY(QFile::exists(directory + u'/' + fileName));

    // Built from the program's own constant, so the test checks that this sentence is shown
    // without repeating its wording.
    const QString where
        = QStringLiteral("The game %1.").arg(QString::fromUtf8(velkard::check::kWhereTheGameReads));
    // Gives one box or an empty list. As a function it serves both checks, after the first save
    // and after the second.
    const auto expected = [&] {
        QList<velkard::test::Box> boxes;
        if (told)
            boxes << velkard::test::Box { BoxKind::Notice, QStringLiteral("Velkard"),
                QStringLiteral("The game never reads %1 in %2.").arg(fileName, directory), where };
        return boxes;
    };
    // With both ends given, std::equal also compares the lengths, so a notice too many or too few
    // fails, also against an empty list.
    const auto same = [](const QList<velkard::test::Box>& a, const QList<velkard::test::Box>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.kind == y.kind && x.caption == y.caption && x.text == y.text && x.detail == y.detail;
        });
    };
    QVERIFY2(same(notices(), expected()), qPrintable(notices().value(0).text));
    QCOMPARE(boxes_->boxes.size(), notices().size()); // told without a box that waits

    // Saved there again: told no more.
    QTest::keyClicks(name(), QStringLiteral("ie"));
    // The recorder still holds the first notice, so told once means the list stays the same after
    // this save: one entry where told, none elsewhere.
    press("Ctrl+S");
    QVERIFY(!main_->temp.modified());
    QVERIFY(same(notices(), expected()));
}

QTEST_MAIN(SaveOpenFileTest)
#include "tst_saveopenfile.moc"
