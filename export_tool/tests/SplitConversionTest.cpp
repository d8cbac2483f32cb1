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
#include "adata/AdataSplit.h"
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
        std::string splitId;
        for (unsigned index = 1; index <= summary.FilesWritten; ++index) {
            const std::string name = adata::PartFileName(folder.PathOf("log.adata"), index);
            EXPECT_EQ(told.at(index - 1), name);
            const auto chunk = diffchunks::TDIFFChunk::CreateFromFile(name);
            const TWords packed = WordsOf(chunk->Data);
            auto expected = adata::NewAdataChunk(SourceDeviceModel(row.Device).RangeTexts);
            // Several files are tied by one identifier; a single file is as a conversion without split writes it.
            if (summary.FilesWritten > 1) {
                const auto tie = adata::SplitTieOf(*chunk);
                if (splitId.empty() && tie)
                    splitId = tie->Id;
                adata::SetSplitTie(*expected, {splitId, index, index == summary.FilesWritten});
            }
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

// What stands at the later parts' names: the parts of the split the output holds, which go,
// or anything else, which stays, and refuses a split that needs its name.
TEST_F(SplitConversionTest, OnlyTheLaterPartsOfTheSplitTheOutputHoldsGoAndNoOtherFile)
{
    const std::string first = folder.PathOf("log.adata");
    TConversionOptions split;
    split.Split = true;
    split.WordLimit = 4;
    const std::string fileOfItsOwn = BuildAdataChunk(WordBytes({0x12}), sdTamsin8)->SaveToString();
    const std::string group = [] {
        auto chunk = diffchunks::TDIFFChunk::New();
        chunk->SetTag("GROUP");
        return chunk->SaveToString();
    }();
    // The five parts of an earlier split, and those of another split of another name.
    const std::string longer = folder.Write("longer.bin", WordBytes(Kestrel({0, 1}, 10)));
    ConvertRawLog(longer, sdKestrel, folder.PathOf("earlier.adata"), split);
    ConvertRawLog(longer, sdKestrel, folder.PathOf("other.adata"), split);
    std::vector<std::string> earlier;
    for (unsigned index = 1; index <= 5; ++index)
        earlier.push_back(TempFolder::Read(adata::PartFileName(folder.PathOf("earlier.adata"), index)));
    const std::string otherSplitsPart = TempFolder::Read(folder.PathOf("other.2.adata"));

    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Files;  // name, bytes; "/" a folder
        std::size_t Words;                                       // of the new log: 4 a part
        std::string Refused;               // the name, and why; none: the split is made; "/" the folder's create error
        std::vector<std::string> Removed;  // told, in order, not replaced
    };
    const std::string notAdata = "is not an ADATA file";
    const std::string notWritten = "was not written by a split to " + first;
    const std::vector<TCase> cases = {
        {"a longer split",
         {{"log.adata", earlier[0]},
          {"log.2.adata", earlier[1]},
          {"log.3.adata", earlier[2]},
          {"log.4.adata", earlier[3]},
          {"log.5.adata", earlier[4]}},
         12,
         "",
         {"log.5.adata", "log.4.adata"}},
        {"a longer split past a gap",
         {{"log.adata", earlier[0]}, {"log.2.adata", earlier[1]}, {"log.4.adata", earlier[3]}},
         12,
         "",
         {"log.4.adata"}},
        {"a file of its own where no new part goes",
         {{"log.adata", earlier[0]}, {"log.2.adata", earlier[1]}, {"log.5.adata", "notes"}},
         4,
         "",
         {"log.2.adata"}},
        {"another log's conversion past the one file", {{"log.2.adata", fileOfItsOwn}}, 4, "", {}},
        {"another log's conversion where a new part goes",
         {{"log.2.adata", fileOfItsOwn}},
         12,
         "log.2.adata " + notWritten,
         {}},
        {"over a file of its own",
         {{"log.adata", fileOfItsOwn}, {"log.3.adata", fileOfItsOwn}},
         12,
         "log.3.adata " + notWritten,
         {}},
        {"another split's part",
         {{"log.adata", earlier[0]}, {"log.2.adata", otherSplitsPart}},
         12,
         "log.2.adata " + notWritten,
         {}},
        {"a part at another number",
         {{"log.adata", earlier[0]}, {"log.2.adata", earlier[2]}},
         12,
         "log.2.adata " + notWritten,
         {}},
        {"a text",
         {{"log.adata", earlier[0]}, {"log.2.adata", earlier[1]}, {"log.3.adata", "notes"}},
         12,
         "log.3.adata " + notAdata,
         {}},
        {"another chunk", {{"log.2.adata", group}}, 12, "log.2.adata " + notAdata, {}},
        {"a folder", {{"log.2.adata", "/"}}, 12, "/", {}},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        fs::remove_all(folder.Path());
        fs::create_directory(folder.Path());
        const std::string source = folder.Write("log.bin", WordBytes(Kestrel({0, 1}, row.Words / 2)));
        for (const auto& [name, bytes] : row.Files) {
            if (bytes == "/")
                fs::create_directory(folder.PathOf(name));
            else
                folder.Write(name, bytes);
        }
        const auto before = fw::testing::FilesAndBytesIn(folder);
        TConversionOptions options = split;
        std::vector<std::string> removed;
        options.OnFileRemoved = [&](const std::string& name, bool replaced) {
            if (!replaced)
                removed.push_back(fs::path(name).filename().string());
        };
        if (row.Refused.empty()) {
            ConvertRawLog(source, sdKestrel, first, options);
            const unsigned parts = static_cast<unsigned>(row.Words / 4);
            for (unsigned index = 1; index <= parts; ++index)
                EXPECT_EQ(diffchunks::TDIFFChunk::CreateFromFile(adata::PartFileName(first, index))->Data.size(), 16u);
            EXPECT_EQ(removed, row.Removed);
            // Every other file as it was.
            const auto after = fw::testing::FilesAndBytesIn(folder);
            for (const auto& [name, bytes] : before) {
                const auto laterPart = adata::NamedAsALaterPart(name);
                if (std::find(row.Removed.begin(), row.Removed.end(), name) != row.Removed.end()) {
                    EXPECT_FALSE(after.contains(name)) << name;
                } else if (name != "log.adata" && (!laterPart || laterPart->second > parts)) {
                    EXPECT_EQ(after.at(name), bytes) << name;
                }
            }
        } else if (row.Refused == "/") {
            EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, first, options); },
                        ThrowsMessage<fw::EFCreateError>(StrEq("Cannot create file " + folder.PathOf("log.2.adata"))));
            EXPECT_EQ(fw::testing::FilesAndBytesIn(folder), before);
        } else {
            EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, first, options); },
                        ThrowsMessage<fw::Exception>(StrEq("Not converting " + source + ": " + folder.PathOf("")
                                                           + row.Refused.substr(0, row.Refused.find(' '))
                                                           + " is named as a later part but "
                                                           + row.Refused.substr(row.Refused.find(' ') + 1))));
            EXPECT_EQ(fw::testing::FilesAndBytesIn(folder), before);
        }
    }
}

