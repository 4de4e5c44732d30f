// Printing a document to a PDF file and reading the listing back with
// pdftotext: every line, in document order, and nothing else; where and
// how large the first line is; and the error when no printer can be opened.
// The print server is a local port nothing listens on, so no printer of
// the machine running the tests is ever used.
#include "document/Document.h"
#include "gui/Cp1252.h"
#include "gui/MessageBoxes.h"
#include "gui/PrintJob.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using velkard::Document;
using namespace velkard::gui;

namespace {

std::string templatePath()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/default.fil")).toStdString();
}

// Text of the listing, page by page, blank lines left out and blanks
// collapsed: pdftotext does not keep the exact spacing of a
// proportional font.
QList<QStringList> printedPages(const QString& pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext ends every page with a form feed.
    if (text.endsWith(QLatin1Char('\f')))
        text.chop(1);
    QList<QStringList> pages;
    for (const QString& page : text.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            const QString simple = line.simplified();
            if (!simple.isEmpty())
                lines << simple;
        }
        pages << lines;
    }
    return pages;
}

QStringList printedLines(const QString& pdf)
{
    QStringList all;
    for (const QStringList& page : printedPages(pdf))
        all << page;
    return all;
}

QStringList documentLines(const Document& document)
{
    QStringList lines;
    for (int i = 0; i < document.count(); ++i) {
        const QString simple = fromCp1252(document.line(i)).simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

void toPdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

struct WordBox
{
    QString text;
    QRectF box; // in points, from the page's top left corner
};

// The words of the listing's first page with their boxes (pdftotext -bbox).
QList<WordBox> wordBoxes(const QString& pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-") });
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<WordBox> words;
    const QString out = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({ m.captured(5), QRectF(topLeft, bottomRight) });
    }
    return words;
}

// A local TCP port that nothing listens on.
QByteArray closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("no local port");
    ::close(fd);
    return QByteArray::number(ntohs(address.sin_port));
}

} // namespace

class PrintTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printsEveryLineInOrder_data();
    void printsEveryLineInOrder();
    void printsTheFirst255CharactersOfALongLine();
    void cancelPrintsNothing();
    void secondPrintWhileSendingIsRefused();
    void readsLinesWhenTheirTurnComes();
    void firstLineSitsAtTheCornerIn10PointWithoutKerning();
    void aJobThatCannotStartSaysSo_data();
    void aJobThatCannotStartSaysSo();
    void aModuleThatCannotLoadSaysWhy_data();
    void aModuleThatCannotLoadSaysWhy();

private:
    QTemporaryDir dir_;
    QList<QPair<BoxKind, QString>> boxes_;
};

void PrintTest::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
        "pdftotext is missing: scripts/setup installs it (poppler-utils)");
    QVERIFY(dir_.isValid());
    // Before the first printer is made, which reads it.
    qputenv("CUPS_SERVER", "127.0.0.1:" + closedPort());
}

void PrintTest::init()
{
    boxes_.clear();
    setMessageSink([this](BoxKind kind, const QString&, const QString& text) {
        boxes_.append({ kind, text });
    });
}

void PrintTest::cleanup()
{
    setPrintDialogSeam({});
    setMessageSink({});
}

void PrintTest::printsEveryLineInOrder_data()
{
    QTest::addColumn<bool>("fromTemplate");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<int>("expectedLines");

    QTest::newRow("the 50 template lines") << true << QByteArray() << QStringList() << 50;
    QTest::newRow("appended bindings and commands in the order added")
        << true << QByteArray()
        << QStringList { QStringLiteral("BIND w +forward"), QStringLiteral("connect quake.example.org"),
               QStringLiteral("BIND SPACE \"+jump; wait; -jump\""), QStringLiteral("BIND b \"impulse 7\""),
               QStringLiteral("echo caf\u00e9 \u00bd") }
        << 55;
    QTest::newRow("an opened file of 12 lines")
        << false
        << QByteArray("bind a +moveleft\nbind d +moveright\nbind w +forward\nbind s +back\n"
                      "bind ctrl +attack\nbind space +jump\nbind 1 \"impulse 1\"\nbind 2 \"impulse 2\"\n"
                      "sensitivity 5\nvolume 0.7\nname Ann\ncolor 4 12\n")
        << QStringList() << 12;
    QTest::newRow("enough lines for several pages") << false << QByteArray() << [] {
        QStringList lines;
        for (int i = 0; i < 230; ++i)
            lines << QStringLiteral("alias step%1 \"echo %1\"").arg(i);
        return lines;
    }() << 230;
}

