#pragma once
// Whether a file is open, for tests that check a routine closes what it opened.

#include <string>

namespace fw::testing {

// Whether this process holds the file open. On Windows: whether an open that shares nothing
// is refused, which in a test means this process holds it.
bool IsFileOpen(const std::string& file);

}  // namespace fw::testing
