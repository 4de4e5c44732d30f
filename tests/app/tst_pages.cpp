// The Player Data, Uniform Colors and Variable Speeds pages, driven through
// their real widgets, asserting on the document.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Execpas.h"
#include "gui/TextColours.h"
#include "mainpas/Mainpas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;

class PagesTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keystrokesRewriteTheirSlot_data();
    void keystrokesRewriteTheirSlot();
    void nicknameStopsWhereTheGameDoes();
    void lineEndsInAFieldNeverSplitTheSlot();
    void colourClickRebuildsSlotFromBothGroups();
    void colourItemsShowMatchingSwatches();
    void swatchesStandOutOfEveryTheme_data();
    void swatchesStandOutOfEveryTheme();
    void variableClickShowsDescription_data();
    void variableClickShowsDescription();
    void commitWritesTemplateHeadAndValue();
    void typingAfterPickingReplacesTheOldValue();
    void commitWithoutSelectionWritesNothing();
    void refusedWritePutsTheFieldBack_data();
    void refusedWritePutsTheFieldBack();
    void refusedColourPutsTheGroupsBack();
    void executionCommandsButtonShowsDialog();

private:
    // The rectangle from visualItemRect is in viewport coordinates, so the click goes to the
    // viewport and not to the list, whose frame would shift it. A row scrolled out of sight has a
    // rectangle outside the viewport, so scroll to it before calling this.
    void clickItem(QListWidget* list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

void PagesTest::init()
{
    prepare();
    launch();
}

void PagesTest::cleanup()
{
    finish();
}

void PagesTest::keystrokesRewriteTheirSlot_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    // One expected line for each typed character: entry i is the slot after i + 1 keys, so the
    // list must be as long as the typed text.
    QTest::newRow("name") << "name" << 47 << "Ann" << QStringList { "name A", "name An", "name Ann" };
    // Quotes come in with the key that makes them necessary. After the first letter the value is
    // one word and stands bare; the blank then brings the quotes, before the second word has
    // begun.
    QTest::newRow("hostname of two words quoted")
        << "hostname" << 48 << "a b" << QStringList { "hostname a", "hostname \"a \"", "hostname \"a b\"" };
    // A semicolon ends a command on a console line, so an unquoted A;q would set the name to A and
    // run q as a second command.
    QTest::newRow("name semicolon quoted")
        << "name" << 47 << "A;q" << QStringList { "name A", "name \"A;\"", "name \"A;q\"" };
}

void PagesTest::keystrokesRewriteTheirSlot()
{
    QFETCH(QString, field);
    QFETCH(int, slot);
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    auto* edit = child<QLineEdit>(main_, qPrintable(field));
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(edit, typed.at(i).toLatin1());
        QCOMPARE(QString::fromStdString(main_->temp.line(slot)), lines.at(i));
    }
    // Emptying the field keeps the head and its trailing blank.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(QString::fromStdString(main_->temp.line(slot)), field + ' ');
    // Still 50 lines: the keys replaced the slot and inserted nothing, which would have moved the
    // slots behind it.
    QCOMPARE(main_->temp.count(), 50);
}

// The game keeps 15 characters of a name; the host name has no such limit.
void PagesTest::nicknameStopsWhereTheGameDoes()
{
    const QString typed = QStringLiteral("abcdefghijklmnopqrst");
    QTest::keyClicks(child<QLineEdit>(main_, "name"), typed);
    QTest::keyClicks(child<QLineEdit>(main_, "hostname"), typed);
    QCOMPARE(main_->temp.line(47), "name " + typed.left(15).toStdString());
    QCOMPARE(main_->temp.line(48), "hostname " + typed.toStdString());
}

