// Conversion of a log into consecutive files, with a small word limit standing in for the
// real one so that no test needs gigabytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "container/DIFFChunk.h"
#include "export_tool/AdataChunk.h"
#include "export_tool/AdataParts.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/tests/RawWords.h"
#include "framework/Exception.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using namespace rawlog::testwords;
using fw::testing::TempFolder;

// Scans of packed words counted on their own: a channel that the scan holds already opens
// the next one, channels whose number mod 32 is 16-31 take no part, the last scan counts.
std::uint32_t ScansOf(const TWords& packed)
{
    std::uint32_t scans = 0;
    std::uint32_t channels = 0;
    for (const std::uint32_t word : packed) {
        const std::uint32_t bit = (1u << ((word >> 24) % 32)) & 0xFFFF;
        if (channels & bit) {
            ++scans;
            channels = bit;
        } else {
            channels |= bit;
        }
    }
    return scans + (channels != 0 ? 1 : 0);
}

struct TSplitCase {
    const char* Name;
    TSourceDevice Device;
    TWords Raw;
    std::uint32_t WordLimit;
    std::vector<std::size_t> FileWords;  // packed words of each file, in order
};

class SplitConversionTest : public ::testing::Test {
protected:
    // Converts raw with --split and gives the packed words of each file written, after
    // checking that each file is an ADATA chunk with the device's header and its own scans.
    std::vector<TWords> SplitFiles(const TSplitCase& row)
    {
        const std::string source = folder.Write("log.bin", WordBytes(row.Raw));
        TConversionOptions options;
        options.Split = true;
        options.WordLimit = row.WordLimit;
        std::vector<std::string> told;
        options.OnFileWritten = [&](const TFileSummary& file) { told.push_back(file.FileName); };
        const TConversionSummary summary = ConvertRawLog(source, row.Device, folder.PathOf("log.adata"), options);

        std::vector<TWords> files;
        for (unsigned index = 1; index <= summary.FilesWritten; ++index) {
            const std::string name = PartFileName(folder.PathOf("log.adata"), index);
            EXPECT_EQ(told.at(index - 1), name);
            const auto chunk = diffchunks::TDIFFChunk::CreateFromFile(name);
            const TWords packed = WordsOf(chunk->Data);
            auto expected = NewAdataChunk(row.Device);
            SetScanCount(*expected, ScansOf(packed));
            EXPECT_EQ(chunk->SaveToString(), expected->SaveHeadToString(chunk->Data.size()) + chunk->Data)
                << "file " << index;
            files.push_back(packed);
        }
        EXPECT_EQ(summary.WordsLeftOut, 0u);
        return files;
    }

    TempFolder folder;
};

TWords Kestrel(std::initializer_list<std::uint32_t> channels, std::size_t times)
{
    TWords words;
    for (std::size_t i = 0; i < times; ++i)
        for (const std::uint32_t channel : channels)
            words.push_back(channel << 20 | static_cast<std::uint32_t>(words.size()));
    return words;
}

// Tamsin-16 words without the channel high bit, channels 0-3 of the low bank, with a skipped
// word now and then: the bank alternation must run on across the files.
TWords TamsinWithoutHighBit(std::size_t count)
{
    TWords words;
    for (std::uint32_t i = 0; words.size() < count; ++i)
        words.push_back(i % 7 == 6 ? 0x80000000u | i : (i % 4) << 20 | (i % 16) << 16 | i);
    return words;
}

TEST_F(SplitConversionTest, FilesHoldTheWordsOfOneUnlimitedConversionCutWhereScansEnd)
{
    const std::vector<TSplitCase> cases = {
        {"Tamsin-16 banks alternate across the files", sdTamsin16, TamsinWithoutHighBit(40), 12, {10, 12, 12, 1}},
        {"cut before the scan the limit falls in", sdKestrel, Kestrel({0, 1, 2}, 6), 8, {6, 6, 6}},
        {"the limit at a scan's end", sdKestrel, Kestrel({0, 1}, 6), 4, {4, 4, 4}},
        {"a scan longer than a file is cut at the limit", sdKestrel, Kestrel({20}, 20), 8, {8, 8, 4}},
        {"a skipped word at the cut", sdKestrel,
         Joined({Kestrel({0, 1}, 2), {0x80000000u}, Kestrel({0, 1}, 1)}), 4, {4, 2}},
        {"a log that fits is one file", sdTamsin8, TamsinWithoutHighBit(9), 12, {8}},
        {"an empty log is one empty file", sdKestrel, {}, 4, {0}},
    };
    for (const TSplitCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const std::vector<TWords> files = SplitFiles(row);
        TWords joined;
        std::vector<std::size_t> sizes;
        for (const TWords& file : files) {
            sizes.push_back(file.size());
            joined.insert(joined.end(), file.begin(), file.end());
        }
        EXPECT_THAT(sizes, ElementsAreArray(row.FileWords));
        EXPECT_THAT(joined, ElementsAreArray(WordsOf(BuildAdataChunk(WordBytes(row.Raw), row.Device)->Data)));
    }
}

TEST_F(SplitConversionTest, ALogThatFitsGivesTheSameFileAsAConversionWithoutSplit)
{
    const std::string source = folder.Write("log.bin", WordBytes(TamsinWithoutHighBit(50)) + "\x01\x02");
    ConvertRawLog(source, sdTamsin16, folder.PathOf("plain.adata"));
    TConversionOptions options;
    options.Split = true;
    ConvertRawLog(source, sdTamsin16, folder.PathOf("split.adata"), options);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("split.adata")), TempFolder::Read(folder.PathOf("plain.adata")));
}

TEST_F(SplitConversionTest, AFailedFileKeepsTheOnesBeforeItAndIsNamed)
{
    const std::string source = folder.Write("log.bin", WordBytes(Kestrel({0, 1}, 6)));
    TConversionOptions options;
    options.Split = true;
    options.WordLimit = 4;

    fs::create_directory(folder.PathOf("out.2.adata"));
    const std::string second = folder.PathOf("out.2.adata");
    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, folder.PathOf("out.adata"), options); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + second)));
    EXPECT_EQ(diffchunks::TDIFFChunk::CreateFromFile(folder.PathOf("out.adata"))->Data.size(), 16u);
    fs::remove(second);

    // The source shrinks once the first file is written: the second cannot be read whole.
    options.OnFileWritten = [&](const TFileSummary&) { fs::resize_file(source, 8); };
    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, folder.PathOf("again.adata"), options); },
                ThrowsMessage<fw::EStreamError>(StrEq(folder.PathOf("again.2.adata") + ": Stream read error")));
    EXPECT_EQ(diffchunks::TDIFFChunk::CreateFromFile(folder.PathOf("again.adata"))->Data.size(), 16u);
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"log.bin", "out.adata", "again.adata"}));
}

TEST(PartFileNameTest, PutsTheNumberBeforeTheExtension)
{
    const std::vector<std::tuple<std::string, unsigned, std::string>> cases = {
        {"log.adata", 1, "log.adata"},
        {"log.adata", 2, "log.2.adata"},
        {"run.v1.adata", 12, "run.v1.12.adata"},
        {"out", 3, "out.3"},
        {"dir.d/out", 2, "dir.d/out.2"},
        {".hidden", 2, ".2.hidden"},
    };
    for (const auto& [first, index, expected] : cases)
        EXPECT_EQ(PartFileName(first, index), expected) << first << " " << index;
}

}  // namespace
}  // namespace rawlog
