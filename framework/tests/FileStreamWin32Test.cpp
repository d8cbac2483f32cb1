// The file streams' Windows side: share modes, device names, pipes, UTF-16 names, read-only
// and busy targets, drive-relative names.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Exception.h"
#include "framework/ReplaceFileStream.h"
#include "framework/Streams.h"
#include "framework/SystemErrorText.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using fw::TFileMode;
using fw::testing::FilesIn;
using fw::testing::TempFolder;
using testing::StrEq;
using testing::ThrowsMessage;

// Characters of several scripts, none of them in any one ANSI code page.
const std::string WideName = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1-\xE6\x97\xA5\xE6\x9C\xAC-\xD0\x96.bin";

// The reason the stream error thrown by open gives, or "no error".
template <typename TOpen>
std::string ReasonOf(TOpen open)
{
    // Only stream errors are caught. An exception of another type passes through and fails the
    // test that called. The reason is separate from the message, which names the file and reads
    // the same whatever the cause.
    try {
        open();
    } catch (const fw::EStreamError& error) {
        return error.Reason();
    }
    return "no error";
}

// Opens an existing file through the system directly, so that a test picks the access and share
// mode itself. The caller compares the result with INVALID_HANDLE_VALUE and closes a handle it was
// given.
HANDLE OpenHeld(const std::string& file, DWORD access, DWORD share)
{
    return ::CreateFileW(TempFolder::FromUtf8(file).c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(FileStreamWin32, ANewFileIsSharedWithNobodyWhileItIsWritten)
{
    TempFolder folder;
    const std::string file = folder.PathOf("out.adata");
    fw::TFileStream writer(file, TFileMode::CreateExclusive);
    writer.WriteBuffer("abc", 3);
    // The writer stays in scope to the end of the test, so each attempt below meets its open
    // handle.
    EXPECT_THAT([&] { fw::TFileStream(file, TFileMode::OpenReadShareDenyNone); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + file)));
    EXPECT_THAT([&] { fw::TFileStream(file, TFileMode::CreateExclusive); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
    // This open shares everything, so a refusal can only come from what the writer's own handle
    // denies. The sharing violation tells it apart from a missing file.
    const HANDLE other = OpenHeld(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(FileStreamWin32, AFileOpenForReadingMayStillBeReadAndWrittenByOthers)
{
    TempFolder folder;
    const std::string file = folder.Write("log.bin", "abcd");
    fw::TFileStream reader(file, TFileMode::OpenReadShareDenyNone);
    fw::TFileStream secondReader(file, TFileMode::OpenReadShareDenyNone);
    // Windows checks sharing in both directions: the two readers already hold read access, so
    // without FILE_SHARE_READ this open would fail however generously they share.
    const HANDLE writer = OpenHeld(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // WriteFile needs somewhere to put the count when no OVERLAPPED is given.
    DWORD written = 0;
    ::SetFilePointer(writer, 0, nullptr, FILE_END);
    EXPECT_TRUE(::WriteFile(writer, "ef", 2, &written, nullptr));
    ::CloseHandle(writer);
    char buffer[6];
    // Four bytes were there when the reader was opened and two were appended since. Reading all
    // six shows that the stream is not bound to the length it found at opening.
    reader.ReadBuffer(buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    // A file open for reading is not a new file: creating it over the readers is refused.
    EXPECT_THROW(fw::TFileStream(file, TFileMode::CreateExclusive), fw::EFCreateError);
}

// A server end of a named pipe, so that its name can be opened.
class TPipeServer {
public:
    // Makes a single byte-mode instance with default security and time-out. A failure does not
    // throw, so Made has to be asked before the name is used.
    explicit TPipeServer(const std::wstring& name)
        : handle_(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr))
    {
    }
    ~TPipeServer() { ::CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    TPipeServer(const TPipeServer&) = delete;
    TPipeServer& operator=(const TPipeServer&) = delete;
    bool Made() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

TEST(FileStreamWin32, DevicesPipesAndFoldersAreNoFiles)
{
    TempFolder folder;
    // The process id keeps two test runs at the same time from claiming the same pipe name.
    const std::string pipe = "\\\\.\\pipe\\ambrel-test-" + std::to_string(::GetCurrentProcessId());
    // Widening byte by byte is right only because this name is pure ASCII.
    const TPipeServer server(std::wstring(pipe.begin(), pipe.end()));
    ASSERT_TRUE(server.Made());
    // Besides plain device names, the list has one in lower case, one behind a folder path, a live
    // pipe and the folder itself.
    for (const std::string& name : {std::string("NUL"), std::string("nul"), std::string("COM1"), std::string("CON"),
                                    folder.PathOf("NUL"), pipe, folder.Path().string()}) {
        EXPECT_THAT([&] { fw::TFileStream(name, TFileMode::OpenReadShareDenyNone); },
                    ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + name)))
            << name;
        EXPECT_THAT([&] { fw::TReplaceFileStream stream(name); },
                    ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + name)))
            << name;
        // The messages above are the same for any failed open. The reason shows that the name was
        // refused for its kind, not because nothing was found there.
        EXPECT_EQ(ReasonOf([&] { fw::TFileStream(name, TFileMode::OpenReadShareDenyNone); }), "Not a regular file")
            << name;
        EXPECT_EQ(ReasonOf([&] { fw::TReplaceFileStream stream(name); }), "Not a regular file") << name;
    }
    EXPECT_EQ(FilesIn(folder), 0u);
}

TEST(FileStreamWin32, ANameOutsideTheAnsiCodePageIsOpenedAsItIs)
{
    TempFolder folder;
    const std::string file = folder.PathOf(WideName);
    {
        // The inner block closes the writer before the replacement starts, since a new file is
        // shared with nobody while its stream is open.
        fw::TFileStream writer(file, TFileMode::CreateExclusive);
        writer.WriteBuffer("abc", 3);
    }
    {
        fw::TReplaceFileStream replacer(file);
        replacer.WriteBuffer("new", 3);
        replacer.Commit();
    }
    // A single entry means that no temporary file stayed behind and that the replacement did not
    // land under a second, differently converted name.
    const std::vector<fs::path> names(fs::directory_iterator(folder.Path()), fs::directory_iterator());
    ASSERT_EQ(names.size(), 1u);
    // Compares the name the folder really holds. A conversion that was wrong in the same way each
    // time would still find its own file again.
    EXPECT_EQ(TempFolder::Utf8(names.front().filename()), WideName);
    fw::TFileStream reader(file, TFileMode::OpenReadShareDenyNone);
    char buffer[3];
    reader.ReadBuffer(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "new");
}

TEST(FileStreamWin32, ANameThatIsNoUtf8OpensNothing)
{
    TempFolder folder;
    // E9 opens a three-byte UTF-8 sequence, but a full stop follows instead of a continuation
    // byte, so the name is invalid.
    const std::string name = TempFolder::Utf8(folder.Path()) + "\\latin1-\xE9.bin";
    EXPECT_THROW(fw::TFileStream(name, TFileMode::OpenReadShareDenyNone), fw::EFOpenError);
    EXPECT_THROW(fw::TFileStream(name, TFileMode::CreateExclusive), fw::EFCreateError);
    // The refused create must not leave a file under a name with substituted characters either.
    EXPECT_EQ(FilesIn(folder), 0u);
}

TEST(ReplaceFileStreamWin32, AReadOnlyTargetIsRefusedAndKept)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    ASSERT_TRUE(::SetFileAttributesW(TempFolder::FromUtf8(file).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THAT([&] { fw::TReplaceFileStream stream(file); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
    // The expected text is asked of the system error function, so the test does not depend on its
    // wording.
    const std::string denied = fw::SystemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReasonOf([&] { fw::TReplaceFileStream stream(file); }), denied);
    EXPECT_EQ(ReasonOf([&] { fw::TFileStream(file, TFileMode::CreateExclusive); }), denied);
    // The refusal comes from the constructor, before anything is written: the old content stands
    // and no second file lies beside it.
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_EQ(FilesIn(folder), 1u);
    ::SetFileAttributesW(TempFolder::FromUtf8(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ReplaceFileStreamWin32, ATargetHeldOpenWithoutDeleteSharingFailsCleanly)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    {
        // Reading and writing are shared but deleting is not, and putting another file in the
        // target's place needs that. The constructor already reports it, before any data is
        // written.
        const HANDLE held = OpenHeld(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_THAT([&] { fw::TReplaceFileStream stream(file); },
                    ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
        EXPECT_EQ(ReasonOf([&] { fw::TReplaceFileStream stream(file); }), fw::SystemErrorText(ERROR_SHARING_VIOLATION));
        ::CloseHandle(held);
    }
    {
        // Held open only once the new file is being written: the commit fails.
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("new", 3);
        // The target can still be opened here, so the stream does not lock it while the new
        // content is being written. The conflict shows only at the commit.
        const HANDLE held = OpenHeld(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_THAT([&] { stream.Commit(); }, ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
        ::CloseHandle(held);
    }
    // By now the stream is destroyed after its failed commit, and only the untouched target may be
    // left.
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_EQ(FilesIn(folder), 1u);
}

TEST(ReplaceFileStreamWin32, TheNewFileCannotBeOpenedBeforeTheCommit)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    fw::TReplaceFileStream stream(file);
    stream.WriteBuffer("secret", 6);
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        // The target itself still holds the old content and may be opened, so only other entries
        // are tried.
        if (TempFolder::Utf8(entry.path()) == file)
            continue;
        // Full sharing again, so that a refusal is due to the stream's handle alone.
        const HANDLE other =
            ::CreateFileW(entry.path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE) << entry.path();
        if (other != INVALID_HANDLE_VALUE)
            ::CloseHandle(other);
    }
    stream.Commit();
    // The stream is still in scope, so the commit by itself must have made the new content
    // readable under the target's name.
    EXPECT_EQ(TempFolder::Read(file), "secret");
}

TEST(ReplaceFileStreamWin32, TheReplacedFileKeepsItsAttributes)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    const std::wstring wide = TempFolder::FromUtf8(file).wstring();
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    fw::TReplaceFileStream stream(file);
    stream.WriteBuffer("new", 3);
    stream.Commit();
    EXPECT_EQ(TempFolder::Read(file), "new");
    // Only the hidden bit is tested, because Windows commonly sets the archive bit on any file
    // that is written.
    EXPECT_NE(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(ReplaceFileStreamWin32, AKilledWriterLeavesNothingBehind)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    // The block runs in a child process. TerminateProcess ends it with code 9 without running
    // destructors, so the stream gets no chance to clean up. The empty pattern accepts any error
    // output.
    EXPECT_EXIT(
        {
            fw::TReplaceFileStream stream(file);
            stream.WriteBuffer("half", 4);
            ::TerminateProcess(::GetCurrentProcess(), 9);
        },
        testing::ExitedWithCode(9), "");
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_EQ(FilesIn(folder), 1u);
}

// "C:name" is name in the current folder of drive C:, whatever the current drive.
TEST(FileStreamWin32, ADriveRelativeNameIsInTheDrivesCurrentFolder)
{
    TempFolder folder;
    const std::string drive = TempFolder::Utf8(folder.Path().root_name());
    // A drive such as "C:" has two characters. A network root is longer and has no drive-relative
    // form, so the test stops there.
    ASSERT_EQ(drive.size(), 2u);
    const fs::path saved = fs::current_path();
    // The current folder belongs to the whole process, so it is saved first and put back below.
    // Windows would not delete the temporary folder while it is current.
    fs::current_path(folder.Path());
    folder.Write("in.bin", "abc");
    {
        // No backslash follows the colon: "C:" and "in.bin" give "C:in.bin", which is looked up in
        // the folder just made current.
        fw::TFileStream reader(drive + "in.bin", TFileMode::OpenReadShareDenyNone);
        EXPECT_EQ(reader.Size(), 3);
        fw::TReplaceFileStream replacer(drive + "out.adata");
        replacer.WriteBuffer("new", 3);
        replacer.Commit();
    }
    fs::current_path(saved);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("out.adata")), "new");
    // Exactly in.bin and out.adata, with no temporary file beside them.
    EXPECT_EQ(FilesIn(folder), 2u);
}

}  // namespace
