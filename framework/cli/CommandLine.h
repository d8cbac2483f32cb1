#pragma once
// The one way the command-line programs read their arguments, so that --help and usage
// errors look and end the same in every program.

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>

namespace fw {

// Parses the arguments for app, taken as UTF-8 bytes on every platform (ProgramArguments),
// after making the standard streams carry bytes unchanged (KeepStandardStreamBytes). Gives
// nothing when the program is to go on; otherwise the status to exit with: after --help,
// which prints the usage on standard output, 0 (or failedStatus when that output cannot be
// written); after a usage error, which prints "PROGRAM: MESSAGE", a blank line and the usage
// on standard error, 2. check runs after a successful parse and may throw CLI::ParseError for
// rules the options cannot state.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int failedStatus,
                                    const std::function<void()>& check = nullptr);

}  // namespace fw
