// The Game Settings page on a player's file, through the real windows: what
// each control shows, the one line a change writes and every other line
// kept, the slider's pause, refused values, and Variable Speeds and this
// page each showing what the other wrote.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Savepas.h"
#include "document/Document.h"
#include "gui/Announcer.h"
#include "mainpas/GameSettingsPage.h"
#include "mainpas/Mainpas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;

namespace {

// A player's autoexec.cfg, LF line ends.
const QByteArray kAutoexec = "// Ann's autoexec\n"
                             "name \"Big Ann\"; color 4 6\n"
                             "sensitivity 7\n"
                             "fov 110\n"
                             "bind f \"toggle r_fullbright\"\n";

} // namespace

// Each test gets a directory and a program of its own, and start must run before any control is
// looked up. before_ holds the document as opened, and changed compares the present one with it,
// so a test states exactly which lines its action wrote.
class GameSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheFileAndWritesNothing_data();
    void showsTheFileAndWritesNothing();
    void aChangeWritesOneLine_data();
    void aChangeWritesOneLine();
    void sliderWritesOnceLetGoOrAfterAPause();
    void refusedValueShowsTheLimit_data();
    void refusedValueShowsTheLimit();
    void variableSpeedsAndThisPageShowEachOthersLines();
    void readAsTheEngineChosenForTheFile();
    void descriptionsTellWhatNoCurrentEngineReads_data();
    void descriptionsTellWhatNoCurrentEngineReads();

private:
    // Starts the program on the shipped data files with file named at
    // start, then shows the Game Settings page.
    void start(const QByteArray& file);
    template <typename T> T* w(const char* name) { return child<T>(main_, name); }
    // The document's lines that changed or were added, "INDEX:TEXT".
    QStringList changed() const;

    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<velkard::test::MessageRecorder> boxes_;
    std::unique_ptr<velkard::Application> app_;
    Tmain* main_ = nullptr;
    // Not cleared between tests; start overwrites it, so it has a meaning only after start.
    velkard::Document before_;
};

void GameSettingsTest::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    boxes_ = std::make_unique<velkard::test::MessageRecorder>();
}

void GameSettingsTest::cleanup()
{
    // The program goes before the message recorder and the directory, as it may still use both
    // while it ends. main_ points into the program and is cleared with it.
    velkard::test::programEnded();
    app_.reset();
    main_ = nullptr;
    boxes_.reset();
    work_.reset();
}

void GameSettingsTest::start(const QByteArray& file)
{
    const QString path = work_->filePath(QStringLiteral("autoexec.cfg"));
    QVERIFY(velkard::test::writeFile(path, file));
    app_ = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());
    main_ = app_->main;
    // Opened by its full path before the windows show, so the program begins with the player's
    // file and no dialog is needed. An empty string back means no error.
    QCOMPARE(app_->openAtStart(path.toStdString()), QString());
    app_->showWindows();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    // The copy is made before the page is chosen. A write caused by merely building or filling the
    // page would then appear in changed and fail the test.
    before_ = main_->temp;
    choosePage(main_, 4);
}

QStringList GameSettingsTest::changed() const
{
    QStringList lines;
    // Line indexes count from 0, and the result is in the order of the document, not of the edits.
    // The count is tested first so that added lines are not looked up in the shorter copy.
    for (int i = 0; i < main_->temp.count(); ++i)
        if (i >= before_.count() || main_->temp.line(i) != before_.line(i))
            lines << QStringLiteral("%1:%2").arg(i).arg(QString::fromStdString(main_->temp.line(i)));
    return lines;
}

void GameSettingsTest::showsTheFileAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each field's text, and the controls marked "default".
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("defaults");
    // Only sensitivity and fov are set in this file, so their labels are blank and the other ten
    // are marked. The texts come in the order in which the test below reads the fields.
    QTest::newRow("a player's autoexec")
        << kAutoexec << QStringList { "7", "110", "110", "1", "1", "0.7", "1", "72" }
        << QStringList { "invertMouse", "mouseLook", "alwaysRun", "viewSize", "gamma", "contrast",
               "crosshair", "volume", "musicVolume", "maxFps" };
    // Outside the sliders' ranges: at their ends, the fields as the file has them.
    QTest::newRow("values past the sliders' ends")
        << QByteArray(
               "sensitivity 15\nfov 200\nhost_maxfps 0x48\nm_pitch -0.022\n+mlook\ncl_forwardspeed 400\n")
        << QStringList { "15", "200", "110", "1", "1", "0.7", "1", "72" }
        << QStringList { "viewSize", "gamma", "contrast", "crosshair", "volume", "musicVolume" };
}

