/*
 * Exercises the two file streams on real files in a temporary folder. The plain stream works on
 * the named file directly, so creating empties it at once. The replacing stream collects its bytes
 * apart from the target until Commit puts them in its place; destroyed without a commit, it leaves
 * the old file as it was. Failures are checked by exception type and by the name exactly as the
 * caller passed it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/ReplaceFileStream.h"
#include "framework/TemporaryNames.h"
#include "framework/Streams.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/LookAlikeTemporaries.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::TFileMode;
using fw::testing::FilesIn;
using fw::testing::TempFolder;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(FileStream, OpenReadGivesSizePositionAndBytes)
{
    TempFolder folder;
    const std::string file = folder.Write("data.bin", std::string("\x01\x02\x03\x04\x05", 5));
    fw::TFileStream stream(file, TFileMode::OpenReadShareDenyNone);
    EXPECT_EQ(stream.Size(), 5);
    char buffer[5];
    // Starting at 1 and reading 4 bytes ends at 5, the file's size, so the next single byte has to
    // fail.
    stream.SetPosition(1);
    stream.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "\x02\x03\x04\x05");
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_THAT([&] { stream.ReadBuffer(buffer, 1); }, ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
    // Write reports a failure by its count, where ReadBuffer throws.
    EXPECT_EQ(stream.Write("x", 1), 0u);  // opened for reading only
}

// The bytes still there are the file's own and are read; a read that reaches past them
// delivers nothing, not even the part of it that is still there.
TEST(FileStream, ReadingAFileThatShrankSinceItWasOpenedFailsWhereItsBytesAreMissing)
{
    TempFolder folder;
    // The two halves differ, so that bytes from the wrong place would show.
    const std::string file = folder.Write("data.bin", std::string(32 * 1024, 'x') + std::string(32 * 1024, 'y'));
    fw::TFileStream stream(file, TFileMode::OpenReadShareDenyNone);
    // Cuts the 64 KiB file to 40 KiB while the stream is open.
    std::filesystem::resize_file(TempFolder::FromUtf8(file), 40 * 1024);
    std::string buffer(16 * 1024, '\0');
    stream.ReadBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, std::string(16 * 1024, 'x'));
    stream.SetPosition(32 * 1024);
    // This read spans 32 to 48 KiB. 8 KiB of it still exist, yet the count is 0 and not 8 KiB.
    EXPECT_EQ(stream.Read(buffer.data(), buffer.size()), 0u);
    stream.SetPosition(0);
    // The failed read leaves the stream usable for bytes that are still there.
    EXPECT_EQ(stream.Read(buffer.data(), 1), 1u);
    stream.SetPosition(36 * 1024);
    // Spans 36 to 44 KiB, past the new end at 40 KiB, so the same shortage comes out as an
    // exception.
    EXPECT_THAT([&] { stream.ReadBuffer(buffer.data(), 8 * 1024); },
                ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
}

TEST(FileStream, ReadingAFileThatGrewGivesItsFirstBytes)
{
    TempFolder folder;
    const std::string file = folder.Write("data.bin", "abc");
    fw::TFileStream stream(file, TFileMode::OpenReadShareDenyNone);
    // Rewrites the file under the open stream; its first three bytes stay the same.
    folder.Write("data.bin", "abcdef");
    char buffer[3];
    stream.ReadBuffer(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(FileStream, OpenRefusesWhatIsNotAReadableFile)
{
    TempFolder folder;
    // A missing file, a folder and an empty name all give the same kind of error.
    for (const std::string& name : {folder.PathOf("missing.bin"), folder.Path().string(), std::string()})
        EXPECT_THAT([&] { fw::TFileStream(name, TFileMode::OpenReadShareDenyNone); },
                    ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + name)))
            << name;
}

TEST(FileStream, CreateEmptiesAnExistingFileAndWrites)
{
    TempFolder folder;
    // Longer than the three bytes written later, so any remainder of the old content would show in
    // the final comparison.
    const std::string file = folder.Write("out.adata", "old content");
    {
        fw::TFileStream stream(file, TFileMode::CreateExclusive);
        EXPECT_EQ(stream.Size(), 0);
        stream.WriteBuffer("new", 3);
        stream.SetPosition(0);
        char buffer[3];
        stream.ReadBuffer(buffer, 3);  // read and write
        EXPECT_EQ(std::string(buffer, 3), "new");
    }
    EXPECT_EQ(TempFolder::Read(file), "new");
}

TEST(FileStream, CreateFailsWithTheNameAsPassed)
{
    TempFolder folder;
    // A name in a missing folder, a folder itself and an empty name.
    for (const std::string& name : {folder.PathOf("no/such/folder.adata"), folder.Path().string(), std::string()})
        EXPECT_THAT([&] { fw::TFileStream(name, TFileMode::CreateExclusive); },
                    ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + name)))
            << name;
}

TEST(ReplaceFileStream, CommitReplacesTheFile)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    {
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("new bytes", 9);
        EXPECT_EQ(TempFolder::Read(file), "old");  // untouched until the commit
        stream.Commit();
    }
    EXPECT_EQ(TempFolder::Read(file), "new bytes");
    // The target is the only file left, so the commit leaves no temporary behind.
    EXPECT_EQ(FilesIn(folder), 1u);
}

TEST(ReplaceFileStream, WithoutCommitTheOldFileStaysAndNoTemporaryIsLeft)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    {
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("half", 4);
    }
    EXPECT_EQ(TempFolder::Read(file), "old");
    EXPECT_EQ(FilesIn(folder), 1u);
}

// What a killed stream left for a target goes with the next stream for it, and nothing else:
// not a file that only looks like a temporary, not another target's, not one of the run's
// inputs. A parked file has a name until its commit, as one killed then would leave it.
TEST(ReplaceFileStream, RemovesOnlyTheTemporariesLeftForItsTarget)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    // Written by hand to stand for the leftover of a killed stream; it is the one file missing
    // from the expected names.
    const std::string left = fw::TemporaryName("out.adata", 5);
    folder.Write(left, "half");
    std::vector<std::string> kept = fw::testing::LookAlikeTemporaries();
    kept.push_back(fw::TemporaryName("other.adata", 1));
    // Must stay the last entry, since kept.back() below is what gets identified as the input.
    kept.push_back(fw::TemporaryName("out.adata", 3));  // the run's input
    for (const std::string& name : kept)
        folder.Write(name, "someone's");
    const auto input = fw::IdentifyFile(folder.PathOf(kept.back()));
    ASSERT_TRUE(input);

    // The input's name matches the pattern of this target's temporaries, so only the identity
    // passed here spares it.
    fw::TReplaceFileStream next(file, {{*input}});
    next.WriteBuffer("new", 3);
    next.Park();
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert("out.adata");
    std::set<std::string> names = fw::testing::NamesIn(folder);
    // One more than expected is the parked file alone; a surviving leftover would make it two.
    EXPECT_EQ(names.size(), expected.size() + 1);  // and the parked file
    next.Commit();
    EXPECT_EQ(fw::testing::NamesIn(folder), expected);
    EXPECT_EQ(TempFolder::Read(file), "new");
    for (const std::string& name : kept)
        EXPECT_EQ(TempFolder::Read(folder.PathOf(name)), "someone's") << name;
}

TEST(ReplaceFileStream, CreatesANewFile)
{
    TempFolder folder;
    const std::string file = folder.PathOf("new.adata");
    fw::TReplaceFileStream stream(file);
    stream.WriteBuffer("x", 1);
    // The stream is still open when the file is read below, so the commit itself must make the
    // bytes visible, not the destructor.
    stream.Commit();
    EXPECT_EQ(TempFolder::Read(file), "x");
}

TEST(ReplaceFileStream, ANameOfTheLongestLengthCanBeReplaced)
{
    // 255 bytes on Linux file systems, 255 UTF-16 units on NTFS.
    constexpr std::size_t LongestName = 255;
    TempFolder folder;
    // 249 letters and the 6 bytes of .adata make 255. A temporary named by adding to the target's
    // name would be too long to create.
    const std::string file = folder.Write(std::string(LongestName - 6, 'x') + ".adata", "old");
    fw::TReplaceFileStream stream(file);
    stream.WriteBuffer("new", 3);
    stream.Commit();
    EXPECT_EQ(TempFolder::Read(file), "new");
    EXPECT_EQ(FilesIn(folder), 1u);
}

TEST(ReplaceFileStream, NoRoomForATemporaryFailsWithTheTargetName)
{
    TempFolder folder;
    const std::string file = folder.PathOf("missing/out.adata");
    // The folder does not exist, so no new file can be made in it; the message must still give the
    // target's name, not that of a temporary.
    EXPECT_THAT([&] { fw::TReplaceFileStream stream(file); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
}

}  // namespace
