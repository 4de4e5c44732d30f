// The About and Licensing dialogs, how the main window reaches them, and
// the pictures that the forms and the code name.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "gui/TextColours.h"
#include "mainpas/Mainpas.h"
#include "platform/DataFiles.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

using velkard::test::child;

namespace {

// The source tree, found from this file's own path.
QString sourceDir()
{
    // The compiler's path of this file lies in tests/app, so two levels up is the root. Tests that
    // use it need the source tree present when they run.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
}

bool isRuleLine(const QString& line)
{
    static const QRegularExpression rule(QStringLiteral("^[-=]+$"));
    // Both characters must occur: "-=-=" is a rule, a plain row of dashes is not.
    return rule.match(line).hasMatch() && line.contains(u'-') && line.contains(u'=');
}

// Counts the activations of a window.
class ActivationCounter : public QObject
{
public:
    // The counter keeps a reference, so count must outlive it. Destroying the counter also removes
    // the filter from the window.
    ActivationCounter(QWidget* window, int& count)
        : count_(count)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++count_;
        // False passes the event on, so the window behaves as if it were not watched.
        return false;
    }

private:
    int& count_;
};

} // namespace

// Each test runs on a program of its own, made by init and destroyed by cleanup. Message boxes go
// into a list instead of onto the screen, and a test during which one was raised fails in cleanup.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mainWindowShowsAbout_data();
    void mainWindowShowsAbout();
    void licensLeadsOnToLicence();
    void okHides_data();
    void okHides();
    void formTexts_data();
    void formTexts();
    void licensingTextHasThreeBlocks();
    void licensingTextFitsTheMemo();
    void namedPicturesLoad();
    void everyPictureHasItsDoubleSize();
    void dialogPicturesAreSet();
    void windowIconHasEveryInstalledSize();
    void readableShade_data();
    void readableShade();
    void colouredLinesReadOnEveryTheme_data();
    void colouredLinesReadOnEveryTheme();

private:
    std::unique_ptr<velkard::Application> app;
    QStringList boxes;
    // The palette belongs to the whole application and outlives app, so a test that changes it
    // would otherwise affect the next one.
    QPalette startPalette;
};

void TestAbout::init()
{
    startPalette = QApplication::palette();
    boxes.clear();
    // Installed before the program is created, so that a box raised during creation is caught as
    // well. The sink holds this, and cleanup takes it out again.
    velkard::gui::setMessageSink([this](velkard::gui::BoxKind, const QString& caption, const QString& text) {
        boxes << caption + QStringLiteral(": ") + text;
    });
    const auto dataDir = velkard::findDataDir(QCoreApplication::applicationDirPath().toStdString());
    app = velkard::Application::create(dataDir.value_or(std::string()));
    app->main->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->main));
}

void TestAbout::cleanup()
{
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
    // The program ends while the sink is still in place, so a box raised on closing does not
    // appear and wait for an answer.
    app.reset();
    velkard::gui::setMessageSink({});
    QApplication::setPalette(startPalette);
}

void TestAbout::mainWindowShowsAbout_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("toolbar button about") << false;
    QTest::newRow("menu entry About1") << true;
}

void TestAbout::mainWindowShowsAbout()
{
    QFETCH(bool, fromMenu);
    // Hidden at the start, so its being visible below is the work of the click or the menu entry.
    QVERIFY(!app->About->isVisible());
    if (fromMenu)
        child<QAction>(app->main->popupMenu(), "About1")->trigger();
    else
        QTest::mouseClick(child<QPushButton>(app->main, "about"), Qt::LeftButton);
    QVERIFY(app->About->isVisible());
    QVERIFY(!app->license->isVisible());
    // Shown without blocking: the main window stays usable beside it.
    QVERIFY(app->main->isVisible());
    QVERIFY(!app->About->isModal());
}

