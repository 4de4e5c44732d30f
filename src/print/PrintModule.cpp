// The printing module's print dialog and print job; the program reaches
// them through gui/PrintJob.h.
#include "print/PrintModule.h"

#include "document/Document.h"
#include "rules/PrintLayout.h"
#include "text/Cp1252.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using velkard::gui::fromCp1252;

namespace velkard::print {
namespace {

// Set while a job is being sent; the window events run between its pages
// may start another Print.
bool jobRunning = false;

class RunningJob
{
public:
    RunningJob() { jobRunning = true; }
    ~RunningJob() { jobRunning = false; }
    RunningJob(const RunningJob&) = delete;
    RunningJob& operator=(const RunningJob&) = delete;
};

// The printer font's sizes and the printable area, in device pixels.
class PrinterMetrics : public rules::PrintMetrics
{
public:
    PrinterMetrics(const QFont& font, QPrinter& printer)
        : metrics_(font, &printer)
        , width_(printer.width())
        , height_(printer.height())
    { }
    int lineHeight() const override { return metrics_.height(); }
    int averageCharWidth() const override { return metrics_.averageCharWidth(); }
    int charWidth(unsigned char c) const override
    {
        const char byte = static_cast<char>(c);
        const QString text = fromCp1252(std::string_view(&byte, 1));
        return text.isEmpty() ? 0 : metrics_.horizontalAdvance(text.at(0));
    }
    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }
    int ascent() const { return metrics_.ascent(); }

private:
    QFontMetrics metrics_;
    int width_;
    int height_;
};

// The printer remembered within one run, so that a second Print offers the
// printer picked the first time.
QString& lastPrinterName()
{
    static QString name;
    return name;
}

bool runPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog PrintD(&printer, parent);
    PrintD.setObjectName(QStringLiteral("PrintD"));
    // No page range, selection, current page, copies collation or
    // print-to-file choice: the whole document is printed as it stands.
    PrintD.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return PrintD.exec() == QDialog::Accepted;
}

void printTo(QPrinter& printer, const velkard::Document& document)
{
    if (jobRunning)
        throw Error("Printing in progress");
    const RunningJob running;

    printer.setDocName(QString());
    printer.setFullPage(false); // the origin is the printable area's corner

    QFont font = QGuiApplication::font();
    font.setPointSize(10);
    // Runs are placed by the sum of their characters' advances; kerning
    // would draw them narrower than laid out.
    font.setKerning(false);
    const PrinterMetrics metrics(font, printer);
    rules::PageLayout layout(document, metrics);

    // A job that cannot start says so. With no print server reachable, or
    // none set up, the print dialog offers an empty printer.
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString name = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName()
                                                                              : printer.outputFileName();
        if (name.isEmpty())
            throw Error("No printer is available");
        throw Error("Cannot open printer " + name.toStdString());
    }
    painter.setFont(font);
    bool first = true;
    while (const auto page = layout.nextPage()) {
        if (!first && !printer.newPage())
            break;
        first = false;
        for (const auto& run : page->runs)
            painter.drawText(run.x, run.y + metrics.ascent(), fromCp1252(page->textOf(run)));
        // The windows stay usable while the job is sent; lines not yet
        // printed are read when their page is laid out.
        QCoreApplication::processEvents();
    }
    painter.end();
}

void printDocument(QWidget* parent, const velkard::Document& document, const DialogSeam& seam)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!lastPrinterName().isEmpty())
        printer.setPrinterName(lastPrinterName());
    const bool confirmed = seam ? seam(printer) : runPrintDialog(parent, printer);
    if (!confirmed)
        return;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        lastPrinterName() = printer.printerName();
    printTo(printer, document);
}

} // namespace

} // namespace velkard::print

extern "C" Q_DECL_EXPORT const velkard::print::Api* velkard_print_api_1()
{
    static const velkard::print::Api api { velkard::print::printDocument, velkard::print::printTo };
    return &api;
}
