// The open and save dialogs on the real windows, in a temporary working
// directory of a private parent: loads and saves that succeed and fail,
// names that are not plain UTF-8, and the links between the drive,
// directory, file and file-type lists and fnam.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "document/AtomicSave.h"
#include "gui/FileControls.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"
#include "platform/Directory.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using velkard::Document;
using velkard::gui::BoxKind;
using velkard::test::readAll;
using velkard::test::writeBytes;
using velkard::test::writeFile;

namespace {

// Runs the open and save dialogs end to end against real files. init() gives a test its own
// working directory and a new application; saveAs(), openAs() and enterDirectory() then send the
// mouse and key events, and the test compares the files on disk, the document, the dialogs' fields
// and the main window's caption. Messages are recorded in boxes_ and questions are answered by
// answers_, so an answer must be queued before the press that raises the question. Showing a
// dialog again does not reread its lists, so tests that add files later enter the directory again
// first.
QByteArray readBytes(const QByteArray& path)
{
    // The path goes to Document as bytes, so names that are not UTF-8 can be read, which a QString
    // path could not carry.
    Document doc;
    try {
        doc.load(path.toStdString());
    } catch (const std::exception&) {
        // A value no test expects: the comparison fails and shows it, instead of an exception
        // ending the run.
        return QByteArray("<cannot read>");
    }
    return QByteArray::fromStdString(doc.text());
}

// Names are kept as bytes, directories and files together, so a comparison also finds an entry
// left over under an unexpected name.
QList<QByteArray> namesIn(const QByteArray& dir)
{
    const velkard::DirectoryEntries entries = velkard::readDirectory(dir.toStdString());
    QList<QByteArray> names;
    for (const auto* list : { &entries.directories, &entries.files })
        for (const std::string& name : *list)
            names << QByteArray::fromStdString(name);
    // Byte order, the same as a test gets by sorting its expected names.
    std::sort(names.begin(), names.end());
    return names;
}

QStringList texts(const QAbstractItemView* list)
{
    return velkard::test::rowTexts(list);
}

} // namespace

// Qt Test calls a _data slot first, then runs the slot of the same name once for each row, with
// init() before and cleanup() after each run. Rows therefore share no directory, document or
// dialog state.
class FileDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void plainFileName_data();
    void plainFileName();

    void saveWritesTheDocumentAndNamesTheFile();
    void saveAsksBeforeReplacingAnotherFile_data();
    void saveAsksBeforeReplacingAnotherFile();
    void failedSave_data();
    void failedSave();
    void saveIntoAFullFileSystem();
    void saveThatCannotPutTheOldTextBackSaysWhereItIs();

    void openLoadsThePickedFile();
    void firstSaveStartsAtTheFileOpened();
    void failedOpen_data();
    void failedOpen();

    void namesAsTheirBytes_data();
    void namesAsTheirBytes();
    void directoriesDifferingInCaseAreTwo();

    void fileListStartsWithConfigFiles();
    void choosingAFileTypeSetsTheMask();
    void changingDirectoryResetsFnam();
    void directoryListShowsThePathAndSubdirectories();
    void eachDriveKeepsItsDirectory_data();
    void eachDriveKeepsItsDirectory();
    void pseudoFileSystemsAreNoDrives();
    void longVolumeNameIsCutInTheMiddle();
    void removedDirectoryIsRefusedWithAMessage_data();
    void removedDirectoryIsRefusedWithAMessage();
    void fileSavedWhileHiddenShowsAfterRefill();
    void eachDialogKeepsItsState();

private:
    // The two dialogs use some of the same object names, such as fnam and FileListBox1, so the
    // dialog has to be given with the name.
    template <class T> T* control(QWidget* dialog, const char* name)
    {
        return velkard::test::child<T>(dialog, name);
    }
    // Goes through app_ at each call, because restartIn() replaces the application and with it the
    // field.
    QLineEdit* openName() { return control<QLineEdit>(app_->open.get(), "fnam"); }
    QLineEdit* saveName() { return control<QLineEdit>(app_->save.get(), "fnam"); }
    // With no name it is the directory itself, without a slash at the end; "sub/mine.cfg" gives a
    // path two levels down.
    QString dirPath(const QString& name = QString()) const
    {
        return name.isEmpty() ? dir_->path() : dir_->path() + QLatin1Char('/') + name;
    }

    // As a user would: show the dialog, type the name, press the button.
    void saveAs(const QString& name);
    void openAs(const QString& name);
    // Double-clicks the directory list's item of that text.
    void enterDirectory(QWidget* dialog, const char* listName, const QString& text);
    void waitForCaption(const QString& caption);
    // Starts the program anew with dir, given as bytes, as the current
    // directory.
    void restartIn(const QByteArray& dir);
    // Clicks row of a dialog's file list.
    void pickFile(QWidget* dialog, int row);

    // Each run's directories live in a parent of its own, so that what a
    // test looks for beside its directory was put there by this run.
    QTemporaryDir parent_;
    // Lies inside parent_, so it is declared after it and destroyed before it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<velkard::Application> app_;
    velkard::test::MessageRecorder messages_;
    // A second name for the recorder's list; messages_ must be declared first, as members are
    // initialized in order of declaration.
    QList<velkard::test::Box>& boxes_ = messages_.boxes;
    std::unique_ptr<velkard::test::Answerer> answers_;
    QString startDir_;
    // Empty while nothing is mounted. A test sets it once its mount succeeds, and cleanup()
    // unmounts from it even when the test ended early.
    QString mountPoint_;
};

void FileDialogsTest::initTestCase()
{
    // cleanup() goes back here before it removes the directory the test worked in.
    startDir_ = QDir::currentPath();
    QVERIFY(parent_.isValid());
}

void FileDialogsTest::init()
{
    // Emptied before the application is created, so the last check of init() finds a message
    // raised during the start.
    boxes_.clear();
    // An Open over unsaved changes is let go on; any other question fails
    // the test.
    answers_ = std::make_unique<velkard::test::Answerer>();
    // Called for a question no test has queued an answer for. A Discard button marks the question
    // about unsaved changes.
    answers_->otherwise = [this](QMessageBox& box) {
        if (box.button(QMessageBox::Discard)) {
            velkard::test::click(QStringLiteral("Discard"))(box);
        } else {
            // Recorded for cleanup() to report; Escape then closes the box, so the test can run on
            // instead of waiting in it.
            answers_->unexpected << box.text();
            QTest::keyClick(&box, Qt::Key_Escape);
        }
    };
    // QTemporaryDir replaces the X's with characters that make the name unique.
    dir_ = std::make_unique<QTemporaryDir>(parent_.filePath(QStringLiteral("work-XXXXXX")));
    QVERIFY(dir_->isValid());
    // The dialogs' directory lists start in the directory current at start.
    QVERIFY(QDir::setCurrent(dir_->path()));
    app_ = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());
    app_->main->show();
    QVERIFY(QTest::qWaitForWindowActive(app_->main));
    waitForCaption(QStringLiteral("Velkard - New File"));
    QVERIFY(boxes_.isEmpty());
}

