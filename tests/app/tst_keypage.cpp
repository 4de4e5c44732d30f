// The Key Configurations page through real clicks: single bindings,
// sequences and the refusals, asserting on the document's last line.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "mainpas/Mainpas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using velkard::test::child;

// Works one page of the main window as a user would and checks what reaches the document, the
// page's fields and the recorded message boxes. A test fills key or othrkey, chooses a row with
// pick() and clicks Ok, which either appends one line at once or, after enterin, adds a command to
// the sequence label. shown() tells the states apart: "000" for single bindings, "100" while
// collecting, "011" once Stop is clicked and the sequence waits for Ok or cancel. Counts are
// compared with the 50 lines the document has after launch.
class KeyPageTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsInSingleState();
    void singleBinding_data();
    void singleBinding();
    void sequenceThroughClicks();
    void cancelAfterStopDropsSequence();
    void refusedKeyKeepsItsText_data();
    void refusedKeyKeepsItsText();
    void refusedAppendKeepsKeyAndSequence();

private:
    template <typename T> T* w(const char* name) { return child<T>(main_, name); }
    void click(const char* button) { QTest::mouseClick(w<QPushButton>(button), Qt::LeftButton); }
    // The movement is the row number in mvmnt, counted from 0. The scroll has to come first,
    // because a row out of view has its rectangle outside the viewport and the click would miss
    // it. A failed QCOMPARE here returns from pick() alone, so the calling test runs on, already
    // marked as failed.
    void pick(int movement)
    {
        auto* list = w<QListWidget>("mvmnt");
        list->scrollToItem(list->item(movement));
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(movement)).center());
        QCOMPARE(list->currentRow(), movement);
    }
    std::string lastLine() const { return main_->temp.line(main_->temp.count() - 1); }
    // Stop, clk and cancel, as shown or hidden.
    QString shown() const
    {
        // isVisible() is also false when a parent is hidden, so the digits tell the buttons apart
        // only while their page is in front, as init() leaves it.
        QString s;
        for (const char* name : { "Stop", "clk", "cancel" })
            s += child<QWidget>(main_, name)->isVisible() ? '1' : '0';
        return s;
    }
};

// Qt Test calls this before each test and each data row, so a row never sees lines, key text or a
// sequence left by another.
void KeyPageTest::init()
{
    // With the default argument the message boxes are collected in boxes_ and no test here has to
    // close one.
    prepare();
    launch();
    velkard::test::choosePage(main_, 3);
}

void KeyPageTest::cleanup()
{
    finish();
}

void KeyPageTest::startsInSingleState()
{
    QCOMPARE(shown(), QStringLiteral("000"));
    QCOMPARE(w<QComboBox>("othrkey")->currentText(), QStringLiteral("k_shift"));
    // The lists show every item, in order; the last key names none.
    auto* othrkey = w<QComboBox>("othrkey");
    QStringList keys;
    for (int i = 0; i < othrkey->count(); ++i)
        keys << othrkey->itemText(i);
    // The order matters as well as the names: cancelAfterStopDropsSequence() picks mouse2 by its
    // index, 12.
    QCOMPARE(keys,
        QStringList({ "k_shift", "k_ctrl", "k_alt", "k_space", "k_enter", "k_pgdn", "k_pgup", "k_end",
            "k_insert", "k_home", "k_del", "mouse1", "mouse2", "" }));
    // The row numbers given to pick() rest on this order: 0 is Move Forwards, 10 Run, 11 Jump, 13
    // Attack, 16 Weapon 2 and 27 Quit.
    QCOMPARE(velkard::test::rowTexts(w<QListWidget>("mvmnt")),
        QStringList({ "Move Forwards", "Move Backwards", "Move Left", "Move Right", "Strafe", "Strafe Right",
            "Strafe Left", "Look Down", "Look Up", "Freelook Mode", "Run", "Jump", "Bounce", "Attack",
            "Weapon 0", "Weapon 1", "Weapon 2", "Weapon 3", "Weapon 4", "Weapon 5", "Weapon 6", "Weapon 7",
            "Weapon 8", "Weapon 9", "Show Scores", "Message Mode", "Toggle Console", "Quit", "Pause",
            "Screen Up", "Screen Down", "Screenshot", "Clipping Mode", "God Mode" }));
    QCOMPARE(w<QLineEdit>("key")->maxLength(), 1);
    QCOMPARE(w<QLabel>("sequence")->text(), QString());
}

