/*
 * Serves a raw log block by block from one reused buffer, measuring the stream once at
 * construction.
 */
#include "export_tool/RawLogReader.h"

#include <algorithm>
#include <utility>

#include "export_tool/RawWordDecoder.h"

namespace rawlog {

TRawLogReader::TRawLogReader(fw::TStream& stream, std::uint64_t maxWords, std::function<void()> beforeEachRead)
    : stream_(stream),
      fileSize_(static_cast<std::uint64_t>(std::max<std::int64_t>(stream.Size(), 0))),
      wordCount_(std::min(fileSize_ / fw::WordSize, maxWords)),
      beforeEachRead_(std::move(beforeEachRead))
{
}

std::uint64_t TRawLogReader::WordsInFile() const
{
    return fileSize_ / fw::WordSize;
}

// The returned words may be altered in place and last until the next call; the range asked for
// must lie within the file.
char* TRawLogReader::Read(std::uint64_t first, std::size_t count)
{
    if (beforeEachRead_)
        beforeEachRead_();
    // Grows to a full block, or the whole log if shorter, sparing later reads a reallocation.
    if (block_.size() < fw::WordSize * count)
        block_.resize(fw::WordSize * std::max<std::size_t>(count, std::min<std::uint64_t>(wordCount_, BlockWords)));
    stream_.SetPosition(static_cast<std::int64_t>(fw::WordSize * first));
    stream_.ReadBuffer(block_.data(), fw::WordSize * count);
    return block_.data();
}

}  // namespace rawlog