void GameSettingsTest::showsTheFileAndWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, defaults);
    start(file);
    QStringList shown;
    for (const char* name : { "sensitivityValue", "fovValue", "viewSizeValue", "gammaValue", "contrastValue",
             "volumeValue", "musicVolumeValue", "maxFpsValue" })
        shown << w<QLineEdit>(name)->text();
    QCOMPARE(shown, fields);
    QStringList marked;
    // Each setting's label has the setting's name with "Default" added, so "fov" leads to
    // "fovDefault". The names found are collected in this fixed order, which the expected lists
    // follow.
    for (const char* name : { "sensitivity", "invertMouse", "mouseLook", "alwaysRun", "fov", "viewSize",
             "gamma", "contrast", "crosshair", "volume", "musicVolume", "maxFps" })
        if (w<QLabel>(qPrintable(QLatin1String(name) + QLatin1String("Default")))->text() == u"default")
            marked << QLatin1String(name);
    QCOMPARE(marked, defaults);
    // True for the second data row alone, the one with values past the sliders' ends.
    if (file.contains("fov 200")) {
        QCOMPARE(w<QSlider>("sensitivity")->value(), w<QSlider>("sensitivity")->maximum());
        QCOMPARE(w<QSlider>("fov")->value(), w<QSlider>("fov")->maximum());
        QVERIFY(w<QCheckBox>("invertMouse")->isChecked());
        QCOMPARE(w<QComboBox>("alwaysRun")->currentText(), QStringLiteral("vanilla"));
        // 72 is the highest rate without a warning; the text appears only above it.
        QCOMPARE(w<QLabel>("maxFpsWarning")->text(), QString());
        // Pressed and let go where it stands: not written back.
        auto* fov = w<QSlider>("fov");
        // The slider stands at its end while the file says 200. Letting go without a move must not
        // write the slider's end over the file's larger value.
        fov->setSliderDown(true);
        fov->setSliderDown(false);
    }

    // Away and back, Tab through every control: nothing is written, nothing
    // to save.
    choosePage(main_, 0);
    choosePage(main_, 4);
    w<QSlider>("sensitivity")->setFocus(Qt::TabFocusReason);
    // The key goes to whichever control has the focus at that moment, so each press leaves one
    // control and enters the next. A control that wrote its value on losing the focus would be
    // found here.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Waits a little longer than the sliders' pause, so a write still pending would have happened
    // before the document is compared.
    QTest::qWait(GameSettingsPage::kSettleMilliseconds + 100);
    QCOMPARE(main_->temp.text(), before_.text());
    QVERIFY(!main_->temp.modified());
    QCOMPARE(boxes_->boxes.size(), 0);
}

void GameSettingsTest::aChangeWritesOneLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edit"); // a field ("fovValue=120"), a box or a choice ("alwaysRun=2")
    QTest::addColumn<QStringList>("lines");
    // The line with fov is the fourth, index 3, and is rewritten in place.
    QTest::newRow("field typed, the file's own line")
        << kAutoexec << "fovValue=120" << QStringList { "3:fov 120" };
    // The spaces around the number and the zero at its end are dropped, so the line holds 0.8.
    QTest::newRow("a value as the engine takes it")
        << kAutoexec << "sensitivityValue= 0.80 " << QStringList { "2:sensitivity 0.8" };
    // The file has five lines, 0 to 4, and none of them sets volume, so the setting goes to index
    // 5.
    QTest::newRow("a setting the file lacks, a line added")
        << kAutoexec << "volumeValue=0.3" << QStringList { "5:volume 0.3" };
    // The empty file stands for the shipped template, loaded by the test. Choice 1 is "vanilla",
    // one choice that takes three lines: both speeds go into their slots at 1 and 5, and
    // cl_alwaysrun, which has no slot, is added after the fifty lines.
    QTest::newRow("in the template's slot")
        << QByteArray() << "alwaysRun=1"
        << QStringList { "1:cl_backspeed 400", "5:cl_forwardspeed 400", "50:cl_alwaysrun 0" };
    // Inverting is done by the sign: a negative m_pitch turns the up and down movement of the
    // mouse round.
    QTest::newRow("invert mouse") << kAutoexec << "invertMouse" << QStringList { "5:m_pitch -0.022" };
    QTest::newRow("mouse look off") << kAutoexec << "mouseLook" << QStringList { "5:-mlook" };
    // The command stands alone on its line, so it is replaced at index 1. Without such a line, as
    // in the row above, one is added at the end.
    QTest::newRow("the engine's +mlook line rewritten")
        << QByteArray("bind w +forward\n+mlook\n") << "mouseLook" << QStringList { "1:-mlook" };
    QTest::newRow("crosshair") << kAutoexec << "crosshair" << QStringList { "5:crosshair 1" };
    // The state shown chosen again: the file's own speed is kept.
    QTest::newRow("always run \"off\" again")
        << QByteArray("cl_forwardspeed 150\n") << "alwaysRun=0" << QStringList {};
}

