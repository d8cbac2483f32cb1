#pragma once
// Runs a built program the way a user's shell would, for the tests of the command-line
// programs, and gives back its exit status and everything it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/testing/TempFolder.h"

namespace fw::testing {

struct TProgramRun {
    int Status = -1;  // the exit status, -1 when the program did not exit by itself
    std::string Out;
    std::string Err;
};

struct TRunOptions {
    // Where the program runs; the test's own working folder when empty.
    std::string Folder;
    // Shell commands run first in the same shell, such as "ulimit -f 16;".
    std::string ShellBefore;
    // Shell text after the command line and its redirections, such as ">/dev/full", which
    // then wins over the capture of standard output.
    std::string ShellAfter;
};

// The text as one shell word that stands for itself, whatever bytes it holds.
inline std::string ShellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

// Standard input is empty; standard output and standard error are files, never a terminal.
inline TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const TRunOptions& options = {})
{
    const TempFolder capture;
    const std::string out = capture.PathOf("stdout");
    const std::string err = capture.PathOf("stderr");
    std::string command;
    if (!options.Folder.empty())
        command += "cd " + ShellQuoted(options.Folder) + " && ";
    command += options.ShellBefore + " exec " + ShellQuoted(program);
    for (const std::string& argument : arguments)
        command += ' ' + ShellQuoted(argument);
    command += " </dev/null >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + ' ' + options.ShellAfter;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::Read(out), TempFolder::Read(err)};
}

}  // namespace fw::testing
