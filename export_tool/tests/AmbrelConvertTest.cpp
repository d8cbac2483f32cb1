// ambrel-convert run as a program on files in a temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "adata/AdataRecording.h"
#include "adata/AdataSplit.h"
#include "adata/testing/AdataFiles.h"
#include "container/DIFFChunk.h"
#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/AmbrelConvertFixture.h"
#include "export_tool/tests/RawWords.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/SystemReasons.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace rawlog::testwords;
using fw::testing::MissingFileReason;
using fw::testing::MissingFolderReason;
using fw::testing::NullDevice;
using fw::testing::OutputRefusedReason;
using fw::testing::TempFolder;

// A batch run: the sources written to the folder, the arguments, what the run prints and
// exits with, and the files it leaves beside the sources, with their bytes.
struct TBatchCase {
    // The row's label in a failure message.
    const char* Name;
    std::map<std::string, std::string> Sources;
    std::vector<std::string> Arguments;
    bool OutputRefused = false;  // standard output cannot be written; nothing is read from it
    int Status = 0;
    std::string Out;
    std::string Err;
    // These names and those of Sources must together account for the whole folder after the run,
    // so an output that is not listed here fails the row.
    std::map<std::string, std::string> Outputs;
};

TEST_F(AmbrelConvertTest, ConvertsEachSourceToItsOutputAndGoesOnPastAFailingOne)
{
    // The expected bytes come from the same conversion called in this process. These rows
    // therefore check the program's handling of files and arguments, while the byte format itself
    // is checked in the tests of BuildAdataChunk.
    const std::string kestrel = AdataBytes(kestrelLog, sdKestrel);
    const std::string tamsin = AdataBytes(tamsinLog, sdTamsin16);
    // The device name is given in several letter cases and must match in each. The stray byte
    // after b.log's three words is no whole word, so both Tamsin outputs are equal. The Kestrel
    // log holds channels 0, 1, 0, 1, 0, which is two closed scans and an open one, hence "3
    // scans". Read as a Tamsin-8's, it still has only channels 0 and 1 and range code 0, so the
    // last row expects no warning beside the missing file's error.
    const std::vector<TBatchCase> cases = {
        {"each source beside it, quietly",
         {{"a.bin", tamsinLog}, {"b.log", tamsinLog + "\x07"}},
         {"--device", "tAMSIN-16", "a.bin", "b.log"},
         false,
         0,
         "",
         "",
         {{"a.adata", tamsin}, {"b.adata", tamsin}}},
        {"--output names the output",
         {{"a.bin", kestrelLog}},
         {"-d", "kestrel", "-o", "result.dat", "a.bin"},
         false,
         0,
         "",
         "",
         {{"result.dat", kestrel}}},
        {"--verbose prints one line a file and what each log held",
         {{"k.bin", kestrelLog}, {"t.bin", kestrelLog}},
         {"--verbose", "-d", "KESTREL", "k.bin", "t.bin"},
         false,
         0,
         "k.bin -> k.adata: 5 words, 3 scans\nk.bin held 5 samples in 3 scans, on channels 0, 1, with range code 0\n"
         "t.bin -> t.adata: 5 words, 3 scans\nt.bin held 5 samples in 3 scans, on channels 0, 1, with range code 0\n",
         "",
         {{"k.adata", kestrel}, {"t.adata", kestrel}}},
        {"a quiet run of a quoted name needs no writable output",
         {{"it's.bin", kestrelLog}},
         {"-d", "Kestrel", "it's.bin"},
         true,
         0,
         "",
         "",
         {{"it's.adata", kestrel}}},
        {"a failing source fails the run, the others go on",
         {{"a.bin", kestrelLog}, {"c.bin", kestrelLog}},
         {"-d", "Tamsin-8", "a.bin", "missing.bin", "c.bin"},
         false,
         1,
         "",
         "ambrel-convert: Cannot open file missing.bin: " + MissingFileReason() + ".\n",
         {{"a.adata", AdataBytes(kestrelLog, sdTamsin8)}, {"c.adata", AdataBytes(kestrelLog, sdTamsin8)}}},
    };
    for (const TBatchCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // The rows share one folder and reuse names such as a.bin. Without this emptying, an
        // output of an earlier row would spoil the listing below, or pass for one that this row
        // failed to write.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            fs::remove_all(entry.path());
        // The names the folder must hold after the run: the sources, which a conversion leaves in
        // place, and below them the outputs.
        std::set<std::string> left;
        for (const auto& [name, bytes] : row.Sources) {
            folder.Write(name, bytes);
            left.insert(name);
        }
        const TRun run = row.OutputRefused ? Run(row.Arguments, OutputRefused()) : Run(row.Arguments);
        EXPECT_EQ(run.Status, row.Status);
        if (!row.OutputRefused) {
            EXPECT_EQ(run.Out, row.Out);
        }
        EXPECT_EQ(run.Err, row.Err);
        for (const auto& [name, bytes] : row.Outputs) {
            left.insert(name);
            EXPECT_EQ(TempFolder::Read(folder.PathOf(name)), bytes) << name;
        }
        // An exact comparison, so it catches a leftover temporary file and a lost source as well
        // as a missing output.
        EXPECT_EQ(FolderContents(), left);
    }
}