void TestAbout::licensLeadsOnToLicence()
{
    app->About->showDialog();
    // Activation comes from the window system some time after the dialog is shown, so the test
    // waits for it rather than checking once.
    QTRY_COMPARE(QApplication::activeWindow(), app->About.get());
    // The main window is not activated between the two: where activation
    // arrives late (Wayland), it would take the keyboard from the licence.
    int mainActivations = 0;
    // Installed only now, when About is already active, so that earlier activations of the main
    // window are not counted.
    ActivationCounter counter(app->main, mainActivations);
    QTest::mouseClick(child<QPushButton>(app->About.get(), "licens"), Qt::LeftButton);
    QVERIFY(!app->About->isVisible());
    QVERIFY(app->license->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), app->license.get());
    // A late activation needs time to arrive; without the wait the count could be 0 merely because
    // it was read too early.
    QTest::qWait(50);
    QCOMPARE(mainActivations, 0);
}

void TestAbout::okHides_data()
{
    QTest::addColumn<bool>("licence");
    QTest::newRow("About Ok") << false;
    QTest::newRow("Licensing Ok") << true;
}

void TestAbout::okHides()
{
    QFETCH(bool, licence);
    // The two dialogs have different types, and the cast on one branch gives the expression their
    // common base.
    velkard::gui::DialogBase* dialog
        = licence ? static_cast<velkard::gui::DialogBase*>(app->license.get()) : app->About.get();
    dialog->showDialog();
    QTest::mouseClick(child<QPushButton>(dialog, "Ok"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // Both are checked in each row: closing one dialog must not bring up the other.
    QVERIFY(!app->About->isVisible());
    QVERIFY(!app->license->isVisible());
}

void TestAbout::formTexts_data()
{
    QTest::addColumn<bool>("licence");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    // The class name goes into the row's name because both forms have an "Ok", and rows should be
    // told apart in the output.
    auto row = [](bool licence, const char* name, const char* text, QRect place) {
        QTest::addRow("%s %s", licence ? "Tlicense" : "TAbout", name)
            << licence << QString::fromLatin1(name) << QString::fromLatin1(text) << place;
    };
    // The width 0 in the label rows is not compared: formTexts checks a label with text for
    // position, text and sufficient width. The picture rows have no text, so their full size
    // counts.
    row(false, "Label1", "Velkard", QRect(105, 24, 0, 16));
    row(false, "Label3", "Version 1.0a  Release 1 (Non-Beta)", QRect(56, 104, 0, 16));
    row(false, "Label4", "Thanks to id Software for their amazing work!", QRect(24, 160, 0, 16));
    row(false, "Image1", "", QRect(240, 16, 36, 36));
    row(false, "Image2", "", QRect(66, 16, 36, 36));
    row(false, "Ok", "Ok", QRect(10, 201, 156, 33));
    row(false, "licens", "Licensing/Legal", QRect(173, 201, 156, 33));
    row(true, "Memo1", "", QRect(1, 4, 424, 229));
    row(true, "Ok", "Ok", QRect(160, 238, 89, 33));
}

void TestAbout::formTexts()
{
    QFETCH(bool, licence);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QWidget* dialog = licence ? static_cast<QWidget*>(app->license.get()) : app->About.get();
    QCOMPARE(dialog->windowTitle(),
        licence ? QStringLiteral("Licensing & Legal Information") : QStringLiteral("About"));
    QCOMPARE(dialog->size(), licence ? QSize(427, 272) : QSize(338, 243));

    // Looked up by name alone, since the rows cover labels, buttons and a text field; the casts
    // below pick the checks for each kind.
    auto* widget = dialog->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), place.topLeft());
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->size(), place.size());
        // Inside a QDialog, Qt makes push buttons auto-default unless told otherwise, so both
        // properties are checked.
        QVERIFY(!button->isDefault() && !button->autoDefault());
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && !text.isEmpty()) {
        QCOMPARE(label->text(), text);
        // Labels size themselves to their text: nothing of it is cut off.
        QVERIFY(label->width() >= label->sizeHint().width());
    } else {
        QCOMPARE(widget->size(), place.size());
    }
}

