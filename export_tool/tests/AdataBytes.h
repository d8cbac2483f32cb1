#pragma once
// What the conversion of a raw log must write, for the tests to compare with.

#include <string>

#include "export_tool/AdataChunk.h"

namespace rawlog {

// The bytes of the ".adata" file of this raw log.
inline std::string AdataBytes(const std::string& raw, TSourceDevice device)
{
    return BuildAdataChunk(std::string(raw), device)->SaveToString();
}

}  // namespace rawlog
