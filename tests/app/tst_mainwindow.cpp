// The main window's frame: start-up, caption, New, Open, the pop-up menu,
// the keys and the end of the program.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "gui/PrintJob.h"
#include "mainpas/Mainpas.h"
#include "rules/Tables.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;
using velkard::test::click;

// Runs the whole program against a directory of test data and checks the main window through
// simulated clicks, keys and direct calls. Most tests call start() first, which fills app_ and
// main_; what must differ at start-up, such as a removed data file, has to be arranged before that
// call. Answers to questions are queued in answers_ before the action that asks them, and boxes_
// records the messages shown, so tests can also check that there were none. Pages and dialogs come
// into being on first use, so a test that looks for a control first chooses its page or asks for
// its dialog.
class MainWindowTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsOnFirstPageWithTemplateLoaded();
    void captionFollowsOpenDialogFileName();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs the test once
    // for each row, so the two names must change together.
    void missingDataFileShowsNotice_data();
    void missingDataFileShowsNotice();
    void newRestoresTemplateAndResetsFieldsInOrder();
    void newWithFieldsAlreadyResetWritesNothing();
    void newWithoutTemplateShowsErrorAndChangesNothing();
    void openChangesNothingUntilAFileIsLoaded();
    void tabsSwitchPages();
    void pagesAreBuiltOnFirstChoiceOfTheirTab();
    void pagesBuiltAfterResetsShowThem();
    void tabOrderFollowsTheForm_data();
    void tabOrderFollowsTheForm();
    void rightClickOverControlOpensPopupMenu();
    void noAccessKeysDefaultButtonsOrOtherKeys();
    void closingMainWindowEndsProgramWhileDialogShown();
    void dialogsAreMadeOnFirstUseOnceEach();

    void usualKeysDoWhatTheButtonsDo_data();
    void usualKeysDoWhatTheButtonsDo();
    void keysAreShownInMenuAndHints();

private:
    // Creates the program from data_ as it stands at this moment and waits until its windows are
    // up, since the caption and the keyboard focus depend on activation.
    void start()
    {
        app_ = velkard::test::startProgram(data_->path());
        main_ = app_->main;
        // A missing-file notice stays in front of the main window.
        if (app_->find.created() && app_->find->isVisible())
            QVERIFY(QTest::qWaitForWindowExposed(main_));
        else
            QVERIFY(QTest::qWaitForWindowActive(main_));
    }
};

// Qt Test calls this before each test and each data row, and calls cleanup() afterwards even when
// the test failed, so no row sees another's program or files.
void MainWindowTest::init()
{
    prepare();
    answerQuestions();
}

void MainWindowTest::cleanup()
{
    finish();
}