// A Tamsin-16 log given as a Tamsin-8's: its first word sets the channel high bit, so its
// channel 11 is kept whole; its second carries range code 6, which no Tamsin has; three bytes
// follow its last whole word. The warning comes with or without --verbose; the bytes written
// are the conversion's.
TEST_F(AmbrelConvertTest, WordsThatCannotBeTheDevicesAreWarnedOf)
{
    // The first word has channel field 0xB = 11, whose top bit is bit 23, and range code 5. The
    // second has channel 3 and range code 6. The high bit in the first word makes the rule Whole
    // for the entire log, so the 11 is not cut to 3. If it were, both words would be on channel 3
    // and make two scans instead of the one expected below.
    const std::string words = WordBytes({0x00B50012, 0x00360012});
    folder.Write("t16.bin", words + "\x01\x02\x03");
    const std::string warning = "ambrel-convert: warning: t16.bin: some words cannot be a Tamsin-8's: channel 11, "
                                "which a Tamsin-8 does not have; range code 6, for which a Tamsin-8 has no range\n";

    const TRun quiet = Run({"-d", "Tamsin-8", "t16.bin"});
    EXPECT_EQ(quiet.Status, 0);
    EXPECT_EQ(quiet.Out, "");
    EXPECT_EQ(quiet.Err, warning);
    // The expected bytes are made from the two whole words alone, so this also shows that the
    // three bytes after them leave no trace in the output.
    EXPECT_EQ(TempFolder::Read(folder.PathOf("t16.adata")), AdataBytes(words, sdTamsin8));

    // The second run replaces the t16.adata of the first without complaint; only --no-clobber
    // would make it skip the log.
    const TRun verbose = Run({"-v", "-d", "Tamsin-8", "t16.bin"});
    EXPECT_EQ(verbose.Status, 0);
    EXPECT_EQ(verbose.Out,
              "t16.bin -> t16.adata: 2 words, 1 scans\n"
              "t16.bin held 2 samples in 1 scan, on channels 3, 11, with range codes 5, 6\n"
              "t16.bin: 3 bytes after the last whole word were left out\n");
    EXPECT_EQ(verbose.Err, warning);

    // A Tamsin-16 does have channel 11, so that half of the warning goes. Range code 6 stays,
    // since both Tamsin models leave its text empty.
    const TRun asRecorded = Run({"-d", "Tamsin-16", "t16.bin"});
    EXPECT_EQ(asRecorded.Err,
              "ambrel-convert: warning: t16.bin: some words cannot be a Tamsin-16's: range code 6, for which a "
              "Tamsin-16 has no range\n");
}

