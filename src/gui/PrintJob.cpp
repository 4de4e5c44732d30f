#include "gui/PrintJob.h"

#include "document/Document.h"
#include "print/PrintModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace velkard::gui {
namespace {

PrintDialogSeam& dialogSeam()
{
    static PrintDialogSeam seam;
    return seam;
}

// The module is looked for beside the program (a build tree) and where the
// installation puts it, relative to the program; nowhere else, so no
// search path or working directory decides what is loaded.
const print::Api* loadModule()
{
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString name = QString::fromLatin1(print::kModuleFile);
    for (const QString& path : { dir + name, dir + QStringLiteral(VELKARD_PRINT_MODULE_DIR "/") + name }) {
        if (QFileInfo::exists(path))
            return &loadPrintModule(path);
    }
    throw Error("Printing is not installed: " + name.toStdString() + " is missing");
}

// Loaded by the first print; a load that fails is tried again by the next.
const print::Api& module()
{
    static const print::Api* api = loadModule();
    return *api;
}

} // namespace

const print::Api& loadPrintModule(const QString& path)
{
    // Every symbol bound now, so that a module built against other
    // libraries fails here, with the system's reason, and not mid-print.
    // It stays loaded until the program ends.
    const auto failed = [] { return Error(std::string("Cannot load the printing module: ") + ::dlerror()); };
    void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw failed();
    using Entry = const print::Api* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(library, print::kEntry));
    if (!entry) {
        const Error error = failed();
        ::dlclose(library);
        throw error;
    }
    return *entry();
}

void setPrintDialogSeam(PrintDialogSeam seam)
{
    dialogSeam() = std::move(seam);
}

void printDocument(QWidget* parent, const velkard::Document& document)
{
    module().printDocument(parent, document, dialogSeam());
}

void printTo(QPrinter& printer, const velkard::Document& document)
{
    module().printTo(printer, document);
}

} // namespace velkard::gui
