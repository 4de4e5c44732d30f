// A monkey over the real windows: random clicks, keystrokes and tab
// switches on the main window and whatever dialogs it has shown. Whatever
// it does, nothing crashes, no exception reaches Qt, the main window stays
// open and the document holds only whole lines the program could build.
//
// VELKARD_MONKEY_SEED and VELKARD_MONKEY_EVENTS replay or lengthen a run;
// VELKARD_MONKEY_TRACE prints every action.
#include "MonkeyLines.h"
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Execpas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "gui/FileControls.h"
#include "gui/PrintJob.h"
#include "mainpas/Mainpas.h"
#include "rules/ExecLines.h"
#include "text/Cp1252.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>

namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultEvents = 20000;
constexpr int kFullCheckEvery = 500;

// Records any exception that would otherwise escape into Qt's event
// delivery; every handler is meant to stop its own.
class MonkeyApplication : public QApplication
{
public:
    using QApplication::QApplication;
    QStringList escaped;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            escaped << QString::fromUtf8(e.what());
        } catch (...) {
            escaped << QStringLiteral("(not a std::exception)");
        }
        return false;
    }
};

MonkeyApplication* monkeyApp()
{
    return static_cast<MonkeyApplication*>(qApp);
}

// QTest warns about every click or key that a widget leaves unaccepted (a
// label, a frame), and the offscreen platform about every raise and grab;
// for a monkey that is the normal case.
QtMessageHandler previousHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.endsWith(QLatin1String("not accepted by receiving widget"))
            || message.startsWith(QLatin1String("This plugin does not support"))))
        return;
    previousHandler(type, context, message);
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

bool isUnder(const QString& path, const QString& base)
{
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

// A small generator of our own, so a seed replays the same run whatever
// the standard library's distributions do.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : state_(seed)
    { }
    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

std::string command(std::string_view item, const std::string& argument)
{
    return velkard::rules::commandLine(*velkard::rules::findCommand(item), argument);
}

// Two files of the program's own making in the working directory, one a
// little short of the largest text a load accepts and one exactly that
// large, so that an Open takes the document to its limit.
void writeLargeFiles(const QString& templateFile, const QString& directory)
{
    for (const std::size_t size : { velkard::kMaxTextSize - 400, velkard::kMaxTextSize }) {
        velkard::Document doc;
        doc.load(QFile::encodeName(templateFile).toStdString());
        for (int i = 0; size - doc.size() > 200; ++i)
            doc.append(i % 2 ? command("SAY", "line " + std::to_string(i))
                             : command("MAP", "e" + std::to_string(i % 4 + 1) + "m1"));
        // The last line takes what is left, its line end included: 'echo "', the text, '"'.
        doc.append(command("ECHO", std::string(size - doc.size() - 2 - 7, 'x')));
        if (doc.size() != size)
            qFatal("a large file of %zu bytes came out at %zu", size, doc.size());
        const QString name
            = size == velkard::kMaxTextSize ? QStringLiteral("full.cfg") : QStringLiteral("large.cfg");
        doc.save(QFile::encodeName(directory + QLatin1Char('/') + name).toStdString());
    }
}

QString describe(const QWidget* widget);

// The shown top-level windows in an order of their names: Qt lists them in
// an order of their addresses, which differs from run to run.
QList<QWidget*> shownWindows()
{
    QList<std::pair<QString, QWidget*>> named;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            named.append(
                { window->objectName().isEmpty() ? describe(window->parentWidget()) : window->objectName(),
                    window });
    std::stable_sort(
        named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> windows;
    for (const auto& entry : named)
        windows << entry.second;
    return windows;
}

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    QString name = widget->objectName();
    // A list's viewport is named by its list.
    if (name == QLatin1String("qt_scrollarea_viewport") && widget->parentWidget())
        name = widget->parentWidget()->objectName() + QStringLiteral(".viewport");
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    const QWidget* window = widget->window();
    if (window && window != widget)
        return window->objectName() + QLatin1Char('/') + name;
    return name;
}

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storm();

private:
    // One random action, or a burst of at most left.
    void step(int left);
    QWidget* pickTarget();
    void click();
    void clickAt(QWidget* target, QPoint pos);
    void type();
    void typeInto(QWidget* target);
    void switchTab();
    void menuAction();
    // After every event: let queued work run, keep the file dialogs in the
    // working directory, and look at the document where it changed (all
    // of it now and then); the first problem found ends the run.
    void settle();
    void confine(QWidget* dialog);
    QString checkDocument(bool full);
    QString checkSavedFiles() const;

    QList<QWidget*> targetsIn(QWidget* window) const;
    bool isForbidden(const QWidget* widget) const;
    QString trail() const;
    void note(const QString& action);

    QString workPath_;
    QString startDir_;
    std::unique_ptr<velkard::test::MessageRecorder> boxes_;
    std::unique_ptr<velkard::test::Answerer> answers_;
    std::unique_ptr<velkard::Application> app_;
    std::unique_ptr<velkard::test::LineShapes> shapes_;
    std::unique_ptr<Random> random_;
    QWidget* exit_ = nullptr;
    QTabBar* tabs_ = nullptr;

    QElapsedTimer searchClock_; // since the last key to a list
    QStringList trail_;
    int lastCount_ = 0;
    std::size_t largest_ = 0;
    std::map<QString, int> actions_;
    int prints_ = 0;
    int escapes_ = 0;
    int appends_ = 0;
    int sent_ = 0;
    QString problem_;
    QString templateFile_;
};

