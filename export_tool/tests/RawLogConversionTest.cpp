/*
 * Converts raw logs inside a temporary folder and checks the bytes written, the summary returned
 * and the names left behind. A successful conversion is tested by writing a source, passing it to
 * ConvertRawLog with a device and an output, and comparing the result with AdataBytes of the same
 * raw bytes or with a literal. The failing conversions check the exception's type and text and
 * then the folder listing, so a stray working file would show. The last tests drive TRawLogReader
 * directly, over a file cut short after opening and over streams that overstate their size or
 * record where reads land.
 */
#include "export_tool/RawLogConversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "export_tool/AdataChunk.h"
#include "export_tool/RawLogReader.h"
#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/RawWords.h"
#include "framework/Exception.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/ReadLandings.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {
namespace {

namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using namespace rawlog::testwords;

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class RawLogConversionTest : public ::testing::Test {
protected:
    // Lists top-level names: the test that writes out/kept expects just "log.bin" and "out".
    // Callers compare the whole set, so an extra name fails as surely as a missing one.
    std::set<std::string> FolderContents() const { return fw::testing::NamesIn(folder); }

    fw::testing::TempFolder folder;
    // The second word has its top bit set and counts as a scan, not as a converted word. That is
    // why these four words give WordsConverted 3 and ScanCount 1 with nothing left out.
    const std::string raw = WordBytes({0x00100001, 0x80200002, 0x00300003, 0x00B00004});
};

TEST_F(RawLogConversionTest, WritesTheAdataChunkOfTheSource)
{
    const std::string source = folder.Write("log.bin", raw);
    const std::string output = folder.PathOf("log.adata");

    const TConversionSummary summary = ConvertRawLog(source, sdTamsin16, output);

    EXPECT_EQ(fw::testing::TempFolder::Read(output), AdataBytes(raw, sdTamsin16));
    EXPECT_EQ(summary.WordsConverted, 3u);
    EXPECT_EQ(summary.ScanCount, 1u);
    EXPECT_EQ(summary.WordsLeftOut, 0u);
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"log.bin", "log.adata"}));
}

// One Kestrel word (range code 1, channel 3, sample 0x1234) as a whole .adata file, byte
// for byte: the chunk word of ADATA with its header flag, the payload length, the header
// block of the eleven Kestrel entries, and the one packed word 0x03101234.
const std::string OneKestrelWordAdata("\x69\x9d\xd6\x6a\xe1\x00\x00\x00\xd9\x00\x00\x00\x0b\x00\x00\x00\x03\x00\x00\x00"
                                      "\x56\x65\x72\x03\x00\x00\x00\x31\x30\x30\x0d\x00"
                                      "\x00\x00\x45\x6e\x63\x6f\x64\x69\x6e\x67\x46\x6c\x61\x67\x73\x10\x00\x00\x00\x30"
                                      "\x30\x30\x30\x30\x30\x30\x30\x46\x46\x46\x46\x46"
                                      "\x46\x46\x46\x06\x00\x00\x00\x52\x61\x6e\x67\x65\x30\x06\x00\x00\x00\x30\x20\x31"
                                      "\x30\x20\x56\x06\x00\x00\x00\x52\x61\x6e\x67\x65"
                                      "\x31\x04\x00\x00\x00\x31\x30\x20\x56\x06\x00\x00\x00\x52\x61\x6e\x67\x65\x32\x05"
                                      "\x00\x00\x00\x30\x20\x35\x20\x56\x06\x00\x00\x00"
                                      "\x52\x61\x6e\x67\x65\x33\x03\x00\x00\x00\x35\x20\x56\x06\x00\x00\x00\x52\x61\x6e"
                                      "\x67\x65\x34\x05\x00\x00\x00\x30\x20\x32\x20\x56"
                                      "\x06\x00\x00\x00\x52\x61\x6e\x67\x65\x35\x03\x00\x00\x00\x32\x20\x56\x06\x00\x00"
                                      "\x00\x52\x61\x6e\x67\x65\x36\x05\x00\x00\x00\x30"
                                      "\x20\x31\x20\x56\x06\x00\x00\x00\x52\x61\x6e\x67\x65\x37\x03\x00\x00\x00\x31\x20"
                                      "\x56\x06\x00\x00\x00\x53\x63\x61\x6e\x43\x74\x02"
                                      "\x00\x00\x00\x24\x31\x34\x12\x10\x03",
                                      233);