TEST_F(AmbrelConvertTest, VerboseFailsWhenItsLinesCannotBeWritten)
{
    folder.Write("k.bin", kestrelLog);
    // Both argument lists must print something, --help included, so a standard output that cannot
    // be written has to fail the run rather than go unnoticed.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--verbose", "-d", "Kestrel", "k.bin"}, {"--help"}}) {
        const TRun run = Run(arguments, OutputRefused());
        EXPECT_EQ(run.Status, 1) << arguments.front();
        EXPECT_EQ(run.Err, "ambrel-convert: Stream write error: " + OutputRefusedReason() + ".\n") << arguments.front();
    }
    // The failed report does not undo the conversion: the output is complete although the run
    // exits with 1.
    EXPECT_EQ(TempFolder::Read(folder.PathOf("k.adata")), AdataBytes(kestrelLog, sdKestrel));
}

TEST_F(AmbrelConvertTest, WarnsOfWordsLeftOutPastTheLimit)
{
    // The source goes on for 23 bytes past the limit, which are 5 whole words and 3 bytes. The
    // warning counts only the words, and without --verbose the 3 bytes are not mentioned.
    const std::string converted(4 * MaxWords, '\0');
    folder.Write("big.bin", converted + std::string(4 * 5 + 3, '\0'));
    const TRun run = Run({"-d", "Kestrel", "big.bin"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err,
              "ambrel-convert: warning: big.bin: only the first 8388608 words were converted; "
              "5 words were left out\n");
    // Comparing the sizes is enough to show that the extra words stayed out: one more word would
    // add four bytes.
    EXPECT_EQ(fs::file_size(folder.PathOf("big.adata")), AdataBytes(converted, sdKestrel).size());
}

// The second file of a split, its last: data, and the tie to the first.
void ExpectSecondAndLastPart(const TempFolder& folder, const std::string& data)
{
    // Only the first file's split tie is needed here, so its 32 MiB of samples are not compared;
    // the second file is loaded whole because its data is checked.
    const auto first = diffchunks::TDIFFChunk::New();
    first->LoadHeadFromFile(folder.PathOf("big.adata"));
    const auto second = diffchunks::TDIFFChunk::CreateFromFile(folder.PathOf("big.2.adata"));
    EXPECT_EQ(second->Data, data);
    const auto tie = adata::SplitTieOf(*first);
    // In a helper function a failed ASSERT returns to the calling test, which then carries on. It
    // is needed here because the next lines read through tie.
    ASSERT_TRUE(tie);
    // The id is not known beforehand, so the first file is compared with its own id, which really
    // checks only its number and that it is not the last. The line after it then demands the same
    // id in the second file, with number 2 and the last mark.
    EXPECT_EQ(*tie, (adata::TSplitTie{tie->Id, 1, false}));
    EXPECT_EQ(adata::SplitTieOf(*second), (adata::TSplitTie{tie->Id, 2, true}));
}

TEST_F(AmbrelConvertTest, SplitConvertsEveryWordIntoNumberedFiles)
{
    // Channels 0 and 1 in turn: scans of two words, so the first file is full at a scan's end.
    TWords words(MaxWords + 3);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (i % 2) << 20;
    folder.Write("big.bin", WordBytes(words));

    const TRun run = Run({"--split", "-v", "-d", "Kestrel", "big.bin"});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    // MaxWords is even, so the first file ends with a channel 1 word and holds 8,388,608 / 2 =
    // 4,194,304 whole scans. The remaining words are channels 0, 1, 0: one scan closed by the
    // repeat and one left open. The last line gives the sums over both files.
    EXPECT_EQ(run.Out,
              "big.bin -> big.adata: 8388608 words, 4194304 scans\n"
              "big.bin -> big.2.adata: 3 words, 2 scans\n"
              "big.bin held 8388611 samples in 4194306 scans, on channels 0, 1, with range code 0\n");
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"big.bin", "big.adata", "big.2.adata"}));
    // The second file starts on channel 0 again. Its middle word is channel 1, which moves from
    // bit 20 of the Kestrel word to bit 24 of the packed one.
    ExpectSecondAndLastPart(folder, WordBytes({0, 0x01000000, 0}));
}

