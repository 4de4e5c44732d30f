// The Execution Commands dialog on the real window: its command list, the
// lines it appends and the ways an append fails.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Execpas.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using velkard::gui::BoxKind;

// Drives the command dialog with mouse and key events and checks what it appends to the document
// in app_->main->temp. init() starts a new application with the dialog shown, so a test begins
// with nothing selected and no message recorded. A test calls select() to pick a command, then
// execute() to type the argument and press the append button; a press with nothing selected is
// refused. Messages go to a sink that puts their text in errors_, so the tests compare that list,
// the document and the fol field after the press.
class ExecDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheCommandsInOrder();
    void listShowsNoCurrentItemAndScrollsToTheWidest();
    void labelFitsTheWindow();
    void appendsTheCommandLine_data();
    void appendsTheCommandLine();
    void twoPressesAppendTwoLines();
    void noSelectionAppendsNothing();
    void refusedArgumentIsKept();
    void refusedAppendKeepsTheArgument();
    void doneDiscardsTheArgument();

private:
    // Looked up by object name at the call, so the pointer is right even after a test has reset
    // app_->exec and a new dialog has been made.
    QListWidget* commands() { return app_->exec->findChild<QListWidget*>(QStringLiteral("commands")); }
    QLineEdit* fol() { return app_->exec->findChild<QLineEdit*>(QStringLiteral("fol")); }
    QPushButton* button(const char* name) { return app_->exec->findChild<QPushButton*>(QLatin1String(name)); }
    // As a user would: click the command in the list.
    void select(const QString& command);
    void execute(const QString& argument);

    QTemporaryDir dir_;
    std::unique_ptr<velkard::Application> app_;
    QStringList errors_;
    QString startDir_;
};

void ExecDialogTest::initTestCase()
{
    startDir_ = QDir::currentPath();
    // Relative paths then resolve in the temporary directory, not where the test was started.
    QVERIFY(QDir::setCurrent(dir_.path()));
    // Set once for the whole run. A failed QCOMPARE returns from the lambda alone: a message of
    // the wrong kind or caption marks the test failed, and its text is not recorded.
    velkard::gui::setMessageSink([this](BoxKind kind, const QString& caption, const QString& text) {
        QCOMPARE(kind, BoxKind::Error);
        QCOMPARE(caption, QStringLiteral("Velkard"));
        errors_ << text;
    });
}

void ExecDialogTest::init()
{
    // Emptied before the application is created, so a message raised while it starts is still in
    // the list a test compares.
    errors_.clear();
    app_ = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());
    // findChild gives null for a missing name; failing here keeps the test from running with such
    // a pointer.
    QVERIFY(commands() && fol() && button("exeyes") && button("done"));
    app_->main->show();
    app_->exec->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(app_->exec.get()));
}

void ExecDialogTest::cleanup()
{
    // The document and the dialog's selection go with the application, so the next test does not
    // inherit them.
    app_.reset();
}

// A failed check returns from select() alone: the calling test is marked failed but runs on.
void ExecDialogTest::select(const QString& command)
{
    const QList<QListWidgetItem*> found = commands()->findItems(command, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(command));
    // visualItemRect is in viewport coordinates; for an item scrolled out of view its centre would
    // lie outside the viewport and the click would miss.
    commands()->scrollToItem(found[0]);
    QTest::mouseClick(
        commands()->viewport(), Qt::LeftButton, {}, commands()->visualItemRect(found[0]).center());
    // value(0) gives null when nothing got selected, so the check fails rather than reading past
    // the end.
    QCOMPARE(commands()->selectedItems().value(0), found[0]);
}

void ExecDialogTest::execute(const QString& argument)
{
    // A refused argument stays in the field, so it is emptied first. With an empty argument no key
    // is sent and the field stays empty for the press.
    fol()->clear();
    QTest::keyClicks(fol(), argument);
    QTest::mouseClick(button("exeyes"), Qt::LeftButton);
}

