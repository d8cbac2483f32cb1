#pragma once
// The unit DIFFChunks: the DIFF chunk format's tables and encoding routines, its exceptions,
// and TDIFFChunk with its editing operations, writer and reader.

#include "container/DIFFChunk.h"    // IWYU pragma: export
#include "container/DIFFErrors.h"   // IWYU pragma: export
#include "container/DIFFFormat.h"   // IWYU pragma: export
#include "container/DIFFPacking.h"  // IWYU pragma: export
