#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/Exception.h"
#include "framework/ReplaceFileStream.h"
#include "framework/Streams.h"
#include "framework/testing/FolderContents.h"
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
    stream.SetPosition(1);
    stream.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "\x02\x03\x04\x05");
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_THAT([&] { stream.ReadBuffer(buffer, 1); }, ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
    EXPECT_EQ(stream.Write("x", 1), 0u);  // opened for reading only
}

TEST(FileStream, ReadingAFileThatShrankSinceItWasOpenedFails)
{
    // A read racing the truncation could have brought zeroed pages; here the truncation comes
    // first, and the bytes still there are not trusted either.
    TempFolder folder;
    const std::string file = folder.Write("data.bin", std::string(64 * 1024, 'x'));
    fw::TFileStream stream(file, TFileMode::OpenReadShareDenyNone);
    std::filesystem::resize_file(TempFolder::FromUtf8(file), 32 * 1024);
    char buffer[16 * 1024];
    EXPECT_THAT([&] { stream.ReadBuffer(buffer, sizeof buffer); },
                ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
}

TEST(FileStream, ReadingAFileThatGrewGivesItsFirstBytes)
{
    TempFolder folder;
    const std::string file = folder.Write("data.bin", "abc");
    fw::TFileStream stream(file, TFileMode::OpenReadShareDenyNone);
    folder.Write("data.bin", "abcdef");
    char buffer[3];
    stream.ReadBuffer(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(FileStream, OpenRefusesWhatIsNotAReadableFile)
{
    TempFolder folder;
    for (const std::string& name : {folder.PathOf("missing.bin"), folder.Path().string(), std::string()})
        EXPECT_THAT([&] { fw::TFileStream(name, TFileMode::OpenReadShareDenyNone); },
                    ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + name)))
            << name;
}

TEST(FileStream, CreateEmptiesAnExistingFileAndWrites)
{
    TempFolder folder;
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

TEST(ReplaceFileStream, CreatesANewFile)
{
    TempFolder folder;
    const std::string file = folder.PathOf("new.adata");
    fw::TReplaceFileStream stream(file);
    stream.WriteBuffer("x", 1);
    stream.Commit();
    EXPECT_EQ(TempFolder::Read(file), "x");
}

TEST(ReplaceFileStream, ANameOfTheLongestLengthCanBeReplaced)
{
    // 255 bytes on Linux file systems, 255 UTF-16 units on NTFS.
    constexpr std::size_t LongestName = 255;
    TempFolder folder;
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
    EXPECT_THAT([&] { fw::TReplaceFileStream stream(file); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
}

}  // namespace
