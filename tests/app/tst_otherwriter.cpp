// Another program writing the open file: a save over it asks first, and the
// main window says so once when it is activated.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "mainpas/Mainpas.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

using velkard::test::child;
using velkard::test::click;
using velkard::test::readAll;
using velkard::test::writeFile;

// Runs the program on a temporary mine.cfg, changes that file behind its back, and checks what the
// user is asked or told. Qt Test calls init() and cleanup() around every data row, so each row
// gets a new directory and a new program. The tests share openAndEdit() and
// writeAsAnotherProgram(), then read three things: the file's bytes, the window's text in
// main_->temp, and the message boxes recorded in answers_ (questions) and boxes_ (other boxes).
// The last test instead lays out the files an interrupted save leaves behind and opens them.
class OtherWriterTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveAsksWhenTheFileChanged_data();
    void saveAsksWhenTheFileChanged();
    void activationSaysSoOnce();
    void openAfterAnInterruptedSaveOffersTheOldText_data();
    void openAfterAnInterruptedSaveOffersTheOldText();

private:
    std::unique_ptr<QTemporaryDir> work_;
    // Valid between init() and cleanup() only, as it reads work_.
    QString file() const { return work_->path() + QStringLiteral("/mine.cfg"); }

    // Opens mine.cfg in the Open dialog, then types a nickname.
    void openAndEdit()
    {
        velkard::test::startFileDialogsIn(*app_, work_->path());
        app_->open->showDialog();
        velkard::test::useFileDialog(app_->open.get(), QStringLiteral("mine.cfg"), "Open");
        // Proves that the bare name given to the dialog led to the file in work_, which the other
        // program will change.
        QCOMPARE(app_->session.currentFile(), file().toStdString());
        // Leaves the window with an unsaved edit, so a cancelled save can be told from a finished
        // one by modified().
        QTest::keyClicks(child<QLineEdit>(main_, "name"), QStringLiteral("Ann"));
    }
};

void OtherWriterTest::init()
{
    prepare();
    answerQuestions();
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(writeFile(file(), "name Old\r\n"));
    launch();
}

void OtherWriterTest::cleanup()
{
    // The program ends while its directory still exists; destroying work_ then deletes the
    // directory and what is in it.
    finish();
    work_.reset();
}

// What another program does to mine.cfg while it is open.
void writeAsAnotherProgram(const QString& how, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A name that matches no branch, such as "nothing", leaves the file alone.
    if (how == u"rewrites it in place") {
        QVERIFY(writeFile(path, "name Bob\r\nBIND b +back\r\n"));
    } else if (how == u"writes a text of the same size, in the same second") {
        struct stat st
        {
        };
        QVERIFY(::stat(name.constData(), &st) == 0);
        QVERIFY(writeFile(path, "name Eve\r\n"));
        // "name Eve" and "name Old" with their line ends are both 10 bytes, and the old times are
        // put back to the nanosecond. Size and modification time therefore show no change, and the
        // program has to notice it some other way.
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    } else if (how == u"replaces it by a rename") {
        // The rename puts a different file under the same path, where the in-place rewrite keeps
        // the old one.
        QVERIFY(writeFile(path + QStringLiteral(".new"), "name Bob\r\n"));
        QVERIFY(
            ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), name.constData()) == 0);
    } else if (how == u"touches it, its text the same") {
        // The first entry is the access time, the second the modification time, set here to 12345
        // seconds after the epoch. The bytes stay as they were, so a new time alone must not raise
        // the question.
        const struct timespec times[2] = { { 0, UTIME_NOW }, { 12345, 0 } };
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    } else if (how == u"removes it") {
        QVERIFY(QFile::remove(path));
    }
}