void MainWindowTest::startsOnFirstPageWithTemplateLoaded()
{
    // The steps of start() are written out here because the caption has to be read between
    // creating the program and showing it.
    app_ = velkard::Application::create(data_->path());
    main_ = app_->main;
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard")); // until first activated
    app_->showWindows();
    QVERIFY(QTest::qWaitForWindowActive(main_));

    QCOMPARE(main_->size(), QSize(516, 366));
    QVERIFY(!(main_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(child<QStackedWidget>(main_, "Notebook")->currentIndex(), 0);
    QCOMPARE(child<QTabBar>(main_, "TabSet")->currentIndex(), 0);
    // Lines count from 0, so the template's 50 lines are 0 to 49. The player's own slots are the
    // last three: 47 for the name, 48 for the host name and 49 for the colors.
    QCOMPARE(main_->temp.count(), 50);
    QCOMPARE(main_->complist.line(5), std::string("head5"));
    QCOMPARE(main_->dscrptn.line(3), std::string("?"));
    // What the start set on the pages shows when they are first chosen.
    choosePage(main_, 2);
    QCOMPARE(child<QLabel>(main_, "arg")->text(), QStringLiteral("description 0"));
    QCOMPARE(child<QLabel>(main_, "arg")->width(), 160);
    // The description of variable 0 is shown although no variable is selected yet; the movement
    // list below, by contrast, starts with its first row selected.
    QCOMPARE(child<QListWidget>(main_, "variable")->selectedItems().size(), 0);
    choosePage(main_, 3);
    QCOMPARE(child<QListWidget>(main_, "mvmnt")->currentRow(), 0);
    QVERIFY(child<QListWidget>(main_, "mvmnt")->item(0)->isSelected());
    QVERIFY(!main_->keyPage().seqmode);
    QVERIFY(!app_->find->isVisible());
    QVERIFY(boxes_->boxes.isEmpty());
}

void MainWindowTest::captionFollowsOpenDialogFileName()
{
    start();
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - New File"));

    // The caption is read again each time the main window becomes active,
    // here when a dialog hides.
    auto* fnam = child<QLineEdit>(app_->open.get(), "fnam");
    fnam->setText(QStringLiteral("mine.cfg"));
    QCOMPARE(main_->windowTitle(), QStringLiteral("Velkard - New File"));
    app_->About->showDialog();
    // The main window must really lose activation before the dialog closes. Otherwise it would not
    // become active again, and the caption would not be read anew.
    QTRY_VERIFY(app_->About->isActiveWindow());
    app_->About->closeDialog();
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - mine.cfg"));

    // New keeps the open dialog's file name.
    main_->NewClick();
    fnam->setText(QStringLiteral("*.*"));
    app_->About->showDialog();
    QTRY_VERIFY(app_->About->isActiveWindow());
    app_->About->closeDialog();
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - *.*"));

    // A control character in the name is shown as "?".
    fnam->setText(QStringLiteral("two\nlines\t.cfg"));
    app_->About->showDialog();
    QTRY_VERIFY(app_->About->isActiveWindow());
    app_->About->closeDialog();
    QTRY_COMPARE(main_->windowTitle(), QStringLiteral("Velkard - two?lines?.cfg"));
}

void MainWindowTest::missingDataFileShowsNotice_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("documentLines");
    QTest::addColumn<int>("descriptionLines");
    // A missing template leaves the descriptions empty too, although their file is there; missing
    // descriptions leave the template's 50 lines loaded.
    QTest::newRow("template") << QStringLiteral("default.fil") << 0 << 0;
    QTest::newRow("descriptions") << QStringLiteral("dscrptn.txt") << 50 << 0;
}

void MainWindowTest::missingDataFileShowsNotice()
{
    QFETCH(QString, missing);
    QFETCH(int, documentLines);
    QFETCH(int, descriptionLines);
    // Removed before start(), because the data files are read while the program starts.
    data_->remove(qPrintable(missing));
    start();

    QVERIFY(app_->find->isVisible());
    QCOMPARE(app_->find->windowTitle(), QStringLiteral("Missing a file!"));
    QCOMPARE(child<QLabel>(app_->find.get(), "Label1")->text(),
        QStringLiteral("Missing Critical file: ") + missing);
    QCOMPARE(app_->find->pos(), QPoint(254, 231));
    QVERIFY(main_->isVisible());
    // It belongs to the main window, which keeps it in front.
    QVERIFY(main_->windowHandle());
    // The main window's handle was checked for null just before, since two null pointers would
    // compare equal and hide a notice that has no owner.
    QCOMPARE(app_->find->windowHandle()->transientParent(), main_->windowHandle());
    QCOMPARE(main_->temp.count(), documentLines);
    QCOMPARE(main_->complist.count(), documentLines);
    QCOMPARE(main_->dscrptn.count(), descriptionLines);
    QCOMPARE(child<QStackedWidget>(main_, "Notebook")->currentIndex(), 0);
    QVERIFY(boxes_->boxes.isEmpty());
    choosePage(main_, 2);
    // Both rows end without descriptions, so the label stays empty instead of showing "description
    // 0".
    QCOMPARE(child<QLabel>(main_, "arg")->text(), QString());

    QTest::mouseClick(child<QPushButton>(app_->find.get(), "ok"), Qt::LeftButton);
    QVERIFY(!app_->find->isVisible());
}

void MainWindowTest::newRestoresTemplateAndResetsFieldsInOrder()
{
    start();
    // The color buttons and the variable list exist only once their pages have been chosen, and
    // the lookups and connections below need them.
    choosePage(main_, 1);
    choosePage(main_, 2);
    auto* name = child<QLineEdit>(main_, "name");
    auto* hostname = child<QLineEdit>(main_, "hostname");
    auto* val = child<QLineEdit>(main_, "val");
    auto* variable = child<QListWidget>(main_, "variable");
    name->setText(QStringLiteral("Ann"));
    hostname->setText(QStringLiteral("srv"));
    child<QRadioButton>(main_, "Shirt4")->setChecked(true);
    child<QRadioButton>(main_, "Pant6")->setChecked(true);
    variable->setCurrentRow(3);
    val->setText(QStringLiteral("400"));
    // A 51st line and a changed line outside the player's slots: New must drop the first and
    // restore the second.
    main_->temp.append("BIND w +forward");
    main_->temp.setLine(5, "head5 400");
    // This is the text for variable 3, kept to show later that New moves the selection to row 0
    // without refreshing the label.
    const QString description = child<QLabel>(main_, "arg")->text();

    // Record the slots after each change handler has run, in order.
    QStringList writes;
    auto record = [&](int slot) {
        writes << QString::fromStdString(std::to_string(slot) + ":" + main_->temp.line(slot));
    };
    // Qt runs slots in the order they were connected, so these run after the window's own handlers
    // and see the line already written. Connecting after the edits above keeps those edits out of
    // the record.
    connect(name, &QLineEdit::textChanged, this, [&] { record(47); });
    connect(hostname, &QLineEdit::textChanged, this, [&] { record(48); });
    for (QButtonGroup* group : main_->findChildren<QButtonGroup*>())
        connect(group, &QButtonGroup::idToggled, this, [&](int, bool on) {
            // A change of color toggles two buttons, the old one off and the new one on; counting
            // only the second gives one entry for each change.
            if (on)
                record(49);
        });

    QSignalSpy replaced(&app_->session, &velkard::Session::documentReplaced);
    // The answer has to be waiting before the click, because New asks about the unsaved edits and
    // finishes its work before the click returns.
    answers_->queue(click(QStringLiteral("Discard")));
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);

    QCOMPARE(replaced.count(), 1);
    // The colors stood at "color 4 6". Resetting the shirt first gives "color 0 6", then the pants
    // give "color 0 0"; the other order would pass through "color 4 0". The emptied fields leave
    // the keyword and its blank, as in "name ".
    QCOMPARE(writes, QStringList({ "47:name ", "48:hostname ", "49:color 0 6", "49:color 0 0" }));
    QCOMPARE(main_->temp.count(), 50);
    QCOMPARE(main_->temp.line(5), std::string("head5"));
    QCOMPARE(val->text(), QString());
    QCOMPARE(variable->currentRow(), 0);
    QCOMPARE(child<QLabel>(main_, "arg")->text(), description); // not updated
    QVERIFY(boxes_->boxes.isEmpty());
}