void GameSettingsTest::aChangeWritesOneLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, edit);
    QFETCH(QStringList, lines);
    if (file.isEmpty()) {
        // The shipped template, saved: every setting in its slot.
        QFile shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/default.fil"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        file = shipped.readAll();
    }
    start(file);
    // "fovValue=120" gives the control's name and the text to type. A check box has no "=", so its
    // value is empty and is not used.
    const QString name = edit.section(u'=', 0, 0);
    const QString value = edit.section(u'=', 1);
    // The kind of control follows from the name: a field ends in "Value", a check box is found by
    // searching for it, and what remains is a choice.
    if (name.endsWith(u"Value")) {
        auto* field = w<QLineEdit>(qPrintable(name));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, value);
        // Return hands in the typed text; until then the field is only being edited.
        QTest::keyClick(field, Qt::Key_Return);
    } else if (auto* box = main_->findChild<QCheckBox*>(name)) {
        // Clicks at the left edge, where the box is drawn. A check box reacts only on its box and
        // text, so the middle of a wide one could miss.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    } else {
        auto* choice = w<QComboBox>(qPrintable(name));
        choice->setFocus();
        // Each press moves one entry down, so the loop ends at the wanted index. For choice 0 it
        // does not run at all.
        while (choice->currentIndex() < value.toInt())
            QTest::keyClick(choice, Qt::Key_Down);
        // With the wanted entry already current no key is pressed, so the signal for a pick is
        // sent by hand. Otherwise the row would pass without the page being asked to do anything.
        if (lines.isEmpty())
            emit choice->activated(value.toInt()); // as a pick in its open list
    }
    QCOMPARE(changed(), lines);
    QCOMPARE(boxes_->boxes.size(), 0);
    if (lines.isEmpty())
        return;
    // A screen reader hears each line written.
    const QString heard = velkard::gui::lastAnnouncement(main_);
    QVERIFY2(heard.startsWith(u"Set: "), qPrintable(heard));
    // Cuts the index off, so "3:fov 120" is looked for as "fov 120" in what was announced.
    for (const QString& line : lines)
        QVERIFY2(heard.contains(line.section(u':', 1)), qPrintable(heard));
    // The page shows the change, no longer as the default.
    if (name.endsWith(u"Value")) {
        // Takes the five letters of "Value" off: "fovValue" becomes "fov", whose mark is the label
        // "fovDefault".
        const QString setting = name.chopped(5);
        QCOMPARE(w<QLabel>(qPrintable(setting + QLatin1String("Default")))->text(), QString());
    }
}