void MonkeyTest::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication::setKeyboardInputInterval(0);
    startDir_ = QDir::currentPath();
}

void MonkeyTest::init()
{
    // The directory lists show the path, so its name is of the same width
    // on every run: a seed then replays the same clicks.
    const QString name = QStringLiteral("velkard-monkey-%1")
                             .arg(QCoreApplication::applicationPid(), 10, 10, QLatin1Char('0'));
    QDir temp(QDir::tempPath());
    QDir(temp.filePath(name)).removeRecursively();
    QVERIFY(temp.mkdir(name));
    workPath_ = QDir::cleanPath(QDir(temp.filePath(name)).canonicalPath());
    // Somewhere for the directory lists to go without leaving it.
    QVERIFY(QDir(workPath_).mkdir(QStringLiteral("configs")));
    // The file dialogs start in the current directory: only files of the
    // temporary directory are ever opened or written.
    QVERIFY(QDir::setCurrent(workPath_));
    boxes_ = std::make_unique<velkard::test::MessageRecorder>();
    // A question (save the changes? replace the file?) gets any of its
    // answers, as a hurried user gives.
    answers_ = std::make_unique<velkard::test::Answerer>();
    answers_->otherwise = [this](QMessageBox& box) {
        const QList<QAbstractButton*> buttons = box.buttons();
        QAbstractButton* button = buttons[random_->below(int(buttons.size()))];
        note(QStringLiteral("answer %1").arg(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    monkeyApp()->escaped.clear();
}

void MonkeyTest::cleanup()
{
    app_.reset();
    velkard::gui::setPrintDialogSeam(nullptr);
    answers_.reset();
    boxes_.reset();
    QDir::setCurrent(startDir_);
    if (!workPath_.isEmpty())
        QDir(workPath_).removeRecursively();
    workPath_.clear();
}

void MonkeyTest::storm()
{
    const std::uint64_t seed = fromEnvironment("VELKARD_MONKEY_SEED", kDefaultSeed);
    const int events = int(fromEnvironment("VELKARD_MONKEY_EVENTS", kDefaultEvents));
    qInfo("monkey seed %llu, %d events (VELKARD_MONKEY_SEED, VELKARD_MONKEY_EVENTS)",
        static_cast<unsigned long long>(seed), events);
    random_ = std::make_unique<Random>(seed);
    QTemporaryDir prints;
    QVERIFY(prints.isValid());

    // Most prints are declined; the rest go to a PDF beside the working
    // directory (in it, Open could load it), which keeps them cheap and off
    // any printer.
    velkard::gui::setPrintDialogSeam([this, &prints](QPrinter& printer) {
        ++prints_;
        if (random_->below(8) != 0)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(prints.filePath(QStringLiteral("print.pdf")));
        return true;
    });

    const QString dataDir = QCoreApplication::applicationDirPath();
    templateFile_ = dataDir + QStringLiteral("/default.fil");
    writeLargeFiles(templateFile_, workPath_);
    app_ = velkard::Application::create(dataDir.toStdString());
    app_->showWindows();
    QVERIFY(QTest::qWaitForWindowActive(app_->main));
    // Shown only when a data file is missing; shown here so that the
    // monkey meets it too.
    app_->find->showDialog();

    velkard::Document templateFile;
    templateFile.load(QFile::encodeName(templateFile_).toStdString());
    std::vector<std::string> templateLines;
    for (int i = 0; i < templateFile.count(); ++i)
        templateLines.push_back(templateFile.line(i));
    std::vector<std::string> commands;
    auto* commandList = velkard::test::child<QListWidget>(app_->exec.get(), "commands");
    QCOMPARE(commandList->count(), int(velkard::rules::kCommandCount));
    for (int i = 0; i < commandList->count(); ++i) {
        const velkard::rules::Command& command = velkard::rules::kCommands[std::size_t(i)];
        QCOMPARE(velkard::gui::toCp1252(commandList->item(i)->text()), command.item);
        commands.emplace_back(command.name);
    }
    shapes_ = std::make_unique<velkard::test::LineShapes>(std::move(templateLines), std::move(commands));

    exit_ = velkard::test::child<QPushButton>(app_->main, "Exit");
    tabs_ = velkard::test::child<QTabBar>(app_->main, "TabSet");
    lastCount_ = app_->main->temp.count();
    const QString problem = checkDocument(true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QElapsedTimer clock;
    clock.start();
    while (sent_ < events && problem_.isEmpty())
        step(events - sent_);
    if (problem_.isEmpty())
        problem_ = checkDocument(true);
    if (problem_.isEmpty())
        problem_ = checkSavedFiles();
    if (!problem_.isEmpty())
        QFAIL(qPrintable(QStringLiteral("after event %1 of seed %2: %3\nlast actions:\n%4")
                             .arg(sent_)
                             .arg(seed)
                             .arg(problem_, trail())));

    // Only the errors the program means to show: a refused append or
    // binding, a command with no item chosen, a second print.
    const QStringList expected = { QStringLiteral("List index out of bounds."),
        QStringLiteral("Unable to insert a line."), QStringLiteral("Sequence is full."),
        QStringLiteral("This key cannot be bound."), QStringLiteral("Printing in progress.") };
    std::map<QString, int> boxCounts;
    // A key name the game does not know, ESCAPE, an argument to an impulse.
    const auto refusedInput = [](const QString& text) {
        return text.startsWith(QLatin1String("The game knows no key named "))
            || text == QLatin1String("The game opens its menu on ESCAPE and never runs a binding of it.")
            || text.endsWith(QLatin1String(" takes no argument."))
            || text.contains(QLatin1String(" takes a decimal number"))
            || text.contains(QLatin1String(" takes 0 or "))
            || text.contains(QLatin1String(" takes a number from "));
    };
    for (const velkard::test::Box& box : boxes_->boxes) {
        ++boxCounts[box.text];
        if (box.kind == velkard::gui::BoxKind::Error)
            QVERIFY2(expected.contains(box.text) || refusedInput(box.text), qPrintable(box.text));
        else if (box.kind == velkard::gui::BoxKind::Notice)
            // The storm writes its large files anew when a save may have
            // written over them: another writer to the file open.
            QVERIFY2(box.text.endsWith(QLatin1String(
                         " has been changed by another program since it was opened or saved here.")),
                qPrintable(box.text));
        else
            QVERIFY2(box.text == QLatin1String("Open Unsuccesful")
                    || box.text == QLatin1String("Save Unsuccesful"),
                qPrintable(box.text));
    }

    QString summary;
    for (const auto& [action, count] : actions_)
        summary += QStringLiteral(" %1 %2,").arg(action).arg(count);
    qInfo("%d events in %lld ms;%s prints %d, directory escapes undone %d", sent_,
        static_cast<long long>(clock.elapsed()), qPrintable(summary), prints_, escapes_);
    summary.clear();
    for (const auto& [text, count] : boxCounts)
        summary += QStringLiteral(" \"%1\" %2,").arg(text).arg(count);
    qInfo("boxes:%s %d appends, largest document %zu bytes, %d files in the working directory",
        qPrintable(summary), appends_, largest_, int(QDir(workPath_).entryList(QDir::Files).size()));
}

void MonkeyTest::step(int left)
{
    const int roll = random_->below(100);
    if (roll < 4) {
        // A storm within the storm: the same press or key many times over,
        // which is what fills the fields to their limits.
        const int repeats = std::min(left, 2 + random_->below(60));
        if (random_->chance(50)) {
            QWidget* focus = QApplication::focusWidget();
            QPointer<QWidget> target = focus && !isForbidden(focus) ? focus : app_->main;
            for (int i = 0; i < repeats && target && problem_.isEmpty(); ++i) {
                typeInto(target);
                settle();
            }
        } else if (QPointer<QWidget> target = pickTarget()) {
            const QPoint pos(random_->below(target->width()), random_->below(target->height()));
            for (int i = 0;
                 i < repeats && target && target->isVisible() && target->isEnabled() && problem_.isEmpty();
                 ++i) {
                clickAt(target, pos);
                settle();
            }
        } else {
            settle();
        }
        return;
    }
    if (roll < 54)
        click();
    else if (roll < 88)
        type();
    else if (roll < 96)
        switchTab();
    else
        menuAction();
    settle();
}

QList<QWidget*> MonkeyTest::targetsIn(QWidget* window) const
{
    QList<QWidget*> targets;
    if (qobject_cast<QMenu*>(window))
        return targets; // the pop-up menu's actions are triggered directly
    if (window->isEnabled())
        targets << window;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || isForbidden(widget))
            continue;
        // Controls a user works with come up more often than labels and
        // frames.
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QComboBox*>(widget) || qobject_cast<QTabBar*>(widget)
            || qobject_cast<QAbstractItemView*>(widget->parentWidget());
        for (int copies = control ? 4 : 1; copies > 0; --copies)
            targets << widget;
    }
    return targets;
}

bool MonkeyTest::isForbidden(const QWidget* widget) const
{
    // Exit ends the program, which the monkey leaves out.
    return widget == exit_ || (widget && exit_->isAncestorOf(widget));
}

QWidget* MonkeyTest::pickTarget()
{
    // The main window half the time, where most of the work is; otherwise
    // any shown window, a dialog or an open drop-down list.
    QList<QWidget*> windows;
    for (QWidget* window : shownWindows())
        if (!qobject_cast<QMenu*>(window))
            windows << window;
    if (windows.isEmpty())
        return nullptr;
    QWidget* window = app_->main->isVisible() && random_->chance(50)
        ? app_->main
        : windows[random_->below(int(windows.size()))];
    const QList<QWidget*> targets = targetsIn(window);
    if (targets.isEmpty())
        return nullptr;
    return targets[random_->below(int(targets.size()))];
}

void MonkeyTest::click()
{
    if (QWidget* target = pickTarget())
        clickAt(target, QPoint(random_->below(target->width()), random_->below(target->height())));
}

void MonkeyTest::clickAt(QWidget* target, QPoint pos)
{
    // The press goes to the innermost widget at that point, as a real one
    // would: the viewport of a list rather than the list's frame.
    QWidget* inner = target->childAt(pos);
    if (inner && inner->isEnabled()) {
        pos = inner->mapFrom(target, pos);
        target = inner;
    }
    if (isForbidden(target))
        return;
    // A press outside an open drop-down list only closes the list.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != target->window()) {
        note(QStringLiteral("click outside %1").arg(describe(popup)));
        popup->close();
        return;
    }
    note(QStringLiteral("click %1 at %2,%3").arg(describe(target)).arg(pos.x()).arg(pos.y()));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
}

void MonkeyTest::type()
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        target = app_->main;
    if (isForbidden(target)) {
        // A blank would press Exit; the monkey clicks somewhere instead.
        click();
        return;
    }
    typeInto(target);
}

