// The pages show the file a player opens, through the real windows: each
// way of opening, each kind of file; the document unchanged and unmarked;
// each edit written where the game takes it, and nothing else changed.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "document/Document.h"
#include "mainpas/Mainpas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;

namespace {

// Written by hand, LF line ends: ";" chains, quotes, a setting inside an
// alias, a comment after a value.
const QByteArray kAutoexec = "// Ann's autoexec\n"
                             "name \"Big Ann\"; color 4 6; cl_yawspeed 180\n"
                             "hostname \"Ann's LAN\"\n"
                             "alias zoom \"fov 50; cl_yawspeed 90\"\n"
                             "bind z zoom\n"
                             "bind f \"toggle r_fullbright\"\n"
                             "sensitivity 7\n"
                             "cl_forwardspeed 400 // fast\n";

// Written by the engine when it quits.
const QByteArray kConfigCfg = "unbindall\r\n"
                              "bind \"f\" \"+jump\"\r\n"
                              "bind \"SHIFT\" \"+speed\"\r\n"
                              "_cl_color \"52\"\r\n"
                              "_cl_name \"Ann\"\r\n"
                              "cl_yawspeed \"140\"\r\n";

// Saved by the program: the shipped template's fifty lines with values in
// its slots, a colour the groups do not list, a binding after them.
QByteArray savedFile()
{
    QFile shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/default.fil"));
    if (!shipped.open(QIODevice::ReadOnly))
        qFatal("no default.fil beside the test");
    QList<QByteArray> lines = shipped.readAll().split('\n');
    // Trimming takes off the carriage return that split leaves on lines ending in CR LF; without
    // it the join below would write two of them on a line.
    for (QByteArray& line : lines)
        line = line.trimmed();
    // Drops the empty piece that split gives after a last line end, so the appended binding lands
    // right behind the template's lines and not after a blank one.
    lines.resize(50);
    // The index is the variable's row in the Variable Speeds list as well: 5 for cl_forwardspeed
    // and 16 for cl_yawspeed, the rows the tests click. The last three slots, 47 to 49, hold name,
    // hostname and colour.
    lines[5] = "cl_forwardspeed 300";
    lines[16] = "cl_yawspeed 180";
    lines[47] = "name Ann";
    lines[48] = "hostname LAN";
    lines[49] = "color 13 2";
    lines << "BIND f +forward";
    return lines.join("\r\n") + "\r\n";
}

} // namespace

// Each test runs a whole program of its own: init makes the directory and the watchers for message
// boxes and questions, openFile starts the program and sets main_, and cleanup takes it all down.
// The helpers that look up controls need openFile to have run first, since main_ is null until
// then.
class FileShownTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyPageShowsTheFile_data();
    void everyPageShowsTheFile();
    void editsWriteWhereTheGameTakesThem_data();
    void editsWriteWhereTheGameTakesThem();
    void valueFollowsTheSelection();
    void keyLabelsTellTheBindingAndTheLine();
    void newAfterOpenResetsAsTyping();
    void valuesAFieldCannotShowAreLeftOut();

private:
    // Starts the program on the shipped data files in a directory of its
    // own, where file is written; opens it as how says: "toolbar", "menu"
    // (the Open dialog from either), "argument" (the file named at start),
    // "built menu" (every page built first).
    void openFile(const QByteArray& bytes, QString how);
    template <typename T> T* w(const char* name) { return child<T>(main_, name); }
    // The colour checked in group ("Shirt" or "Pant"), -1 for none.
    int checked(const char* group);
    void clickVariable(int row)
    {
        // The row is scrolled into view first because the click goes to a point in the viewport;
        // the rectangle of a row out of sight lies outside it, and the click would select nothing.
        auto* list = w<QListWidget>("variable");
        list->scrollToItem(list->item(row));
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    void clickColour(const char* name)
    {
        // Clicks near the left edge at half height, where the round indicator is. A radio button
        // takes clicks only on its indicator and text, so the middle of a wide button with little
        // text could miss.
        auto* button = w<QRadioButton>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // Declared so that the program, the last owner in the list, is also destroyed first, before
    // the watchers and the directory it uses. main_ belongs to the program and is only borrowed
    // here.
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<velkard::test::MessageRecorder> boxes_;
    std::unique_ptr<velkard::test::Answerer> answers_;
    std::unique_ptr<velkard::Application> app_;
    Tmain* main_ = nullptr;
};

void FileShownTest::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    boxes_ = std::make_unique<velkard::test::MessageRecorder>();
    answers_ = std::make_unique<velkard::test::Answerer>();
}