void KeyPageTest::singleBinding_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("othrkey");
    QTest::addColumn<int>("movement");
    QTest::addColumn<bool>("off");
    QTest::addColumn<QString>("line");
    // Text in key wins over othrkey: k_shift stands in the drop-down, yet w is bound.
    QTest::newRow("typed key") << "w"
                               << "k_shift" << 0 << false << "BIND w +forward";
    QTest::newRow("off") << "w"
                         << "k_shift" << 0 << true << "BIND w -forward";
    // The off box turns +forward into -forward, but quit has no sign to turn, so the line is the
    // same with the box ticked.
    QTest::newRow("plain command") << "q"
                                   << "k_shift" << 27 << true << "BIND q quit";
    QTest::newRow("capital letter") << "W"
                                    << "k_shift" << 0 << false << "BIND w +forward";
    QTest::newRow("named key") << ""
                               << "k_shift" << 10 << false << "BIND SHIFT +speed";
    // The command holds a space, so it is written in quotes to stay one argument of BIND.
    QTest::newRow("weapon") << ""
                            << "k_pgdn" << 16 << true << "BIND PGDN \"impulse 2\"";
    QTest::newRow("mouse1") << ""
                            << "mouse1" << 13 << false << "BIND mouse1 +attack";
    // A listed name is matched without regard to case and written in the list's own spelling, so
    // Mouse1 gives mouse1.
    QTest::newRow("own item in other case") << ""
                                            << "Mouse1" << 13 << false << "BIND mouse1 +attack";
    QTest::newRow("K_SHIFT") << ""
                             << "K_SHIFT" << 10 << false << "BIND SHIFT +speed";
    // This name is not among the drop-down's items and is still accepted, written as typed.
    QTest::newRow("current engine's key name") << ""
                                               << "kp_5" << 0 << false << "BIND kp_5 +forward";
    QTest::newRow("capital letter in the drop-down") << ""
                                                     << "Q" << 27 << false << "BIND q quit";
    // What is typed is the key, not a listed name it starts with.
    QTest::newRow("prefix of mouse1") << ""
                                      << "m" << 0 << false << "BIND m +forward";
    QTest::newRow("prefix of k_shift") << ""
                                       << "k" << 0 << false << "BIND k +forward";
    // A bare ; separates commands, so the key is written by its name.
    QTest::newRow("semicolon key") << ";"
                                   << "k_shift" << 11 << false << "BIND SEMICOLON +jump";
}

void KeyPageTest::singleBinding()
{
    QFETCH(QString, key);
    QFETCH(QString, othrkey);
    QFETCH(int, movement);
    QFETCH(bool, off);
    QFETCH(QString, line);
    auto* combo = w<QComboBox>("othrkey");
    // Typed into the focused field, as a user does: only then would a
    // completer step in.
    main_->activateWindow();
    combo->lineEdit()->setFocus();
    // Window activation arrives through the event loop, so the focus has to be waited for before
    // typing.
    QVERIFY(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); }));
    // The field starts with k_shift; selecting it makes the typed text replace it instead of
    // joining it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), othrkey);
    QTest::keyClicks(w<QLineEdit>("key"), key);
    pick(movement);
    if (off)
        QTest::mouseClick(w<QCheckBox>("off"), Qt::LeftButton);
    // This has to be checked before Ok, since a commit clears the box again.
    QCOMPARE(w<QCheckBox>("off")->isChecked(), off);

    QTest::mouseClick(w<QPushButton>("Ok"), Qt::LeftButton);

    QCOMPARE(main_->temp.count(), 51);
    QCOMPARE(QString::fromStdString(lastLine()), line);
    QCOMPARE(w<QLineEdit>("key")->text(), QString());
    QVERIFY(!w<QCheckBox>("off")->isChecked());
    QVERIFY(boxes_->boxes.isEmpty());
}

