#pragma once
// The readers' cache (RecordingCache.h) on, in a folder of the test's own, for as long as the
// object lives: the tests run with it off.

#include "framework/testing/ScopedEnvironment.h"
#include "framework/testing/TempFolder.h"

namespace adata::testfiles {

class TTestCache {
public:
    explicit TTestCache(const fw::testing::TempFolder& folder)
#ifdef _WIN32
        : root_("LOCALAPPDATA", folder.PathOf("").c_str()),
#else
        : root_("XDG_CACHE_HOME", folder.PathOf("").c_str()),
#endif
          on_("ADATA_NO_CACHE", nullptr)
    {
    }

private:
    fw::testing::TScopedEnvironment root_;
    fw::testing::TScopedEnvironment on_;
};

}  // namespace adata::testfiles