void PagesTest::lineEndsInAFieldNeverSplitTheSlot()
{
    auto* name = child<QLineEdit>(main_, "name");
    // setText hands over the line ends in one change. A raw CR LF in the value would turn one line
    // into two and push the host name out of index 48. What takes their place is left open: the
    // test asks just that none is left.
    name->setText(QStringLiteral("a\r\nb"));
    QCOMPARE(main_->temp.count(), 50);
    const std::string line = main_->temp.line(47);
    QCOMPARE(line.find_first_of("\r\n"), std::string::npos);
    QCOMPARE(main_->temp.line(48), std::string("hostname UNNAMED"));
}

void PagesTest::colourClickRebuildsSlotFromBothGroups()
{
    choosePage(main_, 1);
    auto click = [this](const char* name, bool rowEnd = false) {
        auto* button = child<QRadioButton>(main_, name);
        const int x = rowEnd ? button->width() - 4 : 8;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, button->height() / 2));
    };
    // The slot carries both colours, shirt first, so a click in one group has to take the other's
    // from what is set. Starting from 0 0 the clicks give 0 6, then 4 6, then 12 6: the pants
    // colour stays through both shirt clicks.
    click("Pant6");
    QCOMPARE(main_->temp.line(49), std::string("color 0 6"));
    // A click anywhere on an item's row picks it, as in a radio group.
    click("Shirt4", true);
    QCOMPARE(main_->temp.line(49), std::string("color 4 6"));
    click("Shirt12");
    QCOMPARE(main_->temp.line(49), std::string("color 12 6"));
}

void PagesTest::colourItemsShowMatchingSwatches()
{
    choosePage(main_, 1);
    auto colourOf
        = [](QRadioButton* button) { return button->icon().pixmap(12, 12).toImage().pixelColor(6, 6); };
    // By number; a name shown twice shows the same swatch.
    const QStringList names = { "White", "Brown", "Light Blue Green", "Green/Brown", "Maroon", "Light Brown",
        "Pink", "Light Brown", "Purple", "Purple", "Gray Brown", "Hunter Green", "Yellow/Brown" };
    for (const char* group : { "Shirt", "Pant" }) {
        QCOMPARE(child<QGroupBox>(main_, group)->findChildren<QRadioButton*>().size(), 13);
        for (int i = 0; i < 13; ++i) {
            auto* a = child<QRadioButton>(main_, qPrintable(QStringLiteral("%1%2").arg(group).arg(i)));
            QCOMPARE(a->text(), names[i]);
            for (int j = 0; j < 13; ++j) {
                auto* b = child<QRadioButton>(main_, qPrintable(QStringLiteral("Shirt%1").arg(j)));
                // Compares two truths, so it fails both ways: numbers 5 and 7, both Light Brown,
                // must match, while 4 and 5 must differ.
                QCOMPARE(colourOf(a) == colourOf(b), names[i] == names[j]);
            }
        }
    }
    // Names and colours agree at the ends of the scale.
    QVERIFY(colourOf(child<QRadioButton>(main_, "Shirt0")).lightness() > 200);
    const QColor green = colourOf(child<QRadioButton>(main_, "Shirt11"));
    QVERIFY(green.green() > green.red() && green.green() > green.blue());
}

void PagesTest::swatchesStandOutOfEveryTheme_data()
{
    QTest::addColumn<QColor>("window");
    QTest::newRow("light (the default)") << QColor();
    QTest::newRow("dark grey") << QColor(0x2d, 0x2d, 0x2d);
    QTest::newRow("dark blue grey") << QColor(0x31, 0x36, 0x3b);
    QTest::newRow("black") << QColor(Qt::black);
}

