#include "framework/ConsoleOutput.h"

#include <iostream>

#include "framework/ErrorText.h"
#include "framework/Exception.h"

namespace fw {

void PrintProgramError(std::string_view program, std::string_view message)
{
    std::cerr << program << ": " << ErrorBoxText(message) << '\n';
}

void PrintProgramError(std::string_view program, const std::exception& error)
{
    PrintProgramError(program, ExceptionMessageWithReason(error));
}

int FinishOutput(std::string_view program, int status, int failedStatus)
{
    if (!std::cout.flush()) {
        PrintProgramError(program, EWriteError().Message());
        return failedStatus;
    }
    return status;
}

}  // namespace fw