// The files of a split are one log's: those an earlier, longer split to the same output left
// go, and --verbose names each; what is no ADATA file where a new part goes refuses the split.
TEST_F(AmbrelConvertTest, SplitReplacesTheLaterPartsOfAnEarlierSplit)
{
    folder.Write("big.bin", TwoPartLog());
    // Five files claim to be parts of a split into six, with number 5 absent. The new split needs
    // only two files, so 1 and 2 are replaced, 3 and 4 are surplus, and 6 lies beyond the gap.
    for (const unsigned index : {1u, 2u, 3u, 4u, 6u})
        folder.Write(adata::PartFileName("big.adata", index),
                     adata::testfiles::PartFileBytes({{0, 1, 5}}, "$1", index, 6));

    const TRun run = Run({"--split", "-v", "-d", "Kestrel", "big.bin"});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    // The surplus parts are named from the highest number down, and before the lines of the new
    // files.
    EXPECT_EQ(run.Out,
              "big.bin: removed big.4.adata, left by an earlier split\n"
              "big.bin: removed big.3.adata, left by an earlier split\n"
              "big.bin -> big.adata: 8388608 words, 4194304 scans\n"
              "big.bin -> big.2.adata: 3 words, 2 scans\n"
              "big.bin held 8388611 samples in 4194306 scans, on channels 0, 1, with range code 0\n");
    // Past the first missing number a file is no part of that split.
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"big.bin", "big.adata", "big.2.adata", "big.6.adata"}));
    ExpectSecondAndLastPart(folder, WordBytes({0, 0x01000000, 0}));

    folder.Write("big.2.adata", "notes");
    // Read before the refused run, so that the comparison below can show the first file untouched.
    // The obstacle is at part 2, yet part 1 must not be replaced either: the refusal has to come
    // before any output of the split changes.
    const std::string first = TempFolder::Read(folder.PathOf("big.adata"));
    const TRun refused = Run({"--split", "-d", "Kestrel", "big.bin"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(
        refused.Err,
        "ambrel-convert: Not converting big.bin: big.2.adata is named as a later part but is not an ADATA file.\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("big.2.adata")), "notes");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("big.adata")), first);
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"big.bin", "big.adata", "big.2.adata", "big.6.adata"}));
}

// A split of a log that fits in one file leaves another log's conversion at the name of a
// later part alone, and so does a conversion into one file over it; over an earlier split the
// latter removes its later parts.
TEST_F(AmbrelConvertTest, OnlyTheLaterPartsOfASplitAreRemoved)
{
    // The conversion of run.2.bin is run.2.adata, which is also the name that part 2 of run.adata
    // would have. It comes from an ordinary conversion and not from a split, so the name alone
    // must not get it removed.
    folder.Write("run.bin", kestrelLog);
    folder.Write("run.2.bin", tamsinLog);
    ASSERT_EQ(Run({"-d", "Tamsin-16", "run.2.bin"}).Status, 0);
    const std::string other = TempFolder::Read(folder.PathOf("run.2.adata"));
    // The first run splits a log that needs just one file, and the second converts it plainly over
    // that result. Both must print the same lines, with no removal among them.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-s", "-v", "-d", "Kestrel", "run.bin"}, {"-v", "-d", "Kestrel", "run.bin"}}) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out,
                  "run.bin -> run.adata: 5 words, 3 scans\n"
                  "run.bin held 5 samples in 3 scans, on channels 0, 1, with range code 0\n");
        EXPECT_EQ(TempFolder::Read(folder.PathOf("run.2.adata")), other);
    }

    // Here the files do carry the marks of one split into three, unlike run.2.adata above. The
    // plain conversion takes the place of part 1 and must clear parts 2 and 3, which would
    // otherwise stay behind as the tail of a log that is gone.
    for (const unsigned index : {1u, 2u, 3u})
        folder.Write(adata::PartFileName("rec.adata", index),
                     adata::testfiles::PartFileBytes({{0, 1, 5}}, "$1", index, 3));
    const TRun plain = Run({"-v", "-d", "Kestrel", "-o", "rec.adata", "run.bin"});
    EXPECT_EQ(plain.Status, 0);
    EXPECT_EQ(plain.Out,
              "run.bin: removed rec.3.adata, left by an earlier split\n"
              "run.bin: removed rec.2.adata, left by an earlier split\n"
              "run.bin -> rec.adata: 5 words, 3 scans\n"
              "run.bin held 5 samples in 3 scans, on channels 0, 1, with range code 0\n");
    // Equality with the plain conversion's bytes also shows that nothing of the earlier split
    // remains in the file.
    EXPECT_EQ(TempFolder::Read(folder.PathOf("rec.adata")), AdataBytes(kestrelLog, sdKestrel));
}

