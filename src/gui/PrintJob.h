// Printing the configuration document. The work is done by the printing
// module (print/PrintModule.h), loaded by the first call of printDocument
// or printTo; when it cannot be loaded they throw velkard::Error saying so.
#pragma once

#include <functional>

class QPrinter;
class QString;
class QWidget;

namespace velkard {
class Document;
}
namespace velkard::print {
struct Api;
}

namespace velkard::gui {

// What the Print button does: runs the print dialog (no options); on OK,
// prints the document's lines on the chosen printer, letting window events
// run between pages. Throws velkard::Error("Printing in progress") when a
// job of this program is still being sent.
void printDocument(QWidget* parent, const velkard::Document& document);

// The job itself, on a printer already set up: the document's lines from 0
// to its count now, in the application font at 10 points, with an empty
// job title. Throws velkard::Error("Printing in progress") while another
// job is being sent, "No printer is available" when no printer was chosen
// (none exists), or "Cannot open printer NAME" when the job cannot start;
// it then prints nothing. Whether the spooler prints an accepted job is
// not checked.
void printTo(QPrinter& printer, const velkard::Document& document);

// Loads the printing module from path, which printDocument and printTo do
// on first use. Throws velkard::Error saying what failed: "Cannot load the
// printing module: " and the system's reason (the file is no library, a
// library it needs is missing, it lacks the module's entry).
const print::Api& loadPrintModule(const QString& path);

// Stands in for the print dialog: it is given the printer to set up and
// returns whether printing was confirmed. Tests use it to print to a PDF
// file without a modal dialog; an empty function restores the real one.
using PrintDialogSeam = std::function<bool(QPrinter& printer)>;
void setPrintDialogSeam(PrintDialogSeam seam);

} // namespace velkard::gui