void MainWindowTest::newWithFieldsAlreadyResetWritesNothing()
{
    start();
    // Written straight into the document, so the name field stays empty. QLineEdit emits
    // textChanged only when its text differs, so New's reset runs no handler and the template's
    // "name player" is not replaced by "name ", as it is in the test above.
    main_->temp.setLine(47, "name changed");
    answers_->queue(click(QStringLiteral("Discard")));
    main_->Load1Click();
    // The template's line stands: emptying an empty name runs nothing.
    QCOMPARE(main_->temp.line(47), std::string("name player"));
    QCOMPARE(main_->temp.line(48), std::string("hostname UNNAMED"));
}

void MainWindowTest::newWithoutTemplateShowsErrorAndChangesNothing()
{
    start();
    auto* name = child<QLineEdit>(main_, "name");
    name->setText(QStringLiteral("Ann"));
    main_->temp.append("BIND w +forward");
    const std::string before = main_->temp.text();
    // Removed only after a normal start: New reads the template from disk again each time, and
    // this is the read that fails.
    data_->remove("default.fil");

    QSignalSpy replaced(&app_->session, &velkard::Session::documentReplaced);
    answers_->queue(click(QStringLiteral("Discard")));
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);

    QCOMPARE(replaced.count(), 0);
    QCOMPARE(boxes_->boxes.size(), 1);
    QCOMPARE(boxes_->boxes[0].caption, QStringLiteral("Velkard"));
    QCOMPARE(boxes_->boxes[0].text,
        QString::fromStdString("Cannot open file " + data_->file("default.fil") + "."));
    // The edited name and the appended line both survive, so New must have the template in hand
    // before it replaces the document or resets a field.
    QCOMPARE(main_->temp.text(), before);
    QCOMPARE(name->text(), QStringLiteral("Ann"));
}

