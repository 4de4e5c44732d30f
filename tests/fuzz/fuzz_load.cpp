// Any bytes go through the loader without a crash or a hang; what loads
// agrees with the plain model line by line, and saving it and loading the
// file again gives the same text.
#include "document/Document.h"
#include "reference_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    velkard::Document doc;
    doc.loadBytes("before\r\n");
    reference::Model model;
    model.loadBytes("before\r\n");

    const auto error = reference::errorOf([&] { doc.loadBytes(bytes); });
    const auto expected = model.loadBytes(bytes);
    if (error != expected) {
        std::fprintf(stderr, "load: error \"%s\", expected \"%s\"\n", error ? error->c_str() : "",
            expected ? expected->c_str() : "");
        std::abort();
    }
    // A failed load leaves the old text; a good one matches the model.
    reference::expectSame(doc, model, "load");
    if (error)
        return 0;

    doc.save(reference::scratchFile("load"));
    velkard::Document again;
    again.load(reference::scratchFile("load"));
    reference::expectSame(again, model, "load of the saved file");
    return 0;
}
