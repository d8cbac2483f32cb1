// The file streams' POSIX side: modes, links and the kinds of file only POSIX has.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/ReplaceFileStream.h"
#include "framework/TemporaryNames.h"
#include "framework/Streams.h"
#include "framework/testing/FatFolder.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/LookAlikeTemporaries.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::TFileMode;
using fw::testing::FilesIn;
using fw::testing::TempFolder;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(FileStream, OpenRefusesAFifo)
{
    TempFolder folder;
    const std::string fifo = folder.PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THAT([&] { fw::TFileStream(fifo, TFileMode::OpenReadShareDenyNone); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + fifo)));
}

// Root reads and writes every file, so that permissions bind a test only without it: for a
// test run as root, this runs it again in a program of its own as the user nobody and checks
// that it passed there; it skips the test where that cannot be done.
void RunAgainAsNobody()
{
    if (!fw::testing::CanRunUnprivileged())
        GTEST_SKIP() << "root reads and writes every file, and no program can run as nobody here";
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    fw::testing::TRunOptions options;
    options.Unprivileged = true;
    const fw::testing::TProgramRun run =
        fw::testing::RunProgram(std::filesystem::read_symlink("/proc/self/exe").string(),
                                {std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name()}, options);
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("[  PASSED  ] 1 test.")) << run.Out;
}

TEST(FileStream, OpenRefusesAFileWithoutReadAccess)
{
    if (::geteuid() == 0)
        return RunAgainAsNobody();
    TempFolder folder;
    const std::string file = folder.Write("locked.bin", "abc");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_THAT([&] { fw::TFileStream(file, TFileMode::OpenReadShareDenyNone); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + file)));
}

// As cp refuses it, though the folder would let a new file take its place.
TEST(ReplaceFileStream, ATargetTheUserMayNotWriteIsRefusedAndLeftAsItIs)
{
    if (::geteuid() == 0)
        return RunAgainAsNobody();
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "read-only");
    ::chmod(file.c_str(), 0444);
    EXPECT_THAT([&] { fw::TReplaceFileStream stream(file); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
    EXPECT_EQ(TempFolder::Read(file), "read-only");
    EXPECT_EQ(FilesIn(folder), 1u);
}

TEST(ReplaceFileStream, CommitKeepsThePermissionsOfTheReplacedFile)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    ::chmod(file.c_str(), 0640);
    {
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("new bytes", 9);
        stream.Commit();
    }
    EXPECT_EQ(TempFolder::Read(file), "new bytes");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ReplaceFileStream, ASymbolicLinkKeepsPointingAtTheReplacedFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "real");
    const std::string target = folder.Write("real/out.adata", "old");
    const std::string link = folder.PathOf("link.adata");
    std::filesystem::create_symlink("real/out.adata", link);
    fw::TReplaceFileStream stream(link);
    stream.WriteBuffer("new", 3);
    stream.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempFolder::Read(target), "new");
}

TEST(ReplaceFileStream, WhatIsNoRegularFileIsRefusedAndLeftAsItIs)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.PathOf("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo", folder.PathOf("to-fifo"));
    std::filesystem::create_symlink("loop-b", folder.PathOf("loop-a"));
    std::filesystem::create_symlink("loop-a", folder.PathOf("loop-b"));
    std::filesystem::create_symlink("self", folder.PathOf("self"));
    std::vector<std::string> names = {"fifo", "to-fifo", "loop-a", "self"};
    // Only root may make a device node; a copy of the null device stands for every one.
    if (::mknod(folder.PathOf("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        names.emplace_back("null");
    for (const std::string& name : names) {
        const std::string path = folder.PathOf(name);
        const auto before = std::filesystem::symlink_status(path).type();
        EXPECT_THAT([&] { fw::TReplaceFileStream stream(path); },
                    ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + path)))
            << name;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << name;
    }
    EXPECT_EQ(FilesIn(folder), names.size() + 1);  // and the loop's other half
}

// The modes of the files open in this process that lie in the folder, found through their
// descriptors, since a new file need not have a name there.
std::vector<mode_t> ModesOfOpenFilesIn(const TempFolder& folder)
{
    std::vector<mode_t> modes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        struct stat info {};
        if (!error && target.starts_with(folder.Path().string() + "/") && ::stat(entry.path().c_str(), &info) == 0)
            modes.push_back(info.st_mode & 07777);
    }
    return modes;
}