void FileDialogsTest::cleanup()
{
    // Checked last: a failed check ends cleanup, which must reset all first.
    const QStringList unexpected = answers_->unexpected;
    // The application goes first, while its directory and answers_ still exist.
    app_.reset();
    answers_.reset();
    // Unmounted before the removal below: a mount point cannot be removed while it is in use as
    // one. MNT_DETACH takes it out of the tree even if a file in it is still open.
    if (!mountPoint_.isEmpty()) {
        ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
        mountPoint_.clear();
    }
    // Left before it is removed, so the process does not stay in a deleted directory.
    QDir::setCurrent(startDir_);
    // By bytes: QDir cannot remove names that are not UTF-8.
    std::filesystem::remove_all(QFile::encodeName(dir_->path()).toStdString());
    dir_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

// Returns after the click is handled, questions included, so the caller can check the outcome at
// once.
void FileDialogsTest::saveAs(const QString& name)
{
    app_->save->showDialog();
    // The field keeps its text from the last time. An empty name sends no key and leaves the field
    // empty, which is how the empty name is tried.
    saveName()->clear();
    QTest::keyClicks(saveName(), name);
    QTest::mouseClick(control<QPushButton>(app_->save.get(), "Save"), Qt::LeftButton);
}

// If the document has unsaved changes, the question this raises is answered with Discard by
// init()'s handler unless a test queued something else.
void FileDialogsTest::openAs(const QString& name)
{
    app_->open->showDialog();
    openName()->clear();
    QTest::keyClicks(openName(), name);
    QTest::mouseClick(control<QPushButton>(app_->open.get(), "Open"), Qt::LeftButton);
}

// The list must already show the directory; one made since the list was read needs its parent
// entered again first. A failed check returns from here alone, so the calling test runs on.
void FileDialogsTest::enterDirectory(QWidget* dialog, const char* listName, const QString& text)
{
    auto* list = control<QListView>(dialog, listName);
    // The -1 asks for every match, not just the first.
    const QModelIndexList found
        = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, -1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // The list holds the path from the root down and then the subdirectories, so of several equal
    // names the last is the deepest.
    const QPoint at = velkard::test::rowCentre(list, found.last().row());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void FileDialogsTest::restartIn(const QByteArray& dir)
{
    // Destroyed before the next one is created, so there are not two applications at once.
    app_.reset();
    // By bytes, as QDir::setCurrent takes a QString, which cannot hold a name that is not UTF-8.
    QVERIFY(::chdir(dir.constData()) == 0);
    app_ = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());
    app_->main->show();
    QVERIFY(QTest::qWaitForWindowActive(app_->main));
}

void FileDialogsTest::pickFile(QWidget* dialog, int row)
{
    auto* files = control<QListView>(dialog, "FileListBox1");
    // Also refuses the -1 that indexOf gives for a name not in the list.
    QVERIFY(row >= 0 && row < files->model()->rowCount());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, velkard::test::rowCentre(files, row));
}

void FileDialogsTest::waitForCaption(const QString& caption)
{
    // The caption is set as the main window becomes active again: once the
    // pending activations are handled it must be right, with no waiting.
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowActive(app_->main));
    QCOMPARE(app_->main->windowTitle(), caption);
}

void FileDialogsTest::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("name") << "mine.cfg" << true;
    QTest::newRow("no extension") << "mine" << true;
    // Hidden names may be saved to, although the file lists leave them out.
    QTest::newRow("hidden") << ".mine.cfg" << true;
    // Blank is not empty: a single space is a name Linux accepts.
    QTest::newRow("blank") << " " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("star") << "*.cfg" << false;
    QTest::newRow("question mark") << "mine?.cfg" << false;
    QTest::newRow("subdirectory") << "sub/mine.cfg" << false;
    QTest::newRow("parent") << "../mine.cfg" << false;
    // Refused for its slashes; nothing is opened here, only the text of the name is judged.
    QTest::newRow("absolute") << "/etc/passwd" << false;
}

void FileDialogsTest::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    // The rule on its own, without a dialog; failedSave() and failedOpen() check that the dialogs
    // apply it.
    QCOMPARE(velkard::gui::isPlainFileName(name), plain);
}

void FileDialogsTest::saveWritesTheDocumentAndNamesTheFile()
{
    app_->main->temp.append("BIND w +forward");
    // No such file exists yet, so no question comes up.
    saveAs(QStringLiteral("mine.cfg"));

    QVERIFY(boxes_.isEmpty());
    QVERIFY(app_->save->isHidden());
    const QByteArray bytes = readAll(dirPath(QStringLiteral("mine.cfg")));
    QCOMPARE(bytes, QByteArray::fromStdString(app_->main->temp.text()));
    // The line break before it shows that the appended text starts a line of its own.
    QVERIFY(bytes.contains("\r\nBIND w +forward"));
    // No lone line feed: "a\r\nb\n" would count 2 against 1.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // A save writes its name into the open dialog's field, and the caption is made from that
    // field.
    QCOMPARE(openName()->text(), QStringLiteral("mine.cfg"));
    waitForCaption(QStringLiteral("Velkard - mine.cfg"));

    // The name typed over the saved one is the file Open reads.
    QVERIFY(writeFile(dirPath(QStringLiteral("other.cfg")), "name Other\r\n"));
    openAs(QStringLiteral("other.cfg"));
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(app_->main->temp.text(), std::string("name Other\r\n"));
}

void FileDialogsTest::saveAsksBeforeReplacingAnotherFile_data()
{
    // Steps taken before the save, found by searching this text for "save" and "New".
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer"); // empty when nothing is asked
    QTest::addColumn<bool>("written");
    QTest::newRow("another file, Replace") << "open"
                                           << "other.cfg"
                                           << "Replace" << true;
    QTest::newRow("another file, Cancel") << "open"
                                          << "other.cfg"
                                          << "Cancel" << false;
    // Escape counts as Cancel: nothing is written.
    QTest::newRow("another file, Escape") << "open"
                                          << "other.cfg"
                                          << "Escape" << false;
    // Enter does not replace either, so a key pressed by habit cannot cost the user a file.
    QTest::newRow("another file, Enter") << "open"
                                         << "other.cfg"
                                         << "Enter" << false;
    QTest::newRow("a new name") << "open"
                                << "new.cfg"
                                << "" << true;
    // Saving back to the file being edited is the ordinary case and asks nothing.
    QTest::newRow("the file opened") << "open"
                                     << "opened.cfg"
                                     << "" << true;
    // A save makes its target the current file, in place of the one opened.
    QTest::newRow("the file last saved") << "open, save"
                                         << "saved.cfg"
                                         << "" << true;
    // New breaks the tie to the file, so the same name is now another file and is asked about.
    QTest::newRow("the file opened before New") << "open, New"
                                                << "opened.cfg"
                                                << "Replace" << true;
    // The name differs but the text at risk is other.cfg's, reached through the link.
    QTest::newRow("a link to another file") << "open"
                                            << "link.cfg"
                                            << "Cancel" << false;
}