void KeyPageTest::sequenceThroughClicks()
{
    click("enterin");
    QVERIFY(main_->keyPage().seqmode);
    QCOMPARE(shown(), QStringLiteral("100"));
    QCOMPARE(w<QLabel>("sequence")->width(), 425);

    QTest::keyClicks(w<QLineEdit>("key"), QStringLiteral("j"));
    pick(11);
    click("Ok");
    // The label holds the line under construction, its quote still open. The key is taken with the
    // first command and the field emptied, so the later Ok clicks add commands to j without it
    // being typed again.
    QCOMPARE(w<QLabel>("sequence")->text(), QStringLiteral("BIND j \"+jump;"));
    QCOMPARE(w<QLineEdit>("key")->text(), QString());
    pick(0);
    QTest::mouseClick(w<QCheckBox>("off"), Qt::LeftButton);
    click("Ok");
    pick(27);
    click("Ok");
    QCOMPARE(main_->temp.count(), 50); // nothing appended while collecting
    // The label puts a space before quit and a semicolon at the end; the committed line has
    // neither.
    QCOMPARE(w<QLabel>("sequence")->text(), QStringLiteral("BIND j \"+jump;-forward; quit;"));

    click("Stop");
    QVERIFY(!main_->keyPage().seqmode);
    QCOMPARE(shown(), QStringLiteral("011"));
    click("Ok");
    // The three commands go out as one line, which takes the count from 50 to 51. Of them only
    // +jump is held, so -jump alone is in the release alias.
    QCOMPARE(main_->temp.count(), 51);
    // Held actions make an alias pair, so that letting go of j ends the jump.
    QCOMPARE(
        lastLine(), std::string("alias +vk_j \"+jump;-forward;quit\"; alias -vk_j \"-jump\"; BIND j +vk_j"));
    QCOMPARE(shown(), QStringLiteral("000"));
    QCOMPARE(w<QLabel>("sequence")->text(), QString());

    // Back in single state, Commit binds one key again.
    QTest::keyClicks(w<QLineEdit>("key"), QStringLiteral("x"));
    pick(10);
    click("Ok");
    QCOMPARE(lastLine(), std::string("BIND x +speed"));
}

// Here the head of the sequence comes from the drop-down, with key left empty. After Stop, cancel
// empties the label and returns to "000" without appending.
void KeyPageTest::cancelAfterStopDropsSequence()
{
    click("enterin");
    w<QComboBox>("othrkey")->setCurrentIndex(12); // "mouse2"
    pick(13);
    click("Ok");
    QCOMPARE(w<QLabel>("sequence")->text(), QStringLiteral("BIND mouse2 \"+attack;"));
    click("Stop");
    click("cancel");
    QCOMPARE(shown(), QStringLiteral("000"));
    QCOMPARE(w<QLabel>("sequence")->text(), QString());
    QCOMPARE(main_->temp.count(), 50);
}