void MonkeyTest::typeInto(QWidget* target)
{
    static const Qt::Key kSpecial[]
        = { Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab };
    if (random_->chance(25)) {
        const Qt::Key key = kSpecial[random_->below(int(std::size(kSpecial)))];
        note(QStringLiteral("key %1 into %2").arg(QKeySequence(key).toString(), describe(target)));
        QTest::keyClick(target, key);
        return;
    }
    QString text;
    const int kind = random_->below(100);
    if (kind < 70) {
        static const char kPrintable[]
            = " !\"#$%&'()*+,-./"
              "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
        // The characters that matter to the console's parser, more often.
        static const char kSpecialText[] = ";\"/ ";
        text = random_->chance(15) ? QString(QLatin1Char(kSpecialText[random_->below(4)]))
                                   : QString(QLatin1Char(kPrintable[random_->below(sizeof kPrintable - 1)]));
    } else if (kind < 97) {
        // The high half of Windows-1252: accented letters, the euro sign,
        // typographic quotes.
        const char byte = char(0x80 + random_->below(0x80));
        text = velkard::gui::fromCp1252(std::string_view(&byte, 1));
        if (text.isEmpty())
            text = QStringLiteral("\u00e9");
    } else {
        // Not in Windows-1252 at all.
        static const char16_t kForeign[] = { u'\u0100', u'\u03a9', u'\u4e2d', u'\u2603' };
        text = QString(QChar(kForeign[random_->below(4)]));
    }
    const QChar c = text.at(0);
    const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    // A list or drop-down list adds a key to its search text when it comes
    // within the keyboard input interval of the last, which depends on the
    // machine's speed. With the interval at 0 and a millisecond between such
    // keys, every key starts a search of its own, and a seed replays alike.
    const bool searches = qobject_cast<QAbstractItemView*>(target) || qobject_cast<QComboBox*>(target);
    if (searches && searchClock_.isValid()) {
        const qint64 wait = 1'000'000 - searchClock_.nsecsElapsed();
        if (wait > 0)
            QThread::usleep(static_cast<unsigned long>(wait / 1000 + 1));
    }
    note(QStringLiteral("type '%1' into %2").arg(text, describe(target)));
    QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
    if (searches)
        searchClock_.start();
}

