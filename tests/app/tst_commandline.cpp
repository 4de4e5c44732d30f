// The command line: what it reads, and a file named on it opened at start
// as if picked in the Open dialog.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "mainpas/Mainpas.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

// Feeds argument lists to the command-line reader, then hands the file it parsed to a whole
// program instance and checks the document, the dialogs and the disk against it. Each slot ending
// in _data fills the table for the slot of the same name, which Qt Test runs once per row. All
// tests share one temporary directory, built before the first of them and made the current
// directory, so the rows can use relative names. A test that leaves that directory or rewrites a
// file in it must restore it for the next. Arguments are byte strings, as file names need not be
// valid UTF-8; the declaration below lets a table column hold a list of them.
Q_DECLARE_METATYPE(std::vector<std::string>)

using velkard::test::writeBytes;
using velkard::test::writeFile;

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void reads_data();
    void reads();
    void removedCurrentDirectoryIsAnError();
    void fileOpensAsIfPickedInOpenDialog_data();
    void fileOpensAsIfPickedInOpenDialog();
    void fileThatCannotBeOpenedLeavesTheTemplate_data();
    void fileThatCannotBeOpenedLeavesTheTemplate();

private:
    // Where the process stood before the tests, so that cleanup can step out of the temporary
    // directory before deleting it.
    QString startDir_;
    std::unique_ptr<QTemporaryDir> work_;
};

void CommandLineTest::initTestCase()
{
    // The --version row expects this very text after the program's name.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0a"));
    startDir_ = QDir::currentPath();
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(work_->path()).mkdir(QStringLiteral("games")));
    QVERIFY(writeFile(work_->filePath(QStringLiteral("games/mine.cfg")), "name Ann\r\nBIND w +forward\r\n"));
    // games/to-sub/.. is elsewhere, where the link leads, not games.
    QVERIFY(QDir(work_->path()).mkpath(QStringLiteral("elsewhere/sub")));
    // The target is stored as written and resolved from the link's own directory, games, so it
    // leads to elsewhere/sub.
    QVERIFY(QFile::link(QStringLiteral("../elsewhere/sub"), work_->filePath(QStringLiteral("games/to-sub"))));
    // Same file name as in games but other text: "name Bob" in the document proves the link was
    // followed, "name Ann" that ".." was merely cut from the path.
    QVERIFY(writeFile(work_->filePath(QStringLiteral("elsewhere/mine.cfg")), "name Bob\r\n"));
    // Two names that are not UTF-8 and both decode to "\uFFFD.cfg".
    for (const auto& [name, text] :
        { std::pair { "games/\xff.cfg", "name Odd\r\n" }, { "games/\xfe.cfg", "name Decoy\r\n" } })
        QVERIFY(writeBytes(QFile::encodeName(work_->filePath(QString())) + '/' + name, text));
    QVERIFY(QDir::setCurrent(work_->path()));
}

void CommandLineTest::cleanupTestCase()
{
    QDir::setCurrent(startDir_);
    // By bytes: QDir cannot remove names that are not UTF-8.
    std::filesystem::remove_all(QFile::encodeName(work_->path()).toStdString());
}

void CommandLineTest::reads_data()
{
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<int>("status"); // -1: the program starts
    QTest::addColumn<QString>("file"); // what it opens, "-" for nothing
    QTest::addColumn<QString>("out"); // the start of what it prints
    QTest::addColumn<QString>("errors");
    using Args = std::vector<std::string>;
    // An empty expectation means that nothing at all may be printed on that channel; reads()
    // checks this separately.
    const QString none;
    const QString usage = QStringLiteral("Usage: velkard [options] [FILE]\n");
    const auto row
        = [](const char* name, const Args& arguments, int status, const QString& file, const QString& out,
              const QString& errors) { QTest::newRow(name) << arguments << status << file << out << errors; };
    row("nothing", { "velkard" }, -1, "-", none, none);
    row("a file", { "velkard", "games/mine.cfg" }, -1, "games/mine.cfg", none, none);
    row("a name that is not UTF-8", { "velkard", "caf\xe9.cfg" }, -1, QString::fromLatin1("caf\xe9.cfg"),
        none, none);
    // Both read "\uFFFD.cfg" decoded; the file is the one parsed as FILE.
    row("an option's value that reads like the name", { "velkard", "\xff.cfg", "-qwindowtitle", "\xfe.cfg" },
        -1, QString::fromLatin1("\xff.cfg"), none, none);
    row("an unknown option in UTF-8", { "velkard", "--caf\xc3\xa9" }, 2, "-", none,
        QStringLiteral("velkard: Unknown option 'caf\u00e9'.\n") + usage);
    row("a name like an option, after --", { "velkard", "--", "-x.cfg" }, -1, "-x.cfg", none, none);
    // The three forms a toolkit option takes: value in the next argument, value after "=", and no
    // value. Once they are consumed a.cfg is the only FILE. It exists nowhere in the fixture, so
    // reading the line must not depend on the file being there.
    row("toolkit options", { "velkard", "-platform", "xcb", "-style=fusion", "-reverse", "a.cfg" }, -1,
        "a.cfg", none, none);
    row("--help", { "velkard", "--help" }, 0, "-", usage, none);
    row("-h, with a file", { "velkard", "-h", "a.cfg" }, 0, "-", usage, none);
    row("--version", { "velkard", "--version" }, 0, "-", "velkard 1.0a\n", none);
    row("unknown option", { "velkard", "--bogus" }, 2, "-", none,
        "velkard: Unknown option 'bogus'.\n" + usage);
    row("--help-all is not ours", { "velkard", "--help-all" }, 2, "-", none,
        "velkard: Unknown option 'help-all'.\n" + usage);
    row("two files", { "velkard", "a.cfg", "b.cfg" }, 2, "-", none,
        "velkard: only one FILE can be opened.\n" + usage);
    row("a toolkit option without its value", { "velkard", "-display" }, 2, "-", none,
        "velkard: Missing value after '-display'.\n" + usage);
}