// "The output this run has written from another source" is every file of a split, in either
// order of the sources.
TEST_F(AmbrelConvertTest, ASplitDoesNotReplaceAnotherSourcesConversion)
{
    folder.Write("big.bin", TwoPartLog());
    folder.Write("big.2.bin", kestrelLog);

    // The small log's conversion takes big.2.adata first, and the split of big.bin then needs that
    // name for its second file.
    const TRun smallFirst = Run({"--split", "-d", "Kestrel", "big.2.bin", "big.bin"});
    EXPECT_EQ(smallFirst.Status, 1);
    EXPECT_EQ(smallFirst.Err,
              "ambrel-convert: Not converting big.bin: its output big.2.adata was written from "
              "big.2.bin in this run.\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("big.2.adata")), AdataBytes(kestrelLog, sdKestrel));
    // No big.adata may be here: the clash is at the second file, but the split is refused as a
    // whole and leaves no first part behind.
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"big.bin", "big.2.bin", "big.2.adata"}));

    // Removed so that the second order starts without outputs and big.2.adata can only come from
    // the run that follows.
    fs::remove(folder.PathOf("big.2.adata"));
    const TRun bigFirst = Run({"--split", "-d", "Kestrel", "big.bin", "big.2.bin"});
    EXPECT_EQ(bigFirst.Status, 1);
    EXPECT_EQ(bigFirst.Err,
              "ambrel-convert: Not converting big.2.bin: its output big.2.adata was written from "
              "big.bin in this run.\n");
    // The last three words of big.bin, on channels 0, 1, 0, show that the file is still the
    // split's second part and not the conversion of big.2.bin, which has five words.
    EXPECT_EQ(diffchunks::TDIFFChunk::CreateFromFile(folder.PathOf("big.2.adata"))->Data,
              WordBytes({0, 0x01000000, 0}));
}

// With --no-clobber no existing file is replaced, part or not: a file where a new part goes,
// found once the parts are counted, skips the log; one past them is left as it is.
TEST_F(AmbrelConvertTest, NoClobberReplacesNoFileOfASplit)
{
    folder.Write("big.bin", TwoPartLog());
    folder.Write("big.2.adata", "precious");
    // The first part's name is free, so a check of big.adata alone would let this run go ahead. A
    // skip is no failure, hence exit status 0 with a message.
    const TRun skipped = Run({"-n", "-s", "-d", "Kestrel", "big.bin"});
    EXPECT_EQ(skipped.Status, 0);
    EXPECT_EQ(skipped.Err, "ambrel-convert: skipping big.bin: its output big.2.adata exists\n");
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"big.bin", "big.2.adata"}));
    EXPECT_EQ(TempFolder::Read(folder.PathOf("big.2.adata")), "precious");

    // Under the number 3 the same file is out of the way, because this log fills only two parts.
    // The split must now succeed and leave the file alone, although its name continues the series.
    fs::rename(folder.PathOf("big.2.adata"), folder.PathOf("big.3.adata"));
    const TRun made = Run({"-n", "-s", "-d", "Kestrel", "big.bin"});
    EXPECT_EQ(made.Status, 0);
    EXPECT_EQ(made.Err, "");
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"big.bin", "big.adata", "big.2.adata", "big.3.adata"}));
    EXPECT_EQ(TempFolder::Read(folder.PathOf("big.3.adata")), "precious");
}

