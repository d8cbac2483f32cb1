#pragma once
// How the command-line programs end: errors as one line "PROGRAM: MESSAGE" on stderr, as the
// error box shows the message (ShownErrorText), and a standard output that could not take
// what was printed counted as a failure, since what a program prints is its result.

#include <exception>
#include <ostream>
#include <string_view>

namespace fw {

void PrintProgramError(std::string_view program, std::string_view message);
// The failure's message with its reason (ExceptionMessageWithReason).
void PrintProgramError(std::string_view program, const std::exception& error);

// Writes text to out and flushes it, so that it is there as soon as what it tells of is
// done, even if the program is killed next. When standard output refuses it, the system's
// reason is kept for FinishOutput, as the program goes on with its work.
void PrintNow(std::ostream& out, std::string_view text);

// status when everything printed reached standard output; otherwise the write error is
// reported with the system's reason and failedStatus given.
int FinishOutput(std::string_view program, int status, int failedStatus);

}  // namespace fw