// Calls the reader alone, with no program started, and compares its four results with the row.
void CommandLineTest::reads()
{
    QFETCH(std::vector<std::string>, arguments);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(QString, out);
    QFETCH(QString, errors);
    const velkard::CommandLine line = velkard::readCommandLine(arguments);
    QCOMPARE(line.exitStatus.value_or(-1), status);
    // Latin-1 maps each byte to one character, so a name such as "caf\xe9.cfg" is compared byte
    // for byte; decoding it as UTF-8 would make different names look equal.
    QCOMPARE(line.file ? QString::fromLatin1(line.file->c_str()) : QStringLiteral("-"), file);
    QVERIFY2(line.out.startsWith(out), qPrintable(line.out));
    QVERIFY2(line.errors.startsWith(errors), qPrintable(line.errors));
    // Every string starts with the empty one, so the prefix checks above would let unexpected
    // output through where the row expects none.
    QCOMPARE(line.out.isEmpty(), out.isEmpty());
    QCOMPARE(line.errors.isEmpty(), errors.isEmpty());
    // True for the two help rows only, as --version prints something else. Toolkit options are
    // accepted but not listed in the help.
    if (status == 0 && out == QLatin1String("Usage: velkard [options] [FILE]\n")) {
        QVERIFY(line.out.contains(QLatin1String("--version")));
        QVERIFY(!line.out.contains(QLatin1String("-platform")));
    }
}

void CommandLineTest::removedCurrentDirectoryIsAnError()
{
    // A relative FILE cannot be found; an absolute one can.
    QTemporaryDir gone;
    QVERIFY(QDir::setCurrent(gone.path()));
    QVERIFY(QDir().rmdir(gone.path()));
    const velkard::CommandLine relative = velkard::readCommandLine({ "velkard", "x.cfg" });
    const velkard::CommandLine absolute = velkard::readCommandLine({ "velkard", "/x.cfg" });
    // Go back before the first check on the results: a failing one returns from the test at once
    // and would strand later tests in a directory that no longer exists.
    QVERIFY(QDir::setCurrent(work_->path()));
    // Status 1 sets this failure apart from a misused command line, which gives 2.
    QCOMPARE(relative.exitStatus.value_or(-1), 1);
    QVERIFY(!relative.file);
    QCOMPARE(relative.errors,
        QStringLiteral("velkard: cannot open x.cfg: the current directory has been removed\n"));
    QVERIFY(!absolute.exitStatus);
    QCOMPARE(absolute.file.value_or(""), std::string("/x.cfg"));
}

