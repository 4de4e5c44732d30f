// The printing module: the print dialog and the print job, built apart
// from the program as velkard-print.so, which links Qt's print support.
// The program loads it the first time it prints (gui/PrintJob.h), so that
// Qt's print support is not loaded, relocated and bound at every start.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace velkard {
class Document;
}

namespace velkard::print {

using DialogSeam = std::function<bool(QPrinter& printer)>;

// What the module does; gui/PrintJob.h describes each function.
struct Api
{
    void (*printDocument)(QWidget* parent, const velkard::Document& document, const DialogSeam& seam);
    void (*printTo)(QPrinter& printer, const velkard::Document& document);
};

// The name of the module's file, and of its one exported function, which
// returns its Api; the number changes with the Api.
inline constexpr char kModuleFile[] = "velkard-print.so";
inline constexpr char kEntry[] = "velkard_print_api_1";

} // namespace velkard::print