void MainWindowTest::openChangesNothingUntilAFileIsLoaded()
{
    // The toolbar's Open as the menu's: shown and cancelled, it leaves the
    // fields and the player's lines as they were.
    start();
    auto* name = child<QLineEdit>(main_, "name");
    name->setText(QStringLiteral("Ann"));
    choosePage(main_, 1);
    child<QRadioButton>(main_, "Shirt4")->setChecked(true);
    child<QRadioButton>(main_, "Pant6")->setChecked(true);
    const std::string before = main_->temp.text();
    // The shirt's number comes first, then the pants'; this confirms that the edits reached the
    // document before Open is tried.
    QCOMPARE(main_->temp.line(49), std::string("color 4 6"));

    QTest::mouseClick(child<QPushButton>(main_, "open"), Qt::LeftButton);
    QVERIFY(app_->open->isVisible());
    QTest::mouseClick(child<QPushButton>(app_->open.get(), "Cancel"), Qt::LeftButton);
    child<QAction>(main_->popupMenu(), "OPen1")->trigger();
    QVERIFY(app_->open->isVisible());
    app_->open->closeDialog();

    QCOMPARE(name->text(), QStringLiteral("Ann"));
    QVERIFY(child<QRadioButton>(main_, "Shirt4")->isChecked());
    QVERIFY(child<QRadioButton>(main_, "Pant6")->isChecked());
    QCOMPARE(main_->temp.text(), before);
    QVERIFY(main_->temp.modified()); // still the player's edits to save
}

void MainWindowTest::tabsSwitchPages()
{
    start();
    auto* tabs = child<QTabBar>(main_, "TabSet");
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(3), QStringLiteral("Key Configurations"));
    QCOMPARE(tabs->tabText(4), QStringLiteral("Settings"));
    // Every tab fits the strip: none is cut or scrolled out of sight.
    QVERIFY(tabs->tabRect(4).right() < tabs->width());
    QCOMPARE(tabs->shape(), QTabBar::RoundedSouth);
    // The order starts away from page 0 and never repeats a page, so each click has to change the
    // index to pass.
    for (int i : { 2, 4, 3, 1, 0 }) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        QCOMPARE(child<QStackedWidget>(main_, "Notebook")->currentIndex(), i);
    }
}

void MainWindowTest::pagesAreBuiltOnFirstChoiceOfTheirTab()
{
    start();
    // One control of each page: which pages are built.
    const auto built = [this] {
        // One digit for each of the first four pages, in tab order, 1 if its control exists.
        // findChild is used because a null result is an expected answer here. The Settings page is
        // not tracked.
        QString pages;
        for (const char* control : { "name", "Shirt", "variable", "mvmnt" })
            pages += main_->findChild<QWidget*>(QLatin1String(control)) ? u'1' : u'0';
        return pages;
    };
    QCOMPARE(built(), QStringLiteral("1000"));
    const struct
    {
        int tab;
        const char* pages;
    } steps[] = { { 3, "1001" }, { 0, "1001" }, { 1, "1101" }, { 2, "1111" } };
    // Tab 3 turns "1000" into "1001", going back to tab 0 builds nothing, and tabs 1 and 2 then
    // fill in the rest.
    for (const auto& [tab, pages] : steps) {
        choosePage(main_, tab);
        QCOMPARE(built(), QLatin1String(pages));
    }
    // Chosen again, each page is the one built before, not a second one.
    velkard::test::buildEveryPage(main_);
    for (const char* control : { "Shirt", "variable", "mvmnt" })
        QCOMPARE(main_->findChildren<QWidget*>(QLatin1String(control)).size(), 1);
    // These totals cover all pages, so a page built a second time would raise them even if its
    // first copy were out of sight.
    QCOMPARE(main_->findChildren<QRadioButton*>().size(), 26);
    QCOMPARE(main_->findChildren<QButtonGroup*>().size(), 2);
    QCOMPARE(child<QListWidget>(main_, "variable")->count(), 47);
    QCOMPARE(child<QListWidget>(main_, "mvmnt")->count(), int(velkard::rules::kMovementCount));
}

