// The rescue copy of changes not saved: kept current a short while after
// each change, gone once the changes are saved, discarded or replaced; and
// offered back at the next start.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "document/Rescue.h"
#include "mainpas/Mainpas.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using velkard::test::child;
using velkard::test::click;
using velkard::test::readAll;
using velkard::test::writeFile;

// Rows work in a state folder of their own: init() points XDG_STATE_HOME at it before the program
// is made, and the copies are looked for in its velkard folder. start() is separate from init() so
// that a test can leave a copy there first, as an earlier run would have.
class RescueTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyFollowsTheChanges_data();
    void copyFollowsTheChanges();
    void leftCopyIsOffered_data();
    void leftCopyIsOffered();
    void offerFitsOnTheScreen();

private:
    std::unique_ptr<QTemporaryDir> state_;
    QString folder() const { return state_->path() + QStringLiteral("/velkard"); }
    // Counts by name pattern, so the lock beside a copy is left out. A folder not made yet gives
    // an empty list, not an error.
    QStringList copies() const
    {
        return QDir(folder()).entryList({ QStringLiteral("rescue-*.cfg") }, QDir::Files, QDir::Name);
    }
    void start()
    {
        launch();
        app_->rescue->setDelay(50);
        velkard::test::startFileDialogsIn(*app_, state_->path());
    }
};

void RescueTest::init()
{
    prepare();
    answerQuestions();
    state_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(state_->path()));
}

void RescueTest::cleanup()
{
    // The program has to end before its state folder is deleted, as it may still keep a copy and
    // its lock there.
    finish();
    qunsetenv("XDG_STATE_HOME");
    state_.reset();
}

void RescueTest::copyFollowsTheChanges_data()
{
    QTest::addColumn<QString>("then"); // what ends the changes
    QTest::addColumn<bool>("kept"); // a copy is left once the program has ended
    QTest::newRow("saved") << "Save" << false;
    QTest::newRow("saved again with Ctrl+S") << "Ctrl+S" << false;
    QTest::newRow("discarded by New") << "New" << false;
    QTest::newRow("discarded at Exit") << "Exit" << false;
    QTest::newRow("ended from outside") << "keepNow" << true;
}

void RescueTest::copyFollowsTheChanges()
{
    QFETCH(QString, then);
    QFETCH(bool, kept);
    start();
    QVERIFY(copies().isEmpty());
    auto* name = child<QLineEdit>(main_, "name");
    QTest::keyClicks(name, QStringLiteral("Ann"));
    // Written once the edits pause, and kept current.
    QTRY_COMPARE(copies().size(), 1);
    // The path is taken from the first copy; the second edit must reach this same file, so a fresh
    // name for each write would fail.
    const QString copy = folder() + QLatin1Char('/') + copies()[0];
    QCOMPARE(readAll(copy), QByteArray::fromStdString(main_->temp.text()));
    QTest::keyClicks(name, QStringLiteral("ie"));
    QTRY_COMPARE(readAll(copy), QByteArray::fromStdString(main_->temp.text()));
    QVERIFY(readAll(copy).contains("name Annie"));

    if (then == u"Save" || then == u"Ctrl+S") {
        app_->save->showDialog();
        velkard::test::useFileDialog(app_->save.get(), QStringLiteral("mine.cfg"), "Save");
        QVERIFY(!main_->temp.modified());
        QVERIFY(copies().isEmpty());
        // The next change starts one anew.
        QTest::keyClicks(name, QStringLiteral("s"));
        QTRY_COMPARE(copies().size(), 1);
        // Saved in place, it goes as after the dialog's save.
        if (then == u"Ctrl+S") {
            QTest::keySequence(name, QKeySequence(QStringLiteral("Ctrl+S")));
            QVERIFY(!main_->temp.modified());
            QVERIFY(copies().isEmpty());
            QCOMPARE(readAll(state_->path() + QStringLiteral("/mine.cfg")),
                QByteArray::fromStdString(main_->temp.text()));
        }
    } else if (then == u"New") {
        // Queued before the click, because the question comes up and is answered while the click
        // is still being handled.
        answers_->queue(click(QStringLiteral("Discard")));
        QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
        QVERIFY(copies().isEmpty());
    } else if (then == u"Exit") {
        answers_->queue(click(QStringLiteral("Discard")));
        QTest::mouseClick(child<QPushButton>(main_, "Exit"), Qt::LeftButton);
        QVERIFY(velkard::test::programEnded());
    } else {
        QCOMPARE(QString::fromStdString(app_->rescue->keepNow()), copy);
    }
    // In the Save row the last edit is not saved and its copy still exists here. An ordinary end
    // of the program removes it all the same; the copy stays just in the keepNow row.
    app_.reset();
    // Points into the program just destroyed, so it is cleared before cleanup() runs.
    main_ = nullptr;
    QCOMPARE(copies().size(), kept ? 1 : 0);
    // Nothing else stays: the lock goes with the program.
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), kept ? 2 : 0);
}

