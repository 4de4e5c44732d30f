// Nothing typed is lost without a word: the question before Exit, the
// window's close button, New or Open drops unsaved changes, what each
// answer does to the files and the document, and the end of the desktop
// session.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "gui/FileControls.h"
#include "mainpas/Mainpas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;
using velkard::test::click;
using velkard::test::press;
using velkard::test::readAll;
using velkard::test::writeFile;

class UnsavedTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unsavedChangesAreAskedFor_data();
    void unsavedChangesAreAskedFor();
    void questionNamesTheCurrentFile();
    void resetsOfNewAndOpenLeaveNothingToSave();
    void sessionEnd_data();
    void sessionEnd();

private:
    std::unique_ptr<QTemporaryDir> work_;

    void start()
    {
        launch();
        // Both file dialogs in the working directory.
        velkard::test::startFileDialogsIn(*app_, work_->path());
    }
};

void UnsavedTest::init()
{
    prepare();
    answerQuestions();
    work_ = std::make_unique<QTemporaryDir>();
}

void UnsavedTest::cleanup()
{
    finish();
    work_.reset();
}

void UnsavedTest::unsavedChangesAreAskedFor_data()
{
    // Each way to end the program, start anew or open another file, on a
    // document as loaded and on one with an unsaved edit, with each answer.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    const QStringList actions { "Exit", "Exit1", "close button", "Ctrl+Q", "New", "Load1", "Ctrl+N", "open",
        "OPen1", "Ctrl+O" };
    const QStringList answers { "Save", "Save fails", "Save cancelled", "Discard", "Cancel" };
    for (const QString& action : actions) {
        QTest::addRow("%s, nothing to save", qPrintable(action)) << action << QString();
        for (const QString& answer : answers)
            QTest::addRow("%s, %s", qPrintable(action), qPrintable(answer)) << action << answer;
    }
    // Save is the default button, Escape is Cancel.
    QTest::newRow("Exit, Enter") << "Exit"
                                 << "Enter";
    QTest::newRow("Exit, Escape") << "Exit"
                                  << "Escape";
    QTest::newRow("open, Escape") << "open"
                                  << "Escape";
}