void MainWindowTest::pagesBuiltAfterResetsShowThem()
{
    // The resets of New reach pages not built yet as they reach built
    // ones: a page shows them once built, and a reset that changes nothing
    // writes nothing.
    start();
    // The document is unedited, so New runs without a question, and it does so while only the
    // first page exists.
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    QVERIFY(!main_->temp.modified());

    const std::string before = main_->temp.text();
    velkard::test::buildEveryPage(main_);
    QCOMPARE(main_->temp.text(), before); // building a page writes nothing
    QVERIFY(child<QRadioButton>(main_, "Shirt0")->isChecked());
    QVERIFY(child<QRadioButton>(main_, "Pant0")->isChecked());
    auto* variable = child<QListWidget>(main_, "variable");
    QCOMPARE(variable->currentRow(), 0);
    // New selects row 0, whereas a fresh start selects no variable; the page has to show the reset
    // made before it was built.
    QCOMPARE(variable->selectedItems(), QList<QListWidgetItem*> { variable->item(0) });
    QCOMPARE(child<QLineEdit>(main_, "val")->text(), QString());
    // Selecting variable 0 did not update the description.
    QCOMPARE(child<QLabel>(main_, "arg")->text(), QStringLiteral("description 0"));
    QCOMPARE(child<QListWidget>(main_, "mvmnt")->currentRow(), 0);
    // isHidden() is asked because !isVisible() would also hold for any control on a page that is
    // not the current one.
    for (const char* hidden : { "Stop", "clk", "cancel" })
        QVERIFY(child<QWidget>(main_, hidden)->isHidden());
    QCOMPARE(child<QLabel>(main_, "sequence")->text(), QString());
    QCOMPARE(child<QComboBox>(main_, "othrkey")->currentText(), QStringLiteral("k_shift"));
    QVERIFY(boxes_->boxes.isEmpty());
}

void MainWindowTest::tabOrderFollowsTheForm_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");
    const QStringList toolbar { "New", "open", "Save", "Print", "about", "Exit" };
    QTest::newRow("Player Data") << 0 << toolbar + QStringList { "name", "hostname", "TabSet" };
    // A group of exclusive radio buttons is a single stop for Tab, at its checked button, so
    // Shirt0 and Pant0 each stand for their whole group.
    QTest::newRow("Uniform Colors") << 1 << toolbar + QStringList { "Shirt0", "Pant0", "TabSet" };
    QTest::newRow("Variable Speeds") << 2
                                     << toolbar
            + QStringList { "variable", "val", "commit", "execcmmands", "TabSet" };
    QTest::newRow("Key Configurations")
        << 3 << toolbar + QStringList { "othrkey", "key", "mvmnt", "off", "Ok", "enterin", "TabSet" };
    // Down the left column, then the right.
    QTest::newRow("Game Settings") << 4
                                   << toolbar
            + QStringList { "sensitivity", "sensitivityValue", "invertMouse", "mouseLook", "alwaysRun",
                  "volume", "volumeValue", "musicVolume", "musicVolumeValue", "fov", "fovValue", "viewSize",
                  "viewSizeValue", "gamma", "gammaValue", "contrast", "contrastValue", "crosshair", "maxFps",
                  "maxFpsValue", "TabSet" };
}

void MainWindowTest::tabOrderFollowsTheForm()
{
    // Tab and Shift+Tab go through each page's controls between the
    // toolbar and the tabs, whichever order the pages were built in.
    QFETCH(int, page);
    QFETCH(QStringList, order);
    start();
    // The pages are built out of tab order on purpose: Qt's focus chain follows the order in which
    // widgets are created unless it is set explicitly.
    for (int built : { 3, 1, 4, 2, 0 })
        choosePage(main_, built);
    choosePage(main_, page);
    const auto walk = [this](Qt::Key key) {
        QWidget* first = child<QWidget>(main_, "New");
        first->setFocus(Qt::TabFocusReason);
        QStringList seen;
        do {
            // Names are noted before the key is sent, so the list begins with New and ends with
            // the stop before it comes round again. The limit of 40 ends a walk that never
            // returns; the longest expected order has 27 stops.
            seen << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), key);
        } while (QApplication::focusWidget() != first && seen.size() < 40);
        return seen;
    };
    QCOMPARE(walk(Qt::Key_Tab), order);
    QStringList backwards { order.first() };
    // Shift+Tab from New wraps to the last stop, so the expected list is New followed by the rest
    // reversed: A, B, C becomes A, C, B.
    for (qsizetype i = order.size() - 1; i > 0; --i)
        backwards << order[i];
    QCOMPARE(walk(Qt::Key_Backtab), backwards);
}