void TestAbout::licensingTextHasThreeBlocks()
{
    auto* memo = child<QPlainTextEdit>(app->license.get(), "Memo1");
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 19);
    // Agreement with the split above shows that each line of the text is a block of its own.
    QCOMPARE(memo->document()->blockCount(), 19);
    // Counting the first line as line 1, each block starts with its rule.
    QList<int> rules;
    for (int i = 0; i < lines.size(); ++i)
        if (isRuleLine(lines[i]))
            rules << i + 1;
    QCOMPARE(rules, (QList<int> { 1, 11, 16 }));

    const QString text = memo->toPlainText();
    // simplified turns line breaks into single blanks, so a phrase is found even where the text
    // breaks it across two lines.
    for (const char* needed : { "Copyright (C) 2026 The Velkard developers", "GNU General", "version 3",
             "any later version", "trademark of id Software", "issue tracker" })
        QVERIFY2(text.simplified().contains(QString::fromLatin1(needed)), needed);
}

void TestAbout::licensingTextFitsTheMemo()
{
    // No line needs the reader to scroll sideways.
    app->license->showDialog();
    // The scroll range is only settled once the memo has been laid out, so the dialog has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(app->license.get()));
    auto* memo = child<QPlainTextEdit>(app->license.get(), "Memo1");
    // A maximum of 0 means that nothing is wider than the visible area.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
}

void TestAbout::namedPicturesLoad()
{
    // Every picture that a form names by resource path or the code by
    // icon("name"), and the toolbar's table by name alone: a broken name
    // shows only as a missing picture at run time.
    static const QRegularExpression path(QStringLiteral(R"(:/icons/([A-Za-z0-9_@.\-]+)\.png)"));
    // The raw strings need the delimiter re because the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one.
    static const QRegularExpression call(QStringLiteral(R"re(\bicon\("([A-Za-z0-9_@.\-]+)"\))re"));
    // Finds table rows such as { ui->open, "open", where the name stands without a call to icon.
    static const QRegularExpression row(QStringLiteral(R"re(\{ ui->\w+, "([A-Za-z0-9_@.\-]+)")re"));
    QSet<QString> named;
    QDirIterator it(sourceDir() + QStringLiteral("/src"), { QStringLiteral("*.cpp"), QStringLiteral("*.ui") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // In all three patterns the first group is the bare name, so a picture named in several
        // ways enters the set once.
        for (const QRegularExpression* pattern : { &path, &call, &row })
            for (const auto& match : pattern->globalMatch(text))
                named.insert(match.captured(1));
    }
    // The pictures the windows use, whether or not their code is in yet.
    for (const char* name :
        { "new", "open", "save", "print", "about", "exit", "commit", "sequence-start", "sequence-stop",
            "commit-changes", "exec-commands", "execute", "done", "ok", "licence", "velkard" })
        named.insert(QLatin1String(name));

    for (const QString& name : std::as_const(named)) {
        const QString file = QStringLiteral(":/icons/%1.png").arg(name);
        // QPixmap reports a missing or unreadable file only by being null.
        QVERIFY2(!QPixmap(file).isNull(), qPrintable(file));
        const QIcon icon = velkard::gui::icon(name.toLatin1().constData());
        QVERIFY2(!icon.isNull(), qPrintable(name));
        // The same picture as QIcon(path) gives, at the size the buttons ask.
        QCOMPARE(icon.pixmap(QSize(20, 20)).toImage(), QIcon(file).pixmap(QSize(20, 20)).toImage());
    }
    // An unknown name has to give a null icon, or the null checks above would prove nothing.
    QVERIFY(velkard::gui::icon("no-such-picture").isNull());
}

void TestAbout::everyPictureHasItsDoubleSize()
{
    QDirIterator it(QStringLiteral(":/icons"), { QStringLiteral("*.png") }, QDir::Files);
    int pictures = 0;
    while (it.hasNext()) {
        const QString name = it.next();
        if (name.endsWith(QLatin1String("@2x.png")))
            continue;
        ++pictures;
        const QString twice = name.chopped(4) + QStringLiteral("@2x.png");
        const QSize base = QImageReader(name).size();
        QVERIFY2(QFile::exists(twice), qPrintable(twice));
        QCOMPARE(QImageReader(twice).size(), base * 2);
    }
    // With no pictures found the loop checks nothing, and the test would pass for that reason
    // alone.
    QVERIFY(pictures > 0);
}

void TestAbout::dialogPicturesAreSet()
{
    for (const char* name : { "Image1", "Image2" }) {
        const QPixmap picture = child<QLabel>(app->About.get(), name)->pixmap();
        QVERIFY2(!picture.isNull(), name);
        // Measured without the screen's scale: a picture of 64 by 64 pixels with a pixel ratio of
        // 2 counts as 32 by 32.
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(32, 32));
    }
    for (QWidget* dialog :
        { static_cast<QWidget*>(app->About.get()), static_cast<QWidget*>(app->license.get()) })
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
}

