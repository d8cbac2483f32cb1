// Conversion of a log into consecutive files, with a small word limit standing in for the
// real one so that no test needs gigabytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adata/AdataRecording.h"
#include "adata/AdataHeader.h"
#include "container/DIFFChunk.h"
#include "export_tool/AdataChunk.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/tests/RawWords.h"
#include "framework/Exception.h"
#include "framework/FileEntries.h"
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
            const std::string name = adata::PartFileName(folder.PathOf("log.adata"), index);
            EXPECT_EQ(told.at(index - 1), name);
            const auto chunk = diffchunks::TDIFFChunk::CreateFromFile(name);
            const TWords packed = WordsOf(chunk->Data);
            auto expected = adata::NewAdataChunk(SourceDeviceModel(row.Device).RangeTexts);
            adata::SetScanCount(*expected, ScansOf(packed));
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
        {"a skipped word at the cut",
         sdKestrel,
         Joined({Kestrel({0, 1}, 2), {0x80000000u}, Kestrel({0, 1}, 1)}),
         4,
         {4, 2}},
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

TEST_F(SplitConversionTest, AFailedFileIsNamedAndNoFileOfTheSplitTakesItsName)
{
    const std::string source = folder.Write("log.bin", WordBytes(Kestrel({0, 1}, 6)));
    TConversionOptions options;
    options.Split = true;
    options.WordLimit = 4;

    // A folder appears where the second file goes once the first is being counted.
    const std::string second = folder.PathOf("out.2.adata");
    int blocksRead = 0;
    options.BetweenBlocks = [&] {
        if (++blocksRead == 1)
            fs::create_directory(second);
    };
    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, folder.PathOf("out.adata"), options); },
                ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + second)));
    fs::remove(second);

    // The source shrinks once the first file is counted and written: the second cannot be
    // counted whole.
    blocksRead = 0;
    options.BetweenBlocks = [&] {
        if (++blocksRead == 3)
            fs::resize_file(source, 8);
    };
    EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, folder.PathOf("again.adata"), options); },
                ThrowsMessage<fw::EStreamError>(StrEq(folder.PathOf("again.2.adata") + ": Stream read error")));
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"log.bin"}));
}

// What stands at the later parts' names: an earlier split's parts, which go, or anything else,
// which refuses the split; before it starts, as far as the names from 2 up to the first
// missing one tell, else before any file takes its name.
TEST_F(SplitConversionTest, TheLaterPartsOfAnEarlierSplitGoAndAnythingElseThereIsRefused)
{
    const std::string source = folder.Write("log.bin", WordBytes(Kestrel({0, 1}, 6)));  // three files of 4
    const std::string earlierPart = BuildAdataChunk(WordBytes({0x12}), sdTamsin8)->SaveToString();
    const std::string group = [] {
        auto chunk = diffchunks::TDIFFChunk::New();
        chunk->SetTag("GROUP");
        return chunk->SaveToString();
    }();
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Files;  // name, bytes; "/" a folder
        std::string RefusedName;                                 // none: the split is made
        bool BeforeTheStart = true;
        std::vector<std::string> Removed;  // told, in order, not replaced
    };
    const std::vector<TCase> cases = {
        {"a longer split",
         {{"log.2.adata", earlierPart},
          {"log.3.adata", earlierPart},
          {"log.4.adata", earlierPart},
          {"log.5.adata", earlierPart},
          {"log.7.adata", earlierPart}},
         "",
         true,
         {"log.5.adata", "log.4.adata"}},
        {"after a gap, a file the new parts reach",
         {{"log.3.adata", earlierPart}, {"log.4.adata", earlierPart}},
         "",
         true,
         {"log.4.adata"}},
        {"a text", {{"log.2.adata", earlierPart}, {"log.3.adata", "notes"}}, "log.3.adata", true, {}},
        {"another chunk", {{"log.2.adata", group}}, "log.2.adata", true, {}},
        {"a folder", {{"log.2.adata", "/"}}, "log.2.adata", true, {}},
        {"a text past a gap the new parts fill", {{"log.4.adata", "notes"}}, "log.4.adata", false, {}},
        {"a text where a new part goes, past a gap", {{"log.3.adata", "notes"}}, "log.3.adata", false, {}},
        {"a text past a gap the new parts leave",
         {{"log.2.adata", earlierPart}, {"log.5.adata", "notes"}},
         "",
         true,
         {}},
    };
    const std::string first = folder.PathOf("log.adata");
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        fs::remove_all(folder.Path());
        fs::create_directory(folder.Path());
        folder.Write("log.bin", WordBytes(Kestrel({0, 1}, 6)));
        folder.Write("log.adata", earlierPart);
        for (const auto& [name, bytes] : row.Files) {
            if (bytes == "/")
                fs::create_directory(folder.PathOf(name));
            else
                folder.Write(name, bytes);
        }
        const std::set<std::string> before = fw::testing::NamesIn(folder);
        TConversionOptions options;
        options.Split = true;
        options.WordLimit = 4;
        int blocksRead = 0;
        options.BetweenBlocks = [&] { ++blocksRead; };
        std::vector<std::string> removed;
        options.OnFileRemoved = [&](const std::string& name, bool replaced) {
            if (!replaced)
                removed.push_back(fs::path(name).filename().string());
        };
        std::vector<std::string> asked;
        options.BeforeReplacingLaterPart = [&](const std::string& name) {
            asked.push_back(fs::path(name).filename().string());
        };
        if (row.RefusedName.empty()) {
            ConvertRawLog(source, sdKestrel, first, options);
            for (unsigned index = 1; index <= 3; ++index)
                EXPECT_EQ(diffchunks::TDIFFChunk::CreateFromFile(adata::PartFileName(first, index))->Data.size(), 16u);
            EXPECT_EQ(fw::EntryKind(adata::PartFileName(first, 4)), fw::TEntryKind::None);
            EXPECT_EQ(removed, row.Removed);
            EXPECT_FALSE(asked.empty());
        } else {
            EXPECT_THAT(
                [&] { ConvertRawLog(source, sdKestrel, first, options); },
                ThrowsMessage<fw::Exception>(StrEq("Not converting " + source + ": " + folder.PathOf(row.RefusedName)
                                                   + " is named as a later part but is not an ADATA file")));
            EXPECT_EQ(blocksRead == 0, row.BeforeTheStart);
            EXPECT_EQ(fw::testing::NamesIn(folder), before);
            EXPECT_EQ(TempFolder::Read(first), earlierPart);
        }
    }
}

// What the caller's check throws refuses the split, before it starts or once the files are
// written, and leaves every file as it was.
TEST_F(SplitConversionTest, TheCallersCheckOfALaterPartRefusesTheSplit)
{
    const std::string source = folder.Write("log.bin", WordBytes(Kestrel({0, 1}, 6)));
    const std::string earlierPart = BuildAdataChunk(WordBytes({0x12}), sdTamsin8)->SaveToString();
    for (const std::string part : {"log.2.adata", "log.3.adata"}) {
        SCOPED_TRACE(part);
        folder.Write(part, earlierPart);
        TConversionOptions options;
        options.Split = true;
        options.WordLimit = 4;
        options.BeforeReplacingLaterPart = [](const std::string& name) { throw fw::Exception("kept " + name); };
        EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, folder.PathOf("log.adata"), options); },
                    ThrowsMessage<fw::Exception>(StrEq("kept " + folder.PathOf(part))));
        EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"log.bin", part}));
        fs::remove(folder.PathOf(part));
    }
}

}  // namespace
}  // namespace rawlog
