// Programs run through the POSIX shell, which sets their limits and redirections.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace fw::testing {

bool CanLimitFileSize()
{
    return true;
}

bool ReadsEveryFile()
{
    return ::geteuid() == 0;
}

namespace {

constexpr const char* AsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups --";

}  // namespace

bool CanRunUnprivileged()
{
    // Not being root settles it without starting anything. As root, a trial run of true decides,
    // and a missing setpriv gives a non-zero status.
    return ::geteuid() != 0 || std::system((std::string(AsNobody) + " true 2>/dev/null").c_str()) == 0;
}

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const TRunOptions& options)
{
    const TempFolder capture;
    const std::string out = capture.PathOf("stdout");
    const std::string err = capture.PathOf("stderr");
    std::string command;
    if (!options.Folder.empty())
        command += "cd " + ShellQuoted(options.Folder) + " && ";
    // Rounded up, so the program may write at least what was asked: 1000 bytes give (1000 + 511) /
    // 512 = 2 blocks, or 1024 bytes.
    if (options.FileSizeLimit > 0)  // in the 512-byte blocks of sh's ulimit
        command += "ulimit -f " + std::to_string((options.FileSizeLimit + 511) / 512) + "; ";
    for (const std::string& change : options.Environment) {
        // Only the first equals sign splits: A=b=c exports A as b=c.
        const std::size_t equals = change.find('=');
        command += equals == std::string::npos
            ? "unset " + change + "; "
            : "export " + change.substr(0, equals) + "=" + ShellQuoted(change.substr(equals + 1)) + "; ";
    }
    // With exec the program takes the shell's place, so death by a signal fails WIFEXITED below
    // and gives -1 instead of a shell's status above 128.
    command += "exec ";
    if (options.Unprivileged && ::geteuid() == 0)
        command += std::string(AsNobody) + " ";
    command += ShellQuoted(program);
    for (const std::string& argument : arguments)
        command += ' ' + ShellQuoted(argument);
    // The shell opens these files after the cd but before setpriv changes the user: a relative
    // Input is looked up in options.Folder, and an unprivileged program can still print into the
    // capture folder.
    command += " <" + ShellQuoted(options.Input.empty() ? "/dev/null" : options.Input);
    command += " >" + ShellQuoted(options.OutputRefused ? "/dev/full" : out) + " 2>" + ShellQuoted(err);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, options.OutputRefused ? "" : TempFolder::Read(out),
            TempFolder::Read(err)};
}

}  // namespace fw::testing
