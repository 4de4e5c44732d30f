// The windows driven by keys alone: browsing the variable list, the pop-up
// menu's keys, where the focus goes when a button hides itself, and the
// window each message box belongs to.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "gui/MessageBoxes.h"
#include "mainpas/Mainpas.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;

// One key press of a table: a key and its modifiers, or text typed.
struct Press
{
    Qt::Key key = Qt::Key_unknown;
    QString text;
};
Q_DECLARE_METATYPE(QList<Press>)

class KeyboardTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void browsingVariablesKeepsFocusInTheList_data();
    void browsingVariablesKeepsFocusInTheList();
    void shiftF10OpensThePopupMenu_data();
    void shiftF10OpensThePopupMenu();
    void focusGoesToCommitWhenSequenceButtonHides_data();
    void focusGoesToCommitWhenSequenceButtonHides();
    void tabEntersColourGroupsAtTheirCheckedColour();
    void messageBoxBelongsToItsWindow_data();
    void messageBoxBelongsToItsWindow();
    void messageBoxShowsMarkupAsTyped();

private:
    template <typename T> T* w(const char* name) { return child<T>(main_, name); }
    // Gives the focus to a control, then presses Space on it.
    void press(QWidget* button)
    {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
};

void KeyboardTest::init()
{
    prepare(false); // the message boxes are shown: their windows are tested
    launch();
}

void KeyboardTest::cleanup()
{
    finish();
}

void KeyboardTest::browsingVariablesKeepsFocusInTheList_data()
{
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("description");
    const Press down { Qt::Key_Down, {} };
    QTest::newRow("Down") << QList<Press> { down } << 7 << "description 7";
    // The second Down still reaches the list.
    QTest::newRow("Down Down") << QList<Press> { down, down } << 8 << "description 8";
    QTest::newRow("Up shows the line as it stands")
        << QList<Press> { { Qt::Key_Up, {} } } << 5 << "<b>bold</b> &amp;";
    QTest::newRow("Home Down Down Down: ? is Unknown Purpose")
        << QList<Press> { { Qt::Key_Home, {} }, down, down, down } << 3 << "Unknown Purpose";
    QTest::newRow("End") << QList<Press> { { Qt::Key_End, {} } } << 46 << "description 46";
    QTest::newRow("Page Down then Page Up")
        << QList<Press> { { Qt::Key_PageDown, {} }, { Qt::Key_PageUp, {} } } << 6 << "description 6";
    // Type-ahead finds sv_gravity; none of the letters reaches the value.
    QTest::newRow("type-ahead") << QList<Press> { { Qt::Key_unknown, QStringLiteral("sv_g") } } << 33
                                << "description 33";
}

void KeyboardTest::browsingVariablesKeepsFocusInTheList()
{
    QFETCH(QList<Press>, presses);
    QFETCH(int, row);
    QFETCH(QString, description);
    choosePage(main_, 2);
    auto* variable = w<QListWidget>("variable");
    auto* val = w<QLineEdit>("val");
    // A click still moves the focus to the value, its text selected.
    QTest::mouseClick(
        variable->viewport(), Qt::LeftButton, {}, variable->visualItemRect(variable->item(6)).center());
    QCOMPARE(QApplication::focusWidget(), val);
    QTest::keyClicks(val, QStringLiteral("400"));
    QTest::keyClick(val, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), variable);
    // The row browsed to has a value of its own in the document.
    main_->temp.setLine(row, QStringLiteral("head%1 250").arg(row).toStdString());

    for (const Press& p : presses) {
        if (p.text.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), p.key);
        else
            QTest::keyClicks(QApplication::focusWidget(), p.text);
        QCOMPARE(QApplication::focusWidget(), variable);
    }
    QCOMPARE(variable->currentRow(), row);
    QVERIFY(variable->item(row)->isSelected());
    QCOMPARE(w<QLabel>("arg")->text(), description);
    // Each row shows its own value, never the one typed for another.
    QCOMPARE(val->text(), QStringLiteral("250"));

    // Commit, reached by Tab, writes the value typed for the row browsed to.
    QTest::keyClick(variable, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), val);
    val->selectAll();
    QTest::keyClicks(val, QStringLiteral("400"));
    QTest::keyClick(val, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w<QPushButton>("commit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(main_->temp.line(row), QStringLiteral("head%1 400").arg(row).toStdString());
}

void KeyboardTest::shiftF10OpensThePopupMenu_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focus");
    QTest::newRow("field") << 0 << "name";
    QTest::newRow("toolbar button") << 0 << "New";
    QTest::newRow("list") << 2 << "variable";
    QTest::newRow("drop-down's field") << 3 << "othrkey";
}

void KeyboardTest::shiftF10OpensThePopupMenu()
{
    QFETCH(int, page);
    QFETCH(QString, focus);
    choosePage(main_, page);
    QWidget* target = w<QWidget>(qPrintable(focus));
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = main_->popupMenu();
    QTRY_VERIFY(menu->isVisible());
    // The control's own menu did not open in its place.
    QVERIFY(!velkard::test::otherMenuShown(menu));
    // The menu's Open, found nowhere else, is reached by the keys.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(app_->open->isVisible());
}