void FileDialogsTest::saveAsksBeforeReplacingAnotherFile()
{
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(bool, written);
    // 33 bytes, against 25 for the new text, or 27 if it ends in a line break: any rest of the old
    // text would show after a replacement.
    const QByteArray other = "old text that is longer than it\r\n";
    QVERIFY(writeFile(dirPath(QStringLiteral("other.cfg")), other));
    // A symbolic link; its relative target is looked up from the directory the link is in.
    QVERIFY(QFile::link(QStringLiteral("other.cfg"), dirPath(QStringLiteral("link.cfg"))));
    QVERIFY(writeFile(dirPath(QStringLiteral("opened.cfg")), "name Opened\r\n"));
    openAs(QStringLiteral("opened.cfg"));
    // saved.cfg does not exist yet, so this first save asks nothing and leaves the list of
    // questions empty.
    if (before.contains(u"save"))
        saveAs(QStringLiteral("saved.cfg"));
    if (before.contains(u"New"))
        app_->main->NewClick();
    // An unsaved change, so modified() at the end tells a save from a Cancel.
    app_->main->temp.append("BIND x +jump");
    const QByteArray text = QByteArray::fromStdString(app_->main->temp.text());
    // Used where nothing is to be written. For new.cfg there is no old text, but that row expects
    // the new one.
    const QByteArray old = readAll(dirPath(target));
    // Keys are pressed on the box itself, to try its default and its escape button; other answers
    // click the button of that name.
    const auto answerWith = answer == u"Enter" || answer == u"Escape"
        ? velkard::test::press(answer == u"Enter" ? Qt::Key_Return : Qt::Key_Escape)
        : velkard::test::click(answer);
    QWidget* parent = nullptr;
    // With nothing queued, an unexpected question reaches init()'s handler and is reported.
    if (!answer.isEmpty())
        answers_->queue([&](QMessageBox& box) {
            parent = box.parentWidget();
            answerWith(box);
        });

    saveAs(target);

    // Compares the number of questions as well as the wording: one, or none where no answer is
    // given.
    QCOMPARE(answers_->questions,
        answer.isEmpty() ? QStringList()
                         : QStringList { target + QStringLiteral(" already exists. Replace it?") });
    QVERIFY(boxes_.isEmpty());
    if (!answer.isEmpty())
        QCOMPARE(parent, static_cast<QWidget*>(app_->save.get())); // the box belongs to the dialog
    QCOMPARE(readAll(dirPath(target)), written ? text : old);
    // Checked apart from the target: in the link row other.cfg must stay as it was although
    // another name was saved to.
    QCOMPARE(readAll(dirPath(QStringLiteral("other.cfg"))), target == u"other.cfg" && written ? text : other);
    // A Cancel must not mark the change as saved, or it could be lost later without a question.
    QCOMPARE(app_->main->temp.modified(), !written);
    // A Cancel leaves the dialog shown, for another name.
    QCOMPARE(app_->save->isVisible(), !written);
    // Open's field takes the new name only after a write; otherwise it still names the file
    // opened.
    QCOMPARE(openName()->text(), written ? target : QStringLiteral("opened.cfg"));
}

void FileDialogsTest::failedSave_data()
{
    // The box's informative text ends in the reason.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    const QString notAName = QStringLiteral(": A file name is not empty and holds no *, ? or /");
    // This name passes the rule for names; the refusal comes from the file system, as a directory
    // has it.
    QTest::newRow("a directory's name") << "taken.cfg"
                                        << ": Is a directory";
    QTest::newRow("wildcard") << "*.cfg" << notAName;
    QTest::newRow("question mark") << "keep?cfg" << notAName;
    // sub exists in the test, so the slash alone is what refuses this name.
    QTest::newRow("into a subdirectory") << "sub/keep.cfg" << notAName;
    QTest::newRow("out of the directory") << "../keep.cfg" << notAName;
    QTest::newRow("empty") << "" << notAName;
}

void FileDialogsTest::failedSave()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("taken.cfg")));
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("sub")));
    const QByteArray old = "the file that was there\r\n";
    QVERIFY(writeFile(dirPath(QStringLiteral("keep.cfg")), old));
    // Compared again after the save, so that a file created or removed in the directory shows.
    const QStringList before = QDir(dirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // A name other than the starting mask, so the checks can tell a field left alone from one
    // reset.
    openName()->setText(QStringLiteral("last.cfg"));

    saveAs(name);

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].kind, BoxKind::Information);
    QCOMPARE(boxes_[0].caption, QStringLiteral("Information"));
    QCOMPARE(boxes_[0].text, QStringLiteral("Save Unsuccesful"));
    // The start and the end are checked apart, as the file's path between them differs from run to
    // run.
    QVERIFY2(
        boxes_[0].detail.startsWith(QStringLiteral("Cannot create file ")), qPrintable(boxes_[0].detail));
    QVERIFY2(boxes_[0].detail.endsWith(reason), qPrintable(boxes_[0].detail));
    // A failed save closes the dialog, unlike a Cancel at the question about replacing.
    QVERIFY(app_->save->isHidden());
    QCOMPARE(openName()->text(), QStringLiteral("last.cfg"));
    QCOMPARE(readAll(dirPath(QStringLiteral("keep.cfg"))), old);
    QCOMPARE(QDir(dirPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Where "sub/keep.cfg" would have landed had the slash been accepted; the next check does the
    // same for "../keep.cfg".
    QVERIFY(QDir(dirPath(QStringLiteral("sub"))).isEmpty());
    QVERIFY(!QFile::exists(QFileInfo(dirPath()).path() + QStringLiteral("/keep.cfg")));
    waitForCaption(QStringLiteral("Velkard - last.cfg"));
}

void FileDialogsTest::saveIntoAFullFileSystem()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    const QString full = dirPath(QStringLiteral("full"));
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("full")));
    // A file system of 64 KB can be filled at once, without touching the disk the tests run on.
    if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(
            QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno))));
    // Set right after the mount: a check that fails from here on returns, and cleanup() still has
    // to unmount.
    mountPoint_ = full;

    const QByteArray old = "the file that was there\r\n";
    QVERIFY(writeFile(full + QStringLiteral("/mine.cfg"), old));
    {
        // Fill what is left, so not one more block can be written.
        QFile filler(full + QStringLiteral("/filler"));
        // Unbuffered, so a write reports the full file system itself instead of leaving that to a
        // later flush.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // 64 KB hold at most 16 such blocks, so the loop soon meets a short write.
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
        // Single bytes then take up what a whole block could not.
        while (filler.write("x", 1) == 1) { }
    }

    // The save dialog started in the parent; the user moves into "full",
    // made after the list was read, so the current directory is entered
    // again first to read it anew.
    enterDirectory(app_->save.get(), "DirectoryListBox1", QFileInfo(dirPath()).fileName());
    enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral("full"));
    // Makes sure the save goes to the small file system and not to the directory above it.
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), full);
    // mine.cfg exists and is not the file open, so the save asks first.
    answers_->queue(velkard::test::click(QStringLiteral("Replace")));
    saveAs(QStringLiteral("mine.cfg"));

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QStringLiteral("Save Unsuccesful"));
    QCOMPARE(boxes_[0].detail,
        QStringLiteral("Error writing file %1/mine.cfg: No space left on device").arg(full));
    // The failed write must leave the old file whole, not cut short or empty.
    QCOMPARE(readAll(full + QStringLiteral("/mine.cfg")), old);
    QCOMPARE(openName()->text(), QStringLiteral("*.cfg"));
    waitForCaption(QStringLiteral("Velkard - New File"));
}