void TestAbout::windowIconHasEveryInstalledSize()
{
    // The sizes the package installs into the icon theme, each as drawn
    // for its size rather than scaled from another.
    const QDir installed(sourceDir() + QStringLiteral("/packaging/icons"));
    QList<QSize> sizes;
    // The folders are named by their size in pixels, so "16" becomes 16 by 16.
    for (const QString& size : installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sizes << QSize(size.toInt(), size.toInt());
    // Makes an empty or wrong folder fail here instead of comparing empty lists.
    QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));

    const QIcon icon = velkard::gui::windowIcon();
    QList<QSize> available = icon.availableSizes();
    const auto byWidth = [](const QSize& a, const QSize& b) { return a.width() < b.width(); };
    // Folder names come sorted as text, with "128" before "16", so both lists are put in order of
    // width before they are compared.
    std::sort(sizes.begin(), sizes.end(), byWidth);
    std::sort(available.begin(), available.end(), byWidth);
    // A window is offered the sizes a window manager shows; each window
    // system decodes every size it is offered.
    QList<QSize> shown = sizes;
    // Only the list offered to windows stops at 64. The loop below still asks the icon for the
    // larger sizes and expects the installed drawings.
    shown.removeIf([](const QSize& size) { return size.width() > 64; });
    QCOMPARE(available, shown);
    for (const QSize& size : std::as_const(sizes)) {
        const QString file
            = installed.filePath(QStringLiteral("%1/io.github.velkard.Velkard.png").arg(size.width()));
        // Both sides are brought to one pixel format, so that only a difference in the picture can
        // fail the comparison.
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Between and beyond them, the nearest size drawn, never a larger one.
    QCOMPARE(icon.actualSize(QSize(40, 40)), QSize(40, 40));
    QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
    // A request above the largest drawing gets that drawing, 256 by 256, and is not scaled up.
    QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
    QCOMPARE(icon.actualSize(QSize(8, 8)), QSize(8, 8));

    // Every dialog carries them, from its creation on.
    const QWidget* dialogs[] = { app->find.get(), app->save.get(), app->About.get(), app->open.get(),
        app->exec.get(), app->license.get() };
    // None of these has been shown in this test, so the icon cannot depend on showing them.
    for (const QWidget* dialog : dialogs) {
        available = dialog->windowIcon().availableSizes();
        std::sort(available.begin(), available.end(), byWidth);
        QCOMPARE(available, shown);
    }
}

void TestAbout::readableShade_data()
{
    QTest::addColumn<QColor>("hue");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected"); // invalid: a changed shade of hue
    const QColor red(0xff, 0, 0);
    const QColor blue(0, 0, 0xff);
    // A default QColor is invalid, which tells readableShade that the row expects some changed
    // shade rather than an exact colour.
    const QColor none;
    QTest::newRow("blue on light grey stays") << blue << QColor(0xef, 0xef, 0xef) << blue;
    QTest::newRow("blue on white stays") << blue << QColor(Qt::white) << blue;
    QTest::newRow("red on black stays") << red << QColor(Qt::black) << red;
    QTest::newRow("red on light grey darkens") << red << QColor(0xef, 0xef, 0xef) << none;
    QTest::newRow("red on white darkens") << red << QColor(Qt::white) << none;
    QTest::newRow("blue on dark grey lightens") << blue << QColor(0x2d, 0x2d, 0x2d) << none;
    QTest::newRow("blue on black lightens") << blue << QColor(Qt::black) << none;
    QTest::newRow("red on dark grey lightens") << red << QColor(0x31, 0x36, 0x3b) << none;
    QTest::newRow("blue on dark blue lightens") << blue << QColor(0x10, 0x10, 0x40) << none;
}