// A user's files that look like temporaries stay beside every output, the source among them.
TEST_F(AmbrelConvertTest, FilesThatLookLikeTemporariesAreNeverRemoved)
{
    // The last two are built on the names of outputs written below, log.adata and out.adata, with
    // a number and .tmp added. They are the likeliest to be taken for leftovers of an interrupted
    // write to those outputs.
    const std::vector<std::string> lookAlikes = {".notes.2024.tmp", ".thesis.tex.3.tmp", ".a.1.tmp",
                                                 ".log.adata.77.tmp", ".out.adata.31337.tmp"};
    for (const std::string& name : lookAlikes)
        folder.Write(name, "notes");
    folder.Write("log.bin", kestrelLog);
    folder.Write(".raw.1.tmp", kestrelLog);

    EXPECT_EQ(Run({"-d", "Kestrel", "log.bin"}).Status, 0);
    // The source itself has such a name here, so a clean-up that went by names could delete the
    // very log being converted.
    EXPECT_EQ(Run({"-d", "Kestrel", "-o", "out.adata", ".raw.1.tmp"}).Status, 0);
    // A split over the existing log.adata, so that replacing an output and looking for later parts
    // are covered too.
    EXPECT_EQ(Run({"-s", "-d", "Kestrel", "-o", "log.adata", "log.bin"}).Status, 0);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("out.adata")), AdataBytes(kestrelLog, sdKestrel));
    EXPECT_EQ(TempFolder::Read(folder.PathOf(".raw.1.tmp")), kestrelLog);
    for (const std::string& name : lookAlikes)
        EXPECT_EQ(TempFolder::Read(folder.PathOf(name)), "notes") << name;
}

TEST_F(AmbrelConvertTest, WriteFailureLeavesTheOldOutputIntact)
{
    // A file-size limit stops the write part-way, and binds root as well. The program
    // reports the failure rather than being ended by the limit's signal.
    if (!fw::testing::CanLimitFileSize())
        GTEST_SKIP() << "no file-size limit here";
    // The 65,536 words make 256 KiB of data, far more than the limit set below lets the program
    // write, so the failure comes after writing has begun and not when the file is created.
    folder.Write("log.bin", WordBytes(Repeated(0x00100000, 64 * 1024)));
    folder.Write("log.adata", "the previous output");
    fw::testing::TRunOptions limited;
    limited.FileSizeLimit = 8 * 1024;

    const TRun run = Run({"-d", "Kestrel", "log.bin"}, limited);

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "ambrel-convert: Stream write error: " + fw::testing::FileTooLargeReason() + ".\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("log.adata")), "the previous output");
    // The part already written must be gone as well: neither a temporary nor a shortened output
    // may stay in the folder.
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"log.bin", "log.adata"}));
}

TEST_F(AmbrelConvertTest, ASecondSourceForTheSameOutputIsRefused)
{
    folder.Write("a.bin", kestrelLog);
    folder.Write("a.dat", tamsinLog);
    folder.Write("b.bin", tamsinLog);

    // The outputs a.adata and ./a.adata are spelled differently but are one file, so comparing the
    // names as text would miss the clash. The message keeps the spelling derived from the source
    // as given. The third source shows that the refusal ends only that conversion, although the
    // run still exits with 1.
    const TRun run = Run({"-d", "Kestrel", "a.bin", "./a.dat", "b.bin"});

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "ambrel-convert: Not converting ./a.dat: its output ./a.adata was written from a.bin "
              "in this run.\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("a.adata")), AdataBytes(kestrelLog, sdKestrel));
    EXPECT_EQ(TempFolder::Read(folder.PathOf("b.adata")), AdataBytes(tamsinLog, sdKestrel));
}