// Runs after a failed test too. The check stands last because a failing QVERIFY2 returns at once,
// and the program and its directory must be gone before the next test starts.
void FileShownTest::cleanup()
{
    // Copied out now, since the object holding the list is destroyed a few lines below.
    const QStringList unexpected = answers_->unexpected;
    velkard::test::programEnded();
    app_.reset();
    main_ = nullptr;
    answers_.reset();
    boxes_.reset();
    work_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void FileShownTest::openFile(const QByteArray& bytes, QString how)
{
    const QString path = work_->filePath(QStringLiteral("player.cfg"));
    QVERIFY(velkard::test::writeFile(path, bytes));
    const QString startDir = QDir::currentPath();
    // The work directory is current only while the program is created and is put back at once, so
    // the test process itself does not move. The Open dialog is later given a bare file name, not
    // a path.
    QVERIFY(QDir::setCurrent(work_->path()));
    app_ = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());
    QVERIFY(QDir::setCurrent(startDir));
    main_ = app_->main;
    // A file named at start is opened before any window shows, so the first thing shown already
    // holds it. An empty string back means there was no error to tell.
    if (how == u"argument")
        QCOMPARE(app_->openAtStart(path.toStdString()), QString());
    app_->showWindows();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    if (how == u"argument")
        return;
    // Cuts the six characters of "built ", so "built menu" goes on as "menu". With the pages built
    // already, opening has to refresh controls that exist, where otherwise they are filled when
    // they are made.
    if (how.startsWith(u"built ")) {
        velkard::test::buildEveryPage(main_);
        how = how.mid(6);
    }
    if (how == u"toolbar")
        QTest::mouseClick(w<QPushButton>("open"), Qt::LeftButton);
    else
        child<QAction>(main_->popupMenu(), "OPen1")->trigger();
    // Cleared before typing so that text already in the field cannot become part of the name.
    auto* name = child<QLineEdit>(app_->open.get(), "fnam");
    name->clear();
    QTest::keyClicks(name, QStringLiteral("player.cfg"));
    QTest::mouseClick(child<QPushButton>(app_->open.get(), "Open"), Qt::LeftButton);
    // Opening must go through without a message box, whichever button or menu entry led to the
    // dialog.
    QCOMPARE(boxes_->boxes.size(), 0);
}

int FileShownTest::checked(const char* group)
{
    // The groups have thirteen buttons, numbered 0 to 12, so group "Pant" and 11 give "Pant11".
    // Colour 13 has no button, and a file that holds it leads to -1.
    for (int i = 0; i < 13; ++i)
        if (child<QRadioButton>(main_, qPrintable(QStringLiteral("%1%2").arg(QLatin1String(group)).arg(i)))
                ->isChecked())
            return i;
    return -1;
}

void FileShownTest::everyPageShowsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hostname");
    QTest::addColumn<int>("shirt");
    QTest::addColumn<int>("pants");
    QTest::addColumn<QString>("yawspeed"); // variable 16
    QTest::addColumn<QString>("forwardspeed"); // variable 5
    QTest::addColumn<QString>("keyF"); // the key label for "f"
    const auto row = [](const char* what, const QByteArray& file, const char* how, const char* name,
                         const char* hostname, int shirt, int pants, const char* yawspeed,
                         const char* forwardspeed, const char* keyF) {
        // The values go in by position, in the order the columns were added above. A new column
        // needs its place in both lists and in the parameters.
        QTest::newRow(what) << file << QString::fromLatin1(how) << QString::fromLatin1(name)
                            << QString::fromLatin1(hostname) << shirt << pants
                            << QString::fromLatin1(yawspeed) << QString::fromLatin1(forwardspeed)
                            << QString::fromLatin1(keyF);
    };
    const char* toggle = "f: toggle r_fullbright (line 6)";
    // The yaw speed is 180 from the chained second line, not the 90 inside the alias, which is
    // only text until the alias is run. The binding of f stands on the sixth line, counted from 1.
    row("a player's autoexec, toolbar Open", kAutoexec, "toolbar", "Big Ann", "Ann's LAN", 4, 6, "180", "400",
        toggle);
    row("the same, named at start", kAutoexec, "argument", "Big Ann", "Ann's LAN", 4, 6, "180", "400",
        toggle);
    // The engine keeps both colours in one number, shirt times 16 plus pants: 52 is 3 * 16 + 4, so
    // shirt 3 and pants 4. The file has no hostname and no cl_forwardspeed, so those fields stay
    // empty.
    row("an engine-written config.cfg, menu Open", kConfigCfg, "menu", "Ann", "", 3, 4, "140", "",
        "f: +jump (line 2)");
    row("the same on pages built before", kConfigCfg, "built menu", "Ann", "", 3, 4, "140", "",
        "f: +jump (line 2)");
    row("a file the program saved, named at start", savedFile(), "argument", "Ann", "LAN", -1, 2, "180",
        "300", "f: +forward (line 51)");
}