void PrintTest::printsEveryLineInOrder()
{
    QFETCH(bool, fromTemplate);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, appended);
    QFETCH(int, expectedLines);

    Document document;
    if (fromTemplate)
        document.load(templatePath());
    else
        document.loadBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    for (const QString& line : appended)
        document.append(toCp1252(line));
    const std::string before = document.text();

    const QString pdf = dir_.filePath(QStringLiteral("listing.pdf"));
    QFile::remove(pdf);
    setPrintDialogSeam([&](QPrinter& printer) {
        toPdf(printer, pdf);
        return true;
    });
    printDocument(nullptr, document);

    const QStringList printed = printedLines(pdf);
    QCOMPARE(printed.size(), expectedLines);
    QCOMPARE(printed, documentLines(document));
    QCOMPARE(printed.mid(printed.size() - appended.size()), appended);
    const QList<QStringList> pages = printedPages(pdf);
    QVERIFY(!pages.isEmpty());
    QVERIFY2(!pages.last().isEmpty(), "the listing ends with an empty page");
    QCOMPARE(document.text(), before);
    QVERIFY(boxes_.isEmpty());
}

// The line is wider than the page: its first 255 characters are printed in
// pieces, each starting at the left edge, and nothing of the rest.
void PrintTest::printsTheFirst255CharactersOfALongLine()
{
    Document document;
    document.loadBytes(std::string(255, 'x') + std::string(45, 'y') + "\r\nlast\r\n");
    const QString pdf = dir_.filePath(QStringLiteral("long.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdf);
    printTo(printer, document);

    const QStringList printed = printedLines(pdf);
    QVERIFY2(printed.size() > 2, qPrintable(printed.join(QLatin1Char('\n'))));
    QCOMPARE(printed.last(), QStringLiteral("last"));
    QCOMPARE(printed.mid(0, printed.size() - 1).join(QString()), QString(255, QLatin1Char('x')));
}

void PrintTest::cancelPrintsNothing()
{
    Document document;
    document.load(templatePath());
    const QString pdf = dir_.filePath(QStringLiteral("cancelled.pdf"));
    setPrintDialogSeam([&](QPrinter& printer) {
        toPdf(printer, pdf);
        return false;
    });
    printDocument(nullptr, document);
    QVERIFY(!QFile::exists(pdf));
}

// Print is pressed again while the first job is still being sent (its
// window events run between pages): the second is refused with the
// standard error box and prints nothing; the first completes.
void PrintTest::secondPrintWhileSendingIsRefused()
{
    Document document;
    document.load(templatePath());
    for (int i = 0; i < 150; ++i)
        document.append("echo " + std::to_string(i));
    const QString first = dir_.filePath(QStringLiteral("first.pdf"));
    const QString second = dir_.filePath(QStringLiteral("second.pdf"));

    int dialogs = 0;
    setPrintDialogSeam([&](QPrinter& printer) {
        toPdf(printer, ++dialogs == 1 ? first : second);
        return true;
    });
    QObject context;
    QTimer::singleShot(0, &context, [&] { guarded([&] { printDocument(nullptr, document); }); });
    guarded([&] { printDocument(nullptr, document); });

    QCOMPARE(dialogs, 2);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().first, BoxKind::Error);
    QCOMPARE(boxes_.first().second, QStringLiteral("Printing in progress."));
    QVERIFY(!QFile::exists(second));
    QCOMPARE(printedLines(first), documentLines(document));

    // Once the job is sent, printing works again.
    boxes_.clear();
    QFile::remove(first);
    printDocument(nullptr, document);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(printedLines(second), documentLines(document));
}

// An edit made while the first page is being sent shows on a later page;
// a line appended then is past the count taken at the start.
void PrintTest::readsLinesWhenTheirTurnComes()
{
    Document document;
    for (int i = 0; i < 200; ++i)
        document.append("echo " + std::to_string(i));
    const QString pdf = dir_.filePath(QStringLiteral("edited.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdf);

    QObject context;
    QTimer::singleShot(0, &context, [&] {
        document.setLine(199, "echo edited");
        document.append("echo appended");
    });
    printTo(printer, document);

    const QStringList printed = printedLines(pdf);
    QCOMPARE(printed.size(), 200);
    QCOMPARE(printed.first(), QStringLiteral("echo 0"));
    QCOMPARE(printed.last(), QStringLiteral("echo edited"));
    QVERIFY(printedPages(pdf).size() > 1);
}

// The first line's text starts at the printable area's top left corner: its
// baseline one ascent below the top, in the 10-point font, each character
// at its own advance (no kerning, which would draw "AV" narrower than the
// layout measured it).
void PrintTest::firstLineSitsAtTheCornerIn10PointWithoutKerning()
{
    Document document;
    document.loadBytes("AVAVAVAVAV\r\nA\r\nV\r\n");
    const QString pdf = dir_.filePath(QStringLiteral("box.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdf);
    printTo(printer, document);

    const QList<WordBox> words = wordBoxes(pdf);
    QCOMPARE(words.size(), 3);
    QCOMPARE(words[0].text, QStringLiteral("AVAVAVAVAV"));
    const QRectF first = words[0].box;
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    QVERIFY2(qAbs(first.left() - area.left()) < 0.2, qPrintable(QString::number(first.left())));
    QVERIFY2(qAbs(first.top() - area.top()) < 0.2, qPrintable(QString::number(first.top())));

    QFont font = QGuiApplication::font();
    font.setPointSize(10);
    const QFontMetricsF metrics(font, &printer);
    const double height = (metrics.ascent() + metrics.descent()) * 72.0 / printer.resolution();
    QVERIFY2(qAbs(first.height() - height) < 0.3,
        qPrintable(QStringLiteral("%1 pt high, %2 expected").arg(first.height()).arg(height)));

    const double pair = words[1].box.width() + words[2].box.width();
    QVERIFY2(qAbs(first.width() - 5 * pair) < 0.2,
        qPrintable(QStringLiteral("%1 pt wide, %2 without kerning").arg(first.width()).arg(5 * pair)));
}

// With no print server the dialog offers an empty printer; a job that
// cannot start is an error box, not a silent nothing. Printing works again
// afterwards.
void PrintTest::aJobThatCannotStartSaysSo_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("no printer") << QString() << QStringLiteral("No printer is available.");
    QTest::newRow("output that cannot be made")
        << dir_.filePath(QStringLiteral("missing/out.pdf"))
        << QStringLiteral("Cannot open printer %1.").arg(dir_.filePath(QStringLiteral("missing/out.pdf")));
}

void PrintTest::aJobThatCannotStartSaysSo()
{
    QFETCH(QString, output);
    QFETCH(QString, error);
    Document document;
    document.load(templatePath());
    setPrintDialogSeam([&](QPrinter& printer) {
        if (!output.isEmpty())
            toPdf(printer, output);
        return true; // Print pressed on what the dialog offered
    });
    guarded([&] { printDocument(nullptr, document); });
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().first, BoxKind::Error);
    QCOMPARE(boxes_.first().second, error);

    boxes_.clear();
    const QString pdf = dir_.filePath(QStringLiteral("after.pdf"));
    setPrintDialogSeam([&](QPrinter& printer) {
        toPdf(printer, pdf);
        return true;
    });
    guarded([&] { printDocument(nullptr, document); });
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(printedLines(pdf), documentLines(document));
}

void PrintTest::aModuleThatCannotLoadSaysWhy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString garbage = dir_.filePath(QStringLiteral("velkard-print.so"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    QTest::newRow("not a library") << garbage << QStringLiteral("invalid ELF header");
    QTest::newRow("a library without the module's entry") << QLibraryInfo::path(QLibraryInfo::LibrariesPath)
            + QStringLiteral("/libQt6Core.so.6") << QStringLiteral("undefined symbol: velkard_print_api_1");
}

void PrintTest::aModuleThatCannotLoadSaysWhy()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QVERIFY(QFile::exists(path));
    guarded([&] { velkard::gui::loadPrintModule(path); });
    QCOMPARE(boxes_.size(), 1);
    const QString text = boxes_.first().second;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot load the printing module: "))
            && text.contains(QFileInfo(path).fileName()) && text.contains(reason),
        qPrintable(text));
}

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