void OtherWriterTest::saveAsksWhenTheFileChanged_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer"); // empty: nothing is asked
    QTest::addColumn<bool>("ctrlS"); // saved with Ctrl+S, else in the Save dialog
    // Ctrl+S makes the Save dialog's save, question and all.
    for (const bool ctrlS : { false, true }) {
        // Each way of saving gives 1 + 3 * 2 + 1 = 8 rows; with "gone" that makes 17.
        const char* by = ctrlS ? ", Ctrl+S" : "";
        QTest::addRow("nobody%s", by) << "nothing"
                                      << "" << ctrlS;
        for (const char* how : { "rewrites it in place", "writes a text of the same size, in the same second",
                 "replaces it by a rename" })
            for (const char* answer : { "Overwrite", "Cancel" })
                QTest::addRow("%s, %s%s", how, answer, by) << how << answer << ctrlS;
        QTest::addRow("the same text%s", by) << "touches it, its text the same"
                                             << "" << ctrlS;
    }
    // With the file removed there is no text of another program to lose, so the save is expected
    // to write it again without asking.
    QTest::newRow("gone") << "removes it"
                          << "" << false;
}

void OtherWriterTest::saveAsksWhenTheFileChanged()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(bool, ctrlS);
    openAndEdit();
    writeAsAnotherProgram(how, file());
    // Read after the other program's write, so that the Cancel rows can prove the save left those
    // bytes alone.
    const QByteArray theirs = readAll(file());
    QWidget* asker = nullptr;
    if (!answer.isEmpty())
        answers_->queue([&](QMessageBox& box) {
            // The parent is noted while the box is open, since the box may be gone by the time it
            // is compared.
            asker = box.parentWidget();
            click(answer)(box);
        });
    const auto save = [&] {
        if (ctrlS) {
            // The window's keys, once it is active again after a question.
            QTRY_COMPARE(QApplication::activeWindow(), main_);
            QTest::keySequence(child<QLineEdit>(main_, "name"), QKeySequence(QStringLiteral("Ctrl+S")));
        } else {
            app_->save->showDialog();
            velkard::test::useFileDialog(app_->save.get(), QStringLiteral("mine.cfg"), "Save");
        }
    };

    save();

    // Comparing the whole list also fails on a second question or on one that was not expected.
    QCOMPARE(answers_->questions,
        answer.isEmpty()
            ? QStringList()
            : QStringList { "mine.cfg has been changed by another program since it was opened or "
                            "saved here. Overwrite it?" });
    // An empty answer counts as saved too, because nothing stood in the way.
    const bool saved = answer != u"Cancel";
    QCOMPARE(readAll(file()), saved ? QByteArray::fromStdString(main_->temp.text()) : theirs);
    QCOMPARE(main_->temp.modified(), !saved);
    // Cancel leaves the Save dialog for another name; Ctrl+S shows none.
    QCOMPARE(app_->save.created() && app_->save->isVisible(), !saved && !ctrlS);
    // The question must belong to the window the save came from. The cast gives both arms of the
    // conditional a common pointer type.
    if (!answer.isEmpty())
        QCOMPARE(asker, ctrlS ? static_cast<QWidget*>(main_) : app_->save.get());
    QVERIFY(boxes_->boxes.isEmpty());

    // Saved, the file is what the window knows: the next save asks nothing.
    if (saved) {
        QTest::keyClicks(child<QLineEdit>(main_, "name"), QStringLiteral("n"));
        save();
        // The list keeps the question from the first save, so a count of 1 means the second save
        // added none.
        QCOMPARE(answers_->questions.size(), answer.isEmpty() ? 0 : 1);
        QVERIFY(!main_->temp.modified());
    }
}