void UnsavedTest::unsavedChangesAreAskedFor()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    const bool edited = !answer.isEmpty();
    const bool saves = answer == u"Save" || answer == u"Enter";
    const bool drops = answer == u"Discard";
    const bool goesOn = !edited || saves || drops;
    const bool ends = action.startsWith(u"Exit") || action == u"close button" || action == u"Ctrl+Q";
    const bool opens = action == u"open" || action == u"OPen1" || action == u"Ctrl+O";
    const QString before = ends ? QStringLiteral("closing")
        : opens                 ? QStringLiteral("opening another file")
                                : QStringLiteral("starting a new configuration");

    const QString work = work_->path();
    const QByteArray other = "name Other\r\nBIND o +forward\r\n";
    QVERIFY(writeFile(work + "/other.cfg", other));
    QVERIFY(QDir(work).mkdir(QStringLiteral("taken.cfg"))); // a save there fails
    start();
    // New's resets empty the name field again, which writes its slot.
    velkard::Document afterNew = main_->temp;
    if (edited)
        afterNew.setLine(velkard::kNameSlot, "name ");
    if (edited)
        QTest::keyClicks(child<QLineEdit>(main_, "name"), QStringLiteral("Ann"));
    QCOMPARE(main_->temp.modified(), edited);

    std::string asked; // the document as the question shows
    QWidget* parent = nullptr; // the window the question belongs to
    if (edited) {
        const auto answerWith = answer == u"Enter" ? press(Qt::Key_Return)
            : answer == u"Escape"                  ? press(Qt::Key_Escape)
            : answer.startsWith(u"Save")           ? click(QStringLiteral("Save"))
                                                   : click(answer);
        answers_->queue([&, answerWith](QMessageBox& box) {
            asked = main_->temp.text();
            parent = box.parentWidget();
            answerWith(box);
        });
    }

    if (action == u"Exit" || action == u"New" || action == u"open")
        QTest::mouseClick(child<QPushButton>(main_, qPrintable(action)), Qt::LeftButton);
    else if (action == u"close button")
        main_->windowHandle()->close();
    else if (action.startsWith(u"Ctrl+"))
        QTest::keyClick(main_, Qt::Key(action.back().unicode()), Qt::ControlModifier);
    else
        child<QAction>(main_->popupMenu(), qPrintable(action))->trigger();
    if (opens) {
        QVERIFY(app_->open->isVisible());
        velkard::test::useFileDialog(app_->open.get(), QStringLiteral("other.cfg"), "Open");
    }
    if (answer.startsWith(u"Save") || answer == u"Enter") {
        QVERIFY(app_->save->isVisible());
        QVERIFY(!app_->open->isVisible());
        if (answer == u"Save cancelled")
            QTest::mouseClick(child<QPushButton>(app_->save.get(), "Cancel"), Qt::LeftButton);
        else
            velkard::test::useFileDialog(
                app_->save.get(), answer == u"Save fails" ? "taken.cfg" : "mine.cfg", "Save");
    }

    // Asked once, and only when an edit would be lost.
    QCOMPARE(answers_->questions,
        edited ? QStringList { "Save changes to the configuration before " + before + "?" } : QStringList());
    if (edited)
        QCOMPARE(parent, opens ? static_cast<QWidget*>(app_->open.get()) : main_);
    QCOMPARE(boxes_->boxes.size(), answer == u"Save fails" ? 1 : 0);
    if (answer == u"Save fails")
        QCOMPARE(boxes_->boxes[0].text, QStringLiteral("Save Unsuccesful"));
    // The file on disk: written only by a save that succeeded, with what
    // the document held; the file opened is never written.
    QCOMPARE(QFile::exists(work + "/mine.cfg"), saves);
    if (saves)
        QCOMPARE(readAll(work + "/mine.cfg"), QByteArray::fromStdString(asked));
    QCOMPARE(readAll(work + "/other.cfg"), other);

    QCOMPARE(velkard::test::programEnded(), ends && goesOn);
    QCOMPARE(main_->isVisible(), !(ends && goesOn));
    if (!goesOn) {
        // Kept: the document with its edit, still to be saved; a Cancel
        // leaves the open dialog where it was.
        QCOMPARE(main_->temp.text(), asked);
        QVERIFY(main_->temp.modified());
        const bool openShown = opens && (answer == u"Cancel" || answer == u"Escape");
        QCOMPARE(app_->open.created() && app_->open->isVisible(), openShown);
        // The keys go on where the user was.
        QTRY_COMPARE(
            QApplication::activeWindow(), openShown ? static_cast<QWidget*>(app_->open.get()) : main_);
    } else if (opens) {
        QCOMPARE(QByteArray::fromStdString(main_->temp.text()), other);
        QVERIFY(!main_->temp.modified());
        QVERIFY(!app_->open->isVisible());
        QCOMPARE(app_->session.fileName(), QStringLiteral("other.cfg"));
    } else if (!ends) {
        QCOMPARE(main_->temp.text(), afterNew.text());
        QVERIFY(!main_->temp.modified());
    }
}

void UnsavedTest::questionNamesTheCurrentFile()
{
    start();
    auto* name = child<QLineEdit>(main_, "name");
    const auto askedOnNew = [&] {
        answers_->queue(click(QStringLiteral("Cancel")));
        QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
        return answers_->questions.takeLast();
    };

    // Saved under a name, then changed: the question names that file.
    QTest::keyClicks(name, QStringLiteral("Ann"));
    app_->save->showDialog();
    velkard::test::useFileDialog(app_->save.get(), QStringLiteral("mine.cfg"), "Save");
    QVERIFY(!main_->temp.modified());
    QTest::keyClicks(name, QStringLiteral("e"));
    QCOMPARE(
        askedOnNew(), QStringLiteral("Save changes to \"mine.cfg\" before starting a new configuration?"));

    // Opened, then changed: the same for the file opened.
    answers_->queue(click(QStringLiteral("Discard")));
    app_->open->showDialog();
    velkard::test::useFileDialog(app_->open.get(), QStringLiteral("mine.cfg"), "Open");
    QVERIFY(!main_->temp.modified());
    main_->temp.append("BIND x +jump");
    QCOMPARE(
        askedOnNew(), QStringLiteral("Save changes to \"mine.cfg\" before starting a new configuration?"));

    // After New there is no current file.
    answers_->queue(click(QStringLiteral("Discard")));
    main_->NewClick();
    main_->temp.append("BIND x +jump");
    QCOMPARE(askedOnNew(),
        QStringLiteral("Save changes to the configuration before starting a new configuration?"));
}