void FileDialogsTest::saveThatCannotPutTheOldTextBackSaysWhereItIs()
{
    // A second hard link sends the save in place; the seam fails the file's
    // every cut to size, for the new text and for the old one written back,
    // as a failing disk would.
    const QByteArray old = "the file that was there\r\n";
    QVERIFY(writeFile(dirPath(QStringLiteral("mine.cfg")), old));
    // Both names are one file. Putting a new file in place of mine.cfg would part them and leave
    // link.cfg with the old text.
    QVERIFY(::link(QFile::encodeName(dirPath(QStringLiteral("mine.cfg"))).constData(),
                QFile::encodeName(dirPath(QStringLiteral("link.cfg"))).constData())
        == 0);
    // Gives the error number a call is to fail with, or 0 to let it go on.
    velkard::setSaveCallSeam(
        [](velkard::SaveCall call) { return call == velkard::SaveCall::Truncate ? EIO : 0; });
    answers_->queue(velkard::test::click(QStringLiteral("Replace")));
    saveAs(QStringLiteral("mine.cfg"));
    // Taken out before the first check, since a failed check returns and the seam would stay for
    // the tests after it.
    velkard::setSaveCallSeam({});

    // The backup's name starts with a dot, so it is listed only with QDir::Hidden.
    const QStringList backups
        = QDir(dirPath()).entryList({ QStringLiteral(".mine.cfg.*") }, QDir::Files | QDir::Hidden);
    QCOMPARE(backups.size(), 1);
    // The message is of use only if the file it names holds the old text complete.
    QCOMPARE(readAll(dirPath(backups[0])), old);
    // Two messages: first where the old text is, then the usual one for a failed save.
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_[0].kind, BoxKind::Error);
    QCOMPARE(boxes_[0].text,
        QStringLiteral("Error writing file %1; its old text is kept in %2.")
            .arg(dirPath(QStringLiteral("mine.cfg")), dirPath(backups[0])));
    QCOMPARE(boxes_[1].text, QStringLiteral("Save Unsuccesful"));
    QCOMPARE(openName()->text(), QStringLiteral("*.cfg"));
}

void FileDialogsTest::openLoadsThePickedFile()
{
    const QByteArray text = "name Ann\r\nBIND w +forward\r\n";
    QVERIFY(writeFile(dirPath(QStringLiteral("saved.cfg")), text));
    // The list may have been filled before the file existed; a refill by
    // moving away and back shows it.
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).dir().dirName());
    // Moving to another directory and back rereads the files; entering the one already shown would
    // not.
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).fileName());

    app_->open->showDialog();
    auto* files = control<QListView>(app_->open.get(), "FileListBox1");
    QCOMPARE(texts(files), QStringList { QStringLiteral("saved.cfg") });
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, velkard::test::rowCentre(files, 0));
    QCOMPARE(openName()->text(), QStringLiteral("saved.cfg"));
    // The whole name is selected, so typing replaces it.
    QCOMPARE(openName()->selectedText(), QStringLiteral("saved.cfg"));
    QTest::mouseClick(control<QPushButton>(app_->open.get(), "Open"), Qt::LeftButton);

    QVERIFY(boxes_.isEmpty());
    QVERIFY(app_->open->isHidden());
    QCOMPARE(QByteArray::fromStdString(app_->main->temp.text()), text);
    waitForCaption(QStringLiteral("Velkard - saved.cfg"));
}

void FileDialogsTest::firstSaveStartsAtTheFileOpened()
{
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(dirPath(QStringLiteral("sub/mine.cfg")), "name Ann\r\n"));
    // sub was made after the list was read; entering the current directory again makes it appear
    // there.
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).fileName());
    enterDirectory(app_->open.get(), "Directory", QStringLiteral("sub"));
    openAs(QStringLiteral("mine.cfg"));
    QVERIFY(boxes_.isEmpty());

    // Save as it then comes writes the file that is open.
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), dirPath(QStringLiteral("sub")));
    // The save dialog was not touched: opening a file hands it both the directory and the name.
    QCOMPARE(saveName()->text(), QStringLiteral("mine.cfg"));
    app_->main->temp.append("BIND x +back");
    app_->save->showDialog();
    QTest::mouseClick(control<QPushButton>(app_->save.get(), "Save"), Qt::LeftButton);
    // No question, as the target is the file that was opened.
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(
        readAll(dirPath(QStringLiteral("sub/mine.cfg"))), QByteArray::fromStdString(app_->main->temp.text()));
}

void FileDialogsTest::failedOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The end alone is compared, because the path before it differs from run to run.
    QTest::addColumn<QString>("reason"); // how the box's informative text ends
    // The caption's mark: the document keeps its change.
    QTest::newRow("the mask") << "*.cfg"
                              << "Velkard - New File*"
                              << "*.cfg: A file name is not empty and holds no *, ? or /";
    // The caption takes the name tried even though the load failed; the mask above still reads as
    // New File.
    QTest::newRow("missing file") << "absent.cfg"
                                  << "Velkard - absent.cfg*"
                                  << "absent.cfg: No such file or directory";
    QTest::newRow("a directory") << "folder.cfg"
                                 << "Velkard - folder.cfg*"
                                 << "folder.cfg: Is a directory";
    QTest::newRow("too large") << "big.cfg"
                               << "Velkard - big.cfg*"
                               << "Text greater than 32K";
    QTest::newRow("out of the directory")
        << "../outside.cfg"
        << "Velkard - ../outside.cfg*"
        << "../outside.cfg: A file name is not empty and holds no *, ? or /";
}

