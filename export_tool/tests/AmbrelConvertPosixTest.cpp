// ambrel-convert on what only POSIX systems make freely: symbolic links, permissions that
// bind, a standard output read while the program runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/AmbrelConvertFixture.h"
#include "framework/testing/FatFolder.h"

namespace rawlog {
namespace {

using fw::testing::TempFolder;

// "ambrel-convert -d kestrel *" in a folder of logs and their conversions must not convert
// each .adata file onto itself; a name the user gives still may.
TEST_F(AmbrelConvertTest, ADerivedOutputThatIsTheSourceIsRefusedAndTheOthersGoOn)
{
    const std::string earlier = AdataBytes(kestrelLog, sdKestrel);
    folder.Write("a.bin", kestrelLog);
    folder.Write("a.adata", earlier);
    folder.Write("b.bin", tamsinLog);
    std::filesystem::create_symlink("a.adata", folder.PathOf("link.adata"));

    const TRun run = Run({"-d", "Kestrel", "a.adata", "b.bin", "./link.adata"});

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "ambrel-convert: Not converting a.adata: its output a.adata is the source itself; name the output "
              "with --output to convert it in place.\n"
              "ambrel-convert: Not converting ./link.adata: its output ./link.adata is the source itself; name the "
              "output with --output to convert it in place.\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("a.adata")), earlier);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("b.adata")), AdataBytes(tamsinLog, sdKestrel));

    const TRun inPlace = Run({"-d", "Kestrel", "-o", "a.adata", "a.adata"});
    EXPECT_EQ(inPlace.Status, 0);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("a.adata")), AdataBytes(earlier, sdKestrel));
}

// As cp refuses it: the user may not write the file, though the folder would let a new one
// take its place. Root may write anything, so the program runs as nobody then.
TEST_F(AmbrelConvertTest, AReadOnlyOutputIsRefused)
{
    if (!fw::testing::CanRunUnprivileged())
        GTEST_SKIP() << "cannot run a program as nobody here";
    namespace fs = std::filesystem;
    fs::permissions(folder.Path(), fs::perms::all);
    const std::string log = folder.Write("k8.bin", kestrelLog);
    const std::string output = folder.Write("k8.adata", "read-only");
    fs::permissions(log,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fw::testing::TRunOptions unprivileged;
    unprivileged.Unprivileged = true;

    const TRun run = Run({"-d", "kestrel", "k8.bin"}, unprivileged);

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "ambrel-convert: Cannot create file k8.adata: Permission denied.\n");
    EXPECT_EQ(TempFolder::Read(output), "read-only");
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"k8.bin", "k8.adata"}));
}

// A USB stick's file system has no permissions to set: the outputs are written all the same.
TEST_F(AmbrelConvertTest, ConvertsOntoAFileSystemWithoutPermissions)
{
    const fw::testing::TFatFolder fat;
    if (!fat.Mounted())
        GTEST_SKIP() << "no FAT file system can be mounted here (vfat driver or fusefat)";
    folder.Write("k8.bin", kestrelLog);
    fat.Write("k8.adata", "old");

    const TRun run = Run({"-d", "Kestrel", "-o", fat.PathOf("k8.adata"), "k8.bin"});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(TempFolder::Read(fat.PathOf("k8.adata")), AdataBytes(kestrelLog, sdKestrel));
}

// A --verbose line is out as soon as its file is written, while the next source is still
// being converted: the first line is read from the pipe before the second output exists.
TEST_F(AmbrelConvertTest, VerboseLinesGoOutAsEachFileIsDone)
{
    folder.Write("small.bin", kestrelLog);
    folder.Write("large.bin", std::string(4 * MaxWords, '\0'));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (::chdir(folder.Path().c_str()) == 0)
            ::execl(AMBREL_CONVERT, AMBREL_CONVERT, "-v", "-d", "Kestrel", "small.bin", "large.bin", nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    FILE* out = ::fdopen(pipeEnds[0], "r");
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    const bool largeDone = std::filesystem::exists(folder.PathOf("large.adata"));
    std::string rest;
    for (int c; (c = std::fgetc(out)) != EOF;)
        rest += static_cast<char>(c);
    std::fclose(out);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line), "small.bin -> small.adata: 5 words, 3 scans\n");
    EXPECT_FALSE(largeDone);
    EXPECT_EQ(rest,
              "small.bin held 5 samples in 3 scans, on channels 0, 1, with range code 0\n"
              "large.bin -> large.adata: 8388608 words, 8388608 scans\n"
              "large.bin held 8388608 samples in 8388608 scans, on channel 0, with range code 0\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace rawlog