void OtherWriterTest::activationSaysSoOnce()
{
    openAndEdit();
    // The window's real activation has to be over before the test sends its own, or it could fall
    // between the checks.
    QTRY_COMPARE(QApplication::activeWindow(), main_);
    const auto notices = [this] {
        QStringList texts;
        for (const auto& box : boxes_->boxes)
            if (box.kind == velkard::gui::BoxKind::Notice)
                texts << box.text;
        return texts;
    };
    const QString notice
        = QStringLiteral("mine.cfg has been changed by another program since it was opened or saved here.");
    // sendEvent() delivers at once, so the notices can be compared right after the call, and the
    // events may live on the stack.
    const auto activate = [this] {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(main_, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(main_, &activate);
    };
    // The window has an unsaved edit of its own here, which must not pass for another program's
    // change.
    activate();
    QCOMPARE(notices(), QStringList());
    writeAsAnotherProgram(QStringLiteral("rewrites it in place"), file());
    activate();
    // The second activation finds the same change and must stay silent.
    activate();
    QCOMPARE(notices(), QStringList { notice });
    // Another change is told again.
    QVERIFY(writeFile(file(), "name Carl\r\n"));
    activate();
    // The list holds both notices, the earlier and the new. The extra parentheses keep the macro
    // from splitting its argument at the comma.
    QCOMPARE(notices(), (QStringList { notice, notice }));
    QVERIFY(answers_->questions.isEmpty());
}

void OtherWriterTest::openAfterAnInterruptedSaveOffersTheOldText_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("atStart"); // the file given on the command line
    for (const bool atStart : { false, true })
        for (const char* answer : { "Restore Old Text", "Keep File", "Later" })
            QTest::addRow("%s%s", answer, atStart ? ", at start" : "") << answer << atStart;
    // Escape is expected to act as "Later" does: nothing is decided and the backup stays.
    QTest::newRow("Escape") << "Escape" << false;
}

void OtherWriterTest::openAfterAnInterruptedSaveOffersTheOldText()
{
    QFETCH(QString, answer);
    QFETCH(bool, atStart);
    // What a save in place killed before it cut the old text's tail
    // leaves: the new text over the old, and the old text beside it.
    const QByteArray oldText = "name Old\r\nBIND o +forward\r\nBIND p +back\r\n";
    // The new text's 10 bytes, "name Ann" and its line end, cover the first 10 of the old 41; the
    // other 31 are still the old text.
    const QByteArray mixed = "name Ann\r\nBIND o +forward\r\nBIND p +back\r\n";
    const QString backup = work_->path() + QStringLiteral("/.mine.cfg.velkard-backup");
    QVERIFY(writeFile(file(), mixed));
    QVERIFY(writeFile(backup, oldText));
    // Queued before the file is opened, because the question comes up during the opening.
    answers_->queue(answer == u"Escape" ? velkard::test::press(Qt::Key_Escape) : click(answer));

    if (atStart) {
        // The program from init() is destroyed before the next one is created, and main_ is then
        // taken from the new one.
        app_.reset();
        app_ = velkard::Application::create(data_->path());
        main_ = app_->main;
        QCOMPARE(app_->openAtStart(file().toStdString()), QString());
        QVERIFY(answers_->questions.isEmpty()); // asked once the window shows
        app_->showWindows();
    } else {
        velkard::test::startFileDialogsIn(*app_, work_->path());
        app_->open->showDialog();
        velkard::test::useFileDialog(app_->open.get(), QStringLiteral("mine.cfg"), "Open");
    }

    // Waits, as the question may come only after the event loop has run; it also makes sure there
    // is an entry before questions[0] is read.
    QTRY_COMPARE(answers_->questions.size(), 1);
    QVERIFY2(
        answers_->questions[0].startsWith(QStringLiteral("A save of mine.cfg was stopped before it ended")),
        qPrintable(answers_->questions[0]));
    QVERIFY(answers_->questions[0].endsWith(
        QStringLiteral("its whole old text is kept beside it in .mine.cfg.velkard-backup.")));
    const bool restored = answer == u"Restore Old Text";
    // Both deciding answers remove the backup. Restoring puts the old text in the file and the
    // window, keeping leaves the mixed text in both, and an undecided answer leaves the mixed text
    // with the backup still beside it.
    const bool decided = restored || answer == u"Keep File";
    QCOMPARE(readAll(file()), restored ? oldText : mixed);
    QCOMPARE(QByteArray::fromStdString(main_->temp.text()), restored ? oldText : mixed);
    QCOMPARE(QFile::exists(backup), !decided);
    // Even restored text counts as unmodified, since the file holds the same bytes.
    QVERIFY(!main_->temp.modified());
    QCOMPARE(app_->session.currentFile(), file().toStdString());
    QVERIFY(boxes_->boxes.isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(OtherWriterTest)
#include "tst_otherwriter.moc"