void FileDialogsTest::failedOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, reason);
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("folder.cfg")));
    // One byte more than a document may hold, the smallest file that must be refused.
    QVERIFY(writeFile(dirPath(QStringLiteral("big.cfg")), QByteArray(velkard::kMaxTextSize + 1, 'x')));
    // A loadable file right beside the directory: the name must not reach it.
    const QString outside = QFileInfo(dirPath()).path() + QStringLiteral("/outside.cfg");
    // Written for this row alone, since parent_ is shared by the whole run.
    if (name.startsWith(QLatin1String("../")))
        QVERIFY(writeFile(outside, "name Eve\r\n"));
    // An unsaved line, to show that a failed load costs nothing even though init()'s handler
    // answers Discard when asked.
    app_->main->temp.append("MAP e1m1");
    const std::string before = app_->main->temp.text();

    openAs(name);
    // Removed before the checks: a failed one returns and would leave the file for later tests.
    if (name.startsWith(QLatin1String("../")))
        QFile::remove(outside);

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].kind, BoxKind::Information);
    QCOMPARE(boxes_[0].caption, QStringLiteral("Information"));
    QCOMPARE(boxes_[0].text, QStringLiteral("Open Unsuccesful"));
    QVERIFY2(boxes_[0].detail.endsWith(reason), qPrintable(boxes_[0].detail));
    QVERIFY(app_->open->isHidden());
    // The old text stays until a load has succeeded.
    QCOMPARE(app_->main->temp.text(), before);
    waitForCaption(caption);
}

void FileDialogsTest::namesAsTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption"); // the name in the caption
    // The byte e9 followed by a dot is not valid UTF-8. Lists show U+FFFD for it, the caption a
    // question mark.
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9.cfg") << QStringLiteral("caf\uFFFD.cfg")
                               << QStringLiteral("caf?.cfg");
    // Valid UTF-8, but shown as a replacement character so that the item stays on one line.
    QTest::newRow("a newline") << QByteArray("two\nlines.cfg") << QStringLiteral("two\uFFFDlines.cfg")
                               << QStringLiteral("two?lines.cfg");
    // An ordinary name, though programs started with it as an argument could take it for options.
    QTest::newRow("a leading dash") << QByteArray("-rf.cfg") << QStringLiteral("-rf.cfg")
                                    << QStringLiteral("-rf.cfg");
    // 251 and 4 make 255 bytes, the usual limit for a name on Linux, so a save has no room to
    // lengthen it for a helper file.
    QTest::newRow("255 bytes") << QByteArray(251, 'n') + ".cfg" << QString(251, QLatin1Char('n')) + ".cfg"
                               << QString(251, QLatin1Char('n')) + ".cfg";
}

// A directory and a file of the same odd name, the file inside the
// directory: each is listed, entered, opened and saved as itself.
void FileDialogsTest::namesAsTheirBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    const QByteArray base = QFile::encodeName(dirPath());
    const QByteArray odd = base + '/' + name;
    const QByteArray file = odd + '/' + name;
    // Made with the system call, as the name has to reach the disk byte for byte.
    QVERIFY(::mkdir(odd.constData(), 0700) == 0);
    QVERIFY(writeBytes(file, "name Inside\r\n"));

    // From the parent: the directory is listed, and so is the file in it.
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).fileName());
    auto* directories = control<QListView>(app_->open.get(), "Directory");
    // One row: a newline in the name must not make two, nor may the name be left out.
    QCOMPARE(texts(directories).count(shown), 1);
    enterDirectory(app_->open.get(), "Directory", shown);
    QCOMPARE(control<QLabel>(app_->open.get(), "Label2")->text(), dirPath(shown));
    QCOMPARE(texts(control<QListView>(app_->open.get(), "FileListBox1")), QStringList { shown });
    app_->open->showDialog();
    // The file is picked, not typed: its shown text cannot be turned back into its bytes, so the
    // dialog has to remember them.
    pickFile(app_->open.get(), 0);
    QCOMPARE(openName()->text(), shown);
    QTest::mouseClick(control<QPushButton>(app_->open.get(), "Open"), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(QByteArray::fromStdString(app_->main->temp.text()), QByteArray("name Inside\r\n"));
    waitForCaption(QStringLiteral("Velkard - ") + caption);

    // What a name decoded for display and encoded back would give: if such
    // a directory exists, nothing may land there.
    const QByteArray decoy = base + '/' + shown.toUtf8();
    // The last two rows have names that survive the round trip, so there the two paths are one and
    // no decoy can be made.
    if (decoy != odd)
        QVERIFY(::mkdir(decoy.constData(), 0700) == 0);

    // Started inside the directory, as from a shell there.
    restartIn(odd);
    // The lists start in the current directory, so that path too must be taken as bytes.
    QCOMPARE(texts(control<QListView>(app_->save.get(), "FileListBox1")), QStringList { shown });
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), dirPath(shown));
    app_->main->temp.append("echo saved");
    const QByteArray text = QByteArray::fromStdString(app_->main->temp.text());

    // A typed name and a picked one are both saved in the directory shown.
    saveAs(QStringLiteral("new.cfg"));
    const auto saveByPicking = [&] {
        app_->save->showDialog();
        // The row is found by text, because new.cfg may stand in the list as well.
        pickFile(app_->save.get(),
            int(texts(control<QListView>(app_->save.get(), "FileListBox1")).indexOf(shown)));
        QCOMPARE(saveName()->text(), shown);
        QTest::mouseClick(control<QPushButton>(app_->save.get(), "Save"), Qt::LeftButton);
        QVERIFY(boxes_.isEmpty());
    };
    // The file there is not the one open: replaced once the user says so.
    answers_->queue(velkard::test::click(QStringLiteral("Replace")));
    saveByPicking();
    // One question in all: new.cfg did not exist and was saved without asking.
    QCOMPARE(answers_->questions.size(), 1);
    QCOMPARE(readBytes(odd + "/new.cfg"), text);
    QCOMPARE(readBytes(file), text);
    // These two names and nothing else: no helper file may be left beside them.
    QList<QByteArray> expected { name, "new.cfg" };
    std::sort(expected.begin(), expected.end());
    QCOMPARE(namesIn(odd), expected);
    if (decoy != odd)
        QVERIFY(namesIn(decoy).isEmpty());

    // The save named the file for the open dialog, made only now; Open
    // reads that file, and again after the next such save.
    for (const char* again : { "name Again\r\n", "name Once more\r\n" }) {
        QCOMPARE(openName()->text(), shown);
        QVERIFY(texts(control<QListView>(app_->open.get(), "FileListBox1")).contains(shown));
        // Changed behind the program's back, so the text that Open shows next can only come from
        // this file.
        QVERIFY(writeBytes(file, again));
        app_->open->showDialog();
        QTest::mouseClick(control<QPushButton>(app_->open.get(), "Open"), Qt::LeftButton);
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(QByteArray::fromStdString(app_->main->temp.text()), QByteArray(again));
        // Another name in the field, so that the next round's first check proves the save put the
        // right one back.
        openName()->setText(QStringLiteral("typed.cfg"));
        // Saves the file just opened, which is the current one, so it needs no queued answer.
        saveByPicking();
    }
}