void ExecDialogTest::listsTheCommandsInOrder()
{
    // The blank at the end belongs to the title compared.
    QCOMPARE(app_->exec->windowTitle(), QStringLiteral("Execution Commands "));
    QCOMPARE(app_->exec->size(), QSize(427, 266));
    QListWidget* list = commands();
    QVERIFY(list->selectedItems().isEmpty());
    // Every item, in order.
    const QStringList expected = { "ALIAS", "BF", "CLEAR", "CMD", "COM1", "COM2", "CONNECT", "DECIMATE_SFX",
        "DECIMATE_SFX_SPEED", "DECIMATE_SFX_WIDTH", "DISCONNECT", "ECHO", "EDICT", "EDICTCOUNT", "EDICTS",
        "EXEC", "FLY", "FOV", "FRAGLIMIT", "GOD", "GRABNEXTSND", "HOSTNAME", "IMPULSE0", "IMPULSE1",
        "IMPULSE2", "IMPULSE3", "IMPULSE4", "IMPULSE5", "IMPULSE6", "IMPULSE7", "IMPULSE8", "IMPULSE9",
        "KILL", "KILLSERVER", "LOOKSPRING", "MAP", "MESSAGEMODE", "MOUSE1", "MOUSE2", "MOUSE3", "NAME", "NO",
        "NOCLIP", "NOSOUND", "NOTARGET", "NUMCHANNELS", "PAUSABLE", "PAUSE", "PLAY", "PLAYVOL", "POINTFILE",
        "PROFILE", "PROGRESTART", "QUIT", "RECORD", "RESTART", "RMSR", "SAVESND", "SAY", "SBINFO",
        "SCREENSHOT", "SENSITIVITY", "SIZEDOWN", "SIZEUP", "SLIST", "SOUND", "SOUNDINFO", "SOUNDLIST",
        "SPAWN", "STATUS", "STOPSOUND", "STUFFCMDS", "TEAMPLAY", "TEMP1", "TIMELIMIT", "TIMEREFRESH",
        "TOGGLECONSOLE", "VERSION", "VIEWSIZE", "YES", "D_ADRAWFLAT", "HOST_SPEEDS", "NET_STATS",
        "NET_SPEEDS ", "R_ALIASSTATS", "R_CLEARCOLOR", "R_CSHIFT", "R_DMABUF", "R_DRAWENTITIES", "R_DRAWFLAT",
        "R_DRAWORDER", "R_DSPEEDS", "R_EDGECOUNT", "R_FULLBRIGHT", "R_GRAPHHEIGHT", "R_SHOWPOLYS",
        "R_SHOWVERTS", "R_SPEEDS", "R_TIMEGRAPH", "R_WAVE", "SCR_SHOWCACHETHRASH", "VID_DESCRIBECURRENTMODE",
        "VID_DESCRIBEMODE", "VID_DESCRIBEMODES" };
    QCOMPARE(velkard::test::rowTexts(list), expected);
    // Sorting would move items: D_ADRAWFLAT stands after YES here.
    QVERIFY(!list->isSortingEnabled());
}

void ExecDialogTest::listShowsNoCurrentItemAndScrollsToTheWidest()
{
    // A dialog of its own, looked at as it is first shown, before any event
    // is handled: the widest item, VID_DESCRIBECURRENTMODE, can be scrolled
    // to at once.
    app_->exec.reset();
    app_->exec->showDialog();
    QListWidget* list = commands();
    const QScrollBar* bar = list->horizontalScrollBar();
    QVERIFY(bar->isVisibleTo(list));
    // Without this overflow the next check would compare the bar's maximum with zero or a negative
    // number.
    QVERIFY(list->sizeHintForColumn(0) > list->viewport()->width());
    // The range is exactly the part that does not fit: an item 300 wide in a viewport 200 wide
    // gives a maximum of 100.
    QCOMPARE(bar->maximum(), list->sizeHintForColumn(0) - list->viewport()->width());

    // Taking the focus as a Tab press gives it makes no item current.
    QVERIFY(QTest::qWaitForWindowActive(app_->exec.get()));
    // hasFocus() holds only in the active window, hence the wait before this.
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
    QCOMPARE(list->currentItem(), nullptr);
    QVERIFY(list->selectedItems().isEmpty());
    // The keyboard still reaches the items: Down picks the first.
    QTest::keyClick(list, Qt::Key_Down);
    // Row 0 and not row 1: with no current item, Down has nothing to move on from.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->selectedItems().value(0), list->item(0));
}

void ExecDialogTest::labelFitsTheWindow()
{
    // Without Times New Roman installed, the face standing in must not push
    // the text past the window's edge.
    const QWidget* label = app_->exec->findChild<QWidget*>(QStringLiteral("Label1"));
    QVERIFY(label);
    // right() is the label's last column, so in a dialog 427 wide 426 passes and 427 fails.
    QVERIFY2(label->geometry().right() < app_->exec->width(),
        qPrintable(QString::number(label->geometry().right())));
}