void TestAbout::readableShade()
{
    QFETCH(QColor, hue);
    QFETCH(QColor, background);
    QFETCH(QColor, expected);
    const QColor shade = velkard::gui::readableShade(hue, background);
    const double ratio = velkard::gui::contrastRatio(shade, background);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(shade.name()).arg(ratio)));
    // A hue that already reads on its background must come back exactly as given, and such a row
    // is finished here.
    if (expected.isValid()) {
        QCOMPARE(shade, expected);
        return;
    }
    // The same hue, changed no further than needed: one step of lightness
    // back towards the given colour would not read.
    QCOMPARE(shade.hslHue(), hue.hslHue());
    // Full saturation, so lightness is the one thing that may differ from the given colour.
    QCOMPARE(shade.hslSaturation(), 255);
    const bool lighter = shade.lightness() > hue.lightness();
    // Goes back towards the hue: a shade darkened to lightness 100 is tried again at 102, a shade
    // lightened to 170 at 168. If that still read, the change went too far.
    const QColor step = QColor::fromHsl(hue.hslHue(), 255, shade.lightness() + (lighter ? -2 : 2));
    QVERIFY2(velkard::gui::contrastRatio(step, background) < 4.5, qPrintable(shade.name()));
}

void TestAbout::colouredLinesReadOnEveryTheme_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("windowText");
    // Invalid colours leave the application's palette as it is.
    QTest::newRow("light (the default)") << QColor() << QColor();
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark grey") << QColor(0x2d, 0x2d, 0x2d) << QColor(0xdd, 0xdd, 0xdd);
    QTest::newRow("dark blue grey") << QColor(0x31, 0x36, 0x3b) << QColor(0xfc, 0xfc, 0xfc);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
}

void TestAbout::colouredLinesReadOnEveryTheme()
{
    // The theme changes while the windows exist, as a desktop's theme
    // switch does.
    QFETCH(QColor, window);
    QFETCH(QColor, windowText);
    if (window.isValid()) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, windowText);
        // Qt passes the new palette on to widgets that already exist, so the labels must work out
        // their colours again.
        QApplication::setPalette(palette);
    }
    app->About->showDialog();
    // The hue is in degrees, 0 for red and 240 for blue. It must survive the theme change even
    // where the lightness does not.
    const struct
    {
        QWidget* dialog;
        const char* label;
        int hue;
    } lines[] = { { app->About.get(), "Label1", 0 }, { app->About.get(), "Label3", 240 },
        { app->find.get(), "Label1", 0 } };
    for (const auto& [dialog, name, hue] : lines) {
        const QString what = dialog->objectName() + u' ' + QLatin1String(name);
        auto* label = child<QLabel>(dialog, name);
        // The colour is taken from the label but compared with the dialog's background, which is
        // what lies behind the text.
        const QColor text = label->palette().color(QPalette::WindowText);
        const QColor background = dialog->palette().color(QPalette::Window);
        QVERIFY2(velkard::gui::contrastRatio(text, background) >= 4.5, qPrintable(what + u' ' + text.name()));
        QCOMPARE(text.hslHue(), hue);
        // What is painted is that colour.
        const QImage shot = label->grab().toImage();
        bool painted = false;
        // Smoothed letter edges blend into the background, so one pixel of the exact colour is
        // enough, and the search stops there.
        for (int y = 0; y < shot.height() && !painted; ++y)
            for (int x = 0; x < shot.width() && !painted; ++x)
                painted = shot.pixelColor(x, y) == text;
        QVERIFY2(painted, qPrintable(what));
    }
    // The light theme keeps its pure blue.
    if (!window.isValid())
        QCOMPARE(child<QLabel>(app->About.get(), "Label3")->palette().color(QPalette::WindowText),
            QColor(Qt::blue));
}

// Creates the QApplication that widgets need and runs every test slot. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