void KeyPageTest::refusedKeyKeepsItsText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("othrkey");
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<QString>("message");
    const QString bad = QStringLiteral("This key cannot be bound.");
    QTest::newRow("quote") << "\""
                           << "k_shift" << false << bad;
    // This letter has a Latin-1 byte and the next row's character has none; both are refused
    // alike.
    QTest::newRow("accented letter") << QStringLiteral("\u00e9") << "k_shift" << false << bad;
    QTest::newRow("character without a byte") << QStringLiteral("\u4e2d") << "k_shift" << false << bad;
    QTest::newRow("character without a byte in othrkey") << "" << QStringLiteral("\u4e2d") << true << bad;
    QTest::newRow("DEL") << ""
                         << "\x7f" << false << bad;
    QTest::newRow("empty item") << ""
                                << "" << false << bad;
    QTest::newRow("two words") << ""
                               << "a b" << false << bad;
    QTest::newRow("242 characters") << "" << QString(242, 'a') << false << bad;
    QTest::newRow("250 characters head a sequence") << "" << QString(250, 'k') << true << bad;
    // A longer name has to be one the game knows: k_foo is refused where singleBinding_data() has
    // kp_5 accepted, and the single letter k is simply a key.
    QTest::newRow("unknown name") << ""
                                  << "k_foo" << false << "The game knows no key named k_foo.";
    QTest::newRow("escape") << ""
                            << "Escape" << true
                            << "The game opens its menu on ESCAPE and never runs a binding of it.";
}

void KeyPageTest::refusedKeyKeepsItsText()
{
    QFETCH(QString, key);
    QFETCH(QString, othrkey);
    QFETCH(bool, sequence);
    QFETCH(QString, message);
    if (sequence)
        click("enterin");
    auto* combo = w<QComboBox>("othrkey");
    // findText() matches exactly and with case by default, so k_shift and the blank last item are
    // chosen from the list, while names such as Escape are put in as edited text.
    const int item = combo->findText(othrkey);
    if (item >= 0)
        combo->setCurrentIndex(item);
    else
        combo->setEditText(othrkey);
    // Typed as a keyboard with that letter sends it.
    for (const QChar c : key)
        QTest::sendKeyEvent(QTest::Click, w<QLineEdit>("key"), Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Ticked so that the check below means something: a refusal clears the off box although it
    // keeps both key texts.
    QTest::mouseClick(w<QCheckBox>("off"), Qt::LeftButton);
    click("Ok");
    QCOMPARE(boxes_->errors(), QStringList { message });
    QCOMPARE(w<QLineEdit>("key")->text(), key);
    QCOMPARE(combo->currentText(), othrkey);
    QVERIFY(!w<QCheckBox>("off")->isChecked());
    QCOMPARE(main_->temp.count(), 50);
    // In the rows that clicked enterin first, a refused key must not start a sequence either.
    QCOMPARE(w<QLabel>("sequence")->text(), QString());
}

// Fills the document until nothing more fits, then commits a stopped sequence. The failed append
// must lose nothing: the label, the typed key and the "011" state all stay, so cancel is still at
// hand.
void KeyPageTest::refusedAppendKeepsKeyAndSequence()
{
    click("enterin");
    QTest::keyClicks(w<QLineEdit>("key"), QStringLiteral("j"));
    click("Ok");
    click("Stop");
    // Each inner loop ends when append() throws. The long lines use up most of the room quickly,
    // but could leave enough for the short alias line; the one-character lines then take what is
    // left.
    for (const std::string& filler : { std::string(200, 'x'), std::string("x") }) {
        try {
            for (;;)
                main_->temp.append(filler);
        } catch (const velkard::Error&) { }
    }
    const int count = main_->temp.count();
    // The sequence is already headed by j, so k is only text waiting in the field. It shows
    // whether a failed commit empties the field as a successful one does.
    QTest::keyClicks(w<QLineEdit>("key"), QStringLiteral("k"));
    click("Ok");

    QCOMPARE(boxes_->errors(), QStringList { "Unable to insert a line." });
    QCOMPARE(main_->temp.count(), count);
    QCOMPARE(w<QLineEdit>("key")->text(), QStringLiteral("k"));
    // No row was picked in this test, so +forward comes from row 0, the list's row at start.
    QCOMPARE(w<QLabel>("sequence")->text(), QStringLiteral("BIND j \"+forward;"));
    QCOMPARE(shown(), QStringLiteral("011"));
}

// Makes a main() that creates the QApplication and runs the private slots as tests. The moc file
// has to be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(KeyPageTest)
#include "tst_keypage.moc"
