#pragma once
// The one way the programs read their arguments, so that --help, --version and usage errors
// look and end the same in every program, the windows included.

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>

namespace fw {

// Parses the arguments for app, taken as UTF-8 bytes on every platform (ProgramArguments),
// after making the standard streams carry bytes unchanged (KeepStandardStreamBytes); app is
// given a --version flag. Gives nothing when the program is to go on; otherwise the status to
// exit with: after --help, which prints the usage on standard output, or --version, which
// prints "PROGRAM VERSION" there, 0 (or failedStatus when that output cannot be written);
// after a usage error, which prints "PROGRAM: MESSAGE" and "Try 'PROGRAM --help'." on
// standard error, 2. check runs after a successful parse and may throw CLI::ParseError for
// rules the options cannot state.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int failedStatus,
                                    const std::function<void()>& check = nullptr);

}  // namespace fw