void CommandLineTest::fileOpensAsIfPickedInOpenDialog_data()
{
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<QString>("directory"); // below the working directory
    QTest::addColumn<QByteArray>("name"); // the file's, as bytes
    QTest::addColumn<QString>("shown"); // in the file-name fields
    // For the name that is not UTF-8 the caption has "?" where the fields have U+FFFD.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a plain path") << std::vector<std::string> { "velkard", "games/./mine.cfg" } << "games"
                                  << QByteArray("mine.cfg") << "mine.cfg"
                                  << "Velkard - mine.cfg" << QByteArray("name Ann\r\nBIND w +forward\r\n");
    // As the system takes it: to-sub leads to elsewhere/sub, whose ".." is
    // elsewhere.
    QTest::newRow("\"..\" after a link") << std::vector<std::string> { "velkard", "games/to-sub/../mine.cfg" }
                                         << "elsewhere" << QByteArray("mine.cfg") << "mine.cfg"
                                         << "Velkard - mine.cfg" << QByteArray("name Bob\r\n");
    // The option's value decodes as the file does: the file opened, and
    // opened again, is the one parsed as FILE.
    QTest::newRow("not UTF-8, beside a value that reads alike")
        << std::vector<std::string> { "velkard", "games/\xff.cfg", "-qwindowtitle", "games/\xfe.cfg" }
        << "games" << QByteArray("\xff.cfg") << QStringLiteral("\uFFFD.cfg") << "Velkard - ?.cfg"
        << QByteArray("name Odd\r\n");
}

// Follows one file through three stages: opened at start, read again through the Open dialog, and
// written through the Save dialog. Each stage relies on the directory and name the one before left
// in the dialogs.
void CommandLineTest::fileOpensAsIfPickedInOpenDialog()
{
    QFETCH(std::vector<std::string>, arguments);
    QFETCH(QString, directory);
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    QFETCH(QByteArray, text);
    velkard::test::DataDir data;
    velkard::test::MessageRecorder boxes;
    const velkard::CommandLine line = velkard::readCommandLine(arguments);
    QVERIFY(line.file);
    velkard::test::Answerer answers; // the file open is replaced unasked
    auto app = velkard::Application::create(data.path());
    // An empty string means the file was opened; otherwise the result is not empty.
    QCOMPARE(app->openAtStart(*line.file), QString());
    app->showWindows();
    QVERIFY(QTest::qWaitForWindowActive(app->main));

    QCOMPARE(QByteArray::fromStdString(app->main->temp.text()), text);
    QCOMPARE(app->main->windowTitle(), caption);
    QCOMPARE(velkard::test::child<QLabel>(app->open.get(), "Label2")->text(), work_->filePath(directory));
    QCOMPARE(velkard::test::child<QLineEdit>(app->open.get(), "fnam")->text(), shown);
    // Save starts at the file open: pressing it writes that file.
    QCOMPARE(velkard::test::child<QLabel>(app->save.get(), "dir")->text(), work_->filePath(directory));
    QCOMPARE(velkard::test::child<QLineEdit>(app->save.get(), "fnam")->text(), shown);
    // Joined as bytes, since a QString would turn \xff into U+FFFD and no longer lead to the file.
    const QByteArray path = QFile::encodeName(work_->filePath(directory)) + '/' + name;

    // Open, pressed as it comes, reads that file again.
    const QByteArray again = text + "echo again\r\n";
    // Changed on disk behind the program's back, so only a real second read of this same file can
    // bring the extra line into the document.
    QVERIFY(writeBytes(path, again));
    app->open->showDialog();
    QTest::mouseClick(velkard::test::child<QPushButton>(app->open.get(), "Open"), Qt::LeftButton);
    QCOMPARE(QByteArray::fromStdString(app->main->temp.text()), again);

    // Makes the document differ from the disk, so the comparison below passes only if Save wrote
    // to this path.
    app->main->temp.append("BIND x +back");
    app->save->showDialog();
    QTest::mouseClick(velkard::test::child<QPushButton>(app->save.get(), "Save"), Qt::LeftButton);
    // Loaded into a separate document, so the disk is compared and not the program's own copy.
    velkard::Document saved;
    saved.load(path.toStdString());
    QCOMPARE(saved.text(), app->main->temp.text());
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(writeBytes(path, text)); // as the next row finds it
    QCOMPARE(answers.questions, QStringList());
}

void CommandLineTest::fileThatCannotBeOpenedLeavesTheTemplate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::newRow("missing") << "games/absent.cfg"
                             << "Velkard - absent.cfg";
    QTest::newRow("a directory") << "games"
                                 << "Velkard - games";
    // "/" has no last component, so nothing follows the dash in the caption.
    QTest::newRow("the root") << "/"
                              << "Velkard - ";
}

void CommandLineTest::fileThatCannotBeOpenedLeavesTheTemplate()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    velkard::test::DataDir data;
    auto app = velkard::Application::create(data.path());
    // Taken before the attempt, to show that a failed open leaves the document's text as it was.
    const std::string before = app->main->temp.text();
    QVERIFY(!app->openAtStart(path.toStdString()).isEmpty());
    app->showWindows();
    QVERIFY(QTest::qWaitForWindowActive(app->main));
    QCOMPARE(app->main->temp.text(), before);
    // The caption takes the name asked for, although the text is still the template's.
    QCOMPARE(app->main->windowTitle(), caption);
}

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