struct TUsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    // The line that differs between the rows; the hint to try --help follows it in each of them.
    std::string FirstLine;
};

TEST_F(AmbrelConvertTest, UsageErrorsPrintOneLineAndExit2)
{
    // The sources exist and can be converted, so a row can fail only through its arguments, and
    // the listing in the loop would show an output written before the arguments were checked.
    folder.Write("a.bin", kestrelLog);
    folder.Write("b.bin", kestrelLog);
    // With no arguments at all, both the device and the source are missing, and the device is the
    // one reported.
    const std::vector<TUsageCase> cases = {
        {"no arguments", {}, "ambrel-convert: --device is required"},
        {"no device", {"a.bin"}, "ambrel-convert: --device is required"},
        {"unknown device",
         {"-d", "Falcon", "a.bin"},
         "ambrel-convert: --device: Falcon not in {Kestrel,Tamsin-8,Tamsin-16}"},
        {"no source", {"-d", "Kestrel"}, "ambrel-convert: SOURCE is required"},
        {"output with two sources",
         {"-d", "Kestrel", "-o", "x.adata", "a.bin", "b.bin"},
         "ambrel-convert: --output: allowed only with exactly one SOURCE"},
        {"unknown option",
         {"-d", "Kestrel", "--fast", "a.bin"},
         "ambrel-convert: The following argument was not expected: --fast"},
        {"split log to standard output",
         {"-d", "Kestrel", "--split", "-o", "-", "a.bin"},
         "ambrel-convert: --output: a split log cannot go to standard output"},
    };
    for (const TUsageCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const TRun run = Run(row.Arguments);
        // Usage errors exit with 2, which lets a script tell them from a conversion that failed,
        // where the status is 1.
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, row.FirstLine + "\nTry 'ambrel-convert --help'.\n");
        EXPECT_EQ(FolderContents(), (std::set<std::string>{"a.bin", "b.bin"}));
    }
}

TEST_F(AmbrelConvertTest, HelpPrintsUsageOnStdout)
{
    // Help has to work without --device, which the other runs require, and it goes to standard
    // output because it was asked for.
    const TRun help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_THAT(help.Out, HasSubstr("Usage: ambrel-convert"));
    EXPECT_THAT(help.Out, HasSubstr("{Kestrel,Tamsin-8,Tamsin-16}"));
    EXPECT_THAT(help.Out, HasSubstr("--no-clobber"));
    EXPECT_EQ(help.Err, "");
}