void PagesTest::swatchesStandOutOfEveryTheme()
{
    // The theme changes once the page is built, as a desktop's theme
    // switch does: each swatch's edge stands out from the group's
    // background by the contrast a graphic needs, the darkest colours
    // (Maroon, Purple, Hunter Green) on a dark theme too.
    choosePage(main_, 1);
    QFETCH(QColor, window);
    // The palette belongs to the whole application and outlives the row's window, so it is kept
    // here and set again at the end; otherwise a dark row would colour the rows after it.
    const QPalette start = QApplication::palette();
    if (window.isValid()) {
        QPalette palette = start;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(palette);
    }
    // The new palette reaches the widgets through the event loop, the
    // window last.
    if (window.isValid())
        QTRY_COMPARE(main_->palette().color(QPalette::Window), window);
    for (const char* group : { "Shirt", "Pant" }) {
        const QColor background = child<QGroupBox>(main_, group)->palette().color(QPalette::Window);
        for (int i = 0; i < 13; ++i) {
            auto* button = child<QRadioButton>(main_, qPrintable(QStringLiteral("%1%2").arg(group).arg(i)));
            const QImage image = button->icon().pixmap(12, 12).toImage();
            // Pixels run from 0 to 11, so these are the top left corner and the middles of the
            // right, bottom and left sides. Each has to pass by itself.
            for (const QPoint edge : { QPoint(0, 0), QPoint(11, 6), QPoint(6, 11), QPoint(0, 6) }) {
                const double contrast = velkard::gui::contrastRatio(image.pixelColor(edge), background);
                QVERIFY2(contrast >= velkard::gui::kGraphicContrast,
                    qPrintable(QStringLiteral("%1: %2").arg(button->objectName()).arg(contrast)));
            }
        }
    }
    QApplication::setPalette(start);
}

void PagesTest::variableClickShowsDescription_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    QTest::newRow("described") << 0 << "description 0";
    QTest::newRow("question mark") << 3 << "Unknown Purpose";
    QTest::newRow("blank and question mark") << 4 << " ?";
    QTest::newRow("markup shown as it stands") << 5 << "<b>bold</b> &amp;";
    QTest::newRow("last") << 46 << "description 46";
}

void PagesTest::variableClickShowsDescription()
{
    QFETCH(int, row);
    QFETCH(QString, shown);
    choosePage(main_, 2);
    auto* variable = child<QListWidget>(main_, "variable");
    QCOMPARE(velkard::test::rowTexts(variable),
        QStringList({ "cl_angelspeedkey", "cl_backspeed", "cl_bob", "cl_bobcycle", "cl_bobup ",
            "cl_forwardspeed", "cl_movespeedkey", "cl_nolerp", "cl_pitchcenterspeed", "cl_pitchdriftspeed",
            "cl_pitchspeed", "cl_rollangle", "cl_rollspeed", "cl_sidespeed", "cl_ticrate", "cl_upspeed",
            "cl_yawspeed", "host_framerate", "host_linerefresh", "net_messagetimeout", "net_nakgracetime",
            "net_packettimeout", "scr_colorcon", "scr_conspeed", "scr_ofsx", "scr_ofsy", "scr_ofsz",
            "scr_xparcon", "sfx_asynch", "snd_timing", "sv_accelerate", "sv_aim", "sv_friction", "sv_gravity",
            "sv_idealpitchscale", "sv_maxspeed", "sv_nostep ", "sv_stopspeed", "sys_nostdout", "sys_ticrate",
            "v_kickpitch", "v_kickroll", "v_kicktime", "vid_mode", "vid_nummodes", "vid_testmode",
            "vid_wait" }));
    variable->scrollToItem(variable->item(row));
    clickItem(variable, row);
    auto* arg = child<QLabel>(main_, "arg");
    QCOMPARE(arg->text(), shown);
    // A QLabel left to guess the format would render row 5's markup as bold text, and its text()
    // would still compare equal; so the format is checked as well.
    QCOMPARE(arg->textFormat(), Qt::PlainText);
    QCOMPARE(arg->width(), 160);
    QTRY_VERIFY(child<QLineEdit>(main_, "val")->hasFocus());

    // Ctrl+click on the selected item keeps it selected.
    QTest::mouseClick(variable->viewport(), Qt::LeftButton, Qt::ControlModifier,
        variable->visualItemRect(variable->item(row)).center());
    // In a single-selection list Qt lets Ctrl+click take the selection away again, which would
    // leave commit without a row.
    QCOMPARE(variable->selectedItems().size(), 1);
    QCOMPARE(arg->text(), shown);
}

