// ambrel-convert on Windows names: the proposed output beside a name with drive, backslashes
// and dotted folders, a drive-relative name, a name outside the ANSI code page, and a name
// that begins with /.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/RawWords.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/SystemReasons.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {
namespace {

using fw::testing::TempFolder;
using namespace rawlog::testwords;

// The channel stands from bit 20 up and the range code in the four bits below it, so 0x00100000 is
// channel 1 with code 0. The channels run 0, 1, 0, and the return to channel 0 opens a second
// scan: hence "3 words, 2 scans" in the expected output.
const std::string kestrelLog = WordBytes({0x000, 0x00100000, 0x000});

TEST(AmbrelConvertWin32, ProposesTheOutputBesideWindowsNames)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "logs");
    std::filesystem::create_directories(folder.Path() / "logs.v2");
    const std::string base = TempFolder::Utf8(folder.Path());  // C:\...\ambrel-test-N
    // The drive letter and its colon, with no separator after them: drive + "here.bin" means
    // here.bin in that drive's current folder, not in its root.
    const std::string drive = base.substr(0, 2);
    folder.Write("logs\\run1.bin", kestrelLog);
    // The only dot in this path is in the folder's name. The output must gain .adata after run1
    // rather than have everything from ".v2" on replaced.
    folder.Write("logs.v2\\run1", kestrelLog);
    // Only the last extension gives way, so run2.x.bin becomes run2.x.adata. The case for this
    // file joins its path with forward slashes, which must come back as they were given.
    folder.Write("logs.v2\\run2.x.bin", kestrelLog);
    folder.Write("here.bin", kestrelLog);
    const struct {
        std::string Source;
        std::string Output;
    } cases[] = {
        {base + "\\logs\\run1.bin", base + "\\logs\\run1.adata"},
        {base + "\\logs.v2\\run1", base + "\\logs.v2\\run1.adata"},
        {base + "/logs.v2/run2.x.bin", base + "/logs.v2/run2.x.adata"},
        {drive + "here.bin", drive + "here.adata"},
    };
    for (const auto& c : cases) {
        fw::testing::TRunOptions options;
        options.Folder = base;  // the current folder of the drive, for the drive-relative name
        const auto run = fw::testing::RunProgram(AMBREL_CONVERT, {"--verbose", "-d", "Kestrel", c.Source}, options);
        EXPECT_EQ(run.Status, 0) << c.Source;
        EXPECT_EQ(run.Out,
                  c.Source + " -> " + c.Output + ": 3 words, 2 scans\n" + c.Source
                      + " held 3 samples in 2 scans, on channels 0, 1, with range code 0\n");
        EXPECT_EQ(run.Err, "") << c.Source;
    }
    EXPECT_EQ(TempFolder::Read(folder.PathOf("logs\\run1.adata")), AdataBytes(kestrelLog, sdKestrel));
    EXPECT_EQ(TempFolder::Read(folder.PathOf("logs.v2\\run1.adata")), AdataBytes(kestrelLog, sdKestrel));
    // The drive-relative output lands in this folder because the program was started with it as
    // the current folder.
    EXPECT_EQ(TempFolder::Read(folder.PathOf("here.adata")), AdataBytes(kestrelLog, sdKestrel));
}

TEST(AmbrelConvertWin32, ANameOutsideTheAnsiCodePageGoesThroughWhole)
{
    TempFolder folder;
    // UTF-8 spelt out byte by byte, so that the name does not depend on the compiler's source
    // character set: two bytes for each Greek letter, three for each Japanese character, 17 with
    // the hyphen.
    const std::string stem = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1-\xE6\x97\xA5\xE6\x9C\xAC";  // Ωμέγα-日本
    folder.Write(stem + ".bin", kestrelLog);
    fw::testing::TRunOptions options;
    options.Folder = TempFolder::Utf8(folder.Path());
    const auto run = fw::testing::RunProgram(AMBREL_CONVERT, {"--verbose", "-d", "Kestrel", stem + ".bin"}, options);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out,
              stem + ".bin -> " + stem + ".adata: 3 words, 2 scans\n" + stem
                  + ".bin held 3 samples in 2 scans, on channels 0, 1, with range code 0\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf(stem + ".adata")), AdataBytes(kestrelLog, sdKestrel));

    // The name travels a different way into an error message than into the verbose lines, so it is
    // checked there too.
    const auto missing = fw::testing::RunProgram(AMBREL_CONVERT, {"-d", "Kestrel", stem + "-missing.bin"}, options);
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err,
              "ambrel-convert: Cannot open file " + stem + "-missing.bin: " + fw::testing::MissingFileReason() + ".\n");
}

// Options are spelt as on every system; "/name" is a file on the current drive.
TEST(AmbrelConvertWin32, ANameFromTheRootSpeltWithSlashesIsAFile)
{
    const std::string source = "/ambrel-no-such-folder/run1.bin";
    const auto run = fw::testing::RunProgram(AMBREL_CONVERT, {"-d", "Kestrel", source});
    EXPECT_EQ(run.Status, 1);
    // Only the start is compared, since the system may give another reason for an absent folder
    // than for an absent file.
    EXPECT_THAT(run.Err, ::testing::StartsWith("ambrel-convert: Cannot open file " + source + ": "));
}

TEST(AmbrelConvertWin32, AServerShareThatCannotBeReachedFailsWithItsName)
{
    // Without the C++ escapes this is \\server\share\a.b.bin. The message must keep both leading
    // backslashes.
    const std::string source = "\\\\server\\share\\a.b.bin";
    const auto run = fw::testing::RunProgram(AMBREL_CONVERT, {"-d", "Kestrel", source});
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err, ::testing::StartsWith("ambrel-convert: Cannot open file " + source + ": "));
}

}  // namespace
}  // namespace rawlog
