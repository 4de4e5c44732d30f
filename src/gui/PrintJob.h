// Printing the configuration document.
#pragma once

class QWidget;

namespace velkard {
class Document;
}

namespace velkard::gui {

// What the Print button does: runs the print dialog (no options); on OK,
// prints the document's lines on the chosen printer, letting window events
// run between pages. Throws velkard::Error("Printing in progress") when a
// job of this program is still being sent.
void printDocument(QWidget* parent, const velkard::Document& document);

} // namespace velkard::gui
