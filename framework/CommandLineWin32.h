#pragma once
// A Windows program gets its command line as one text and splits it itself; so does it
// expand wildcards, which cmd.exe hands over as typed.

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The arguments of a UTF-16 command line, the program's name first, as UTF-8. Split as the
// C runtime splits (backslashes count only before a double quote; "" inside quotes is one
// quote). An argument after the name that holds * or ? outside double quotes is a pattern
// for the names of its folder: it stands for every name it matches, "." and ".." left out,
// in Explorer's order (digits by their value, case ignored), each with the folder part as
// typed; a pattern that matches nothing, or whose folder part holds a wildcard, stays as it
// is.
std::vector<std::string> ArgumentsOfCommandLine(std::wstring_view commandLine);

}  // namespace fw
