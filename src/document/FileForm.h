// How the document's file form is written, for the tests of its paths.
#pragma once

namespace velkard {

// A save writes its new text to a nameless file (O_TMPFILE) where the file
// system has them, and to a named temporary file where it has not. Forcing
// the named one lets a test check that path on any file system.
void forceNamedTemporary(bool force);

} // namespace velkard
