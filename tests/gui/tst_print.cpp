// Printing a document to a PDF file and reading the listing back with
// pdftotext: every line, in document order, and nothing else.
#include "document/Document.h"
#include "gui/Cp1252.h"
#include "gui/MessageBoxes.h"
#include "gui/PrintJob.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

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

private:
    QTemporaryDir dir_;
    QList<QPair<BoxKind, QString>> boxes_;
};

void PrintTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(dir_.isValid());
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

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