// On Linux "Foo" and "foo" are two directories: moving from one to the
// other reads the files anew, and Open and Save use the one shown.
void FileDialogsTest::directoriesDifferingInCaseAreTwo()
{
    QVERIFY(QDir(dirPath()).mkpath(QStringLiteral("T/Foo")));
    QVERIFY(QDir(dirPath()).mkpath(QStringLiteral("T/foo")));
    QVERIFY(writeFile(dirPath(QStringLiteral("T/Foo/a.cfg")), "name Upper\r\n"));
    QVERIFY(writeFile(dirPath(QStringLiteral("T/foo/b.cfg")), "name Lower\r\n"));
    // The casts give the two dialog types the common base that the list in the loop needs.
    for (QWidget* dialog :
        { static_cast<QWidget*>(app_->open.get()), static_cast<QWidget*>(app_->save.get()) }) {
        auto* controls = dialog->findChild<velkard::gui::FileControls*>();
        QVERIFY(controls);
        controls->setDirectory(dirPath(QStringLiteral("T/Foo")));
        // Straight from one to the other: a comparison without regard to case would take this for
        // the directory already shown and keep a.cfg listed.
        controls->setDirectory(dirPath(QStringLiteral("T/foo")));
        QCOMPARE(texts(control<QListView>(dialog, "FileListBox1")), QStringList { QStringLiteral("b.cfg") });
    }
    // The name typed is looked up in the directory shown; b.cfg exists in T/foo and not in T/Foo.
    openAs(QStringLiteral("b.cfg"));
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(app_->main->temp.text(), std::string("name Lower\r\n"));
    saveAs(QStringLiteral("c.cfg"));
    QVERIFY(boxes_.isEmpty());
    QVERIFY(QFile::exists(dirPath(QStringLiteral("T/foo/c.cfg"))));
    QVERIFY(!QFile::exists(dirPath(QStringLiteral("T/Foo/c.cfg"))));
}

void FileDialogsTest::fileListStartsWithConfigFiles()
{
    // Made before the app, so the lists see them at creation. The mask
    // matches regardless of letter case; hidden files are not listed.
    app_.reset();
    for (const char* name : { "b.cfg", "A.CFG", "notes.txt", "noext", ".hidden.cfg" })
        QVERIFY(writeFile(dirPath(QLatin1String(name)), "x"));
    // Matches the mask by name but is a directory, so the file list must leave it out.
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("dir.cfg")));
    // Listed without regard to case: a name and its capital side by side.
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("cases")));
    for (const char* name : { "b.cfg", "B.cfg", "a.cfg", "A.cfg" })
        QVERIFY(writeFile(dirPath(QStringLiteral("cases/") + QLatin1String(name)), "x"));
    app_ = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());

    for (QWidget* dialog :
        { static_cast<QWidget*>(app_->open.get()), static_cast<QWidget*>(app_->save.get()) }) {
        QCOMPARE(texts(control<QListView>(dialog, "FileListBox1")),
            (QStringList { QStringLiteral("A.CFG"), QStringLiteral("b.cfg") }));
        auto* controls = dialog->findChild<velkard::gui::FileControls*>();
        QVERIFY(controls);
        controls->setDirectory(dirPath(QStringLiteral("cases")));
        // Byte order would give A, B, a, b. Here the letters are compared without case first, and
        // the capital comes first between equals.
        QCOMPARE(texts(control<QListView>(dialog, "FileListBox1")),
            (QStringList { QStringLiteral("A.cfg"), QStringLiteral("a.cfg"), QStringLiteral("B.cfg"),
                QStringLiteral("b.cfg") }));
        controls->setDirectory(dirPath());
        auto* filter = control<QComboBox>(dialog, "FilterComboBox1");
        // The box shows its first entry although the files and fnam start with the *.cfg mask.
        QCOMPARE(filter->currentText(), QStringLiteral("All files (*.*)"));
        QCOMPARE(filter->count(), 2);
        QCOMPARE(filter->itemText(1), QStringLiteral("Config Files [*.cfg)"));
        QVERIFY(!filter->isEditable());
        QCOMPARE(control<QLineEdit>(dialog, "fnam")->text(), QStringLiteral("*.cfg"));
    }
}

void FileDialogsTest::choosingAFileTypeSetsTheMask()
{
    for (const char* name : { "b.cfg", "A.CFG", "notes.txt", "noext", ".hidden" })
        QVERIFY(writeFile(dirPath(QLatin1String(name)), "x"));
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).dir().dirName());
    // Back from the parent, so the files written above are read.
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).fileName());
    app_->open->showDialog();
    auto* filter = control<QComboBox>(app_->open.get(), "FilterComboBox1");
    auto* files = control<QListView>(app_->open.get(), "FileListBox1");

    // Choosing the entry shown, "All files (*.*)", is a change of mask.
    emit filter->activated(0);
    // With *.* a name needs no dot, so noext is listed; hidden files still are not.
    QCOMPARE(texts(files),
        (QStringList { QStringLiteral("A.CFG"), QStringLiteral("b.cfg"), QStringLiteral("noext"),
            QStringLiteral("notes.txt") }));
    QCOMPARE(openName()->text(), QStringLiteral("*.*"));
    QCOMPARE(openName()->selectedText(), QStringLiteral("*.*"));
    QVERIFY(files->selectionModel()->selectedRows().isEmpty());

    // Choosing it again refills nothing: the selection and the name stay.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, velkard::test::rowCentre(files, 2));
    // Row 2 of A.CFG, b.cfg, noext and notes.txt.
    QCOMPARE(openName()->text(), QStringLiteral("noext"));
    emit filter->activated(0);
    QCOMPARE(openName()->text(), QStringLiteral("noext"));
    QCOMPARE(files->selectionModel()->selectedRows().size(), 1);

    // Setting the index does not emit activated, so both steps are needed to act as a choice.
    filter->setCurrentIndex(1);
    emit filter->activated(1);
    QCOMPARE(texts(files), (QStringList { QStringLiteral("A.CFG"), QStringLiteral("b.cfg") }));
    QCOMPARE(openName()->text(), QStringLiteral("*.cfg"));
    QVERIFY(files->selectionModel()->selectedRows().isEmpty());

    filter->setCurrentIndex(0);
    emit filter->activated(0);
    QTest::mouseClick(control<QPushButton>(app_->open.get(), "Cancel"), Qt::LeftButton);
    QVERIFY(app_->open->isHidden());
    QVERIFY(boxes_.isEmpty());
    // The caption shows what stands in the field after Cancel, here the mask *.*.
    waitForCaption(QStringLiteral("Velkard - *.*"));
}