TEST_F(RawLogConversionTest, OneKestrelWordGivesTheseExactBytes)
{
    // Packing moves the fields: channel 3 goes from bits 20-23 to bits 24-27 and range code 1 from
    // bit 27 to bit 20, while the sample keeps the low 16 bits. So 0x08301234 becomes 0x03101234.
    const std::string source = folder.Write("one.bin", WordBytes({0x08301234}));
    const std::string output = folder.PathOf("one.adata");
    ConvertRawLog(source, sdKestrel, output);
    // The expected bytes do not come from AdataBytes, so a format change that altered both sides
    // of the other comparisons alike would still fail here. The literal contains zero bytes, which
    // is why its length is passed explicitly; the two must change together.
    EXPECT_EQ(fw::testing::TempFolder::Read(output), OneKestrelWordAdata);
}

TEST_F(RawLogConversionTest, OutputMayBeTheSourceItself)
{
    const std::string source = folder.Write("log.bin", raw);
    // The words must be read before their file is replaced, or the output would overwrite its own
    // input. The listing below then shows that no second file remains.
    ConvertRawLog(source, sdKestrel, source);
    EXPECT_EQ(fw::testing::TempFolder::Read(source), AdataBytes(raw, sdKestrel));
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"log.bin"}));
}

TEST_F(RawLogConversionTest, ReadsNoMoreThanTheWordLimitOfALargerSource)
{
    // Three words and two bytes past the limit, each word distinct, so a word read past
    // the limit would show in the data.
    TWords words(MaxWords + 3);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(i) & 0x07F0FFFF;
    // The three words past the limit have indexes from 0x800000 up, so they carry bit 23, which no
    // word before them has. The two loose bytes do not make a word and are not counted in
    // WordsLeftOut.
    const std::string large = WordBytes(words) + "\x01\x02";
    const std::string source = folder.Write("large.bin", large);

    const std::string output = folder.PathOf("large.adata");
    const TConversionSummary summary = ConvertRawLog(source, sdKestrel, output);
    EXPECT_EQ(summary.WordsConverted, MaxWords);
    EXPECT_EQ(summary.WordsLeftOut, 3u);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), AdataBytes(large, sdKestrel));
}

// A stream (standard output) gets the bytes a file would hold, up to the word limit, and the
// same summary.
TEST_F(RawLogConversionTest, AStreamGetsTheBytesOfTheFileAndTheSameSummary)
{
    // Eight words, two of them scans. The limit counts raw words, scans included: with a limit of
    // 5, 8 - 5 = 3 are left out, although only six of the eight are data.
    const std::string source = folder.Write("log.bin", raw + raw);
    for (const std::uint32_t limit : {static_cast<std::uint32_t>(MaxWords), std::uint32_t{5}}) {
        SCOPED_TRACE(limit);
        const std::string output = folder.PathOf("log.adata");
        TConversionOptions options;
        options.WordLimit = limit;
        // The second round writes to the same name, so it also replaces the file of the first.
        const TConversionSummary toFile = ConvertRawLog(source, sdTamsin8, output, options);
        fw::TStringStream stream;
        const TConversionSummary toStream = ConvertRawLog(source, sdTamsin8, stream, limit);

        EXPECT_EQ(stream.DataString(), fw::testing::TempFolder::Read(output));
        EXPECT_EQ(toStream.WordsConverted, toFile.WordsConverted);
        EXPECT_EQ(toStream.ScanCount, toFile.ScanCount);
        EXPECT_EQ(toStream.WordsLeftOut, toFile.WordsLeftOut);
        EXPECT_EQ(toStream.WordsLeftOut, limit == MaxWords ? 0u : 3u);
        EXPECT_EQ(toStream.FilesWritten, 1u);
    }
}