void FileShownTest::everyPageShowsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, hostname);
    QFETCH(int, shirt);
    QFETCH(int, pants);
    QFETCH(QString, yawspeed);
    QFETCH(QString, forwardspeed);
    QFETCH(QString, keyF);
    openFile(file, how);
    // A second document loaded from the same bytes is the measure for "unchanged" below. Comparing
    // with the bytes themselves would also count whatever loading does to the text.
    velkard::Document asRead;
    asRead.loadBytes(file.toStdString());

    velkard::test::buildEveryPage(main_);
    QCOMPARE(w<QLineEdit>("name")->text(), name);
    QCOMPARE(w<QLineEdit>("hostname")->text(), hostname);
    choosePage(main_, 1);
    QCOMPARE(checked("Shirt"), shirt);
    QCOMPARE(checked("Pant"), pants);
    choosePage(main_, 2);
    // Row 2 is expected empty for every file and is clicked last, so a value left over from a row
    // clicked before it would be caught.
    for (const auto& [row, value] : { std::pair { 16, yawspeed }, { 5, forwardspeed }, { 2, QString() } }) {
        clickVariable(row);
        QCOMPARE(w<QLineEdit>("val")->text(), value);
    }
    choosePage(main_, 3);
    QTest::keyClicks(w<QLineEdit>("key"), QStringLiteral("f"));
    QCOMPARE(w<QLabel>("bound")->text(), keyF);

    // Showing wrote nothing: no line changed, nothing to save, and the
    // program ends without a question.
    QCOMPARE(main_->temp.text(), asRead.text());
    QVERIFY(!main_->temp.modified());
    QTest::mouseClick(w<QPushButton>("Exit"), Qt::LeftButton);
    QVERIFY(velkard::test::programEnded());
    QVERIFY(answers_->questions.isEmpty());
}

void FileShownTest::editsWriteWhereTheGameTakesThem_data()
{
    // An edit, then each line of the document that changed or was added:
    // "INDEX:TEXT" (by the end, the lines after the file's own).
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("lines");
    // kAutoexec has eight lines, 0 to 7, so index 8 is a new one at the end. The chained line is
    // left whole, and the new line repeats shirt 4 because the command sets both colours.
    QTest::newRow("pants click, the colour on a line of several commands")
        << kAutoexec << "Pant11" << QStringList { "8:color 4 11" };
    // With nothing else on the line, the command is rewritten where it stands and no line is
    // added.
    QTest::newRow("pants click, the colour alone on its line")
        << QByteArray("color 4 6\n") << "Pant11" << QStringList { "0:color 4 11" };
    // No shirt button is checked for colour 13, yet a click on the pants must carry it over from
    // the file and not write some button's number in its place.
    QTest::newRow("pants click, colour 13 kept")
        << savedFile() << "Pant11" << QStringList { "49:color 13 11" };
    QTest::newRow("typed on the end of the name in its slot")
        << savedFile() << "name:ie" << QStringList { "47:name Annie" };
    // The saved file has 51 lines, so the added name is at index 51. The game takes the last one,
    // so that line is edited and the slot at 47 keeps "Ann".
    QTest::newRow("typed on the end of a later name") << savedFile() + "name Bob\r\n"
                                                      << "name:by" << QStringList { "51:name Bobby" };
    QTest::newRow("typed on the end of a quoted name chained")
        << kAutoexec << "name:!" << QStringList { "8:name \"Big Ann!\"" };
    QTest::newRow("a value committed in its slot")
        << savedFile() << "val:16:250" << QStringList { "16:cl_yawspeed 250" };
    // The line with the comment is at index 51 and stays as it is; the new value goes below it at
    // 52, where it is read last and so wins.
    QTest::newRow("a value committed over a later line with a comment")
        << savedFile() + "cl_yawspeed 200 // turn\r\n"
        << "val:16:220" << QStringList { "52:cl_yawspeed 220" };
}