// Each file failure says why, in the system's words, after the message the window shows.
TEST_F(AmbrelConvertTest, FileFailuresGiveTheSystemsReason)
{
    folder.Write("a.bin", kestrelLog);
    folder.Write("locked.bin", kestrelLog);
    fs::permissions(folder.PathOf("locked.bin"), fs::perms::none);
    // A folder with a log's name, used below both as a source and as an output.
    fs::create_directory(folder.PathOf("logs.bin"));
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Err;
        // Set for the row that relies on file permissions, which do not stop a user who may read
        // everything.
        bool NeedsNonRoot = false;
    };
    const std::vector<TCase> cases = {
        {"missing source",
         {"-d", "Kestrel", "missing.bin"},
         "ambrel-convert: Cannot open file missing.bin: " + MissingFileReason() + ".\n"},
        {"folder as source",
         {"-d", "Kestrel", "logs.bin"},
         "ambrel-convert: Cannot open file logs.bin: Not a regular file.\n"},
        {"device as source",
         {"-d", "Kestrel", "-o", "null.adata", NullDevice},
         "ambrel-convert: Cannot open file " + std::string(NullDevice) + ": Not a regular file.\n"},
        {"unreadable source",
         {"-d", "Kestrel", "locked.bin"},
         "ambrel-convert: Cannot open file locked.bin: Permission denied.\n",
         true},
        {"output in a missing folder",
         {"-d", "Kestrel", "-o", "none/out.adata", "a.bin"},
         "ambrel-convert: Cannot create file none/out.adata: " + MissingFolderReason() + ".\n"},
        {"folder as output",
         {"-d", "Kestrel", "-o", "logs.bin", "a.bin"},
         "ambrel-convert: Cannot create file logs.bin: Not a regular file.\n"},
        {"device as output",
         {"-d", "Kestrel", "-o", NullDevice, "a.bin"},
         "ambrel-convert: Cannot create file " + std::string(NullDevice) + ": Not a regular file.\n"},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        if (row.NeedsNonRoot && fw::testing::ReadsEveryFile())
            continue;  // root reads any file
        const TRun run = Run(row.Arguments);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, row.Err);
    }
    fs::permissions(folder.PathOf("locked.bin"), fs::perms::owner_all);
    // No failed run may leave a file behind, so neither null.adata nor a conversion of logs.bin or
    // locked.bin is here.
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"a.bin", "locked.bin", "logs.bin"}));
}

TEST_F(AmbrelConvertTest, NoClobberSkipsSourcesWhoseOutputExists)
{
    folder.Write("a.bin", kestrelLog);
    folder.Write("a.adata", "kept");
    folder.Write("b.bin", kestrelLog);
    folder.Write("c.bin", kestrelLog);
    folder.Write("out.dat", "kept too");

    // One source is skipped and the next converted in the same run. The skip is reported on
    // standard error but leaves the exit status at 0.
    const TRun run = Run({"-n", "-d", "Kestrel", "a.bin", "b.bin"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "ambrel-convert: skipping a.bin: its output a.adata exists\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("a.adata")), "kept");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("b.adata")), AdataBytes(kestrelLog, sdKestrel));

    // An output named with --output is protected just as a derived one is.
    const TRun named = Run({"--no-clobber", "-d", "Kestrel", "-o", "out.dat", "c.bin"});
    EXPECT_EQ(named.Status, 0);
    EXPECT_EQ(named.Err, "ambrel-convert: skipping c.bin: its output out.dat exists\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("out.dat")), "kept too");
}

TEST_F(AmbrelConvertTest, DashOutputWritesTheAdataBytesToStandardOutput)
{
    folder.Write("t.bin", tamsinLog);
    const TRun run = Run({"-v", "-d", "Tamsin-8", "-o", "-", "t.bin"});
    EXPECT_EQ(run.Status, 0);
    // With -v the report must not mix with the file's bytes, so standard output holds the bytes
    // alone and the report goes to standard error.
    EXPECT_EQ(run.Out, AdataBytes(tamsinLog, sdTamsin8));
    // This has to be checked before the next run, which does write t.adata.
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"t.bin"}));
    // The same words and scans as a conversion into a file.
    const TRun toFile = Run({"-v", "-d", "Tamsin-8", "t.bin"});
    std::string expected = toFile.Out;
    // The two reports differ only in the output's name. The 7 is the length of "t.adata", whose
    // one occurrence, after the arrow, becomes "-".
    EXPECT_EQ(run.Err, expected.replace(expected.find("t.adata"), 7, "-"));

    // Here the conversion itself goes to standard output, so a refused write fails the run even
    // without --verbose.
    const TRun full = Run({"-d", "Tamsin-8", "-o", "-", "t.bin"}, OutputRefused());
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "ambrel-convert: Stream write error: " + OutputRefusedReason() + ".\n");
}

}  // namespace
}  // namespace rawlog