void MainWindowTest::rightClickOverControlOpensPopupMenu()
{
    start();
    QMenu* menu = main_->popupMenu();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(
        entries, QStringList({ "Save", "Open", "New", "Check for the game", "-", "Exit", "-", "About..." }));

    auto* name = child<QLineEdit>(main_, "name");
    QTest::mouseClick(name, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    // The field's own menu did not open in its place.
    QVERIFY(!velkard::test::otherMenuShown(menu));
    // Hidden before the next attempt, or the following check would pass on the menu still open
    // from this one.
    menu->hide();

    QTest::mouseClick(child<QWidget>(main_, "Panel1"), Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();

    // The keyboard's menu key over a field opens it too, not the field's
    // own menu with its shortcuts.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4), name->mapToGlobal(QPoint(4, 4)));
    // The event is sent directly to the field, standing in for the menu key, whose handling
    // differs between platforms.
    QApplication::sendEvent(name, &key);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!velkard::test::otherMenuShown(menu));
    menu->hide();

    child<QAction>(menu, "About1")->trigger();
    QVERIFY(app_->About->isVisible());
}

void MainWindowTest::noAccessKeysDefaultButtonsOrOtherKeys()
{
    start();
    // Every window and page, those made on first use too.
    velkard::test::buildEveryPage(main_);
    // get() makes each dialog, which is what puts its widgets into allWidgets() below; a new
    // dialog has to be added here to be covered.
    const QWidget* dialogs[] = { app_->find.get(), app_->save.get(), app_->About.get(), app_->open.get(),
        app_->exec.get(), app_->license.get() };
    QVERIFY(std::size(dialogs) == 6);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // In a button's text Qt reads "&" as the mark of an access key; shortcut() is checked
            // as well because a key can be set without one.
            QVERIFY2(!button->text().contains(u'&'), qPrintable(button->objectName()));
            QVERIFY2(button->shortcut().isEmpty(), qPrintable(button->objectName()));
        }
        if (auto* push = qobject_cast<QPushButton*>(widget)) {
            QVERIFY2(!push->isDefault(), qPrintable(push->objectName()));
            // Qt turns autoDefault on for push buttons inside a QDialog, so each dialog has to
            // switch it off, or Enter in a field could press a button.
            QVERIFY2(!push->autoDefault(), qPrintable(push->objectName()));
        }
        // A label may name its field for a screen reader, but gives it no
        // access key.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QVERIFY2(!label->text().contains(u'&'), qPrintable(label->objectName()));
        // Keys only for the toolbar's commands and the menu's items.
        static const QStringList keyed { "NewKey", "openKey", "SaveKey", "SaveFileKey", "PrintKey",
            "aboutKey", "ExitKey", "Save1", "OPen1", "Load1", "Exit1", "About1" };
        // Actions are recognized by object name, so a new command with a key has to be entered in
        // the list above.
        for (QAction* action : widget->actions())
            QVERIFY2(action->shortcut().isEmpty() || keyed.contains(action->objectName()),
                qPrintable(action->objectName()));
    }
}

void MainWindowTest::closingMainWindowEndsProgramWhileDialogShown()
{
    start();
    app_->About->showDialog();
    app_->find->showDialog();
    // The event loop ends as soon as the main window closes; the watchdog
    // only stops a hang.
    QTimer::singleShot(0, main_, [this] { child<QPushButton>(main_, "Exit")->click(); });
    // exit(1) makes exec() return 1, so a program that fails to end shows up as a failed
    // comparison instead of blocking the test run.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!main_->isVisible());
}

void MainWindowTest::dialogsAreMadeOnFirstUseOnceEach()
{
    start();
    const auto dialogs = [] {
        QList<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(top))
                found << top;
        return found;
    };
    // The data files loaded, so not even the missing-file notice exists.
    QVERIFY(dialogs().isEmpty());

    auto* about = child<QPushButton>(main_, "about");
    QTest::mouseClick(about, Qt::LeftButton);
    const QList<QWidget*> shown = dialogs();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0]->isVisible());
    QCOMPARE(shown[0]->windowTitle(), QStringLiteral("About"));
    app_->About->closeDialog();
    QTest::mouseClick(about, Qt::LeftButton);
    // The lists hold pointers, so equality means that the second click showed the same dialog
    // object and made no other.
    QCOMPARE(dialogs(), shown);
}

