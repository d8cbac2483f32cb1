#include "gap_check/GapScan.h"

#include <algorithm>
#include <utility>
#include <vector>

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
// first word of the block is asked for, announced by OnBlock just before.
class TBlockReader {
public:
    TBlockReader(fw::TStream& stream, std::int64_t wordCount, const TGapScanEvents& events)
        : stream_(stream), wordCount_(wordCount), events_(events)
    {
    }

    // The word at index, reading the block it begins when index is a multiple of BlockWords.
    // Before any block is read the buffer is all zero, so an empty file's first word reads 0.
    std::uint32_t ReadWord(std::int64_t index)
    {
        const std::int64_t inBlock = index % BlockWords;
        if (inBlock == 0) {
            Notify(events_.OnBlock, index);
            const std::int64_t words = std::min(BlockWords, wordCount_ - index);
            stream_.ReadBuffer(buffer_.data(), static_cast<std::size_t>(4 * words));
        }
        return fw::GetLE32(buffer_.data() + 4 * inBlock);
    }

    // How many words from index on, within the block held, read first, first + 1, ...; none
    // when index begins a block not yet read.
    std::int64_t CountingRun(std::int64_t index, std::uint32_t first) const
    {
        const std::int64_t inBlock = index % BlockWords;
        if (inBlock == 0)
            return 0;
        const std::int64_t blockEnd = std::min(BlockWords, wordCount_ - (index - inBlock));
        return static_cast<std::int64_t>(CountingRunLength(
            buffer_.data() + 4 * inBlock, static_cast<std::size_t>(blockEnd - inBlock), first));
    }

private:
    fw::TStream& stream_;
    const std::int64_t wordCount_;
    const TGapScanEvents& events_;
    std::vector<unsigned char> buffer_ = std::vector<unsigned char>(4 * BlockWords);
};

// Everything of the scan but the total line; gives the word count. The count and the indices
// are 64-bit so that files of 2 GiB and more are scanned whole.
std::int64_t ScanWords(fw::TStream& stream, const TGapScanEvents& events)
{
    const std::int64_t wordCount = stream.Size() / 4;
    Notify(events.OnWordCount, wordCount);
    stream.SetPosition(0);
    TBlockReader reader(stream, wordCount, events);

    const std::uint32_t first = reader.ReadWord(0);
    // A line's text is made only for a caller that takes lines: a report of a garbled file
    // has a gap at nearly every word.
    if (first != 0) {
        Notify(events.OnFirstValue, first);
        if (events.OnLine)
            events.OnLine(FirstValueLine(static_cast<std::int32_t>(first)));
    }

    std::uint32_t previous = first;
    std::int64_t index = 1;
    while (index < wordCount) {
        const std::int64_t run = reader.CountingRun(index, previous + 1);
        index += run;
        previous += static_cast<std::uint32_t>(run);
        if (index == wordCount)
            break;
        const std::uint32_t word = reader.ReadWord(index);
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
    return wordCount;
}

}  // namespace

void ScanCounterFile(const std::string& fileName, const TGapScanEvents& events)
{
    std::int64_t wordCount = 0;
    {
        fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
        wordCount = ScanWords(file, events);
    }
    Notify(events.OnLine, TotalLine(static_cast<std::uint64_t>(wordCount)));
}

void ScanCounterStream(fw::TStream& stream, const TGapScanEvents& events)
{
    const std::int64_t wordCount = ScanWords(stream, events);
    Notify(events.OnLine, TotalLine(static_cast<std::uint64_t>(wordCount)));
}

}  // namespace gapscan
