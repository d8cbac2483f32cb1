// diffdump run as a program on files in a temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "container/DIFFChunks.h"
#include "container/tests/ChunkBytes.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/SystemReasons.h"
#include "framework/testing/TempFolder.h"

namespace diffchunks {
namespace {

using fw::testing::MissingFileReason;
using fw::testing::NullDevice;
using fw::testing::TempFolder;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using fw::testing::TProgramRun;

// Runs diffdump as a separate process and checks its exit status and both output streams. The
// statuses pinned here are 0 for success, 1 when loading or writing fails and 2 for wrong
// arguments. GoogleTest makes a new fixture object for each test, so each has a TempFolder of its
// own.
class DiffDumpTest : public ::testing::Test {
protected:
    static TProgramRun Run(const std::vector<std::string>& arguments, const fw::testing::TRunOptions& options = {})
    {
        return fw::testing::RunProgram(DIFFDUMP_PROGRAM, arguments, options);
    }

    // GROUP with an entry of awkward bytes, the ADATA example inside and 20 bytes of data.
    std::string GoodFile() const
    {
        auto root = TDIFFChunk::New();
        root->SetTag("GROUP");
        // A backslash, a control byte and a byte above 7F: the kinds that the listing and the JSON
        // write in different ways.
        root->AddHeader("Path", std::string("a\\b\x01\xE9", 5));
        root->AddChunk(TDIFFChunk::CreateFromString(testing::AdataChunk));
        root->Data = testing::FromHex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 FF");
        // The bytes behind the chunk must not show up in any output, nor make the load fail.
        return folder.Write("good.diff", root->SaveToString() + "trailing bytes");
    }

    TempFolder folder;
};

TEST_F(DiffDumpTest, ListsTheTreeOfAGoodFile)
{
    const TProgramRun run = Run({GoodFile()});
    EXPECT_EQ(run.Status, 0);
    // The listing writes the backslash itself as \x5C, so an escape cannot be mistaken for the
    // same characters standing in the value. It shows at most 16 data bytes: the child's 4 appear
    // whole, the root's 20 stop after 0f with dots.
    EXPECT_EQ(run.Out,
              "GROUP\n"
              "  Path = a\\x5Cb\\x01\\xE9\n"
              "  ADATA\n"
              "    Ver = 100\n"
              "    data: 4 bytes: 01 02 03 04\n"
              "  data: 20 bytes: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f ...\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(DiffDumpTest, PrintsTheTreeOfAGoodFileAsJson)
{
    const TProgramRun run = Run({"--json", GoodFile()});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out,
              "{\"tag\":\"GROUP\",\"headers\":[[\"Path\",\"a\\\\b\\u0001\xC3\xA9\"]],"
              "\"chunks\":[{\"tag\":\"ADATA\",\"headers\":[[\"Ver\",\"100\"]],\"chunks\":[],\"data\":\"01020304\"}],"
              "\"data\":\"000102030405060708090a0b0c0d0e0f101112ff\"}\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(DiffDumpTest, ShowsEachChunksDataSizeAloneWithNoData)
{
    const std::string file = GoodFile();
    const TProgramRun listing = Run({"--no-data", file});
    EXPECT_EQ(listing.Status, 0);
    EXPECT_EQ(listing.Out,
              "GROUP\n"
              "  Path = a\\x5Cb\\x01\\xE9\n"
              "  ADATA\n"
              "    Ver = 100\n"
              "    data: 4 bytes\n"
              "  data: 20 bytes\n");
    // The key changes from data to data_size, so a consumer can tell a byte count from the bytes
    // themselves.
    const TProgramRun json = Run({"--json", "--no-data", file});
    EXPECT_EQ(json.Status, 0);
    EXPECT_EQ(json.Out,
              "{\"tag\":\"GROUP\",\"headers\":[[\"Path\",\"a\\\\b\\u0001\xC3\xA9\"]],"
              "\"chunks\":[{\"tag\":\"ADATA\",\"headers\":[[\"Ver\",\"100\"]],\"chunks\":[],\"data_size\":4}],"
              "\"data_size\":20}\n");
}

TEST_F(DiffDumpTest, ReadsStandardInputForADash)
{
    fw::testing::TRunOptions fromFile;
    fromFile.Input = GoodFile();
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--json"}, {"--no-data"}}) {
        std::vector<std::string> fromStdin = options;
        fromStdin.push_back("-");
        std::vector<std::string> named = options;
        named.push_back(fromFile.Input);
        const TProgramRun run = Run(fromStdin, fromFile);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, Run(named).Out);
        EXPECT_EQ(run.Err, "");
    }
    // With no Input set, the program finds nothing on standard input; that is a load error, not an
    // empty listing.
    const TProgramRun empty = Run({"-"});
    EXPECT_EQ(empty.Status, 1);
    EXPECT_EQ(empty.Err, "diffdump: Error loading DIFF chunk: only 0 bytes were available.\n");
}

// With --no-data standard input is read past its data, not held: what the file gives, it gives,
// a chunk cut short in its data or its header entries included.
TEST_F(DiffDumpTest, NoDataOnStandardInputSaysWhatTheFileSays)
{
    const std::string good = TempFolder::Read(GoodFile());
    // The cuts stop the reader at different stages. Dropping 15 bytes takes the 14 of "trailing
    // bytes" and the last data byte, so the root claims one byte more than there is. The first 20
    // bytes end right after the first entry's name length (tag word, payload size, block length,
    // count and name length, 4 bytes each), and 5 bytes end inside the 8-byte head.
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"good", good},
        {"data cut short", good.substr(0, good.size() - 15)},
        {"header entries cut short", good.substr(0, 20)},
        {"head cut short", good.substr(0, 5)},
    };
    for (const auto& c : cases) {
        fw::testing::TRunOptions fromFile;
        fromFile.Input = folder.Write("case.diff", c.Bytes);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--no-data"}, {"--json", "--no-data"}}) {
            std::vector<std::string> fromStdin = options;
            fromStdin.push_back("-");
            std::vector<std::string> named = options;
            named.push_back(fromFile.Input);
            const TProgramRun run = Run(fromStdin, fromFile);
            const TProgramRun file = Run(named);
            // The two runs are held against each other, not against fixed text, so a changed
            // message passes here as long as both ways of reading give it.
            EXPECT_EQ(run.Status, file.Status) << c.Name;
            EXPECT_EQ(run.Out, file.Out) << c.Name;
            EXPECT_EQ(run.Err, file.Err) << c.Name;
        }
    }
}

