// Programs started with CreateProcessW, their standard handles redirected to files.
#include <windows.h>

#include <stdexcept>

#include "framework/Utf16Win32.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace fw::testing {

namespace {

std::wstring Wide(const std::string& text)
{
    const auto wide = WideFromUtf8(text);
    if (!wide)
        throw std::invalid_argument("not UTF-8: " + text);
    return *wide;
}

// One argument of a command line as the C runtime and CommandLineToArgvW split it again:
// quoted when it holds a space or a quote or is empty; backslashes are doubled only where a
// quote follows them.
std::wstring CommandLineWord(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring word = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        word.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        word += c;
        backslashes = 0;
    }
    word.append(2 * backslashes, L'\\');
    word += L'"';
    return word;
}

class THandle {
public:
    explicit THandle(HANDLE handle) : handle_(handle)
    {
        if (handle_ == INVALID_HANDLE_VALUE || handle_ == nullptr)
            throw std::runtime_error("cannot open a standard handle for the program");
    }
    ~THandle() { ::CloseHandle(handle_); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

SECURITY_ATTRIBUTES Inherited()
{
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.bInheritHandle = TRUE;
    return attributes;
}

HANDLE OpenForChild(const std::wstring& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherited = Inherited();
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The writing end of a pipe whose reading end is already closed.
HANDLE PipeNobodyReads()
{
    SECURITY_ATTRIBUTES inherited = Inherited();
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!::CreatePipe(&read, &write, &inherited, 0))
        return INVALID_HANDLE_VALUE;
    ::CloseHandle(read);
    return write;
}

}  // namespace

bool CanLimitFileSize()
{
    return false;
}

// std::filesystem's permissions only make a file read-only on Windows, never unreadable.
bool ReadsEveryFile()
{
    return true;
}

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const TRunOptions& options)
{
    const TempFolder capture;
    const std::string out = capture.PathOf("stdout");
    const std::string err = capture.PathOf("stderr");
    std::wstring commandLine = CommandLineWord(Wide(program));
    for (const std::string& argument : arguments)
        commandLine += L' ' + CommandLineWord(Wide(argument));
    const std::wstring folder = Wide(options.Folder);

    DWORD exitCode = 0;
    {
        const THandle input(
            OpenForChild(options.Input.empty() ? L"NUL" : Wide(options.Input), GENERIC_READ, OPEN_EXISTING));
        const THandle output(options.OutputRefused ? PipeNobodyReads()
                                                   : OpenForChild(Wide(out), GENERIC_WRITE, CREATE_ALWAYS));
        const THandle error(OpenForChild(Wide(err), GENERIC_WRITE, CREATE_ALWAYS));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.Get();
        startup.hStdOutput = output.Get();
        startup.hStdError = error.Get();
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              folder.empty() ? nullptr : folder.c_str(), &startup, &process))
            throw std::runtime_error("cannot start " + program);
        ::CloseHandle(process.hThread);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &exitCode);
        ::CloseHandle(process.hProcess);
    }
    // An exception code (0xC0000005 and its like) means the program did not end by itself.
    const int status = exitCode >= 0xC0000000 ? -1 : static_cast<int>(exitCode);
    return {status, options.OutputRefused ? "" : TempFolder::Read(out), TempFolder::Read(err)};
}

}  // namespace fw::testing