void FileDialogsTest::changingDirectoryResetsFnam()
{
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(dirPath(QStringLiteral("sub/inner.cfg")), "x"));
    // Puts mine.cfg into the open dialog's field, the name that the change of directory has to
    // clear.
    saveAs(QStringLiteral("mine.cfg"));
    waitForCaption(QStringLiteral("Velkard - mine.cfg"));

    app_->open->showDialog();
    enterDirectory(app_->open.get(), "Directory", QFileInfo(dirPath()).fileName());
    QCOMPARE(openName()->text(), QStringLiteral("mine.cfg")); // the same directory: no refill
    enterDirectory(app_->open.get(), "Directory", QStringLiteral("sub"));
    QCOMPARE(control<QLabel>(app_->open.get(), "Label2")->text(), dirPath(QStringLiteral("sub")));
    QCOMPARE(texts(control<QListView>(app_->open.get(), "FileListBox1")),
        QStringList { QStringLiteral("inner.cfg") });
    // The old name does not belong to the new directory, so the field goes back to the mask.
    QCOMPARE(openName()->text(), QStringLiteral("*.cfg"));
    QTest::mouseClick(control<QPushButton>(app_->open.get(), "Cancel"), Qt::LeftButton);
    // Neither the Cancel nor the earlier save keeps the name: the caption follows the field, and
    // *.cfg reads as New File.
    waitForCaption(QStringLiteral("Velkard - New File"));
}

void FileDialogsTest::directoryListShowsThePathAndSubdirectories()
{
    for (const char* name : { "beta", "Alpha", ".git", "gamma", ".quakespasm" })
        QVERIFY(QDir(dirPath()).mkdir(QLatin1String(name)));
    QVERIFY(writeFile(dirPath(QStringLiteral("file")), "x"));
    // Only what resolves to a directory is one: a link to a directory is,
    // links to a FIFO, a device, a file or nothing are not.
    QVERIFY(::mkfifo(QFile::encodeName(dirPath(QStringLiteral("pipe"))).constData(), 0600) == 0);
    // Pairs of link name and target. Relative targets are looked up in the test's directory, where
    // the links are.
    for (const auto& [link, target] : { std::pair { "to-beta", "beta" }, { "to-pipe", "pipe" },
             { "to-zero", "/dev/zero" }, { "to-file", "file" }, { "dangling", "absent" } })
        QVERIFY(QFile::link(QLatin1String(target), dirPath(QLatin1String(link))));
    // Subdirectories made after creation show once the user moves there.
    enterDirectory(app_->save.get(), "DirectoryListBox1", QFileInfo(dirPath()).fileName());

    // Hidden directories come after the others.
    auto* list = control<QListView>(app_->save.get(), "DirectoryListBox1");
    // The first rows are the path itself: /tmp/a/b gives "/", "tmp", "a" and "b", with the current
    // row 3.
    QStringList expected { QStringLiteral("/") };
    expected += dirPath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype current = expected.size() - 1;
    // Sorted without regard to case, so Alpha is before beta; among the links only to-beta
    // appears.
    expected += QStringList { QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
        QStringLiteral("to-beta"), QStringLiteral(".git"), QStringLiteral(".quakespasm") };
    QCOMPARE(texts(list), expected);
    QCOMPARE(list->currentIndex().row(), current);
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), dirPath());
    // The label holds the save dialog's full path without being displayed.
    QVERIFY(control<QLabel>(app_->save.get(), "dir")->isHidden());

    // A hidden directory opens like any other.
    QVERIFY(writeFile(dirPath(QStringLiteral(".quakespasm/config.cfg")), "x"));
    enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral(".quakespasm"));
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), dirPath(QStringLiteral(".quakespasm")));
    QCOMPARE(texts(control<QListView>(app_->save.get(), "FileListBox1")),
        QStringList { QStringLiteral("config.cfg") });
    // The parent is a row of the path shown, so entering it by name goes up one level.
    enterDirectory(app_->save.get(), "DirectoryListBox1", QFileInfo(dirPath()).fileName());

    // Up to the root, then down again.
    enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral("/"));
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), QStringLiteral("/"));
    QCOMPARE(texts(list).value(0), QStringLiteral("/"));
    QCOMPARE(list->currentIndex().row(), 0);
    // The text before the leading slash is section 0 and empty, so section 1 of /tmp/x is "tmp".
    enterDirectory(app_->save.get(), "DirectoryListBox1", dirPath().section(QLatin1Char('/'), 1, 1));
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(),
        QLatin1Char('/') + dirPath().section(QLatin1Char('/'), 1, 1));

    // The open dialog's list is its own and has not moved.
    QCOMPARE(control<QLabel>(app_->open.get(), "Label2")->text(), dirPath());
}

void FileDialogsTest::eachDriveKeepsItsDirectory_data()
{
    QTest::addColumn<bool>("removed"); // the directory kept was removed meanwhile
    QTest::newRow("kept") << false;
    QTest::newRow("removed: its nearest parent") << true;
}

void FileDialogsTest::eachDriveKeepsItsDirectory()
{
    QFETCH(bool, removed);
    const QString home = QDir::homePath();
    // The drive list is filled when the dialog is first shown.
    app_->save->showDialog();
    auto* drives = control<QComboBox>(app_->save.get(), "DriveComboBox1");
    QCOMPARE(drives->itemData(0).toString(), QStringLiteral("/"));
    // -1 when the home directory is not among the drives, which the next line turns into a skip.
    const int homeIndex = drives->findData(home);
    // With the temporary directory inside home, or home at the root, the two drives would not be
    // separate places and the checks would mean nothing.
    if (home == QLatin1String("/") || homeIndex < 0 || dirPath().startsWith(home + QLatin1Char('/')))
        QSKIP("needs a home directory apart from the temporary directory");
    QCOMPARE(drives->currentIndex(), 0);

    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("sub")));
    enterDirectory(app_->save.get(), "DirectoryListBox1", QFileInfo(dirPath()).fileName());
    enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral("sub"));
    auto* label = control<QLabel>(app_->save.get(), "dir");

    drives->setCurrentIndex(homeIndex);
    // The index set above does not itself emit activated, so the user's choice is sent by hand.
    emit drives->activated(homeIndex);
    // A drive not visited before opens at its top directory.
    QCOMPARE(label->text(), home);
    QCOMPARE(control<QLineEdit>(app_->save.get(), "fnam")->text(), QStringLiteral("*.cfg"));

    // Removed while the other drive is shown, so the dialog learns of it on the way back.
    if (removed)
        QVERIFY(QDir(dirPath()).rmdir(QStringLiteral("sub")));
    drives->setCurrentIndex(0);
    emit drives->activated(0);
    // With sub gone, the nearest directory left above it is its parent, the test's own.
    QCOMPARE(label->text(), removed ? dirPath() : dirPath(QStringLiteral("sub")));
    // Going back to a drive falls back without a message, unlike a double-click on a removed
    // directory.
    QVERIFY(boxes_.isEmpty());
}