void RescueTest::leftCopyIsOffered_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ofAFile");
    // Three answers with and without a file make six rows; the keys below add two, where Escape
    // has to act as Later and Enter as Open It.
    for (const bool ofAFile : { true, false })
        for (const char* answer : { "Open It", "Discard", "Later" })
            QTest::addRow("%s%s", answer, ofAFile ? "" : ", of no file") << answer << ofAFile;
    QTest::newRow("Escape") << "Escape" << true;
    QTest::newRow("Enter") << "Enter" << true;
}

void RescueTest::leftCopyIsOffered()
{
    QFETCH(QString, answer);
    QFETCH(bool, ofAFile);
    const QString file = state_->path() + QStringLiteral("/mine.cfg");
    QVERIFY(writeFile(file, "name Old\r\n"));
    const std::string text = "name Ann\r\nBIND w +forward\r\n";
    {
        // The inner block ends the RescueCopy's life before the program starts. Its file stays
        // behind, without an owner, and that is what makes it a copy to offer.
        velkard::RescueCopy left(folder().toStdString());
        left.write(text, ofAFile ? file.toStdString() : std::string(), std::nullopt);
    }
    start();
    answers_->queue(answer == u"Escape" ? velkard::test::press(Qt::Key_Escape)
            : answer == u"Enter"        ? velkard::test::press(Qt::Key_Return)
                                        : click(answer));
    // The count of one question below also shows that start() had asked nothing by itself.
    app_->offerRescues();

    QCOMPARE(answers_->questions.size(), 1);
    const QString asked = answers_->questions[0];
    QVERIFY2(
        asked.startsWith(ofAFile ? QStringLiteral("Changes to mine.cfg were not saved when Velkard ended.")
                                 : QStringLiteral("Changes to a new configuration were not saved")),
        qPrintable(asked));
    QVERIFY2(asked.contains(folder() + QStringLiteral("/rescue-")), qPrintable(asked));
    const bool opened = answer == u"Open It" || answer == u"Enter";
    const bool discarded = answer == u"Discard";
    if (opened) {
        QCOMPARE(main_->temp.text(), text);
        QVERIFY(main_->temp.modified());
        QCOMPARE(app_->session.currentFile(), ofAFile ? file.toStdString() : std::string());
        // Marked: its changes are still to be saved.
        QTRY_COMPARE(main_->windowTitle(),
            ofAFile ? QStringLiteral("Velkard - mine.cfg*") : QStringLiteral("Velkard - New File*"));
        // Now this program's own copy: nothing is left for another start.
        QCOMPARE(copies().size(), 1);
        QCOMPARE(readAll(folder() + QLatin1Char('/') + copies()[0]), QByteArray::fromStdString(text));
        // One copy is on disk, yet leftRescues gives none: a copy that a running program holds is
        // not one left behind.
        QVERIFY(velkard::leftRescues(folder().toStdString()).empty());
    } else {
        QVERIFY(!main_->temp.modified());
        // Discard removes the copy; Later and Escape keep it, so the next start can ask again.
        QCOMPARE(velkard::leftRescues(folder().toStdString()).size(), discarded ? 0u : 1u);
    }
    // The user's file still has its old line whatever the answer: opening a rescued text changes
    // the document and leaves the file to a later save.
    QCOMPARE(readAll(file), QByteArray("name Old\r\n"));
    // Asked once: a copy left for later is not asked about again until
    // the next start.
    QCOMPARE(answers_->questions.size(), 1);
}

// The question's lines wrap: a box as wide as its longest sentence would
// reach across the screen.
void RescueTest::offerFitsOnTheScreen()
{
    {
        velkard::RescueCopy left(folder().toStdString());
        left.write(
            "name Ann\r\n", (state_->path() + QStringLiteral("/mine.cfg")).toStdString(), std::nullopt);
    }
    start();
    // Stays 0 unless the queued function runs, so the check after the offer also proves that a box
    // was shown.
    int width = 0;
    int room = 0;
    // Measures the box while it is open, then passes it to the usual click so that offerRescues()
    // returns. It writes to the locals by reference, which live past that call.
    answers_->queue([&](QMessageBox& box) {
        width = box.frameGeometry().width();
        room = box.screen()->availableGeometry().width();
        click(QStringLiteral("Later"))(box);
    });
    app_->offerRescues();
    QVERIFY(width > 0);
    QVERIFY2(
        width <= room * 2 / 3, qPrintable(QStringLiteral("%1 px on a screen of %2").arg(width).arg(room)));
}

QTEST_MAIN(RescueTest)
#include "tst_rescue.moc"
