/*
 * Loads the start of a raw log into memory, cut at MaxWords words, while FileSize still tells the
 * whole length.
 */
#include "export_tool/RawLogFile.h"

#include <algorithm>

#include "export_tool/RawWordDecoder.h"
#include "framework/Platform.h"

namespace rawlog {

TSourceBytes ReadSourceBytes(fw::TStream& stream)
{
    TSourceBytes source;
    // A negative size is taken as zero; cast to unsigned it would become a huge count.
    source.FileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(stream.Size(), 0));
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(source.FileSize, MaxWords * WordSize));
    fw::ResizeLargeBuffer(source.Bytes, count);
    stream.ReadBuffer(source.Bytes.data(), count);
    return source;
}

TSourceBytes ReadWholeFile(const std::string& fileName)
{
    fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
    return ReadSourceBytes(file);
}

}  // namespace rawlog
