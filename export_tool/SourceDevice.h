#pragma once
// The three device models whose raw logs the tool converts, as rows of one table that the
// decoder, the window's "Source Device" items and the command line all read.

#include <array>
#include <cstddef>
#include <string_view>

#include "adata/AdataFormat.h"

namespace rawlog {

// In the order of the window's "Source Device" items.
enum TSourceDevice { sdKestrel = 0, sdTamsin8 = 1, sdTamsin16 = 2 };

// The two ways the models lay out a raw word (drawn in RawWordLayout.h).
enum class TWordLayout { Kestrel, Tamsin };

struct TSourceDeviceModel {
    TSourceDevice Device;
    std::string_view Name;
    TWordLayout Layout;
    // Channels the model records; 0 for Kestrel, whose words always carry their channel.
    unsigned ChannelCount;
    // The range texts the model writes (AdataFormat.h); an empty text means the code has no
    // entry (the Tamsin models write no "Range6").
    adata::TRangeTexts RangeTexts;
};

inline constexpr std::array<TSourceDeviceModel, 3> SourceDevices = {{
    {sdKestrel, "Kestrel", TWordLayout::Kestrel, 0, {"0 10 V", "10 V", "0 5 V", "5 V", "0 2 V", "2 V", "0 1 V", "1 V"}},
    {sdTamsin8,
     "Tamsin-8",
     TWordLayout::Tamsin,
     8,
     {"24.576 V", "10.24 V", "5.12 V", "2.56 V", "1.28 V", "0.64 V", "", "20.48 V"}},
    {sdTamsin16,
     "Tamsin-16",
     TWordLayout::Tamsin,
     16,
     {"24.576 V", "10.24 V", "5.12 V", "2.56 V", "1.28 V", "0.64 V", "", "20.48 V"}},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < SourceDevices.size(); ++i)
            if (SourceDevices[i].Device != static_cast<TSourceDevice>(i))
                return false;
        return true;
    }(),
    "each row sits at the index of its TSourceDevice value");

constexpr const TSourceDeviceModel& SourceDeviceModel(TSourceDevice device)
{
    return SourceDevices[static_cast<std::size_t>(device)];
}

}  // namespace rawlog