// A Tamsin-16 log read as a Tamsin-8: its first word sets the channel high bit, so channel 11
// is taken whole; the second carries range code 6, which no Tamsin has. Two bytes follow the
// last whole word. What is written is the conversion's all the same.
TEST_F(RawLogConversionTest, TheSummaryTellsWhatTheLogHeldInEveryWayOfConverting)
{
    const std::string words = WordBytes({0x00B50012, 0x00360012, 0x00100001});
    const std::string source = folder.Write("log.bin", words + "\x01\x02");
    const std::string output = folder.PathOf("log.adata");
    TConversionOptions intoTwoFiles;
    intoTwoFiles.Split = true;
    // Three words at two to a part give one part of two words and one of a single word.
    intoTwoFiles.WordLimit = 2;
    fw::TStringStream stream;

    const TConversionSummary toFile = ConvertRawLog(source, sdTamsin8, output);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), AdataBytes(words, sdTamsin8));
    const TConversionSummary toStream = ConvertRawLog(source, sdTamsin8, stream);
    EXPECT_EQ(stream.DataString(), AdataBytes(words, sdTamsin8));
    const TConversionSummary split = ConvertRawLog(source, sdTamsin8, output, intoTwoFiles);
    EXPECT_EQ(split.FilesWritten, 2u);

    decltype(TLogContents::Channels) channels;
    // In each word bits 20-23 hold the channel and bits 16-19 the range code: 0x00B5 in the upper
    // half is channel 11 with code 5, 0x0036 is channel 3 with code 6, and 0x0010 is channel 1
    // with code 0.
    channels[1] = channels[3] = channels[11] = true;
    decltype(TLogContents::RangeCodes) rangeCodes;
    rangeCodes[0] = rangeCodes[5] = rangeCodes[6] = true;
    // In the split, channel 1 and range code 0 occur only in the second part and channels 3 and 11
    // only in the first, so its summary has to gather the contents of both parts.
    for (const TConversionSummary& summary : {toFile, toStream, split}) {
        EXPECT_EQ(summary.BytesLeftOut, 2u);
        EXPECT_EQ(summary.Contents.Channels, channels);
        EXPECT_EQ(summary.Contents.RangeCodes, rangeCodes);
    }
    // The note names just what the device lacks: channels 1 and 3 and range codes 0 and 5 were
    // found too but are not mentioned.
    EXPECT_EQ(DeviceMismatchNote(source, sdTamsin8, toFile.Contents),
              source
                  + ": some words cannot be a Tamsin-8's: channel 11, which a Tamsin-8 does not have; range code 6, "
                    "for which a Tamsin-8 has no range");
}

TEST_F(RawLogConversionTest, ASourceWithWordsPastTheLimitIsNeverReplacedByItsConversion)
{
    // The limit is filled exactly, then come two whole words and one loose byte. The message
    // counts the two words and not the byte.
    const std::string large = std::string(4 * MaxWords, '\x01') + WordBytes({7, 8}) + "\x09";
    const std::string source = folder.Write("large.bin", large);
    const std::string hardLink = folder.PathOf("large.adata");
    // A hard link is the same file under another name, so comparing path strings would not reveal
    // that the output is the source. The message names the source path in both cases.
    fs::create_hard_link(source, hardLink);
    const std::string message = "Cannot replace the source " + source
        + " with its conversion: the 2 words past the first 8388608 would be lost";
    for (const std::string& output : {source, hardLink}) {
        EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, output); }, ThrowsMessage<fw::Exception>(StrEq(message)))
            << output;
    }
    EXPECT_TRUE(fw::testing::TempFolder::Read(source) == large);  // no 32 MiB in the failure message
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"large.bin", "large.adata"}));
}

// The source has to be opened before anything is created for the output, since the listing must
// still be empty after all three failures.
TEST_F(RawLogConversionTest, MissingSourceFailsAndCreatesNothing)
{
    const std::string source = folder.PathOf("missing.bin");
    const std::string output = folder.PathOf("missing.adata");
    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, output); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + source)));
    EXPECT_THAT([&] { ConvertRawLog("", sdKestrel, output); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file ")));
    // On POSIX a folder can be opened for reading, so a successful open call alone does not show
    // that the source is a file.
    EXPECT_THAT([&] { ConvertRawLog(folder.Path().string(), sdKestrel, output); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + folder.Path().string())));
    EXPECT_TRUE(FolderContents().empty());
}

TEST_F(RawLogConversionTest, OutputInAMissingFolderCannotBeCreated)
{
    const std::string source = folder.Write("log.bin", raw);
    const std::string output = folder.PathOf("no-such-folder/log.adata");
    // The source opens normally here, so the error is the output's. It carries the name the caller
    // gave, and the missing folder is not created along the way.
    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, output); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + output)));
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"log.bin"}));
}