void FileDialogsTest::pseudoFileSystemsAreNoDrives()
{
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    // /mnt is a customary place for real disks, so what sets this mount apart is its type.
    QTemporaryDir point(QStringLiteral("/mnt/velkard-XXXXXX"));
    QVERIFY(point.isValid());
    if (::mount("tmpfs", QFile::encodeName(point.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(
            QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno))));
    // Declared after point and so run before it is destroyed: the directory can be removed only
    // once nothing is mounted on it.
    const auto unmount
        = qScopeGuard([&] { ::umount2(QFile::encodeName(point.path()).constData(), MNT_DETACH); });
    const QStringList volumes = velkard::gui::userVolumes();
    QCOMPARE(volumes.value(0), QStringLiteral("/"));
    QVERIFY2(!volumes.contains(point.path()), qPrintable(volumes.join(QLatin1Char(' '))));
}

void FileDialogsTest::longVolumeNameIsCutInTheMiddle()
{
    // The home directory is one of the volumes; the drive list is filled
    // when the dialog is first shown.
    const QString home = dirPath(QStringLiteral("a-long-directory-name/of-the-home"));
    QVERIFY(QDir().mkpath(home));
    const QByteArray oldHome = qgetenv("HOME");
    // A failed check returns early, so the guard and not a last line puts HOME back for later
    // tests.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    // Must be set before the dialog is shown, as the list of drives is read then.
    qputenv("HOME", QFile::encodeName(home));
    app_->open->showDialog();
    auto* drives = control<QComboBox>(app_->open.get(), "DriveComboBox1");

    const int index = drives->findData(home);
    // Index 0 is the root and -1 means not found; home has to come after the root.
    QVERIFY(index > 0);
    const QString shown = drives->itemText(index);
    // U+2026 is the ellipsis that stands for the part cut out.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(shown.startsWith(home.left(4)) && shown.endsWith(QStringLiteral("home")), qPrintable(shown));
    QStyleOptionComboBox option;
    option.initFrom(drives);
    // Asks the style for the room inside the box, without frame and arrow, so the check holds
    // under other styles.
    const QRect field
        = drives->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, drives);
    QVERIFY(drives->fontMetrics().horizontalAdvance(shown) + drives->iconSize().width() + 4 <= field.width());
    // The full path stays reachable in the tooltip, since the text shown no longer tells it.
    QCOMPARE(drives->itemData(index, Qt::ToolTipRole).toString(), home);
    drives->setCurrentIndex(index);
    QCOMPARE(drives->toolTip(), home);

    // A name that fits is shown whole, with no tooltip.
    QCOMPARE(drives->itemText(0), QStringLiteral("/"));
    drives->setCurrentIndex(0);
    // The home path's tooltip must not stay on when a short name is chosen.
    QCOMPARE(drives->toolTip(), QString());
}

void FileDialogsTest::removedDirectoryIsRefusedWithAMessage_data()
{
    QTest::addColumn<bool>("entered"); // the directory is the one shown, else one listed
    QTest::newRow("the directory shown") << true;
    QTest::newRow("a directory listed") << false;
}

void FileDialogsTest::removedDirectoryIsRefusedWithAMessage()
{
    QFETCH(bool, entered);
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("sub")));
    enterDirectory(app_->save.get(), "DirectoryListBox1", QFileInfo(dirPath()).fileName());
    // When sub is entered it becomes the last row of the path; otherwise it is listed below the
    // path.
    if (entered)
        enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral("sub"));
    QVERIFY(QDir(dirPath()).rmdir(QStringLiteral("sub")));

    // The list still has a row for the removed directory, since nothing has reread it.
    enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral("sub"));
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].kind, BoxKind::Error);
    QCOMPARE(
        boxes_[0].text, QStringLiteral("Directory %1 no longer exists.").arg(dirPath(QStringLiteral("sub"))));
    // The same result for both rows: from a directory that is gone the list moves up to its
    // parent, and from the parent it stays.
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), dirPath());
    // The refusal also rereads the list, so the dead row cannot be chosen again.
    QVERIFY(
        !texts(control<QListView>(app_->save.get(), "DirectoryListBox1")).contains(QStringLiteral("sub")));
}

void FileDialogsTest::fileSavedWhileHiddenShowsAfterRefill()
{
    auto* files = control<QListView>(app_->open.get(), "FileListBox1");
    // Read while the directory was still empty.
    QVERIFY(texts(files).isEmpty());
    saveAs(QStringLiteral("mine.cfg"));
    QVERIFY(boxes_.isEmpty());

    // Showing the dialog again reads nothing.
    app_->open->showDialog();
    QVERIFY(texts(files).isEmpty());
    // The save reaches the name field directly, so Open can load the file although the list does
    // not show it.
    QCOMPARE(openName()->text(), QStringLiteral("mine.cfg"));

    auto* filter = control<QComboBox>(app_->open.get(), "FilterComboBox1");
    // A change of mask from *.cfg to *.* is one of the ways to read the files anew.
    emit filter->activated(0);
    QCOMPARE(texts(files), QStringList { QStringLiteral("mine.cfg") });
}

void FileDialogsTest::eachDialogKeepsItsState()
{
    QVERIFY(QDir(dirPath()).mkdir(QStringLiteral("sub")));
    enterDirectory(app_->save.get(), "DirectoryListBox1", QFileInfo(dirPath()).fileName());
    enterDirectory(app_->save.get(), "DirectoryListBox1", QStringLiteral("sub"));
    app_->save->showDialog();
    saveName()->setText(QStringLiteral("typed.cfg"));
    // Cancel hides the dialog and keeps its contents; it saves nothing.
    QTest::mouseClick(control<QPushButton>(app_->save.get(), "Cancel"), Qt::LeftButton);
    QVERIFY(app_->save->isHidden());

    app_->save->showDialog();
    QCOMPARE(saveName()->text(), QStringLiteral("typed.cfg"));
    // The directory is kept along with the name, and the save below goes there.
    QCOMPARE(control<QLabel>(app_->save.get(), "dir")->text(), dirPath(QStringLiteral("sub")));
    // The two dialogs move apart: this one is still where the program started.
    QCOMPARE(control<QLabel>(app_->open.get(), "Label2")->text(), dirPath());
    QTest::mouseClick(control<QPushButton>(app_->save.get(), "Save"), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QVERIFY(QFile::exists(dirPath(QStringLiteral("sub/typed.cfg"))));
    // The name is passed on after this save as after one in the starting directory.
    QCOMPARE(openName()->text(), QStringLiteral("typed.cfg"));
}

// Supplies main() with a QApplication and runs the slots in the order of their declaration.
QTEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
