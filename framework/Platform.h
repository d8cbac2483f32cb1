#pragma once
// The few questions the programs ask the operating system beyond files.

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

// The full path of the running program's executable file.
std::string ProgramFileName();

// Resizes buffer to size bytes. A large buffer that needs fresh memory is asked to be backed
// by huge pages before it is first touched: faulting in 4 KiB pages one by one costs more
// than the work done on them.
void ResizeLargeBuffer(std::string& buffer, std::size_t size);

// Whether the open file descriptor fd (2 for standard error) is a terminal, where a
// progress display may be drawn; a pipe or a file is not.
bool IsTerminal(int fd);

// The program's arguments, argv[0] first, as UTF-8 bytes, whatever characters they hold:
// on Windows from the UTF-16 command line, elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard input, output and error carry bytes unchanged, as on POSIX: no line-end
// translation where the C runtime would make one. A window program started from a Windows
// command prompt writes to the prompt's console.
void KeepStandardStreamBytes();

// Lets a write past the process's file-size limit fail as a write error instead of ending
// the program on the spot, so that the failure is reported and the new file cleaned up.
// The application object and every command-line program call it first.
void ReportFileSizeLimitAsWriteError();

}  // namespace fw
