#pragma once
// The cache the readers of a recording keep of what they make of it in one pass over its
// words (each part's index; the viewer's summary), so that a second opening reads only the
// parts' heads: in the user's cache folder "adata" (CacheFolder.h), at most CacheMaxBytes in
// all, under a key made of the parts' versions, so that an entry is found only for the very
// files it was made from. The environment variable ADATA_NO_CACHE, set to anything, turns it
// off. No Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adata/AdataPartIndex.h"
#include "adata/AdataRecording.h"
#include "framework/CacheStore.h"

namespace adata {

inline constexpr std::uint64_t CacheMaxBytes = std::uint64_t{1} << 30;

// Whether the environment leaves the cache on: a reader makes nothing for it otherwise.
bool RecordingCacheIsOn();

// The store, when the cache is on and the user has a cache folder.
std::optional<fw::TCacheStore> RecordingCacheStore();

// The key of the recording's entries: each part's version in order, and what an entry's
// layout depends on; nothing when a part's version is not known.
std::optional<std::string> RecordingCacheKey(const TRecording& recording);

// The bytes of the recording's entry of kind, when it is there whole; and their keeping, a cache
// that cannot be written passed over.
std::optional<std::vector<char>> LoadCacheEntry(std::string_view kind, const TRecording& recording);
void StoreCacheEntry(std::string_view kind, const TRecording& recording, const std::string& bytes);

// The recording's part indexes from the cache, when its entry is there, whole and holds
// together (PartIndexRecords.h).
std::optional<std::vector<TPartIndex>> LoadCachedPartIndexes(const TRecording& recording);
// Keeps them there; a cache that cannot be written is passed over.
void StoreCachedPartIndexes(const TRecording& recording, const std::vector<TPartIndex>& parts);

}  // namespace adata