void PagesTest::commitWritesTemplateHeadAndValue()
{
    choosePage(main_, 2);
    auto* variable = child<QListWidget>(main_, "variable");
    auto* val = child<QLineEdit>(main_, "val");
    clickItem(variable, 5);
    QTest::keyClicks(val, QStringLiteral("400"));
    QTest::mouseClick(child<QPushButton>(main_, "commit"), Qt::LeftButton);
    QCOMPARE(main_->temp.line(5), std::string("head5 400"));
    QCOMPARE(val->text(), QStringLiteral("400"));
    QCOMPARE(variable->currentRow(), 5);

    // An empty value leaves the head and one blank.
    val->clear();
    QTest::mouseClick(child<QPushButton>(main_, "commit"), Qt::LeftButton);
    QCOMPARE(main_->temp.line(5), std::string("head5 "));
    QCOMPARE(main_->temp.line(4), std::string("head4"));
}

void PagesTest::typingAfterPickingReplacesTheOldValue()
{
    choosePage(main_, 2);
    auto* variable = child<QListWidget>(main_, "variable");
    auto* val = child<QLineEdit>(main_, "val");
    auto* commit = child<QPushButton>(main_, "commit");
    main_->activateWindow();
    // hasFocus() is true for a widget only in the active window, so without this wait the focus
    // checks below could time out.
    QVERIFY(QTest::qWaitForWindowActive(main_));
    clickItem(variable, 5);
    QTest::keyClicks(val, QStringLiteral("999"));
    QTest::mouseClick(commit, Qt::LeftButton);
    QCOMPARE(main_->temp.line(5), std::string("head5 999"));

    // Typed at once after each pick, as the focus invites.
    clickItem(variable, 6);
    QTRY_VERIFY(val->hasFocus());
    QTest::keyClicks(val, QStringLiteral("2"));
    QTest::mouseClick(commit, Qt::LeftButton);
    QCOMPARE(main_->temp.line(6), std::string("head6 2"));
    clickItem(variable, 5);
    QTRY_VERIFY(val->hasFocus());
    QTest::keyClicks(val, QStringLiteral("7"));
    QTest::mouseClick(commit, Qt::LeftButton);
    QCOMPARE(main_->temp.line(5), std::string("head5 7"));
}

void PagesTest::commitWithoutSelectionWritesNothing()
{
    choosePage(main_, 2);
    const std::string before = main_->temp.text();
    QTest::keyClicks(child<QLineEdit>(main_, "val"), QStringLiteral("1"));
    QTest::mouseClick(child<QPushButton>(main_, "commit"), Qt::LeftButton);
    QCOMPARE(main_->temp.text(), before);
    QVERIFY(boxes_->boxes.isEmpty());
}

// Appends lines until the document holds exactly its largest text, so
// that any slot write that grows the text is refused.
void fillToTheCap(velkard::Document& document)
{
    // Every append takes its length plus 2 bytes for the CR LF. The loop ends at a gap of 0; a gap
    // of 2 is filled by an empty line. The gap must not be 1 on entry. New lines go to the end, so
    // slots 0 to 49 keep their index.
    while (const std::size_t gap = velkard::kMaxTextSize - document.size()) {
        std::size_t length = std::min<std::size_t>(velkard::kMaxLineLength, gap - 2);
        // For example, with a gap of kMaxLineLength + 3 a full line would leave 1 byte, less than
        // an empty line needs. One letter less leaves 2, which the next round fills with an empty
        // line.
        if (gap - (length + 2) == 1)
            --length; // a gap of one byte could not be filled
        document.append(std::string(length, 'x'));
    }
}