void KeyboardTest::focusGoesToCommitWhenSequenceButtonHides_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Stop Sequence Collecting") << "Stop";
    QTest::newRow("Or Cancel") << "cancel";
}

void KeyboardTest::focusGoesToCommitWhenSequenceButtonHides()
{
    QFETCH(QString, button);
    choosePage(main_, 3);
    press(w<QPushButton>("enterin"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w<QPushButton>("Stop"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    if (button == QLatin1String("cancel")) {
        QVERIFY(w<QPushButton>("cancel")->isVisible());
        press(w<QPushButton>("cancel"));
    }
    QVERIFY(!w<QPushButton>(qPrintable(button))->isVisible());
    QCOMPARE(QApplication::focusWidget(), w<QPushButton>("Ok"));
}

void KeyboardTest::tabEntersColourGroupsAtTheirCheckedColour()
{
    choosePage(main_, 1);
    const auto key = [](Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), k);
        return QApplication::focusWidget()->objectName();
    };
    w<QWidget>("TabSet")->setFocus(Qt::TabFocusReason);
    QCOMPARE(key(Qt::Key_Backtab), QStringLiteral("Pant0"));
    QCOMPARE(key(Qt::Key_Down, 4), QStringLiteral("Pant4"));
    QCOMPARE(key(Qt::Key_Backtab), QStringLiteral("Shirt0"));
    QCOMPARE(key(Qt::Key_Down, 6), QStringLiteral("Shirt6"));
    QCOMPARE(main_->temp.line(49), std::string("color 6 4"));
    QCOMPARE(key(Qt::Key_Tab), QStringLiteral("Pant4"));
    QCOMPARE(key(Qt::Key_Tab), QStringLiteral("TabSet"));
    // New puts both groups back at White; Tab finds them there. The
    // colours are changes not saved, so New asks first.
    velkard::test::Answerer answers;
    answers.queue(velkard::test::click(QStringLiteral("Discard")));
    press(w<QPushButton>("New"));
    QCOMPARE(answers.questions.size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(main_)); // again, once the question has gone
    QCOMPARE(main_->temp.line(49), std::string("color 0 0"));
    w<QWidget>("TabSet")->setFocus(Qt::TabFocusReason);
    QCOMPARE(key(Qt::Key_Backtab), QStringLiteral("Pant0"));
    QCOMPARE(key(Qt::Key_Backtab), QStringLiteral("Shirt0"));
}

void KeyboardTest::messageBoxBelongsToItsWindow_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("text");
    QTest::newRow("open dialog") << "Topen"
                                 << "Open Unsuccesful";
    QTest::newRow("save dialog") << "Tsave"
                                 << "Save Unsuccesful";
    QTest::newRow("main window") << "Tmain"
                                 << "Cannot open file";
    // As at start, when a file given on the command line cannot be opened.
    QTest::newRow("no window active") << "none"
                                      << "Open Unsuccesful";
}

void KeyboardTest::messageBoxBelongsToItsWindow()
{
    QFETCH(QString, from);
    QFETCH(QString, text);
    // The real, modal box: it is found once it shows, then closed with
    // Enter, which presses its OK.
    QString shownText;
    QWidget* parent = nullptr;
    velkard::test::Answerer answers;
    answers.queue([&](QMessageBox& box) {
        shownText = box.text();
        parent = box.parentWidget();
        QTest::keyClick(&box, Qt::Key_Return);
    });

    QWidget* window = main_;
    if (from == QLatin1String("Topen")) {
        window = app_->open.get();
        app_->open->showDialog();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // The file name still holds the mask, which names no file.
        press(child<QPushButton>(window, "Open"));
    } else if (from == QLatin1String("Tsave")) {
        window = app_->save.get();
        app_->save->showDialog();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        press(child<QPushButton>(window, "Save"));
    } else if (from == QLatin1String("Tmain")) {
        data_->remove("default.fil");
        press(w<QPushButton>("New"));
    } else {
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        velkard::gui::showInformation(QStringLiteral("Open Unsuccesful"));
    }
    QTRY_COMPARE(answers.questions.size(), 1);
    QVERIFY2(shownText.startsWith(text), qPrintable(shownText));
    QCOMPARE(parent, window);
}

// A file or directory name is shown as it is, never read as markup.
void KeyboardTest::messageBoxShowsMarkupAsTyped()
{
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    velkard::test::Answerer answers;
    answers.queue([&](QMessageBox& box) {
        shown = box.text();
        format = box.textFormat();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    velkard::gui::showError(QStringLiteral("Directory <b>x</b> no longer exists"));
    QCOMPARE(shown, QStringLiteral("Directory <b>x</b> no longer exists."));
    QCOMPARE(format, Qt::PlainText);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