void FileShownTest::editsWriteWhereTheGameTakesThem()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, edit);
    QFETCH(QStringList, lines);
    openFile(file, QStringLiteral("toolbar"));
    // A copy taken after opening and before the edit, so only what the edit itself does can show
    // as a difference.
    const velkard::Document before = main_->temp;

    if (edit.startsWith(u"Pant")) {
        choosePage(main_, 1);
        clickColour(qPrintable(edit));
    } else if (edit.startsWith(u"name:")) {
        // The field shows the name; the cursor stands at its end.
        QTest::keyClicks(w<QLineEdit>("name"), edit.mid(5));
    } else {
        // "val:16:250" splits into the kind, the row to click and the text to type. The old value
        // is selected before typing so that it is replaced and not lengthened.
        const QStringList parts = edit.split(u':');
        choosePage(main_, 2);
        clickVariable(parts[1].toInt());
        w<QLineEdit>("val")->selectAll();
        QTest::keyClicks(w<QLineEdit>("val"), parts[2]);
        QTest::mouseClick(w<QPushButton>("commit"), Qt::LeftButton);
    }

    QStringList changed;
    // Indexes count from 0 here, while the key labels count lines from 1. The test on the count
    // comes first, so a line past the old end is reported without being looked up in the old
    // document.
    for (int i = 0; i < main_->temp.count(); ++i)
        if (i >= before.count() || main_->temp.line(i) != before.line(i))
            changed << QStringLiteral("%1:%2").arg(i).arg(QString::fromStdString(main_->temp.line(i)));
    QCOMPARE(changed, lines);
    QCOMPARE(boxes_->boxes.size(), 0);
}

void FileShownTest::valueFollowsTheSelection()
{
    // Committed, then another variable picked: its own value shows, and a
    // Commit writes what the field holds to that variable.
    openFile(kAutoexec, QStringLiteral("menu"));
    choosePage(main_, 2);
    auto* val = w<QLineEdit>("val");
    // The file does not set this variable, so the field is empty and the text can be typed
    // straight in. The commit then adds a line at the end.
    clickVariable(0);
    QTest::keyClicks(val, QStringLiteral("2.5"));
    QTest::mouseClick(w<QPushButton>("commit"), Qt::LeftButton);
    QCOMPARE(main_->temp.line(main_->temp.count() - 1), std::string("cl_anglespeedkey 2.5"));

    clickVariable(16);
    QCOMPARE(val->text(), QStringLiteral("180"));
    QTest::keyClicks(val, QStringLiteral("5")); // the old value selected: replaced
    QTest::mouseClick(w<QPushButton>("commit"), Qt::LeftButton);
    // The 180 stands in a chained line, so the commit adds a line and leaves the old one. Picking
    // the variable again below must give 5, read from the later line.
    QCOMPARE(main_->temp.line(main_->temp.count() - 1), std::string("cl_yawspeed 5"));
    clickVariable(1);
    QCOMPARE(val->text(), QString());
    clickVariable(0);
    QCOMPARE(val->text(), QStringLiteral("2.5"));
    clickVariable(16);
    QCOMPARE(val->text(), QStringLiteral("5"));
}

