#pragma once
// The viewer's overview of a recording (RecordingOverview.h) kept in the readers' cache
// (adata/RecordingCache.h), so that a second opening of the very same parts draws at once
// without a pass over their words. An entry is taken only whole and holding together: a
// damaged or stale one is as good as absent, and the pass makes the overview again. No Qt.

#include <optional>

#include "adata/AdataRecording.h"
#include "viewer/RecordingOverview.h"

namespace adataview {

std::optional<TRecordingOverview> LoadCachedOverview(const adata::TRecording& recording);

// Keeps the overview of recording; a cache that cannot be written is passed over.
void StoreCachedOverview(const adata::TRecording& recording, const TRecordingOverview& overview);

}  // namespace adataview