void GameSettingsTest::sliderWritesOnceLetGoOrAfterAPause()
{
    start(kAutoexec);
    auto* fov = w<QSlider>("fov");
    fov->setFocus();
    // Three steps by keys: the field follows, the line waits for the pause.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(fov, Qt::Key_Right);
    // From 110, three steps of 5 give 125. The field shows it at once, while the document is still
    // untouched on the next line.
    QCOMPARE(w<QLineEdit>("fovValue")->text(), QStringLiteral("125"));
    QCOMPARE(changed(), QStringList());
    // Tries again until the line appears, so the test does not depend on the exact length of the
    // pause.
    QTRY_COMPARE(changed(), QStringList { "3:fov 125" });

    // Dragged: written once, when let go.
    auto* sensitivity = w<QSlider>("sensitivity");
    // Pressing and moving the handle from code stands for a drag with the mouse. The two positions
    // show that steps on the way are not written.
    sensitivity->setSliderDown(true);
    sensitivity->setSliderPosition(10);
    sensitivity->setSliderPosition(11);
    QCOMPARE(w<QLineEdit>("sensitivityValue")->text(), QStringLiteral("6.5"));
    // The wait is longer than the pause, yet nothing may be written while the handle is held: a
    // drag ends by letting go, not by resting.
    QTest::qWait(GameSettingsPage::kSettleMilliseconds + 100);
    QCOMPARE(changed(), QStringList { "3:fov 125" });
    sensitivity->setSliderDown(false);
    // Sensitivity was written second but is listed first, because its line comes earlier in the
    // file.
    QCOMPARE(changed(), (QStringList { "2:sensitivity 6.5", "3:fov 125" }));

    // Brightness runs as the game's menu shows it: to the right, a lower gamma.
    auto* gamma = w<QSlider>("gamma");
    gamma->setFocus();
    // One step to the right lowers gamma from 1 to 0.95. This write is left pending on purpose and
    // is found again after the save below.
    QTest::keyClick(gamma, Qt::Key_Right);
    QCOMPARE(w<QLineEdit>("gammaValue")->text(), QStringLiteral("0.95"));
    QVERIFY(gamma->invertedAppearance());

    // Moved by a key, then saved at once: the save holds it.
    auto* maxFps = w<QSlider>("maxFps");
    maxFps->setFocus();
    QTest::keyClick(maxFps, Qt::Key_Right);
    QCOMPARE(w<QLabel>("maxFpsWarning")->text(), QStringLiteral("host_maxfps above 72 breaks physics."));
    // Called with no wait after the key, so the pause has not run out. Saving has to write the
    // pending values first, or the saved text would lack the last move.
    main_->SaveClick();
    // Skips the two lines checked before. The step of 2 takes the frame rate from 72 to 74, and
    // both settings are new to the file, so they follow its five lines at 5 and 6.
    QCOMPARE(changed().mid(2), (QStringList { "5:gamma 0.95", "6:host_maxfps 74" }));
    app_->save->closeDialog();

    // Moved again, then Ctrl+S at once: the file written in place holds it.
    QTRY_COMPARE(QApplication::activeWindow(), main_);
    maxFps->setFocus();
    QTest::keyClick(maxFps, Qt::Key_Right);
    // The expected number is read from the field, so the check holds for whatever step the slider
    // takes.
    const QString shown = w<QLineEdit>("maxFpsValue")->text();
    QTest::keySequence(maxFps, QKeySequence(QStringLiteral("Ctrl+S")));
    // The line ends on both sides make sure that a whole line matches and not a part of one. They
    // are CR LF although the file was opened with LF alone.
    QVERIFY(velkard::test::readAll(work_->filePath(QStringLiteral("autoexec.cfg")))
                .contains(QStringLiteral("\r\nhost_maxfps %1\r\n").arg(shown).toLatin1()));
}

void GameSettingsTest::refusedValueShowsTheLimit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    // 200 is above the limit of 170, so the field goes back to 110, the value in the file.
    QTest::newRow("past the engine's limit") << "fovValue"
                                             << "200"
                                             << "110"
                                             << "fov takes a number from 10 to 170.";
    // A semicolon ends a command in the game, so "7;quit" would become two commands. The whole
    // text is refused; the 7 shown afterwards is the file's own value, not the front part of the
    // typed text.
    QTest::newRow("a cut the game would make") << "sensitivityValue"
                                               << "7;quit"
                                               << "7"
                                               << "sensitivity takes a decimal number, such as 2.5.";
    // The file does not set host_maxfps, so the field returns to the default, 72. For a file read
    // as Ironwail reads it, 0 is shown as a value, as a later test checks.
    QTest::newRow("no cap is no value of Quakespasm's") << "maxFpsValue"
                                                        << "0"
                                                        << "72"
                                                        << "host_maxfps takes a number from 10 to 1000.";
}

void GameSettingsTest::refusedValueShowsTheLimit()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    start(kAutoexec);
    auto* edit = w<QLineEdit>(qPrintable(field));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    // Exactly one message is expected: a second one, for instance when the field loses the focus
    // to the box, would make the lists differ.
    QCOMPARE(boxes_->errors(), QStringList { error });
    QCOMPARE(edit->text(), shown);
    QCOMPARE(main_->temp.text(), before_.text());
}

void GameSettingsTest::variableSpeedsAndThisPageShowEachOthersLines()
{
    start(QByteArray("fov 90\n"));
    auto* alwaysRun = w<QComboBox>("alwaysRun");
    QCOMPARE(alwaysRun->currentText(), QStringLiteral("off"));
    // Variable Speeds' Commit of cl_forwardspeed: "vanilla" here.
    choosePage(main_, 2);
    auto* list = w<QListWidget>("variable");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    QTest::keyClicks(w<QLineEdit>("val"), QStringLiteral("400"));
    QTest::mouseClick(w<QPushButton>("commit"), Qt::LeftButton);
    choosePage(main_, 4);
    // The commit was made on another page, and 400 as the forward speed is enough to show
    // "vanilla". The setting now has a line in the file, so its mark is gone.
    QCOMPARE(alwaysRun->currentText(), QStringLiteral("vanilla"));
    QCOMPARE(w<QLabel>("alwaysRunDefault")->text(), QString());
    // "off" here: Variable Speeds' field shows the line written over its own.
    alwaysRun->setFocus();
    QTest::keyClick(alwaysRun, Qt::Key_Up);
    // The file began with one line, so the commit made index 1, and "off" rewrites that same line.
    // No second cl_forwardspeed is added.
    QCOMPARE(main_->temp.line(1), std::string("cl_forwardspeed 200"));
    // The field is on a page that is not in front now, and it must still follow the change made
    // here.
    QCOMPARE(w<QLineEdit>("val")->text(), QStringLiteral("200"));
}