// A refused write puts the field back to the value the document still
// sets, so that what the field shows is what will be saved.
void PagesTest::refusedWritePutsTheFieldBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("before"); // typed while the text has room
    QTest::addColumn<QString>("held"); // or a line at the slot's index instead
    QTest::addColumn<QString>("typed"); // then, at the cap
    QTest::addColumn<QString>("shown"); // the field afterwards
    QTest::addColumn<QString>("line"); // the slot afterwards
    // Two keys at the cap, so two refusals: Z with e is put back to Z before d arrives, which is
    // refused in turn.
    QTest::newRow("nickname") << "name" << 47 << "Z"
                              << ""
                              << "ed"
                              << "Z"
                              << "name Z";
    // The field shows the bare value a b while the slot holds it in quotes, so putting the field
    // back means reading the value out of the line and not copying its text.
    QTest::newRow("quoted nickname") << "name" << 47 << "a b"
                                     << ""
                                     << "c"
                                     << "a b"
                                     << "name \"a b\"";
    QTest::newRow("host name") << "hostname" << 48 << "q"
                               << ""
                               << "uake"
                               << "q"
                               << "hostname q";
    QTest::newRow("a slot holding another line") << "name" << 47 << ""
                                                 << "echo"
                                                 << "abcd"
                                                 << ""
                                                 << "echo";
    // Not the slot's line (it runs a second command), but it sets the name.
    QTest::newRow("a name line chaining a command") << "name" << 47 << ""
                                                    << "name Bob; quit"
                                                    << "x"
                                                    << "Bob"
                                                    << "name Bob; quit";
}

void PagesTest::refusedWritePutsTheFieldBack()
{
    QFETCH(QString, field);
    QFETCH(int, slot);
    QFETCH(QString, before);
    QFETCH(QString, held);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, line);
    auto* edit = child<QLineEdit>(main_, qPrintable(field));
    QTest::keyClicks(edit, before);
    if (!held.isEmpty()) {
        // As a file holding that line at the slot's index opens.
        velkard::Document& doc = main_->temp;
        // The text is put together anew with the slot's line exchanged and is loaded whole, as an
        // opened file is, so the field is refreshed from a line that was not typed there.
        std::string text;
        for (int i = 0; i < doc.count(); ++i)
            text += (i == slot ? held.toStdString() : doc.line(i)) + "\r\n";
        doc.loadBytes(text);
    }
    fillToTheCap(main_->temp);
    const std::string text = main_->temp.text();

    QTest::keyClicks(edit, typed);

    // One box for each refused key: typing "abcd" gives the message four times.
    QCOMPARE(boxes_->errors(), QStringList(typed.size(), QStringLiteral("Unable to insert a line.")));
    QCOMPARE(edit->text(), shown);
    QCOMPARE(QString::fromStdString(main_->temp.line(slot)), line);
    QCOMPARE(main_->temp.text(), text);
}

void PagesTest::refusedColourPutsTheGroupsBack()
{
    choosePage(main_, 1);
    fillToTheCap(main_->temp);
    // Shirt12 and not a one-digit number: "color 12 0" is one byte longer than "color 0 0" and
    // hits the cap, whereas "color 4 0" has the same length and would fit.
    auto* shirt = child<QRadioButton>(main_, "Shirt12");
    QTest::mouseClick(shirt, Qt::LeftButton, {}, QPoint(8, shirt->height() / 2));

    QCOMPARE(boxes_->errors(), QStringList { "Unable to insert a line." });
    QCOMPARE(main_->temp.line(49), std::string("color 0 0"));
    // The click has already checked Shirt12 when the write is refused, so the group has to be set
    // back to the document's colour.
    QVERIFY(child<QRadioButton>(main_, "Shirt0")->isChecked());
    QVERIFY(!shirt->isChecked());
    QVERIFY(child<QRadioButton>(main_, "Pant0")->isChecked());
}

void PagesTest::executionCommandsButtonShowsDialog()
{
    choosePage(main_, 2);
    QTest::mouseClick(child<QPushButton>(main_, "execcmmands"), Qt::LeftButton);
    QVERIFY(app_->exec->isVisible());
}

QTEST_MAIN(PagesTest)
#include "tst_pages.moc"
