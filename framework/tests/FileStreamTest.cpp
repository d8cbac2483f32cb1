#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "framework/Exception.h"
#include "framework/ReplaceFileStream.h"
#include "framework/Streams.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::TFileMode;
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

TEST(FileStream, OpenRefusesWhatIsNotAReadableFile)
{
    TempFolder folder;
    const std::string fifo = folder.PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {folder.PathOf("missing.bin"), folder.Path().string(), std::string(), fifo})
        EXPECT_THAT([&] { fw::TFileStream(name, TFileMode::OpenReadShareDenyNone); },
                    ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + name)))
            << name;
}

TEST(FileStream, OpenRefusesAFileWithoutReadAccess)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempFolder folder;
    const std::string file = folder.Write("locked.bin", "abc");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_THROW(fw::TFileStream(file, TFileMode::OpenReadShareDenyNone), fw::EFOpenError);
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

std::size_t FilesIn(const TempFolder& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                                  std::filesystem::directory_iterator()));
}

TEST(ReplaceFileStream, CommitReplacesTheFileWithItsPermissions)
{
    TempFolder folder;
    const std::string file = folder.Write("out.adata", "old");
    ::chmod(file.c_str(), 0640);
    {
        fw::TReplaceFileStream stream(file);
        stream.WriteBuffer("new bytes", 9);
        EXPECT_EQ(TempFolder::Read(file), "old");  // untouched until the commit
        stream.Commit();
    }
    EXPECT_EQ(TempFolder::Read(file), "new bytes");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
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
    TempFolder folder;
    const std::string file = folder.Write(std::string(NAME_MAX - 6, 'x') + ".adata", "old");
    fw::TReplaceFileStream stream(file);
    stream.WriteBuffer("new", 3);
    stream.Commit();
    EXPECT_EQ(TempFolder::Read(file), "new");
    EXPECT_EQ(FilesIn(folder), 1u);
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

TEST(ReplaceFileStream, NoRoomForATemporaryFailsWithTheTargetName)
{
    TempFolder folder;
    const std::string file = folder.PathOf("missing/out.adata");
    EXPECT_THAT([&] { fw::TReplaceFileStream stream(file); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + file)));
}

}  // namespace
