/*
 * Looks at a stream's first word and throws when its tag is not the ADATA one, with a hint added
 * for names that end like a raw log's.
 */
#include "adata/AdataTagCheck.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "adata/AdataColumns.h"
#include "adata/AdataFormat.h"
#include "container/DIFFPacking.h"
#include "framework/LittleEndian.h"

namespace adata {

namespace {

// A raw log has no signature to know it by; its name is the one sign that is not a guess.
bool NamedAsARawLog(std::string_view fileName)
{
    constexpr std::string_view RawLogExtension = ".bin";
    // The size is compared first, so a shorter name never has its iterator moved before its
    // beginning. The cast is needed because tolower is undefined for negative char values.
    return fileName.size() >= RawLogExtension.size()
        && std::equal(
               RawLogExtension.begin(), RawLogExtension.end(), fileName.end() - RawLogExtension.size(),
               [](char extension, char name) { return extension == std::tolower(static_cast<unsigned char>(name)); });
}

}  // namespace

void RequireAdataTag(fw::TStream& stream, const std::string& fileName)
{
    const std::int64_t start = stream.Position();
    if (stream.Size() - start < static_cast<std::int64_t>(fw::WordSize))
        return;
    char word[fw::WordSize];
    stream.ReadBuffer(word, sizeof word);
    // Set back before the tag is judged, so the position is restored whether this returns or
    // throws.
    stream.SetPosition(start);
    if (diffchunks::UnpackChunkWord(fw::GetLE32(word)).Tag == AdataTag)
        return;
    std::string message = fileName + " is not an ADATA file";
    if (NamedAsARawLog(fileName))
        message += ": it looks like a raw device log; convert it with Ambrel (ambrel-convert) first";
    throw EAdataError(message);
}

}  // namespace adata
