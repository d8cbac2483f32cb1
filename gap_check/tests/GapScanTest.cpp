/*
 * Runs the gap scan over small files, pipe-like streams and generated input, and compares what its
 * callbacks receive with exact expected text. TScanLog supplies the callbacks and keeps their
 * order; the stream classes stand between the scan and its bytes to limit, log or generate reads.
 * Most cases pass through both entry styles, one that knows the size up front and one that learns
 * it at the end. The later tests cover file handling: when the file is closed, and what has been
 * reported when opening or reading fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Exception.h"
#include "framework/LittleEndian.h"
#include "framework/Streams.h"
#include "framework/testing/OpenFiles.h"
#include "framework/testing/ReadLandings.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/GapScan.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::TempFolder;
using gapscan::testing::CountingWords;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

std::string Words(std::initializer_list<std::uint32_t> words)
{
    std::string bytes;
    for (const std::uint32_t word : words) {
        char le[4];
        fw::PutLE32(le, word);
        // The explicit length matters: most test words contain zero bytes, and an append that
        // treats le as a C string would stop at the first one.
        bytes.append(le, 4);
    }
    return bytes;
}

// Every callback of one scan, in order, as "count N", "block N" and the line itself; the
// streams below add their reads as "read N".
struct TScanLog {
    std::vector<std::string> calls;
    std::vector<std::string> lines;

    // The callbacks capture this, so the log has to stay in place and outlive the scan that uses
    // them. The last two members stay null, so calls holds what the first three report plus
    // anything a stream pushes into it.
    gapscan::TGapScanEvents Events()
    {
        return {
            [this](std::int64_t count) { calls.push_back("count " + std::to_string(count)); },
            [this](std::int64_t index) { calls.push_back("block " + std::to_string(index)); },
            [this](const std::string& text) {
                calls.push_back(text);
                lines.push_back(text);
            },
            nullptr,
            nullptr,
        };
    }
};

// A pipe: bytes come a few at a time, in pieces that split words, and the size is not known.
class TPipeStream final : public fw::TStream {
public:
    explicit TPipeStream(std::string bytes) : inner_(std::move(bytes)) {}

    std::int64_t Position() const override { return inner_.Position(); }
    // A negative size stands for "not known", so a scan of this stream has to find the end by
    // reading until nothing more comes.
    std::int64_t Size() const override { return -1; }
    void SetPosition(std::int64_t) override { throw std::logic_error("a pipe cannot seek"); }
    std::size_t Read(void* buffer, std::size_t count) override
    {
        // 4093 is 4 * 1023 + 1, so a full piece ends one byte into a word and the next piece has
        // to supply the other three. A scan that decoded each piece by itself would lose its word
        // alignment here.
        return inner_.Read(buffer, std::min<std::size_t>(count, 4093));
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }

private:
    fw::TStringStream inner_;
};

// Expects the full callback order, reads included where the stream logs them, while TReportCase
// below expects only the report lines.
struct TCallOrderCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> calls;
};

struct TReportCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(ScanCounterFile, ReportsFirstValueGapsAndTotal)
{
    // The number skipped is next - previous - 1 in wrapping 32-bit arithmetic, printed as signed
    // hex. From 2 to 5 that is 2; from A to 7 it is -4; a repeated value gives -1. The bracketed
    // hex index is that of the word after the gap, so [1A] is word 26. A first word of 0 gets no
    // "Starts on" line, a step across either wrap is no gap, and one to three bytes behind the
    // last whole word are ignored.
    const TReportCase cases[] = {
        {"empty", "", {"0 total samples."}},
        {"1 byte", "\x05", {"0 total samples."}},
        {"3 bytes", "\x05\x06\x07", {"0 total samples."}},
        {"one word 0", Words({0}), {"1 total samples."}},
        {"one word 5", Words({5}), {"Starts on 5.", "1 total samples."}},
        {"one word 5, 1 byte behind", Words({5}) + "\xFF", {"Starts on 5.", "1 total samples."}},
        {"one word 5, 2 bytes behind", Words({5}) + "\xFF\xFF", {"Starts on 5.", "1 total samples."}},
        {"one word 5, 3 bytes behind", Words({5}) + "\xFF\xFF\xFF", {"Starts on 5.", "1 total samples."}},
        {"0 to 4", Words({0, 1, 2, 3, 4}), {"5 total samples."}},
        {"1, 2, 5", Words({1, 2, 5}), {"Starts on 1.", "[2] skipped 2 from 2 to 5.", "3 total samples."}},
        {"backwards", Words({10, 7}), {"Starts on A.", "[1] skipped -4 from A to 7.", "2 total samples."}},
        {"repeat", Words({7, 7}), {"Starts on 7.", "[1] skipped -1 from 7 to 7.", "2 total samples."}},
        {"wrap to most negative", Words({0x7FFFFFFF, 0x80000000}), {"Starts on 7FFFFFFF.", "2 total samples."}},
        {"wrap to zero", Words({0xFFFFFFFF, 0}), {"Starts on -1.", "2 total samples."}},
        {"most negative", Words({0x80000000}), {"Starts on -80000000.", "1 total samples."}},
        {"0 to most negative",
         Words({0, 0x80000000}),
         {"[1] skipped 7FFFFFFF from 0 to -80000000.", "2 total samples."}},
        {"most negative to 0",
         Words({0x80000000, 0}),
         {"Starts on -80000000.", "[1] skipped 7FFFFFFF from -80000000 to 0.", "2 total samples."}},
        {"gap of most negative",
         Words({0, 0x80000001}),
         {"[1] skipped -80000000 from 0 to -7FFFFFFF.", "2 total samples."}},
        {"0 to 25, then 100",
         CountingWords(0, 26) + Words({100}),
         {"[1A] skipped 4A from 19 to 64.", "1B total samples."}},
        {"long run wrapping through 0", CountingWords(0xFFFFFF00, 512), {"Starts on -100.", "200 total samples."}},
        {"repeat inside a run",
         CountingWords(0, 71) + CountingWords(70, 60),
         {"[47] skipped -1 from 46 to 46.", "83 total samples."}},
        {"gap at the first word of the second block",
         CountingWords(1, 65536) + Words({70000}),
         {"Starts on 1.", "[10000] skipped 116F from 10000 to 11170.", "10001 total samples."}},
        {"gap at the last word of the first block",
         CountingWords(0, 65535) + CountingWords(70000, 3),
         {"[FFFF] skipped 1171 from FFFE to 11170.", "10002 total samples."}},
        {"gaps on both sides of the block edge",
         CountingWords(0, 65536) + Words({5}) + CountingWords(65537, 10),
         {"[10000] skipped -FFFB from FFFF to 5.", "[10001] skipped FFFB from 5 to 10001.", "1000B total samples."}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        TScanLog log;
        gapscan::ScanCounterFile(folder.Write("counter.bin", c.bytes), log.Events());
        EXPECT_EQ(log.lines, c.lines) << c.name;

        TScanLog piped;
        TPipeStream pipe(c.bytes);
        gapscan::ScanCounterStreamToItsEnd(pipe, piped.Events());
        // Only the lines are compared, because the order of the other callbacks differs: a file
        // announces its word count first, a pipe last.
        EXPECT_EQ(piped.lines, c.lines) << c.name << ", from a pipe";
    }
}

// A pipe's word count is known at its end: after the last gap, before the total line.
TEST(ScanCounterStreamToItsEnd, LearnsTheWordCountAtTheEnd)
{
    // With exactly 65,536 words the pipe still announces block 65536, since only the next read can
    // show that nothing follows. Callback numbers are logged in decimal and report lines in hex,
    // so "count 65536" and "10000 total samples." are the same number.
    const TCallOrderCase cases[] = {
        {"0 words", "", {"block 0", "count 0", "0 total samples."}},
        {"65,536 words", CountingWords(0, 65536), {"block 0", "block 65536", "count 65536", "10000 total samples."}},
        {"65,537 words",
         CountingWords(1, 65536) + Words({70000}),
         {"block 0", "Starts on 1.", "block 65536", "[10000] skipped 116F from 10000 to 11170.", "count 65537",
          "10001 total samples."}},
    };
    for (const auto& c : cases) {
        TScanLog log;
        TPipeStream pipe(c.bytes);
        gapscan::ScanCounterStreamToItsEnd(pipe, log.Events());
        EXPECT_EQ(log.calls, c.calls) << c.name;
    }
}

// Logs each read request of the stream it wraps into a scan's log.
class TReadLoggingStream final : public fw::TStream {
public:
    TReadLoggingStream(std::string bytes, std::vector<std::string>& log) : inner_(std::move(bytes)), log_(log) {}

    std::int64_t Position() const override { return inner_.Position(); }
    std::int64_t Size() const override { return inner_.Size(); }
    void SetPosition(std::int64_t position) override { inner_.SetPosition(position); }
    std::size_t Read(void* buffer, std::size_t count) override
    {
        // Logs the size asked for, before the read takes place, so a request would show up even if
        // it returned fewer bytes.
        log_.push_back("read " + std::to_string(count));
        return inner_.Read(buffer, count);
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }

private:
    fw::TStringStream inner_;
    std::vector<std::string>& log_;
};

TEST(ScanCounterStream, AnnouncesAndReadsEachBlockOnce)
{
    // The number of words is the size divided by 4, rounded down: 7 bytes give one word and a
    // single read of 4, and the 3 bytes behind it are not requested. A full block is 65,536 * 4 =
    // 262,144 bytes. Unlike a pipe, an input of exactly one block announces no second block, and
    // an input without words announces block 0 but reads nothing.
    const TCallOrderCase cases[] = {
        {"0 words", "", {"count 0", "block 0", "0 total samples."}},
        {"0 words, 3 bytes", "abc", {"count 0", "block 0", "0 total samples."}},
        {"1 word, 3 bytes", Words({0}) + "abc", {"count 1", "block 0", "read 4", "1 total samples."}},
        {"65,536 words", CountingWords(0, 65536), {"count 65536", "block 0", "read 262144", "10000 total samples."}},
        {"65,537 words",
         CountingWords(1, 65536) + Words({70000}),
         {"count 65537", "block 0", "read 262144", "Starts on 1.", "block 65536", "read 4",
          "[10000] skipped 116F from 10000 to 11170.", "10001 total samples."}},
    };
    for (const auto& c : cases) {
        TScanLog log;
        // The stream writes into the same vector as the callbacks, which is what places each read
        // between the right announcements.
        TReadLoggingStream stream(c.bytes, log.calls);
        gapscan::ScanCounterStream(stream, log.Events());
        EXPECT_EQ(log.calls, c.calls) << c.name;
    }
}

// Every block lands where the system copies at full speed, of a file and of a pipe alike.
TEST(ScanCounterStream, ReadsEachBlockIntoAlignedMemory)
{
    // These 135,536 words make two full blocks and a third of 4,464 words, so the check covers
    // later blocks and a partial one as well as the first.
    const std::string words = CountingWords(1, 65536) + CountingWords(9, 70000);
    fw::testing::TReadLandingStream file(words);
    gapscan::ScanCounterStream(file, {});
    fw::testing::TReadLandingStream pipe(words);
    gapscan::ScanCounterStreamToItsEnd(pipe, {});
    EXPECT_THAT(file.MisalignedReads(), testing::IsEmpty());
    EXPECT_THAT(pipe.MisalignedReads(), testing::IsEmpty());
}

TEST(ScanCounterFile, ClosesTheFileBeforeTheTotalLine)
{
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", CountingWords(0, 65537));
    std::vector<std::string> openAt;
    // Asks whether the file is open while the callback is still running, so each entry shows the
    // state at that moment. The words count from 0 without a gap, which leaves the total as the
    // only line, and it must come without " open".
    const auto note = [&](const std::string& call) {
        openAt.push_back(call + (fw::testing::IsFileOpen(file) ? " open" : ""));
    };
    const gapscan::TGapScanEvents events{
        [&](std::int64_t count) { note("count " + std::to_string(count)); },
        [&](std::int64_t index) { note("block " + std::to_string(index)); },
        [&](const std::string& text) { note(text); },
        nullptr,
        nullptr,
    };
    gapscan::ScanCounterFile(file, events);
    EXPECT_THAT(openAt, ElementsAre("count 65537 open", "block 0 open", "block 65536 open", "10001 total samples."));
}

TEST(ScanCounterFile, UnopenableFileFailsBeforeAnyCallback)
{
    TempFolder folder;
    // A missing file, a folder and an empty name must all fail alike, with the name as given at
    // the end of the message.
    for (const std::string& name : {folder.PathOf("missing.bin"), folder.Path().string(), std::string()}) {
        TScanLog log;
        EXPECT_THAT([&] { gapscan::ScanCounterFile(name, log.Events()); },
                    ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + name)))
            << name;
        EXPECT_THAT(log.calls, testing::IsEmpty()) << name;
    }
}

TEST(ScanCounterFile, FileCutShorterDuringTheScanFailsAfterTheLinesSoFar)
{
    TempFolder folder;
    // 100 + 131,072 words make the announced 131172. Word 100 (hex 64) holds 200 after 100, so the
    // one gap is 200 - 100 - 1 = 99, hex 63, and it lies in the first block, before the cut.
    const std::string file = folder.Write("counter.bin", CountingWords(1, 100) + CountingWords(200, 2 * 65536));
    TScanLog log;
    gapscan::TGapScanEvents events = log.Events();
    events.OnBlock = [&](std::int64_t index) {
        log.calls.push_back("block " + std::to_string(index));
        // The cut happens after the second block is announced but before it is read. It leaves two
        // words of that block, where the count taken at the start promises a full one, so the read
        // comes up short.
        if (index == 65536)
            std::filesystem::resize_file(file, 4 * 65536 + 8);
    };
    EXPECT_THAT([&] { gapscan::ScanCounterFile(file, events); },
                ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
    EXPECT_THAT(
        log.calls,
        ElementsAre("count 131172", "block 0", "Starts on 1.", "[64] skipped 63 from 64 to C8.", "block 65536"));
    // The file must also be closed when the scan ends by an exception.
    EXPECT_FALSE(fw::testing::IsFileOpen(file));
}

// Counting words 0, 1, 2, ... made as they are read, one of them left out at skipIndex, so a
// scan can cross sizes no test should write to disk.
class TCountingWordsStream final : public fw::TStream {
public:
    TCountingWordsStream(std::int64_t size, std::int64_t skipIndex) : size_(size), skipIndex_(skipIndex) {}

    std::int64_t Position() const override { return position_; }
    std::int64_t Size() const override { return size_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::size_t Read(void* buffer, std::size_t count) override
    {
        if (position_ % 4 != 0 || count % 4 != 0)
            throw std::logic_error("TCountingWordsStream reads whole words only");
        // The inner max keeps a position past the end from becoming a huge unsigned number.
        // Dividing by 4 drops an incomplete last word, so a read near the end returns fewer bytes
        // than asked.
        const auto words =
            static_cast<std::int64_t>(std::min<std::uint64_t>(count, std::max<std::int64_t>(size_ - position_, 0))) / 4;
        auto* bytes = static_cast<unsigned char*>(buffer);
        const std::int64_t firstIndex = position_ / 4;
        for (std::int64_t i = 0; i < words; ++i) {
            const std::int64_t index = firstIndex + i;
            // Words from skipIndex on are one higher than their index, which makes a single gap of
            // 1 at that index.
            fw::PutLE32(bytes + 4 * i, static_cast<std::uint32_t>(index + (index >= skipIndex_ ? 1 : 0)));
        }
        position_ += 4 * words;
        return static_cast<std::size_t>(4 * words);
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }

private:
    const std::int64_t size_;
    const std::int64_t skipIndex_;
    std::int64_t position_ = 0;
};

TEST(ScanCounterStream, CountsTheWordsOfAnInputOver2GiB)
{
    // 2^31 + 14 bytes is more than a signed 32-bit number can hold. They make 2^29 + 3 words,
    // 0x20000003, with two bytes left over.
    constexpr std::int64_t size = (std::int64_t{1} << 31) + 4 * 3 + 2;
    // Puts the gap at the second word of the last block, so its index and both values are beyond
    // 2^29.
    TCountingWordsStream stream(size, 0x20000001);
    std::vector<std::int64_t> counts;
    std::vector<std::int64_t> blocks;
    std::vector<std::string> lines;
    gapscan::ScanCounterStream(stream,
                               {
                                   [&](std::int64_t count) { counts.push_back(count); },
                                   [&](std::int64_t index) { blocks.push_back(index); },
                                   [&](const std::string& text) { lines.push_back(text); },
                                   nullptr,
                                   nullptr,
                               });
    EXPECT_THAT(counts, ElementsAre(0x20000003));
    // 0x2000 full blocks of 0x10000 words, and one more for the last three words. This check has
    // to stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(blocks.size(), 0x2000u + 1);
    EXPECT_EQ(blocks.back(), 0x20000000);
    EXPECT_THAT(lines, ElementsAre("[20000001] skipped 1 from 20000000 to 20000002.", "20000003 total samples."));
}

}  // namespace