TEST_F(RawLogConversionTest, FailedReplacementLeavesWhatHadTheOutputNameAsItWas)
{
    // No one, root included, can rename a file over a folder. The new file is complete by
    // then, so this is the last step that can go wrong.
    const std::string source = folder.Write("log.bin", raw);
    const std::string output = folder.PathOf("out");
    fs::create_directory(output);
    // The file inside makes the folder non-empty, so the check further down would notice if the
    // folder had been emptied or removed to make room for the output.
    folder.Write("out/kept", "old");

    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, output); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + output)));
    EXPECT_EQ(fw::testing::TempFolder::Read(folder.PathOf("out/kept")), "old");
    // The finished new file must be cleaned up after the failed rename, or its name would appear
    // here.
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"log.bin", "out"}));
}

// A stream that promises more bytes than it delivers, as a file that shrinks while it is read.
class TShrinkingStream final : public fw::TStream {
public:
    explicit TShrinkingStream(std::string bytes, std::int64_t claimedSize)
        : bytes_(std::move(bytes)),
          claimedSize_(claimedSize)
    {
    }
    std::int64_t Position() const override { return bytes_.Position(); }
    // Reports the claim whatever bytes_ holds; this is the one call that does not go to the
    // wrapped stream.
    std::int64_t Size() const override { return claimedSize_; }
    void SetPosition(std::int64_t position) override { bytes_.SetPosition(position); }
    // A short count is passed on unchanged, so the reader itself has to notice the shortfall.
    std::size_t Read(void* buffer, std::size_t count) override { return bytes_.Read(buffer, count); }
    std::size_t Write(const void* buffer, std::size_t count) override { return bytes_.Write(buffer, count); }

private:
    fw::TStringStream bytes_;
    std::int64_t claimedSize_;
};

TEST(RawLogReaderTest, SourceThatShrankAfterOpeningFails)
{
    fw::testing::TempFolder folder;
    const std::string source = folder.Write("log.bin", std::string(1 << 20, '\x01'));
    fw::TFileStream file(source, fw::TFileMode::OpenReadShareDenyNone);
    // The reader must be built before the file is cut: at this point there are 262144 words, and
    // after resize_file 16384 remain.
    TRawLogReader log(file, MaxWords);
    fs::resize_file(source, 1 << 16);
    EXPECT_EQ(std::string(log.Read(0, 1024), 4096), std::string(4096, '\x01'));
    // Starts at word 15872 and asks for 1024, of which 512 are still there. The read has to fail
    // on a partial block, not only on an empty one, while the block read before it lies wholly
    // within the remaining bytes.
    EXPECT_THAT([&] { log.Read(16384 - 512, 1024); }, ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
}

// Blocks of every size the conversion asks for land where the system copies at full speed.
TEST(RawLogReaderTest, ReadsIntoAlignedMemory)
{
    for (const std::size_t words : {std::size_t{20}, std::size_t{3000}, 2 * BlockWords}) {
        fw::testing::TReadLandingStream stream(std::string(4 * words, '\x02'));
        TRawLogReader log(stream, MaxWords);
        // The minimum keeps the last request within the stream: 2 * BlockWords gives two full
        // blocks, and a size that is no multiple of BlockWords ends with a shorter one.
        for (std::uint64_t first = 0; first < words; first += BlockWords)
            log.Read(first, std::min<std::uint64_t>(BlockWords, words - first));
        EXPECT_THAT(stream.MisalignedReads(), ::testing::IsEmpty()) << words;
    }
}

TEST(RawLogReaderTest, ShortReadFails)
{
    // Holds 8 bytes but claims 12. WordCount follows the claim, 12 / 4 = 3, so asking for all
    // three words is a valid request that the stream cannot fill, and it must throw instead of
    // returning a third word that was never read.
    TShrinkingStream stream(WordBytes({1, 2}), 12);
    TRawLogReader log(stream, MaxWords);
    EXPECT_EQ(log.WordCount(), 3u);
    EXPECT_THAT([&] { log.Read(0, 3); }, ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
}

}  // namespace
}  // namespace rawlog