// A conversion into one file over an earlier split removes that split's later parts once its
// own file is complete, and leaves any other file at a later part's name alone.
TEST_F(SplitConversionTest, AConversionIntoOneFileRemovesTheLaterPartsOfTheSplitItReplaces)
{
    TConversionOptions split;
    split.Split = true;
    split.WordLimit = 4;
    const std::string longer = folder.Write("longer.bin", WordBytes(Kestrel({0, 1}, 8)));
    const std::string first = folder.PathOf("rec.adata");
    ConvertRawLog(longer, sdKestrel, first, split);
    ASSERT_EQ(fw::EntryKind(folder.PathOf("rec.4.adata")), fw::TEntryKind::RegularFile);
    folder.Write("rec.6.adata", "notes");

    const std::string shorter = folder.Write("short.bin", WordBytes(Kestrel({0, 1}, 1)));
    TConversionOptions plain;
    std::vector<std::string> removed;
    plain.OnFileRemoved = [&](const std::string& name, bool replaced) {
        EXPECT_FALSE(replaced);
        removed.push_back(fs::path(name).filename().string());
    };
    ConvertRawLog(shorter, sdKestrel, first, plain);
    EXPECT_EQ(removed, (std::vector<std::string>{"rec.4.adata", "rec.3.adata", "rec.2.adata"}));
    EXPECT_EQ(fw::testing::NamesIn(folder),
              (std::set<std::string>{"longer.bin", "short.bin", "rec.adata", "rec.6.adata"}));
    EXPECT_EQ(TempFolder::Read(first), BuildAdataChunk(WordBytes(Kestrel({0, 1}, 1)), sdKestrel)->SaveToString());

    // Over a file of its own nothing else goes.
    folder.Write("rec.2.adata", TempFolder::Read(first));
    ConvertRawLog(longer, sdKestrel, first, plain);
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_EQ(fw::EntryKind(folder.PathOf("rec.2.adata")), fw::TEntryKind::RegularFile);
}

// What the caller's check throws refuses the split, before it starts or once the files are
// written, and leaves every file as it was.
TEST_F(SplitConversionTest, TheCallersCheckOfALaterPartRefusesTheSplit)
{
    TConversionOptions options;
    options.Split = true;
    options.WordLimit = 4;
    const std::string source = folder.Write("log.bin", WordBytes(Kestrel({0, 1}, 6)));
    const std::string first = folder.PathOf("log.adata");
    ConvertRawLog(source, sdKestrel, first, options);
    const auto before = fw::testing::FilesAndBytesIn(folder);
    for (const std::string part : {"log.2.adata", "log.3.adata"}) {
        SCOPED_TRACE(part);
        options.BeforeReplacingLaterPart = [&](const std::string& name) {
            if (name == folder.PathOf(part))
                throw fw::Exception("kept " + name);
        };
        EXPECT_THAT([&] { ConvertRawLog(source, sdKestrel, first, options); },
                    ThrowsMessage<fw::Exception>(StrEq("kept " + folder.PathOf(part))));
        EXPECT_EQ(fw::testing::FilesAndBytesIn(folder), before);
    }
}

}  // namespace
}  // namespace rawlog
