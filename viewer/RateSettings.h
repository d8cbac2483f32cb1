#pragma once
// The sample rate the user gave each recording, kept in the viewer's settings (QSettings, an
// INI file of the user's: ~/.config/ambrel-sorvane/adataview.ini, on Windows under
// %APPDATA%) by the absolute path of the recording's first part, and given back when that
// recording opens again.

#include <optional>
#include <string>

namespace adataview {

// firstPart is file-name bytes.
std::optional<double> StoredSampleRate(const std::string& firstPart);
// Nothing forgets the recording's rate.
void StoreSampleRate(const std::string& firstPart, std::optional<double> rate);

}  // namespace adataview