void FileShownTest::keyLabelsTellTheBindingAndTheLine()
{
    openFile(kAutoexec, QStringLiteral("toolbar"));
    choosePage(main_, 3);
    auto* bound = w<QLabel>("bound");
    auto* towrite = w<QLabel>("towrite");
    auto* key = w<QLineEdit>("key");
    auto* mvmnt = w<QListWidget>("mvmnt");
    QCOMPARE(bound->text(), QStringLiteral("SHIFT: not bound"));
    QCOMPARE(towrite->text(), QStringLiteral("Commit writes: BIND SHIFT +forward"));
    QTest::keyClicks(key, QStringLiteral("g"));
    QCOMPARE(bound->text(), QStringLiteral("g: not bound"));
    // The field still holds "g" and is emptied first, so that the next key typed stands alone.
    key->clear();
    QTest::keyClicks(key, QStringLiteral("F")); // the key that sends "f"
    QCOMPARE(bound->text(), QStringLiteral("f: toggle r_fullbright (line 6)"));
    mvmnt->setCurrentRow(11);
    w<QCheckBox>("off")->setChecked(true);
    QCOMPARE(towrite->text(), QStringLiteral("Commit writes: BIND f -jump"));

    QTest::mouseClick(w<QPushButton>("Ok"), Qt::LeftButton);
    QCOMPARE(main_->temp.line(main_->temp.count() - 1), std::string("BIND f -jump"));
    QCOMPARE(bound->text(), QStringLiteral("f: -jump (line 9), replacing toggle r_fullbright (line 6)"));
    // Another key chosen: told afresh.
    w<QComboBox>("othrkey")->setCurrentIndex(11); // mouse1
    QCOMPARE(bound->text(), QStringLiteral("mouse1: not bound"));

    // A sequence of held actions: the label keeps its own text, the line
    // to write is the alias pair.
    QTest::mouseClick(w<QPushButton>("enterin"), Qt::LeftButton);
    QTest::keyClicks(key, QStringLiteral("j"));
    // Between the start and Stop, each Ok adds the selected movement to the sequence and writes no
    // line; the next Ok after Stop writes them all at once.
    for (const int movement : { 0, 11, 13 }) {
        mvmnt->setCurrentRow(movement);
        QTest::mouseClick(w<QPushButton>("Ok"), Qt::LeftButton);
    }
    QTest::mouseClick(w<QPushButton>("Stop"), Qt::LeftButton);
    QCOMPARE(w<QLabel>("sequence")->text(), QStringLiteral("BIND j \"+forward;+jump;+attack;"));
    QCOMPARE(bound->text(), QStringLiteral("j: not bound"));
    const QString pair = QStringLiteral("alias +vk_j \"+forward;+jump;+attack\"; "
                                        "alias -vk_j \"-forward;-jump;-attack\"; BIND j +vk_j");
    QCOMPARE(towrite->text(), QStringLiteral("The sequence writes: ") + pair);
    QTest::mouseClick(w<QPushButton>("Ok"), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(main_->temp.line(main_->temp.count() - 1)), pair);
    QCOMPARE(bound->text(), QStringLiteral("j: +vk_j (line 10)"));
}

void FileShownTest::newAfterOpenResetsAsTyping()
{
    // New's resets run through the handlers, from what the pages showed,
    // into the fresh template; they leave nothing to save.
    openFile(kAutoexec, QStringLiteral("argument"));
    // The file was only shown and not edited, so no question about saving is expected; cleanup
    // would report one.
    QTest::mouseClick(w<QPushButton>("New"), Qt::LeftButton);
    QCOMPARE(w<QLineEdit>("name")->text(), QString());
    // The slots keep their command and a space with no value after it, ready to be filled where
    // they stand.
    QCOMPARE(main_->temp.line(47), std::string("name "));
    QCOMPARE(main_->temp.line(48), std::string("hostname "));
    QCOMPARE(main_->temp.line(49), std::string("color 0 0"));
    QVERIFY(!main_->temp.modified());
    choosePage(main_, 1);
    QCOMPARE(checked("Shirt"), 0);
    QCOMPARE(checked("Pant"), 0);
}

void FileShownTest::valuesAFieldCannotShowAreLeftOut()
{
    // A tab, an unassigned byte, DEL: not shown, and not written back
    // unless the field is edited; colours as the game takes them.
    openFile(QByteArray("name \"a\tb\"\nhostname \"x\x81y\"\ncolor 14 200\nsv_gravity \"12\x7f\"\n"),
        QStringLiteral("menu"));
    // Taken after opening, so the comparison below tells only whether showing the values wrote
    // anything.
    const std::string before = main_->temp.text();
    QCOMPARE(w<QLineEdit>("name")->text(), QString());
    QCOMPARE(w<QLineEdit>("hostname")->text(), QString());
    choosePage(main_, 1);
    QCOMPARE(checked("Shirt"), -1); // 13
    // The game keeps the low four bits of a colour and holds the result to 13 at most: 200 is 12 *
    // 16 + 8 and gives 8, while 14 becomes 13, which has no button.
    QCOMPARE(checked("Pant"), 8);
    choosePage(main_, 2);
    clickVariable(33);
    QCOMPARE(w<QLineEdit>("val")->text(), QString());
    QCOMPARE(main_->temp.text(), before);
    QVERIFY(!main_->temp.modified());

    // The field looked empty, so the one letter typed is the whole new value and replaces the
    // hidden one on its own line.
    QTest::keyClicks(w<QLineEdit>("hostname"), QStringLiteral("q"));
    QCOMPARE(main_->temp.line(1), std::string("hostname q"));
}

QTEST_MAIN(FileShownTest)
#include "tst_fileshown.moc"
