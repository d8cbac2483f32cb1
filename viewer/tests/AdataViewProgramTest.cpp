// adataview's headless exports run as a program on files in a temporary folder, without a
// display, as from a plain shell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/LittleEndian.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/SystemReasons.h"
#include "viewer/tests/AdataViewProgram.h"

namespace adataview {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(AdataViewProgram, CsvWritesEverySampleQuietly)
{
    const TRun run = Run({"--csv", "out.csv", "small.adata"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(Read("out.csv"), "sample_number,channel,range,code\n0,0,1,100\n0,1,7,-1\n1,0,1,-32768\n");
}

TEST_F(AdataViewProgram, PngIsAPictureOfTheSizeAsked)
{
    for (const auto& [arguments, width, height] :
         std::vector<std::tuple<std::vector<std::string>, std::uint32_t, std::uint32_t>>{
             {{"--png", "out.png", "small.adata"}, 1200, 800},
             {{"--png", "out.png", "--size", "640x360", "small.adata"}, 640, 360}}) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const std::string png = Read("out.png");
        ASSERT_THAT(png, StartsWith("\x89PNG\r\n\x1a\n"));
        ASSERT_GE(png.size(), 24u);
        // IHDR: width and height, big-endian, right after the chunk's length and type.
        EXPECT_EQ(__builtin_bswap32(fw::GetLE32(png.data() + 16)), width);
        EXPECT_EQ(__builtin_bswap32(fw::GetLE32(png.data() + 20)), height);
    }
}

TEST_F(AdataViewProgram, DashWritesTheExportToStandardOutput)
{
    const TRun csv = Run({"--csv", "-", "small.adata"});
    EXPECT_EQ(csv.Status, 0);
    EXPECT_EQ(csv.Err, "");
    EXPECT_EQ(csv.Out, "sample_number,channel,range,code\n0,0,1,100\n0,1,7,-1\n1,0,1,-32768\n");

    const TRun png = Run({"--png", "-", "--size", "64x32", "small.adata"});
    EXPECT_EQ(png.Status, 0);
    EXPECT_EQ(png.Err, "");
    EXPECT_THAT(png.Out, StartsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("-")));
}

TEST_F(AdataViewProgram, BothExportsInOneRun)
{
    const TRun run = Run({"--csv", "out.csv", "--png", "out.png", "small.adata"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(Read("out.csv"), StartsWith("sample_number,channel,range,code\n"));
    EXPECT_THAT(Read("out.png"), StartsWith("\x89PNG"));
}

// The messages name the system's reason, as the other programs' do.
TEST_F(AdataViewProgram, AFileThatFailsLeavesTheOutputAsItWas)
{
    for (const std::string option : {"--csv", "--png", "--hdf5"}) {
        const std::string output = "out" + option.substr(1);
        folder.Write(output, "old");
        const TRun run = Run({option, output, "group.adata"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "adataview: group.adata is not an ADATA file.\n");
        EXPECT_EQ(Read(output), "old");

        const TRun missing = Run({option, output, "missing.adata"});
        EXPECT_EQ(missing.Status, 1);
        EXPECT_EQ(missing.Err,
                  "adataview: Cannot open file missing.adata: " + fw::testing::MissingFileReason() + ".\n");

        const TRun uncreatable = Run({option, "nowhere/" + output, "small.adata"});
        EXPECT_EQ(uncreatable.Status, 1);
        EXPECT_EQ(uncreatable.Err,
                  "adataview: Cannot create file nowhere/" + output + ": " + fw::testing::MissingFolderReason()
                      + ".\n");
    }
}

// A raw log given in place of its conversion: two Kestrel words, the second of which the
// chunk reader would take for a payload length of 135290304 bytes.
TEST_F(AdataViewProgram, ARawLogIsNamedAsNoADATAFileThatAmbrelConverts)
{
    folder.Write("run.bin", adata::testfiles::WordBytes({0x08301234, 0x08105DC0}));
    const TRun run = Run({"--csv", "out.csv", "run.bin"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "adataview: run.bin is not an ADATA file: it looks like a raw device log; convert it with "
              "Ambrel (ambrel-convert) first.\n");
}

TEST_F(AdataViewProgram, UsageErrorsExitWith2)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--csv", "out.csv"},                                  // no FILE
        {"--hdf5", "out.h5"},                                  // no FILE
        {"--size", "100x100", "small.adata"},                  // --size without --png
        {"--png", "out.png", "--size", "100", "small.adata"},  // no height
        {"--png", "out.png", "--size", "0x10", "small.adata"},
        {"--png", "out.png", "--size", "20000x10", "small.adata"},
        {"--png", "out.png", "--size", "10x10x", "small.adata"},
        {"--png", "out.png", "small.adata", "other.adata"},
        {"--frobnicate", "small.adata"},
        {"--rate", "fast", "small.adata"},
        {"--rate", "0", "small.adata"},
        {"--rate", "-1000", "small.adata"},
        {"--csv", "out.csv", "--channels", "", "small.adata"},
        {"--csv", "out.csv", "--channels", "256", "small.adata"},
        {"--csv", "out.csv", "--channels", "5-2", "small.adata"},
        {"--hdf5", "out.h5", "--channels", "1,,2", "small.adata"},
        {"--channels", "1", "small.adata"},  // no export
        {"--csv", "out.csv", "--rate", "-5", "small.adata"},
        {"--csv", "out.csv", "--rate", "inf", "small.adata"},
        {"--csv", "out.csv", "--rate", "nan", "small.adata"},
        {"--csv", "out.csv", "--rate", "1kHz", "small.adata"},
        {"--volts", "small.adata"},
        {"--wide", "small.adata"},
        {"--hdf5", "out.h5", "--wide", "small.adata"},
    };
    for (const auto& arguments : cases) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.Status, 2) << arguments[0] << " " << arguments[1];
        EXPECT_THAT(run.Err, StartsWith("adataview: "));
        EXPECT_THAT(run.Err, EndsWith("\nTry 'adataview --help'.\n"));
    }
    EXPECT_THROW(Read("out.png"), std::runtime_error);
    EXPECT_THROW(Read("out.csv"), std::runtime_error);
    EXPECT_THROW(Read("out.h5"), std::runtime_error);
}

TEST_F(AdataViewProgram, AnExportWithoutFileSaysFileIsRequired)
{
    const TRun run = Run({"--csv", "out.csv"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "adataview: FILE is required with --png, --csv and --hdf5\nTry 'adataview --help'.\n");
}

// Each warning once, though both exports meet it: the range that gives no volts, and the
// channel asked for that the file lacks.
TEST_F(AdataViewProgram, ExportsWarnOnceOfWhatTheyCannotGive)
{
    folder.Write("ranges.adata", adata::testfiles::AdataFileBytes({{0, 9, 1}, {1, 1, 2}, {0, 9, 3}}));
    const TRun run = Run({"--csv", "out.csv", "--hdf5", "out.h5", "--volts", "--channels", "0,5-7,9", "ranges.adata"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err,
              "adataview: warning: range 9 has no text, so its samples have no volts\n"
              "adataview: warning: --channels: ranges.adata holds none of 5-7, 9\n");
    EXPECT_EQ(Read("out.csv"), "sample_number,channel,range,code,volts\n0,0,9,1,\n1,0,9,3,\n");
}

// The picture's lanes are the channels listed: all of them, the picture without the list.
TEST_F(AdataViewProgram, PngShowsTheChannelsListed)
{
    ASSERT_EQ(Run({"--png", "all.png", "small.adata"}).Status, 0);
    const TRun listed = Run({"--png", "listed.png", "--channels", "0-1", "small.adata"});
    EXPECT_EQ(listed.Status, 0);
    EXPECT_EQ(listed.Err, "");
    EXPECT_EQ(Read("listed.png"), Read("all.png"));

    const TRun one = Run({"--png", "one.png", "--channels", "1,7", "small.adata"});
    EXPECT_EQ(one.Status, 0);
    EXPECT_EQ(one.Err, "adataview: warning: --channels: small.adata holds none of 7\n");
    EXPECT_THAT(Read("one.png"), StartsWith("\x89PNG"));
    EXPECT_NE(Read("one.png"), Read("all.png"));
}

TEST_F(AdataViewProgram, WideCsvAtARate)
{
    const TRun run = Run({"--csv", "-", "--wide", "--rate", "2", "small.adata"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "sample_number,time,code_0,code_1\n0,0,100,-1\n1,0.5,-32768,\n");
}

// An output named by nothing at all would be no file and no standard output: the export
// would run and write nowhere.
TEST_F(AdataViewProgram, AnEmptyOutputNameIsAUsageError)
{
    for (const std::string option : {"--png", "--csv", "--hdf5"}) {
        const TRun run = Run({option, "", "small.adata"});
        EXPECT_EQ(run.Status, 2) << option;
        EXPECT_EQ(run.Out, "") << option;
        EXPECT_EQ(run.Err, "adataview: " + option + ": the output's name is empty\nTry 'adataview --help'.\n");
    }
    const TRun beside = Run({"--csv", "out.csv", "--png", "", "small.adata"});
    EXPECT_EQ(beside.Status, 2);
    EXPECT_EQ(beside.Err, "adataview: --png: the output's name is empty\nTry 'adataview --help'.\n");
    EXPECT_THROW(Read("out.csv"), std::runtime_error);
}

// A user's files that look like temporaries stay beside every export, and so does the input
// when it is named like one.
TEST_F(AdataViewProgram, FilesThatLookLikeTemporariesAreNeverRemoved)
{
    const std::vector<std::string> lookAlikes = {".notes.2024.tmp", ".out.csv.31337.tmp", ".out.png.1.tmp",
                                                 ".out.h5.77.tmp", ".a.1.tmp"};
    for (const std::string& name : lookAlikes)
        folder.Write(name, "notes");
    const TRun run = Run({"--csv", "out.csv", "--png", "out.png", "--hdf5", "out.h5", "small.adata"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Named as this output's temporary, but the run reads it.
    const std::string input = ".out.csv.ambrel-sorvane-0123456789abcdef.tmp";
    folder.Write(input, Read("small.adata"));
    EXPECT_EQ(Run({"--csv", "out.csv", input}).Status, 0);
    EXPECT_EQ(Read(input), Read("small.adata"));
    for (const std::string& name : lookAlikes)
        EXPECT_EQ(Read(name), "notes") << name;
}

// The input under any of its names, or one output named twice: refused before anything is
// written or read.
TEST_F(AdataViewProgram, AnOutputThatIsTheInputOrTheOtherOutputIsAUsageError)
{
    const std::string before = Read("small.adata");
    std::filesystem::create_hard_link(small, folder.PathOf("hard.adata"));
    folder.Write("old.out", "old");
    const struct {
        std::vector<std::string> Arguments;
        std::string Err;
    } cases[] = {
        {{"--png", "small.adata", "small.adata"}, "--png: small.adata is the input file small.adata"},
        {{"--csv", "small.adata", "small.adata"}, "--csv: small.adata is the input file small.adata"},
        {{"--csv", "./small.adata", "small.adata"}, "--csv: ./small.adata is the input file small.adata"},
        {{"--png", "hard.adata", "small.adata"}, "--png: hard.adata is the input file small.adata"},
        {{"--csv", "new.out", "--png", "new.out", "small.adata"}, "--png: new.out is the output of --csv too"},
        {{"--csv", "new.out", "--png", "./new.out", "small.adata"}, "--png: ./new.out is the output of --csv too"},
        {{"--csv", "old.out", "--png", "old.out", "small.adata"}, "--png: old.out is the output of --csv too"},
        {{"--csv", "-", "--png", "-", "small.adata"}, "--png: - is the output of --csv too"},
        {{"--hdf5", "small.adata", "small.adata"}, "--hdf5: small.adata is the input file small.adata"},
        {{"--csv", "new.out", "--hdf5", "new.out", "small.adata"}, "--csv: new.out is the output of --hdf5 too"},
    };
    for (const auto& row : cases) {
        const TRun run = Run(row.Arguments);
        EXPECT_EQ(run.Status, 2) << row.Err;
        EXPECT_EQ(run.Err, "adataview: " + row.Err + "\nTry 'adataview --help'.\n");
        EXPECT_EQ(Read("small.adata"), before) << row.Err;
        EXPECT_EQ(Read("old.out"), "old") << row.Err;
    }
    EXPECT_THROW(Read("new.out"), std::runtime_error);
    EXPECT_THROW(Read("out.csv"), std::runtime_error);
}

TEST_F(AdataViewProgram, HelpNamesTheExports)
{
    const TRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Out, HasSubstr("--png"));
    EXPECT_THAT(run.Out, HasSubstr("--csv"));
    EXPECT_THAT(run.Out, HasSubstr("--size"));
    EXPECT_THAT(run.Out, HasSubstr("--hdf5"));
    for (const char* option : {"--wide", "--volts", "--rate", "--channels"})
        EXPECT_THAT(run.Out, HasSubstr(option));
}

TEST_F(AdataViewProgram, Hdf5WritesAnHdf5FileQuietly)
{
    for (const std::string output : {"out.h5", "-"}) {
        const TRun run = Run({"--hdf5", output, "small.adata"});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_THAT(output == "-" ? run.Out : Read(output), StartsWith("\x89HDF\r\n\x1a\n"));
    }
}

// HDF5 stores the time an object was made, to the second, unless told not to.
TEST_F(AdataViewProgram, Hdf5OfOneFileIsTheSameBytesEveryTime)
{
    ASSERT_EQ(Run({"--hdf5", "first.h5", "small.adata"}).Status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_EQ(Run({"--hdf5", "second.h5", "small.adata"}).Status, 0);
    EXPECT_EQ(Read("first.h5"), Read("second.h5"));
}

// Written to standard output, the file is spooled in the temporary folder (TMPDIR), of which
// nothing is left, and comes out as the bytes it has as a file.
TEST_F(AdataViewProgram, Hdf5ToStandardOutputIsTheFileAndLeavesNoSpool)
{
    ASSERT_EQ(Run({"--hdf5", "out.h5", "small.adata"}).Status, 0);
    const fw::testing::TempFolder spoolFolder;
    fw::testing::TRunOptions options;
    options.Environment = {"TMPDIR=" + spoolFolder.Path().string()};

    const TRun run = Run({"--hdf5", "-", "small.adata"}, options);

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Read("out.h5"));
    EXPECT_EQ(fw::testing::FilesIn(spoolFolder), 0u);
}

// A file that can grow no more stops the export with the system's reason; neither the output
// nor a temporary of it is left, nor the spool of one for standard output.
TEST_F(AdataViewProgram, Hdf5ThatCannotBeWrittenWholeLeavesNothing)
{
    if (!fw::testing::CanLimitFileSize())
        GTEST_SKIP() << "no file-size limit here";
    std::vector<adata::testfiles::Sample> samples;
    std::uint32_t noise = 1;
    for (int i = 0; i < 65536; ++i) {
        noise = noise * 1103515245u + 12345u;
        samples.push_back({static_cast<unsigned>(i % 4), 1, static_cast<std::int16_t>(noise >> 16)});
    }
    folder.Write("noisy.adata", adata::testfiles::AdataFileBytes(samples, "$4000"));
    const fw::testing::TempFolder spoolFolder;
    fw::testing::TRunOptions limited;
    limited.FileSizeLimit = 64 * 1024;
    limited.Environment = {"TMPDIR=" + spoolFolder.Path().string()};
    const std::set<std::string> inputs = fw::testing::NamesIn(folder);
    for (const std::string output : {"out.h5", "-"}) {
        SCOPED_TRACE(output);
        const TRun run = Run({"--hdf5", output, "noisy.adata"}, limited);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "adataview: Stream write error: " + fw::testing::FileTooLargeReason() + ".\n");
        EXPECT_EQ(fw::testing::NamesIn(folder), inputs);
        EXPECT_EQ(fw::testing::FilesIn(spoolFolder), 0u);
    }
}

// A header entry's name longer than HDF5 can put in an attribute: the library's own words for
// the failure, and none of the error stack it would print itself.
TEST_F(AdataViewProgram, Hdf5FailureSaysWhyInTheLibrarysWordsAlone)
{
    folder.Write(
        "long.adata",
        adata::testfiles::AdataChunk(adata::testfiles::SampleBytes({{0, 1, 5}}), "$1", {{std::string(70000, 'N'), "x"}})
            ->SaveToString());
    const TRun run = Run({"--hdf5", "out.h5", "long.adata"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "adataview: Cannot write the HDF5 file: H5Acreate2 failed: unable to create attribute: object header "
              "message is too large.\n");
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf("out.h5")));
}

// A split recording, and a file at the next part's name that another device wrote.
class AdataViewRecording : public AdataViewProgram {
protected:
    AdataViewRecording()
    {
        namespace testfiles = adata::testfiles;
        folder.Write("log.adata", testfiles::PartFileBytes({{0, 1, 10}, {1, 1, 11}}, "$1", 1, 3));
        folder.Write("log.2.adata", testfiles::PartFileBytes({{0, 2, 12}, {1, 2, 13}, {0, 2, 14}}, "$2", 2, 3));
        folder.Write(
            "log.3.adata",
            testfiles::AdataChunk("", "$0", testfiles::TiedHeaders(3, 3, testfiles::TestSplitId, {{"Ver", "100"}}))
                ->SaveToString());
    }
};

TEST_F(AdataViewRecording, AnyPartExportsTheWholeRecordingAndSaysWhereItEnds)
{
    for (const std::string part : {"log.adata", "log.2.adata"}) {
        const TRun run = Run({"--csv", "-", part});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err,
                  "adataview: warning: The recording of log.adata ends before log.3.adata: its header entries "
                  "differ from the first part's\n");
        EXPECT_EQ(run.Out, "sample_number,channel,range,code\n0,0,1,10\n0,1,1,11\n1,0,2,12\n1,1,2,13\n2,0,2,14\n");
    }
}

TEST_F(AdataViewRecording, AnOutputThatIsAPartIsRefused)
{
    const std::string before = Read("log.2.adata");
    for (const std::string option : {"--csv", "--png", "--hdf5"}) {
        const TRun run = Run({option, "log.2.adata", "log.adata"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "adataview: Not exporting to log.2.adata: it is a part of the recording of log.adata.\n");
        EXPECT_EQ(Read("log.2.adata"), before);
    }
}

}  // namespace
}  // namespace adataview