void GameSettingsTest::readAsTheEngineChosenForTheFile()
{
    // Names only Ironwail knows all of: its start values and limits, its
    // mouse look.
    start(QByteArray("freelook 0\nhost_maxfps 0\n"));
    QVERIFY(w<QLabel>("engineNote")->text().startsWith(QStringLiteral("Read as Ironwail reads the file")));
    QCOMPARE(w<QLineEdit>("gammaValue")->text(), QStringLiteral("0.95"));
    // The file's 0 is kept as text, while the slider can only show it as its far end.
    QCOMPARE(w<QLineEdit>("maxFpsValue")->text(), QStringLiteral("0"));
    QCOMPARE(w<QSlider>("maxFps")->value(), w<QSlider>("maxFps")->maximum()); // no cap
    QCOMPARE(w<QComboBox>("alwaysRun")->currentText(), QStringLiteral("quakespasm"));
    // freelook 0 leaves its default.cfg's +mlook on; off writes both.
    auto* mouseLook = w<QCheckBox>("mouseLook");
    QVERIFY(mouseLook->isChecked());
    QTest::mouseClick(mouseLook, Qt::LeftButton, {}, QPoint(8, mouseLook->height() / 2));
    // The file has freelook 0 already, so that line stays as it is and the new one after the
    // file's two lines is the whole change.
    QCOMPARE(changed(), QStringList { "2:-mlook" });
    QVERIFY(!mouseLook->isChecked());
    QCOMPARE(boxes_->boxes.size(), 0);

    // New, the change discarded: the template, whose names are the 1999
    // release's, read as Quakespasm reads it.
    velkard::test::Answerer answers;
    // Queued before the click, because the question comes up while the click is being handled and
    // needs its answer there.
    answers.queue(velkard::test::click(QStringLiteral("Discard")));
    QTest::mouseClick(w<QPushButton>("New"), Qt::LeftButton);
    QCOMPARE(answers.questions.size(), 1);
    QVERIFY(w<QLabel>("engineNote")
                ->text()
                .startsWith(
                    QStringLiteral("Read as Quakespasm reads the file (its names are the 1999 release's)")));
    // The template is read with Quakespasm's start values again, so the 0 from the discarded file
    // must not linger in the field.
    QCOMPARE(w<QLineEdit>("maxFpsValue")->text(), QStringLiteral("72"));
}

void GameSettingsTest::descriptionsTellWhatNoCurrentEngineReads_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("description");
    QTest::newRow("cl_ticrate") << 14 << "Unknown Purpose. Not read by current engines";
    QTest::newRow("vid_wait") << 46 << "Wait for vertical retrace (default 0). Not read by current engines";
    QTest::newRow("sys_nostdout")
        << 38 << "1 stops console copy on stdout (default 0). Not read by current engines";
    // The counterpart to the rows above: a variable that engines do read keeps its plain
    // description, without the added sentence.
    QTest::newRow("cl_forwardspeed, read") << 5 << "Forward move speed (default 200)";
}

void GameSettingsTest::descriptionsTellWhatNoCurrentEngineReads()
{
    QFETCH(int, row);
    QFETCH(QString, description);
    start(kAutoexec);
    choosePage(main_, 2);
    auto* list = w<QListWidget>("variable");
    // Rows such as 46 lie far down the list, and a click reaches only a row that is in view.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(w<QLabel>("arg")->text(), description);
    // It stays in the list, and Commit still writes it.
    QTest::keyClicks(w<QLineEdit>("val"), QStringLiteral("1"));
    QTest::mouseClick(w<QPushButton>("commit"), Qt::LeftButton);
    // The commit adds its line at the end. The variable's name differs from row to row, so only
    // the value after the space is compared.
    QVERIFY(main_->temp.line(main_->temp.count() - 1).ends_with(" 1"));
}

QTEST_MAIN(GameSettingsTest)
#include "tst_gamesettings.moc"
