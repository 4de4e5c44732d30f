// A player's own autoexec.cfg through the real windows: opened with the
// Open dialog, shown on the pages, nickname, colours and a variable set on
// them, saved with the Save dialog. Every line the player wrote is in the
// saved file, in order, with the settings after them.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "mainpas/Mainpas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using velkard::test::child;
using velkard::test::choosePage;

namespace {

// Written with LF line ends, as an editor on Linux saves it. Line 5 is an
// alias and line 47 a comment, which the edits must leave alone; line 49
// is a colour line, which the colour page rewrites.
QList<QByteArray> autoexecLines()
{
    QList<QByteArray> lines = {
        "// autoexec.cfg: Ann's settings",
        "// runs after config.cfg",
        "",
        "sensitivity 7",
        "fov 100",
        "alias +fastrun \"+speed; +forward\"", // 5
        "alias -fastrun \"-speed; -forward\"",
        "bind SHIFT +fastrun",
        "name \"Old Nick\" // before the tournament",
    };
    for (int key = 1; key <= 8; ++key)
        lines << "bind " + QByteArray::number(key) + " \"impulse " + QByteArray::number(key) + '"';
    lines << ""
          << "// zoom"
          << "alias zoom_in \"fov 50; alias zoom zoom_out\""
          << "alias zoom_out \"fov 100; alias zoom zoom_in\""
          << "alias zoom zoom_in"
          << "bind z zoom";
    while (lines.size() < 47)
        lines << "// ---";
    lines << "// nickname and colours" // 47
          << "hostname LAN"
          << "color 13 13" // 49
          << "echo autoexec done";
    return lines;
}

} // namespace

class PlayersFileTest : public QObject
{
    Q_OBJECT
private slots:
    void editsKeepEveryLineThePlayerWrote();
};

void PlayersFileTest::editsKeepEveryLineThePlayerWrote()
{
    velkard::test::MessageRecorder boxes;
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QList<QByteArray> lines = autoexecLines();
    QVERIFY(velkard::test::writeFile(work.filePath(QStringLiteral("autoexec.cfg")), lines.join('\n') + '\n'));
    // The shipped data files; both dialogs start in the current directory.
    const QString startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    auto app = velkard::Application::create(QCoreApplication::applicationDirPath().toStdString());
    QVERIFY(QDir::setCurrent(startDir));
    Tmain* main = app->main;
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));

    app->open->showDialog();
    auto* openName = child<QLineEdit>(app->open.get(), "fnam");
    openName->clear();
    QTest::keyClicks(openName, QStringLiteral("autoexec.cfg"));
    QTest::mouseClick(child<QPushButton>(app->open.get(), "Open"), Qt::LeftButton);
    QCOMPARE(main->temp.count(), lines.size());
    QVERIFY(!main->temp.modified());

    // The pages show what the file sets: the name of line 8 without its
    // quotes, and colour 13, which the groups do not list: a click on one
    // group keeps the other's colour.
    auto* name = child<QLineEdit>(main, "name");
    QCOMPARE(name->text(), QStringLiteral("Old Nick"));
    QCOMPARE(child<QLineEdit>(main, "hostname")->text(), QStringLiteral("LAN"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Ann"));
    choosePage(main, 1);
    for (const QRadioButton* button : main->findChildren<QRadioButton*>())
        QVERIFY(!button->isChecked());
    for (const auto& [colour, line] : { std::pair { "Shirt4", "color 4 13" }, { "Pant6", "color 4 6" } }) {
        auto* button = child<QRadioButton>(main, colour);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QCOMPARE(main->temp.line(49), std::string(line));
    }
    choosePage(main, 2);
    auto* variable = child<QListWidget>(main, "variable");
    QTest::mouseClick(
        variable->viewport(), Qt::LeftButton, {}, variable->visualItemRect(variable->item(5)).center());
    QTest::keyClicks(child<QLineEdit>(main, "val"), QStringLiteral("400"));
    QTest::mouseClick(child<QPushButton>(main, "commit"), Qt::LeftButton);

    app->save->showDialog();
    auto* saveName = child<QLineEdit>(app->save.get(), "fnam");
    saveName->clear();
    QTest::keyClicks(saveName, QStringLiteral("mine.cfg"));
    QTest::mouseClick(child<QPushButton>(app->save.get(), "Save"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), 0);

    QFile saved(work.filePath(QStringLiteral("mine.cfg")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QByteArray> got = bytes.chopped(2).replace("\r\n", "\n").split('\n');
    QList<QByteArray> expected = lines;
    expected[49] = "color 4 6";
    expected << "name Ann"
             << "cl_forwardspeed 400";
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(got[i], expected[i]);
}

QTEST_MAIN(PlayersFileTest)
#include "tst_playersfile.moc"