TEST_F(DiffDumpTest, ShowsTheNulBytesOfATag)
{
    const TProgramRun run = Run({"--json", folder.Write("created.diff", testing::CreatedChunk)});
    EXPECT_EQ(run.Out,
              "{\"tag\":\"\\u0000\\u0000\\u0000\\u0000\\u0000\",\"headers\":[],\"chunks\":[],\"data\":\"\"}\n");
    // Reads the file that the run above wrote, so the two runs cannot change places.
    EXPECT_EQ(Run({folder.PathOf("created.diff")}).Out, "\\x00\\x00\\x00\\x00\\x00\n  data: 0 bytes\n");
}

TEST_F(DiffDumpTest, ReportsAFileThatFailsToLoad)
{
    // The tag word of ADATA without flags, then a payload size of 10 with nothing behind it.
    const std::string bad = folder.Write("bad.diff", testing::FromHex("68 9D D6 6A 0A 00 00 00"));
    const std::string missing = folder.PathOf("missing.diff");
    const struct {
        const char* Name;
        std::string File;
        std::string Err;
    } cases[] = {
        {"bad file", bad,
         "diffdump: Claimed payload was 10 bytes, but only 0 bytes were available. (During load of ADATA "
         "chunk.)\n"},
        {"missing file", missing, "diffdump: Cannot open file " + missing + ": " + MissingFileReason() + ".\n"},
        {"folder", folder.Path().string(),
         "diffdump: Cannot open file " + folder.Path().string() + ": Not a regular file.\n"},
        {"device", NullDevice, "diffdump: Cannot open file " + std::string(NullDevice) + ": Not a regular file.\n"},
    };
    for (const auto& c : cases) {
        const TProgramRun run = Run({c.File});
        EXPECT_EQ(run.Status, 1) << c.Name;
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_EQ(run.Err, c.Err) << c.Name;
    }
}

// The message is the reader's own; only its showing writes the tag's NUL bytes as \x00.
TEST_F(DiffDumpTest, ShowsTheNulBytesOfATagInTheMessageEscaped)
{
    // A tag word of 0 unpacks to five NUL bytes, and the size claims one byte that is not there.
    const std::string file = folder.Write("nul-tag.diff", testing::FromHex("00 00 00 00 01 00 00 00"));
    EXPECT_EQ(Run({file}).Err,
              "diffdump: Claimed payload was 1 bytes, but only 0 bytes were available. (During load of "
              "\\x00\\x00\\x00\\x00\\x00 chunk.)\n");
}

// None of the files named here is created: the arguments are judged before a file is opened, or
// the message would be about opening it.
TEST_F(DiffDumpTest, AnswersUsageErrorsWithOneLineAndAPointerToHelp)
{
    const struct {
        std::vector<std::string> Arguments;
        std::string FirstLine;
    } cases[] = {
        {{}, "diffdump: FILE is required"},
        {{"--frobnicate", "x.diff"}, "diffdump: The following argument was not expected: --frobnicate"},
        {{"a.diff", "b.diff"}, "diffdump: The following argument was not expected: b.diff"},
    };
    for (const auto& row : cases) {
        const TProgramRun run = Run(row.Arguments);
        EXPECT_EQ(run.Status, 2) << row.FirstLine;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, row.FirstLine + "\nTry 'diffdump --help'.\n");
    }
}

TEST_F(DiffDumpTest, PrintsTheUsageForHelp)
{
    // Help that was asked for goes to standard output, while the pointer to it after a usage error
    // goes to standard error.
    const TProgramRun help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_THAT(help.Out, StartsWith("Prints the tree of DIFF chunks at the start of FILE."));
    EXPECT_THAT(help.Out, HasSubstr("--json"));
    EXPECT_EQ(help.Err, "");
}

TEST_F(DiffDumpTest, TakesAFileNameWithAQuoteInIt)
{
    // A POSIX shell ends a single-quoted word at an apostrophe, so this name shows that the
    // argument reaches the program whole.
    const TProgramRun run = Run({folder.Write("it's.diff", testing::CreatedChunk)});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "\\x00\\x00\\x00\\x00\\x00\n  data: 0 bytes\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(DiffDumpTest, FailsWhenItsOutputCannotBeWritten)
{
    const std::string file = GoodFile();
    fw::testing::TRunOptions toFullDevice;
    toFullDevice.OutputRefused = true;
    // The listing, the JSON and the help text must each notice the refused output; even --help,
    // which otherwise ends with 0, gives 1.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{file}, {"--json", file}, {"--help"}}) {
        const TProgramRun run = Run(arguments, toFullDevice);
        EXPECT_EQ(run.Status, 1) << arguments.front();
        EXPECT_EQ(run.Err, "diffdump: Stream write error: " + fw::testing::OutputRefusedReason() + ".\n")
            << arguments.front();
    }
}

}  // namespace
}  // namespace diffchunks
