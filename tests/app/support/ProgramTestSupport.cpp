/*
 * Sets up and drives a whole program for one test. A test calls prepare first, then
 * answerQuestions if it expects questions, then launch, and finish at the end; launch needs the
 * data directory that prepare makes. The free functions act through mouse and key events, so the
 * widgets' own handlers run as they would for a user.
 */
#include "ProgramTestSupport.h"

#include "app/Application.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "gui/FileControls.h"
#include "mainpas/Mainpas.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace velkard::test {
namespace {

void writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    // qFatal ends the test program, so no test runs on an incomplete directory.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

} // namespace

DataDir::DataDir()
{
    QStringList heads;
    QStringList descriptions;
    for (int i = 0; i < 47; ++i) {
        heads << QStringLiteral("head%1").arg(i);
        descriptions << (i == 3 ? QStringLiteral("?")
                : i == 4        ? QStringLiteral(" ?")
                : i == 5        ? QStringLiteral("<b>bold</b> &amp;")
                                : QStringLiteral("description %1").arg(i));
    }
    heads << QStringLiteral("name player") << QStringLiteral("hostname UNNAMED")
          << QStringLiteral("color 0 0");
    writeLines(dir_.filePath(QStringLiteral("default.fil")), heads);
    writeLines(dir_.filePath(QStringLiteral("dscrptn.txt")), descriptions);
}

std::filesystem::path DataDir::path() const
{
    // The path is good only while this object lives: QTemporaryDir deletes the directory with it.
    return dir_.path().toStdString();
}

std::string DataDir::file(const char* name) const
{
    return dir_.filePath(QString::fromLatin1(name)).toStdString();
}

void DataDir::remove(const char* name) const
{
    QFile::remove(dir_.filePath(QString::fromLatin1(name)));
}

void startFileDialogsIn(Application& app, const QString& directory)
{
    for (QWidget* dialog : { static_cast<QWidget*>(app.open.get()), static_cast<QWidget*>(app.save.get()) })
        dialog->findChild<gui::FileControls*>()->setDirectory(directory);
}

void useFileDialog(QWidget* dialog, const QString& name, const char* button)
{
    auto* fnam = child<QLineEdit>(dialog, "fnam");
    // Typing adds to what the field holds, so a name already there has to go first.
    fnam->clear();
    QTest::keyClicks(fnam, name);
    QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
}

std::unique_ptr<Application> startProgram(const std::filesystem::path& dataDir)
{
    auto app = Application::create(dataDir);
    app->showWindows();
    return app;
}

void ProgramTest::prepare(bool recordBoxes)
{
    data_ = std::make_unique<DataDir>();
    if (recordBoxes)
        boxes_ = std::make_unique<MessageRecorder>();
}

void ProgramTest::answerQuestions()
{
    answers_ = std::make_unique<Answerer>();
}

void ProgramTest::launch()
{
    app_ = startProgram(data_->path());
    // A plain pointer into app_, which owns the windows; finish clears it once app_ is gone.
    main_ = app_->main;
    QVERIFY(QTest::qWaitForWindowActive(main_));
}

void ProgramTest::finish()
{
    // Checked last: a failed check ends cleanup, which must reset all first.
    QStringList unexpected;
    if (answers_) {
        // Copied out because answers_ is destroyed before the final check.
        unexpected = answers_->unexpected;
        programEnded(); // a failed row may have left the end pending
    }
    // The program goes first, while its boxes are still recorded and its directory still exists.
    app_.reset();
    main_ = nullptr;
    answers_.reset();
    boxes_.reset();
    data_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void choosePage(Tmain* main, int index)
{
    auto* tabs = child<QTabBar>(main, "TabSet");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    if (tabs->currentIndex() != index)
        qFatal("tab %d was not chosen", index);
}

void buildEveryPage(Tmain* main)
{
    // Page 0 comes last so that the first page is showing again afterwards.
    for (int index : { 1, 2, 3, 4, 0 })
        choosePage(main, index);
}

} // namespace velkard::test