TEST(ReplaceFileStream, TheNewFileIsPrivateUntilItReplacesTheTarget)
{
    const mode_t savedMask = ::umask(027);
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    ::chmod(file.c_str(), 0644);
    {
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("secret", 6);
        EXPECT_THAT(ModesOfOpenFilesIn(folder), testing::ElementsAre(0600u));
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path() == file)
                continue;
            EXPECT_EQ(entry.status().permissions() & std::filesystem::perms::others_all, std::filesystem::perms::none);
        }
        stream.Commit();
    }
    fw::TReplaceFileStream fresh(folder.PathOf("new.adata"));
    fresh.Commit();
    ::umask(savedMask);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);  // the mode of the file it replaced
    ASSERT_EQ(::stat(folder.PathOf("new.adata").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // a new file's, under the umask
}

TEST(ReplaceFileStream, AKilledWriterLeavesNothingBehind)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    EXPECT_EXIT(
        {
            fw::TReplaceFileStream stream(file);
            stream.WriteBuffer("half", 4);
            ::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_EQ(FilesIn(folder), 1u);
}

// Kills a stream for target in a child once its new file has a name (parked), as a commit
// killed between its link and its rename leaves it.
void KillWithANamedTemporary(const std::string& target)
{
    EXPECT_EXIT(
        {
            fw::TReplaceFileStream stream(target);
            stream.WriteBuffer("half", 4);
            stream.Park();
            ::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
}

// What a killed stream left goes with the next stream for the same target, and nothing else:
// not a user's file that looks like a temporary, not another target's, not one a live program
// holds, not one of the run's inputs, not another user's.
TEST(ReplaceFileStream, TheNextStreamForATargetRemovesOnlyWhatAKilledOneLeftForIt)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    KillWithANamedTemporary(file);
    std::set<std::string> left = fw::testing::NamesIn(folder);
    left.erase("out.adata");
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(fw::TemporaryStemOf(*left.begin()));

    const std::string heldByALiveStream = fw::TemporaryName("out.adata", 2);
    const std::string theRunsInput = fw::TemporaryName("out.adata", 3);
    const std::string anotherUsers = fw::TemporaryName("out.adata", 4);  // where this one may give it away
    std::vector<std::string> kept = fw::testing::LookAlikeTemporaries();
    kept.insert(kept.end(), {fw::TemporaryName("other.adata", 1), heldByALiveStream, theRunsInput, anotherUsers});
    for (const std::string& name : kept)
        folder.Write(name, "someone's");
    const int held = ::open(folder.PathOf(heldByALiveStream).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    [[maybe_unused]] const int givenAway = ::chown(folder.PathOf(anotherUsers).c_str(), 65534, 65534);
    const auto input = fw::IdentifyFile(folder.PathOf(theRunsInput));
    ASSERT_TRUE(input);

    fw::TReplaceFileStream next(file, {{*input}});
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert("out.adata");
    if (::geteuid() != 0)
        expected.erase(anotherUsers);  // a user's own file, as no other could be made here
    std::set<std::string> names = fw::testing::NamesIn(folder);
    if (::geteuid() != 0)
        names.erase(anotherUsers);
    EXPECT_EQ(names, expected);
    next.WriteBuffer("newer", 5);
    next.Commit();
    EXPECT_EQ(TempFolder::Read(file), "newer");
    for (const std::string& name : kept) {
        if (name != anotherUsers || ::geteuid() == 0) {
            EXPECT_EQ(TempFolder::Read(folder.PathOf(name)), "someone's") << name;
        }
    }
    ::close(held);
}

// A new target takes the new file without its ever having another name; a parked one keeps
// its name until the commit, which gives it the target's mode.
TEST(ReplaceFileStream, ANewTargetLeavesNoNameAtAnyMomentAndAParkedFileCommits)
{
    TempFolder folder;
    fw::TReplaceFileStream fresh(folder.PathOf("new.adata"));
    fresh.WriteBuffer("a", 1);
    fresh.Commit();
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"new.adata"}));

    const std::string file = folder.Write("out.adata", "old");
    ::chmod(file.c_str(), 0640);
    {
        fw::TReplaceFileStream parked(file);
        parked.WriteBuffer("parked", 6);
        parked.Park();
        EXPECT_EQ(fw::testing::FilesIn(folder), 3u);
        EXPECT_EQ(TempFolder::Read(file), "old");
        parked.Commit();
    }
    EXPECT_EQ(TempFolder::Read(file), "parked");
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"new.adata", "out.adata"}));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    {
        fw::TReplaceFileStream dropped(file);
        dropped.WriteBuffer("x", 1);
        dropped.Park();
    }
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"new.adata", "out.adata"}));
}

