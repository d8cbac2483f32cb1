#include "framework/ConsoleOutput.h"

#include <iostream>
#include <string>

#include "framework/ErrorText.h"
#include "framework/Exception.h"
#include "framework/SystemErrorText.h"

namespace fw {

namespace {

// Why standard output first refused what was written to it, when that was seen as it
// happened: asked later, the system's last error would be some other call's.
std::string& StandardOutputFailure()
{
    static std::string reason;
    return reason;
}

// Writes text (none: only flushes) and flushes standard output. A stream that had failed
// already takes nothing and touches no error code, so only a fresh failure gives the reason.
bool WriteStandardOutput(std::string_view text)
{
    if (!std::cout)
        return false;
    if (!(std::cout << text << std::flush)) {
        StandardOutputFailure() = LastSystemErrorText();
        return false;
    }
    return true;
}

}  // namespace

void PrintProgramError(std::string_view program, std::string_view message)
{
    std::cerr << program << ": " << ShownErrorText(message) << '\n';
}

void PrintProgramError(std::string_view program, const std::exception& error)
{
    PrintProgramError(program, ExceptionMessageWithReason(error));
}

void PrintNow(std::ostream& out, std::string_view text)
{
    if (&out == &std::cout)
        WriteStandardOutput(text);
    else
        out << text << std::flush;
}

int FinishOutput(std::string_view program, int status, int failedStatus)
{
    if (!WriteStandardOutput({})) {
        PrintProgramError(program, EWriteError(StandardOutputFailure()));
        return failedStatus;
    }
    return status;
}

}  // namespace fw
