#pragma once
// Runs a built program the way a user's shell would, for the tests of the command-line
// programs, and gives back its exit status and everything it printed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw::testing {

struct TProgramRun {
    int Status = -1;  // the exit status, -1 when the program did not exit by itself
    std::string Out;
    std::string Err;
};

struct TRunOptions {
    // Where the program runs; the test's own working folder when empty.
    std::string Folder;
    // The file standard input reads; when empty, standard input is empty.
    std::string Input;
    // Standard output takes nothing: every write to it fails (POSIX: the full device; Windows:
    // a pipe whose reading end is closed).
    bool OutputRefused = false;
    // The largest file, in bytes, the program may write; 0 for no limit. Only where
    // CanLimitFileSize().
    std::int64_t FileSizeLimit = 0;
    // Changes to the program's environment: "NAME=VALUE" sets a variable, "NAME" alone
    // removes it. POSIX only, for the window programs' tests.
    std::vector<std::string> Environment;
    // The program runs as the user nobody when the tests run as root, so that permissions
    // bind it; only where CanRunUnprivileged(). The folder must be open to that user.
    bool Unprivileged = false;
};

// Whether a run can be made unprivileged: the tests do not run as root, or as root they can
// run a program as nobody (POSIX, with setpriv).
bool CanRunUnprivileged();

// Whether a run can be given a file-size limit: POSIX has one per process, Windows none.
bool CanLimitFileSize();

// Whether a file without read permission cannot be set up: the tests run with the right to
// read every file (root on POSIX), or the system has no such permission to take (Windows).
bool ReadsEveryFile();

// The text as one POSIX shell word that stands for itself, whatever bytes it holds.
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

// Standard output and standard error are files, never a terminal, and so is standard input.
// The arguments and the folder are UTF-8 bytes on every platform.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const TRunOptions& options = {});

}  // namespace fw::testing