void MonkeyTest::switchTab()
{
    if (!app_->main->isVisible())
        return;
    const int tab = random_->below(tabs_->count());
    const QRect rect = tabs_->tabRect(tab);
    const QPoint pos = rect.topLeft() + QPoint(random_->below(rect.width()), random_->below(rect.height()));
    note(QStringLiteral("tab %1").arg(tab));
    QTest::mouseClick(tabs_, Qt::LeftButton, Qt::NoModifier, pos);
}

void MonkeyTest::menuAction()
{
    // QMenu::exec would wait for a choice; the entries are triggered as a
    // choice would. Exit1 is left out.
    static const char* const kActions[] = { "Save1", "OPen1", "Load1", "About1" };
    if (random_->chance(10)) {
        note(QStringLiteral("missing-file notice"));
        app_->find->showDialog();
        return;
    }
    const char* name = kActions[random_->below(int(std::size(kActions)))];
    note(QStringLiteral("menu %1").arg(QLatin1String(name)));
    velkard::test::child<QAction>(app_->main->popupMenu(), name)->trigger();
}

void MonkeyTest::settle()
{
    ++sent_;
    QCoreApplication::processEvents();
    confine(app_->open.get());
    confine(app_->save.get());
    // A pop-up menu has no business being open: nothing here opens one.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(window) && window->isVisible())
            window->close();

    if (!problem_.isEmpty())
        return;
    if (!monkeyApp()->escaped.isEmpty())
        problem_
            = QStringLiteral("an exception reached Qt: ") + monkeyApp()->escaped.join(QStringLiteral("; "));
    else if (!app_->main->isVisible())
        problem_ = QStringLiteral("the main window closed");
    else
        problem_ = checkDocument(sent_ % kFullCheckEvery == 0);
    if (sent_ % kFullCheckEvery == 0)
        writeLargeFiles(templateFile_, workPath_); // Save may have written over them
}