void UnsavedTest::resetsOfNewAndOpenLeaveNothingToSave()
{
    // The resets of New write slots as the user's edits do, but are the
    // command's own: they leave nothing new to save. The toolbar's Open
    // resets nothing: shown and closed, it leaves the document as it was.
    start();
    choosePage(main_, 1);
    child<QRadioButton>(main_, "Shirt4")->setChecked(true);
    QTest::keyClicks(child<QLineEdit>(main_, "hostname"), QStringLiteral("srv"));
    main_->temp.setModified(false); // as after a save
    QTest::mouseClick(child<QPushButton>(main_, "open"), Qt::LeftButton);
    QCOMPARE(main_->temp.line(velkard::kColorSlot), std::string("color 4 0"));
    QVERIFY(!main_->temp.modified());
    app_->open->closeDialog();

    QTest::keyClicks(child<QLineEdit>(main_, "name"), QStringLiteral("Ann"));
    QVERIFY(main_->temp.modified());
    QTest::mouseClick(child<QPushButton>(main_, "open"), Qt::LeftButton);
    QVERIFY(main_->temp.modified()); // still the user's edit to save
    app_->open->closeDialog();

    answers_->queue(click(QStringLiteral("Discard")));
    child<QRadioButton>(main_, "Pant3")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    QCOMPARE(main_->temp.line(velkard::kColorSlot), std::string("color 0 0"));
    QVERIFY(!main_->temp.modified());
    QCOMPARE(answers_->questions.size(), 1);
}

void UnsavedTest::sessionEnd_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("nothing to save") << false << true << QString() << true;
    QTest::newRow("no interaction: a copy is kept") << true << false << QString() << true;
    QTest::newRow("Save") << true << true << "Save" << true;
    QTest::newRow("Save cancelled") << true << true << "Save cancelled" << false;
    QTest::newRow("Discard") << true << true << "Discard" << true;
    QTest::newRow("Cancel") << true << true << "Cancel" << false;
}

void UnsavedTest::sessionEnd()
{
    QFETCH(bool, edited);
    QFETCH(bool, interaction);
    QFETCH(QString, answer);
    QFETCH(bool, ends);
    const QString state = work_->filePath(QStringLiteral("state"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    start();
    app_->rescue->setDelay(3600 * 1000); // only the end of the session writes a copy here
    if (edited)
        QTest::keyClicks(child<QLineEdit>(main_, "name"), QStringLiteral("Ann"));
    const std::string text = main_->temp.text();

    if (!answer.isEmpty()) {
        answers_->queue(click(answer.startsWith(u"Save") ? QStringLiteral("Save") : answer));
        // The session manager waits while the save dialog is used.
        QTimer::singleShot(50, app_->main, [&] {
            if (!app_->save->isVisible())
                return;
            if (answer == u"Save")
                velkard::test::useFileDialog(app_->save.get(), QStringLiteral("mine.cfg"), "Save");
            else
                QTest::mouseClick(child<QPushButton>(app_->save.get(), "Cancel"), Qt::LeftButton);
        });
    }
    int asks = 0;
    const bool ended = main_->commitData([&] {
        ++asks;
        return interaction;
    });
    qunsetenv("XDG_STATE_HOME");

    QCOMPARE(ended, ends);
    QCOMPARE(asks, edited ? 1 : 0); // interaction is asked for only when needed
    QCOMPARE(answers_->questions.size(), answer.isEmpty() ? 0 : 1);
    QCOMPARE(main_->temp.text(), text);
    QCOMPARE(QFile::exists(work_->filePath(QStringLiteral("mine.cfg"))), answer == u"Save");
    if (answer == u"Save")
        QCOMPARE(readAll(work_->filePath(QStringLiteral("mine.cfg"))), QByteArray::fromStdString(text));
    // Without interaction the changes go to the rescue copy in the state
    // directory, kept there, and nothing is left to ask about.
    const QStringList kept = QDir(state + "/velkard").entryList({ QStringLiteral("*.cfg") }, QDir::Files);
    QCOMPARE(kept.size(), edited && !interaction ? 1 : 0);
    if (!kept.isEmpty()) {
        QVERIFY2(kept[0].startsWith(u"rescue-") && kept[0].endsWith(u".cfg"), qPrintable(kept[0]));
        QCOMPARE(readAll(state + "/velkard/" + kept[0]), QByteArray::fromStdString(text));
        QCOMPARE(QString::fromStdString(app_->rescue->path()), state + "/velkard/" + kept[0]);
    }
    // Once the session may end, the close that follows asks nothing.
    QCOMPARE(main_->temp.modified(), !ends);
    QVERIFY(main_->isVisible());
}

QTEST_MAIN(UnsavedTest)
#include "tst_unsaved.moc"
