#pragma once
// What the user asks of every export beyond the samples as they are stored: which channels,
// volts beside the codes, and seconds from a sample rate that the files do not hold. No Qt.

#include <functional>
#include <optional>
#include <string>

#include "viewer/ChannelList.h"

namespace adataview {

struct TExportOptions {
    TChannelSet Channels = TChannelSet().set();
    bool Volts = false;
    // Each channel's samples per second, as the user gives it: a sample's time is its sample
    // number divided by it. Nothing: no times.
    std::optional<double> Rate;
    // Told what the export cannot give as asked (a range with no volts), once for each.
    std::function<void(const std::string&)> Warn = [](const std::string&) {};
};

}  // namespace adataview