void ExecDialogTest::appendsTheCommandLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("line");
    // Under the game's names, each argument as its command reads it.
    QTest::newRow("map") << "MAP"
                         << "e1m1"
                         << "map e1m1";
    // The blank between command and argument is written even when nothing follows it.
    QTest::newRow("empty argument") << "QUIT"
                                    << ""
                                    << "quit ";
    // The item ends in a blank of its own; the line still has one blank, not two.
    QTest::newRow("item's own blank") << "NET_SPEEDS "
                                      << "x"
                                      << "net_speeds x";
    QTest::newRow("variable") << "FOV"
                              << "110"
                              << "fov 110";
    // The digit is part of the item's name and becomes the argument, with no blank after it.
    QTest::newRow("impulse") << "IMPULSE7"
                             << ""
                             << "impulse 7";
    // Quoted, so the blank does not split the name into two arguments.
    QTest::newRow("text command") << "NAME"
                                  << "Big Ann"
                                  << "name \"Big Ann\"";
    QTest::newRow("chat with a semicolon") << "SAY"
                                           << "hi;quit"
                                           << "say \"hi;quit\"";
    // Unlike the SAY row this is left unquoted, so the semicolon still separates two commands.
    QTest::newRow("chained on purpose") << "MAP"
                                        << "e1m1; god"
                                        << "map e1m1; god";
}

void ExecDialogTest::appendsTheCommandLine()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(QString, line);
    velkard::Document& doc = app_->main->temp;
    // Lines count from 0, so the old count is also the index of the line about to be appended.
    const int count = doc.count();
    select(command);
    execute(argument);
    QVERIFY(errors_.isEmpty());
    QCOMPARE(doc.count(), count + 1);
    QCOMPARE(QString::fromStdString(doc.line(count)), line);
    QCOMPARE(fol()->text(), QString());
    QVERIFY(app_->exec->isVisible());
}

void ExecDialogTest::twoPressesAppendTwoLines()
{
    velkard::Document& doc = app_->main->temp;
    // A known last line shows that the appends leave the text before them alone.
    doc.append("BIND w +forward");
    const int count = doc.count();
    select(QStringLiteral("MAP"));
    execute(QStringLiteral("a"));
    // No second select(): the selection outlasts the first press.
    execute(QStringLiteral("b"));
    QVERIFY(errors_.isEmpty());
    QCOMPARE(doc.count(), count + 2);
    QCOMPARE(doc.line(count - 1), std::string("BIND w +forward"));
    QCOMPARE(doc.line(count), std::string("map a"));
    // With a count of 4 after the BIND line, that line is at 3, "map a" at 4 and "map b" at 5.
    QCOMPARE(doc.line(count + 1), std::string("map b"));
}

void ExecDialogTest::noSelectionAppendsNothing()
{
    const std::string before = app_->main->temp.text();
    // No select() before this: the dialog is new and has no selection.
    execute(QStringLiteral("e1m1"));
    QCOMPARE(errors_, QStringList { QStringLiteral("List index out of bounds.") });
    QCOMPARE(app_->main->temp.text(), before);
    QCOMPARE(fol()->text(), QStringLiteral("e1m1"));
}

void ExecDialogTest::refusedArgumentIsKept()
{
    const std::string before = app_->main->temp.text();
    select(QStringLiteral("IMPULSE1"));
    // IMPULSE1 already carries its number, so a typed one is refused rather than added.
    execute(QStringLiteral("5"));
    QCOMPARE(errors_, QStringList { QStringLiteral("IMPULSE1 takes no argument.") });
    QCOMPARE(app_->main->temp.text(), before);
    QCOMPARE(fol()->text(), QStringLiteral("5"));
}

void ExecDialogTest::refusedAppendKeepsTheArgument()
{
    velkard::Document& doc = app_->main->temp;
    // Long lines reach the size limit in few appends; the loop ends when append() throws.
    const std::string filler(200, 'x');
    try {
        for (;;)
            doc.append(filler);
    } catch (const velkard::Error&) { }
    // Room for a short line may be left; fill it to the last byte.
    try {
        for (;;)
            doc.append("x");
    } catch (const velkard::Error&) { }
    // Taken after the filling, so a partly written line would show as a difference.
    const std::string before = doc.text();
    select(QStringLiteral("MAP"));
    execute(QStringLiteral("e1m1"));
    QCOMPARE(errors_, QStringList { QStringLiteral("Unable to insert a line.") });
    QCOMPARE(doc.text(), before);
    QCOMPARE(fol()->text(), QStringLiteral("e1m1"));
}

void ExecDialogTest::doneDiscardsTheArgument()
{
    const std::string before = app_->main->temp.text();
    select(QStringLiteral("MAP"));
    // Typed directly, as execute() would press the append button too.
    QTest::keyClicks(fol(), QStringLiteral("e1m1"));
    QTest::mouseClick(button("done"), Qt::LeftButton);
    QVERIFY(app_->exec->isHidden());
    QCOMPARE(fol()->text(), QString());
    QCOMPARE(app_->main->temp.text(), before);
    QVERIFY(errors_.isEmpty());
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests.
QTEST_MAIN(ExecDialogTest)
#include "tst_execdialog.moc"