void MainWindowTest::usualKeysDoWhatTheButtonsDo_data()
{
    QTest::addColumn<QString>("result");
    // The row's name is itself the key sequence that the test sends; the column says which single
    // effect is expected of it.
    QTest::newRow("Ctrl+N") << "template";
    QTest::newRow("Ctrl+O") << "open";
    QTest::newRow("Ctrl+S") << "save"; // a new document's: the dialog
    QTest::newRow("Ctrl+Shift+S") << "save";
    QTest::newRow("Ctrl+P") << "print";
    QTest::newRow("F1") << "about";
    QTest::newRow("Ctrl+Q") << "ended";
}

void MainWindowTest::usualKeysDoWhatTheButtonsDo()
{
    QFETCH(QString, result);
    int printDialogs = 0;
    // Counts the request and declines it, so nothing is printed.
    velkard::gui::setPrintDialogSeam([&](QPrinter&) {
        ++printDialogs;
        return false;
    });
    start();
    main_->popupMenu(); // its items show the same keys, and must not take them
    auto* name = child<QLineEdit>(main_, "name");
    name->setText(QStringLiteral("Ann"));
    main_->temp.append("BIND w +forward");
    // The edits leave 51 lines and a filled name, which only New would undo. Marking them as saved
    // keeps New and Exit from asking a question, which the last check confirms.
    main_->temp.setModified(false);
    name->setFocus();

    // The keys go to a text field that has the focus, so they must work while the user is typing.
    QTest::keySequence(name, QKeySequence(QString::fromLatin1(QTest::currentDataTag())));

    // The hook refers to a local counter, so it is removed before the first comparison, which
    // leaves the function if it fails.
    velkard::gui::setPrintDialogSeam(nullptr);
    // Each comparison works both ways: the expected effect must occur, and for the other rows it
    // must not. A key that did two things would fail here.
    QCOMPARE(main_->temp.count() == 50, result == u"template");
    // The toolbar's Open: the dialog shows, and nothing changes until a
    // file is loaded.
    QCOMPARE(app_->open.created() && app_->open->isVisible(), result == u"open");
    QCOMPARE(name->text().isEmpty(), result == u"template");
    QCOMPARE(app_->save.created() && app_->save->isVisible(), result == u"save");
    QCOMPARE(printDialogs, result == u"print" ? 1 : 0);
    QCOMPARE(app_->About.created() && app_->About->isVisible(), result == u"about");
    QCOMPARE(velkard::test::programEnded(), result == u"ended");
    QVERIFY(answers_->questions.isEmpty());
}

void MainWindowTest::keysAreShownInMenuAndHints()
{
    start();
    QStringList menu;
    // An entry without a key would end in a blank, which trimmed() removes. toString() gives the
    // portable form, so the expected texts do not depend on the platform.
    for (QAction* action : main_->popupMenu()->actions())
        if (!action->isSeparator())
            menu << (action->text() + u' ' + action->shortcut().toString()).trimmed();
    QCOMPARE(menu,
        QStringList({ "Save Ctrl+Shift+S", "Open Ctrl+O", "New Ctrl+N", "Check for the game", "Exit Ctrl+Q",
            "About... F1" }));
    QStringList hints;
    for (const char* button : { "New", "open", "Save", "Print", "about", "Exit" })
        hints << child<QPushButton>(main_, button)->toolTip();
    // Save in the menu and on the toolbar carries Ctrl+Shift+S, the key that always leads to the
    // dialog; Ctrl+S is mentioned only in the hint.
    QCOMPARE(hints,
        QStringList({ "Create a new player file. (Ctrl+N)", "Open an existing player file. (Ctrl+O)",
            "Save configuration file (Ctrl+Shift+S); Ctrl+S saves the open file",
            "Print configuration file (Ctrl+P)", "About Velkard (F1)", "Exit Velkard (Ctrl+Q)" }));
}

// The test class is declared in a source file, so its generated meta-object code has to be
// included after it for the slots to be found.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
