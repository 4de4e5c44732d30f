// The pop-up menu's "Check for the game": the findings for the document
// being edited in a small list, or "No problems found"; saving stays open.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Checkpas.h"
#include "dialogs/Savepas.h"
#include "gui/Session.h"
#include "mainpas/Mainpas.h"
#include "platform/DataFiles.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>

using velkard::test::child;

class TestCheckDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanDocumentSaysNoProblems();
    void listsTheFindingsOfTheEditedDocument();
    void showsTheEngineAndChecksByAnother();
    void showsTheWholeFindingAndItsLine();
    void saveStaysOpenWhileItShows();

private:
    Tcheck* check();
    std::unique_ptr<velkard::Application> app_;
    std::unique_ptr<velkard::test::MessageRecorder> boxes_;
    QTemporaryDir dir_;
};

void TestCheckDialog::init()
{
    boxes_ = std::make_unique<velkard::test::MessageRecorder>();
    const auto dataDir = velkard::findDataDir(QCoreApplication::applicationDirPath().toStdString());
    app_ = velkard::test::startProgram(dataDir.value_or(std::string()));
    QVERIFY(QTest::qWaitForWindowExposed(app_->main));
}

void TestCheckDialog::cleanup()
{
    for (const velkard::test::Box& box : boxes_->boxes)
        QFAIL(qPrintable(box.text));
    app_.reset();
    boxes_.reset();
}

// Chooses the menu entry and returns the window it shows.
Tcheck* TestCheckDialog::check()
{
    child<QAction>(app_->main->popupMenu(), "Check1")->trigger();
    auto* window = app_->main->findChild<Tcheck*>();
    if (!window || !window->isVisible())
        qFatal("no check window shown");
    return window;
}

void TestCheckDialog::cleanDocumentSaysNoProblems()
{
    const std::string path = dir_.filePath(QStringLiteral("clean.cfg")).toStdString();
    std::ofstream(path, std::ios::binary) << "bind w +forward\r\nfov 110\r\nname \"Big Ann\"\r\n";
    app_->session.loadDocument(path);
    Tcheck* window = check();
    QCOMPARE(window->windowTitle(), QStringLiteral("Check for the game"));
    QVERIFY(child<QLabel>(window, "none")->isVisible());
    QCOMPARE(child<QLabel>(window, "none")->text(), QStringLiteral("No problems found"));
    QVERIFY(!child<QTreeWidget>(window, "findings")->isVisible());
    QTest::mouseClick(child<QPushButton>(window, "ok"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

void TestCheckDialog::listsTheFindingsOfTheEditedDocument()
{
    const std::string path = dir_.filePath(QStringLiteral("edited.cfg")).toStdString();
    std::ofstream(path, std::ios::binary) << "fov 90\r\nFOV 110\r\nname \"Zo\xEB the Destroyer\"\r\n";
    app_->session.loadDocument(path);
    Tcheck* window = check();
    auto* list = child<QTreeWidget>(window, "findings");
    QVERIFY(list->isVisible());
    QVERIFY(!child<QLabel>(window, "none")->isVisible());
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("2"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("error"));
    QVERIFY(list->topLevelItem(0)->text(2).contains(QStringLiteral("did you mean \"fov\"")));
    // The file's byte shown as the character it is.
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("3"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("warning"));
    QCOMPARE(list->topLevelItem(1)->text(2),
        QStringLiteral("the game keeps 15 characters of a name: \"Zo\u00EB the Destroy\""));

    // A new document is checked again as it now stands: the template's
    // variables no current engine has are listed, the nickname typed is not.
    app_->main->NewClick();
    QTest::keyClicks(child<QLineEdit>(app_->main, "name"), QStringLiteral("Big Ann"));
    window = check();
    QCOMPARE(list->findItems(QStringLiteral("48"), Qt::MatchExactly, 0).size(), 0);
    const QList<QTreeWidgetItem*> rows = list->findItems(QStringLiteral("9"), Qt::MatchExactly, 0);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(
        rows.front()->text(2).section(u':', 0, 0), QStringLiteral("unknown command \"cl_pitchcenterspeed\""));
}

// The engine the document was checked by is named above the list; picking
// another checks the document again by it.
void TestCheckDialog::showsTheEngineAndChecksByAnother()
{
    const std::string path = dir_.filePath(QStringLiteral("engine.cfg")).toStdString();
    std::ofstream(path, std::ios::binary) << "fov 90\r\nFOV 110\r\nbind CAPSLOCK +jump\r\n";
    app_->session.loadDocument(path);
    Tcheck* window = check();
    auto* engine = child<QComboBox>(window, "engine");
    auto* list = child<QTreeWidget>(window, "findings");
    QCOMPARE(engine->currentIndex(), 0);
    QCOMPARE(engine->currentText(), QStringLiteral("the engine that fits the file: Quakespasm"));
    QVERIFY(
        child<QLabel>(window, "choice")->text().startsWith(QStringLiteral("checked as Quakespasm reads it")));
    QCOMPARE(list->topLevelItemCount(), 2); // FOV, and a key Quakespasm lacks

    // ezQuake finds a variable in any case and knows the key.
    const int ezquake = engine->findText(QStringLiteral("ezQuake"));
    QVERIFY(ezquake > 0);
    engine->setCurrentIndex(ezquake);
    emit engine->activated(ezquake);
    QVERIFY(window->isVisible());
    QCOMPARE(engine->currentText(), QStringLiteral("ezQuake"));
    QVERIFY(!child<QLabel>(window, "choice")->isVisible());
    QVERIFY(child<QLabel>(window, "none")->isVisible());
}

// Below the list, the picked finding's whole text and the document's line;
// the window grows when it is resized, and the text with it.
void TestCheckDialog::showsTheWholeFindingAndItsLine()
{
    const std::string path = dir_.filePath(QStringLiteral("line.cfg")).toStdString();
    std::ofstream(path, std::ios::binary) << "fov 90\r\nbind j \"+jump;+attack\"\r\n";
    app_->session.loadDocument(path);
    Tcheck* window = check();
    auto* list = child<QTreeWidget>(window, "findings");
    auto* detail = child<QPlainTextEdit>(window, "detail");
    QCOMPARE(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(1));
    const QString text = detail->toPlainText();
    QCOMPARE(text,
        QStringLiteral(
            "Line 2, column 8: bind j \"+jump;+attack\"\n\nnote: hold several actions on one key with an "
            "alias pair: alias +vk_j \"+jump;+attack\"; alias -vk_j \"-jump;-attack\"; BIND j +vk_j"));

    const QSize before = window->size();
    const int column = list->columnWidth(2);
    window->resize(before + QSize(300, 200));
    QTRY_COMPARE(window->size(), before + QSize(300, 200));
    QTRY_VERIFY(list->columnWidth(2) > column);
    // Long texts wrap in their rows rather than being cut at the edge.
    QVERIFY(list->wordWrap());
}

void TestCheckDialog::saveStaysOpenWhileItShows()
{
    Tcheck* window = check();
    QVERIFY(!window->isModal());
    QTest::mouseClick(child<QPushButton>(app_->main, "Save"), Qt::LeftButton);
    QTRY_VERIFY(app_->save->isVisible());
}

QTEST_MAIN(TestCheckDialog)
#include "tst_checkdialog.moc"
