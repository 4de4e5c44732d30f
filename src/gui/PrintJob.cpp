#include "gui/PrintJob.h"
// Placeholder: replaced by the real implementation.
namespace velkard::gui {
void printDocument(QWidget*, const velkard::Document&) {}
}