void MonkeyTest::confine(QWidget* dialog)
{
    // The directory lists may wander off to "/" or the home directory; a
    // save there would write outside the working directory.
    auto* controls = dialog->findChild<velkard::gui::FileControls*>();
    if (!controls)
        qFatal("no file controls in %s", qPrintable(dialog->objectName()));
    if (isUnder(controls->directory(), workPath_))
        return;
    controls->setDirectory(workPath_);
    ++escapes_;
}

QString MonkeyTest::checkDocument(bool full)
{
    const velkard::Document& doc = app_->main->temp;
    largest_ = std::max(largest_, doc.size());
    if (doc.size() > velkard::kMaxTextSize)
        return QStringLiteral("the document holds %1 bytes").arg(doc.size());

    const int count = doc.count();
    // Slots are written in place and lines appended one at a time; any other
    // change of the count is New or Open, and then every line is new.
    if (count == lastCount_ + 1)
        ++appends_;
    else if (count != lastCount_)
        full = true;
    const int from = std::max(0, std::min(lastCount_, count) - 1);
    lastCount_ = count;

    auto bad = [&](int i) -> QString {
        const std::string line = doc.line(i);
        if (line.size() > velkard::kMaxLineLength
            || line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return QStringLiteral("line %1 is not a single line of at most 255 characters").arg(i);
        if (!shapes_->accepts(line))
            return QStringLiteral("line %1 is one no rule builds: %2")
                .arg(i)
                .arg(velkard::gui::fromCp1252(line));
        return QString();
    };
    for (int i = 0; i < count; ++i) {
        if (!full && i == velkard::kColorSlot + 1)
            i = std::max(i, from);
        if (QString problem = bad(i); !problem.isEmpty())
            return problem;
    }
    if (!full)
        return QString();

    // The text as saved: the same lines, joined by CR LF.
    const std::string text = doc.text();
    if (text.size() != doc.size())
        return QStringLiteral("the text holds %1 bytes, the document says %2")
            .arg(text.size())
            .arg(doc.size());
    std::size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        if (line.size() > velkard::kMaxLineLength
            || line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return QStringLiteral("line %1 of the text is not a single line of at most 255 characters")
                .arg(lines);
        if (line != doc.line(lines))
            return QStringLiteral("line %1 of the text differs from the line read").arg(lines);
        ++lines;
        start = last ? end : end + 2;
    }
    if (lines != count)
        return QStringLiteral("the text holds %1 lines, the document counts %2").arg(lines).arg(count);
    return QString();
}

QString MonkeyTest::checkSavedFiles() const
{
    // Every file there is one of the program's saves: it opens again and
    // holds only lines the rules build.
    for (QDirIterator it(workPath_, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString name = QDir(workPath_).relativeFilePath(path);
        velkard::Document saved;
        try {
            saved.load(QFile::encodeName(path).toStdString());
        } catch (const std::exception& e) {
            return QStringLiteral("saved file %1 does not open: %2").arg(name, QString::fromUtf8(e.what()));
        }
        for (int i = 0; i < saved.count(); ++i)
            if (!shapes_->accepts(saved.line(i)))
                return QStringLiteral("saved file %1 line %2 is one no rule builds").arg(name).arg(i);
    }
    return QString();
}

void MonkeyTest::note(const QString& action)
{
    ++actions_[action.section(QLatin1Char(' '), 0, 0)];
    static const bool traced = qEnvironmentVariableIsSet("VELKARD_MONKEY_TRACE");
    if (traced)
        fprintf(stderr, "%s\n", qPrintable(action));
    trail_ << action;
    if (trail_.size() > 30)
        trail_.removeFirst();
}

QString MonkeyTest::trail() const
{
    return trail_.join(QLatin1Char('\n'));
}

int main(int argc, char** argv)
{
    MonkeyApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    MonkeyTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monkey.moc"
