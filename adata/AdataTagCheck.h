#pragma once
// The first thing every reader of ".adata" files asks of a file, before the chunk reader
// reads it: whether the tag in its first word is "ADATA". A raw log or another DIFF file is
// then named as what it is not, rather than refused in the chunk reader's words about the
// lengths its first words would claim. No Qt.

#include <string>

#include "framework/Streams.h"

namespace adata {

// EAdataError "NAME is not an ADATA file" when the stream, from its position, begins with a
// chunk word whose tag is not "ADATA"; for a NAME that ends in ".bin" (in any case), the
// extension of the devices' raw logs, the message goes on ": it looks like a raw device log;
// convert it with Ambrel (ambrel-convert) first". A stream with less than a word left has no
// tag to tell by: the chunk reader's own message says what it lacks. The stream is set back.
void RequireAdataTag(fw::TStream& stream, const std::string& fileName);

}  // namespace adata