// The reason beside the message, which the command-line programs print after it.
TEST(FileStream, EachFailureCarriesTheSystemsReason)
{
    TempFolder folder;
    const std::string fifo = folder.PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("self", folder.PathOf("self"));
    const struct {
        const char* Name;
        std::function<void()> Fail;
        std::string Reason;
    } cases[] = {
        {"missing file", [&] { fw::TFileStream(folder.PathOf("missing.bin"), TFileMode::OpenReadShareDenyNone); },
         "No such file or directory"},
        {"folder", [&] { fw::TFileStream(folder.Path().string(), TFileMode::OpenReadShareDenyNone); },
         "Not a regular file"},
        {"fifo", [&] { fw::TFileStream(fifo, TFileMode::OpenReadShareDenyNone); }, "Not a regular file"},
        {"device", [] { fw::TFileStream("/dev/null", TFileMode::OpenReadShareDenyNone); }, "Not a regular file"},
        {"created in a missing folder", [&] { fw::TFileStream(folder.PathOf("no/x"), TFileMode::CreateExclusive); },
         "No such file or directory"},
        {"replacing in a missing folder", [&] { fw::TReplaceFileStream(folder.PathOf("no/x")); },
         "No such file or directory"},
        {"replacing a folder", [&] { fw::TReplaceFileStream(folder.Path().string()); }, "Not a regular file"},
        {"replacing a fifo", [&] { fw::TReplaceFileStream stream(fifo); }, "Not a regular file"},
        {"replacing a link loop", [&] { fw::TReplaceFileStream(folder.PathOf("self")); },
         "Too many levels of symbolic links"},
        {"writing to a full device",
         [] {
             fw::TFileStream full("/dev/full", TFileMode::CreateExclusive);
             full.WriteBuffer("x", 1);
         },
         "No space left on device"},
    };
    for (const auto& row : cases) {
        try {
            row.Fail();
            ADD_FAILURE() << row.Name << ": no failure";
        } catch (const fw::EStreamError& error) {
            EXPECT_EQ(error.Reason(), row.Reason) << row.Name;
        }
    }
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A USB stick's file system has no permissions to set and no unnamed files: the new file has
// a name, which a killed writer leaves behind and the next stream made in that folder removes,
// while it leaves alone the temporaries of streams still at work.
TEST(ReplaceFileStream, WorksOnAFileSystemWithoutPermissions)
{
    const fw::testing::TFatFolder fat;
    if (!fat.Mounted())
        GTEST_SKIP() << "no FAT file system can be mounted here (vfat driver or fusefat)";
    const std::string file = fat.PathOf("out.adata");
    {
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("new", 3);
        stream.Commit();
    }
    EXPECT_EQ(TempFolder::Read(file), "new");

    EXPECT_EXIT(
        {
            fw::TReplaceFileStream stream(file);
            stream.WriteBuffer("half", 4);
            ::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    std::set<std::string> left = NamesIn(fat.Path());
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(left.erase("out.adata"), 1u);
    const std::string killedTemporary = *left.begin();
    const std::vector<std::string> kept = {".notes.2024.tmp", ".a.1.tmp", ".log.adata.77.tmp",
                                           fw::TemporaryName("fourth.adata", 1)};
    for (const std::string& name : kept)
        fat.Write(name, "someone's");

    fw::TReplaceFileStream other(fat.PathOf("other.adata"));
    EXPECT_TRUE(NamesIn(fat.Path()).contains(killedTemporary));
    fw::TReplaceFileStream working(fat.PathOf("third.adata"));
    fw::TReplaceFileStream next(file);
    std::set<std::string> names = NamesIn(fat.Path());
    EXPECT_FALSE(names.contains(killedTemporary));
    for (const std::string& name : kept)
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(names.size(), 1 + kept.size() + 3);  // out.adata, the kept files and the streams' temporaries
    next.WriteBuffer("newest", 6);
    next.Commit();
    working.Commit();
    other.Commit();
    names = NamesIn(fat.Path());
    for (const std::string& name : kept)
        names.erase(name);
    EXPECT_EQ(names, (std::set<std::string>{"out.adata", "other.adata", "third.adata"}));
    EXPECT_EQ(TempFolder::Read(file), "newest");
}

}  // namespace
