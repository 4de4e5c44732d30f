#include "document/Document.h"
// Placeholder: replaced by the real implementation.
namespace velkard {
void Document::load(const std::string&) {}
void Document::loadBytes(std::string_view) {}
void Document::save(const std::string&) const {}
std::string Document::line(int) const { return {}; }
void Document::setLine(int, std::string_view) {}
void Document::append(std::string_view) {}
std::string Document::text() const { return {}; }
}
