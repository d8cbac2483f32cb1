#include "gap_check/GapScan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/LargeVector.h"
#include "framework/LittleEndian.h"
#include "gap_check/CountingRun.h"
#include "gap_check/ReportLines.h"

namespace gapscan {

namespace {

template <typename Callback, typename... Arguments>
void Notify(const Callback& callback, Arguments&&... arguments)
{
    if (callback)
        callback(std::forward<Arguments>(arguments)...);
}

// The scan's view of the file: one block of words in memory, read with one request when the
// first word of the block is asked for, announced by OnBlock just before. A stream of unknown
// length is read until it ends, and its word count is known once a block comes up short.
class TBlockReader {
public:
    TBlockReader(fw::TStream& stream, std::optional<std::int64_t> wordCount, const TGapScanEvents& events)
        : stream_(stream),
          wordCount_(wordCount),
          events_(events)
    {
    }

    // Whether index lies past the last word, reading the block it begins when index is a
    // multiple of BlockWords and the stream may hold it (the first block is always read).
    bool EndsAt(std::int64_t index)
    {
        if (wordCount_ && index >= *wordCount_ && heldFrom_ >= 0)
            return true;
        if (index % BlockWords == 0 && index != heldFrom_)
            ReadBlock(index);
        return wordCount_ && index >= *wordCount_;
    }

    // The word at index, in the block EndsAt has read. Before any block is read the buffer is
    // all zero, so an empty file's first word reads 0.
    std::uint32_t Word(std::int64_t index) const
    {
        return fw::GetLE32(buffer_.data() + fw::WordSize * (index % BlockWords));
    }

    // How many words from index on, within the block held, read first, first + 1, ...; none
    // when index begins a block not yet read.
    std::int64_t CountingRun(std::int64_t index, std::uint32_t first) const
    {
        const std::int64_t inBlock = index % BlockWords;
        if (inBlock == 0)
            return 0;
        return static_cast<std::int64_t>(CountingRunLength(buffer_.data() + fw::WordSize * inBlock,
                                                           static_cast<std::size_t>(heldWords_ - inBlock), first));
    }

    std::int64_t WordCount() const { return wordCount_.value_or(0); }

private:
    void ReadBlock(std::int64_t index)
    {
        Notify(events_.OnBlock, index);
        heldFrom_ = index;
        if (wordCount_) {
            heldWords_ = std::min(BlockWords, *wordCount_ - index);
            stream_.ReadBuffer(buffer_.data(), fw::WordSize * static_cast<std::size_t>(heldWords_));
            return;
        }
        std::size_t bytes = 0;
        while (bytes < buffer_.size()) {
            const std::size_t read = stream_.Read(buffer_.data() + bytes, buffer_.size() - bytes);
            if (read == 0)
                break;
            bytes += read;
        }
        heldWords_ = static_cast<std::int64_t>(bytes / fw::WordSize);
        // The bytes of a part word behind the last are not a word: an input of fewer than four
        // bytes starts on 0, as an empty one.
        std::fill(buffer_.data() + fw::WordSize * heldWords_, buffer_.data() + bytes, 0);
        if (heldWords_ < BlockWords)
            wordCount_ = index + heldWords_;
    }

    fw::TStream& stream_;
    std::optional<std::int64_t> wordCount_;
    const TGapScanEvents& events_;
    std::int64_t heldFrom_ = -1;
    std::int64_t heldWords_ = 0;
    fw::TLargeVector<unsigned char> buffer_ = fw::TLargeVector<unsigned char>(fw::WordSize * BlockWords, 0);
};

// Everything of the scan but the total line, over wordCount words or, when it is not given,
// the words up to the stream's end; gives the word count. The count and the indices are
// 64-bit so that files of 2 GiB and more are scanned whole.
std::int64_t ScanWords(fw::TStream& stream, std::optional<std::int64_t> wordCount, const TGapScanEvents& events)
{
    TBlockReader reader(stream, wordCount, events);

    reader.EndsAt(0);
    const std::uint32_t first = reader.Word(0);
    // A line's text is made only for a caller that takes lines: a report of a garbled file
    // has a gap at nearly every word.
    if (first != 0) {
        Notify(events.OnFirstValue, first);
        if (events.OnLine)
            events.OnLine(FirstValueLine(static_cast<std::int32_t>(first)));
    }

    std::uint32_t previous = first;
    std::int64_t index = 1;
    while (!reader.EndsAt(index)) {
        const std::int64_t run = reader.CountingRun(index, previous + 1);
        index += run;
        previous += static_cast<std::uint32_t>(run);
        if (reader.EndsAt(index))
            break;
        const std::uint32_t word = reader.Word(index);
        const std::uint32_t expected = previous + 1;
        if (word != expected) {
            const auto gap = static_cast<std::int32_t>(word - expected);
            Notify(events.OnGap, static_cast<std::uint64_t>(index), gap, previous, word);
            if (events.OnLine)
                events.OnLine(GapLine(static_cast<std::uint64_t>(index), gap, static_cast<std::int32_t>(previous),
                                      static_cast<std::int32_t>(word)));
        }
        previous = word;
        ++index;
    }
    return reader.WordCount();
}

// The scan of a stream whose size is known: the words up to the end of its last whole one.
std::int64_t ScanSizedStream(fw::TStream& stream, const TGapScanEvents& events)
{
    const std::int64_t wordCount = stream.Size() / static_cast<std::int64_t>(fw::WordSize);
    Notify(events.OnWordCount, wordCount);
    stream.SetPosition(0);
    return ScanWords(stream, wordCount, events);
}

}  // namespace

void ScanCounterFile(const std::string& fileName, const TGapScanEvents& events)
{
    std::int64_t wordCount = 0;
    {
        fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
        wordCount = ScanSizedStream(file, events);
    }
    Notify(events.OnLine, TotalLine(static_cast<std::uint64_t>(wordCount)));
}

void ScanCounterStream(fw::TStream& stream, const TGapScanEvents& events)
{
    const std::int64_t wordCount = ScanSizedStream(stream, events);
    Notify(events.OnLine, TotalLine(static_cast<std::uint64_t>(wordCount)));
}

void ScanCounterStreamToItsEnd(fw::TStream& stream, const TGapScanEvents& events)
{
    const std::int64_t wordCount = ScanWords(stream, std::nullopt, events);
    Notify(events.OnWordCount, wordCount);
    Notify(events.OnLine, TotalLine(static_cast<std::uint64_t>(wordCount)));
}

}  // namespace gapscan
