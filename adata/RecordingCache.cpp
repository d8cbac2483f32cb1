/*
 * Keeps the part indexes of a recording as one cache entry and finds them again. Loading and
 * storing each make the store and the key anew; where either is absent, loading gives nothing and
 * storing does nothing, so callers need no test of their own. An entry that does not read back
 * whole counts as absent too, which leaves the caller to build the indexes from the parts.
 */
#include "adata/RecordingCache.h"

#include <cstdlib>
#include <exception>

#include "adata/PartIndexRecords.h"
#include "framework/ByteRecords.h"
#include "framework/CacheFolder.h"

namespace adata {
namespace {

constexpr std::string_view IndexKind = "index";

}  // namespace

bool RecordingCacheIsOn()
{
    return std::getenv("ADATA_NO_CACHE") == nullptr;
}

std::optional<fw::TCacheStore> RecordingCacheStore()
{
    if (!RecordingCacheIsOn())
        return std::nullopt;
    const std::optional<std::string> folder = fw::UserCacheFolder("adata");
    if (!folder)
        return std::nullopt;
    return fw::TCacheStore(*folder, CacheMaxBytes);
}

std::optional<std::string> RecordingCacheKey(const TRecording& recording)
{
    fw::TByteWriter key;
    // The marks' spacing is not written in an entry, so it belongs in the key: with another
    // MarkStride, old entries are no longer found instead of being read with the wrong spacing.
    key.Put<std::uint64_t>(MarkStride);
    key.Put<std::uint64_t>(recording.PartVersions.size());
    for (const std::optional<fw::TFileVersion>& version : recording.PartVersions) {
        // One part of unknown version spoils the whole key, since a change to that part could not
        // be noticed.
        if (!version)
            return std::nullopt;
        key.Put(version->Identity.Device);
        key.Put(version->Identity.Node);
        key.Put(version->Size);
        key.Put(version->ModifiedTime);
    }
    return key.Bytes();
}

std::optional<std::vector<char>> LoadCacheEntry(std::string_view kind, const TRecording& recording)
{
    const std::optional<fw::TCacheStore> store = RecordingCacheStore();
    const std::optional<std::string> key = RecordingCacheKey(recording);
    if (!store || !key)
        return std::nullopt;
    // The kind keeps different entries of one recording apart under the same key.
    return store->Load(kind, *key);
}

void StoreCacheEntry(std::string_view kind, const TRecording& recording, const std::string& bytes)
{
    const std::optional<fw::TCacheStore> store = RecordingCacheStore();
    const std::optional<std::string> key = RecordingCacheKey(recording);
    if (!store || !key)
        return;
    try {
        store->Store(kind, *key, bytes);
    } catch (const std::exception&) {
        // A full disk or a folder the user may not write costs the next opening its pass only.
    }
}

std::optional<std::vector<TPartIndex>> LoadCachedPartIndexes(const TRecording& recording)
{
    const std::optional<std::vector<char>> bytes = LoadCacheEntry(IndexKind, recording);
    if (!bytes)
        return std::nullopt;
    try {
        fw::TByteReader reader(*bytes);
        std::vector<TPartIndex> parts = ReadPartIndexes(reader, recording);
        // Bytes left over mean that the entry is not what WritePartIndexes wrote for these parts,
        // even though each index read passed its checks.
        if (reader.Left() != 0)
            return std::nullopt;
        return parts;
    } catch (const fw::ERecordError&) {
        // Only a malformed entry counts as a miss here; other exceptions go on to the caller.
        return std::nullopt;
    }
}

void StoreCachedPartIndexes(const TRecording& recording, const std::vector<TPartIndex>& parts)
{
    fw::TByteWriter bytes;
    WritePartIndexes(bytes, parts);
    StoreCacheEntry(IndexKind, recording, bytes.Bytes());
}

}  // namespace adata
