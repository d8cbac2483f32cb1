/*
 * Checks the two notes made about a converted log: what it held, and which of its channels and
 * range codes the chosen device could not have written. Each table row states a log's contents
 * directly, so no file is read and no word decoded. Contents marks the channels and codes, and one
 * parameterized test hands them to LogContentsNote together with the counts, and to
 * DeviceMismatchNote together with the device. The expected texts are compared whole, punctuation
 * included.
 */
#include "export_tool/LogContents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace rawlog {
namespace {

// Marks are flags, so the order of the numbers and any repeats make no difference. Each number is
// used directly as an index and must lie within the array it marks.
TLogContents Contents(std::initializer_list<unsigned> channels, std::initializer_list<unsigned> rangeCodes)
{
    TLogContents contents;
    for (const unsigned channel : channels)
        contents.Channels[channel] = true;
    for (const unsigned code : rangeCodes)
        contents.RangeCodes[code] = true;
    return contents;
}

struct ContentsCase {
    // Ends the name of the generated test, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* Name;
    TSourceDevice Device;
    TLogContents Held;
    std::uint64_t Samples;
    std::uint64_t Scans;
    std::string HeldNote;
    // No value means that no note at all is expected, which differs from an empty one.
    std::optional<std::string> Mismatch;
};

class LogContentsTest : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(LogContentsTest, SaysWhatTheLogHeldAndWhatCannotBeTheDevices)
{
    const ContentsCase& c = GetParam();
    EXPECT_EQ(LogContentsNote("run.bin", c.Samples, c.Scans, c.Held), c.HeldNote);
    EXPECT_EQ(DeviceMismatchNote("run.bin", c.Device, c.Held), c.Mismatch);
}

// Three or more numbers in a row are joined as a range, while two are listed singly: channels 0,
// 1, 7, 8, 9, 10, 15 read "0, 1, 7-10, 15". One number alone takes the singular "channel" or
// "range code".
INSTANTIATE_TEST_SUITE_P(
    Cases, LogContentsTest,
    ::testing::Values(
        ContentsCase{"kestrel_as_recorded", sdKestrel, Contents({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}), 80,
                     10, "run.bin held 80 samples in 10 scans, on channels 0-7, with range codes 0-7", std::nullopt},
        ContentsCase{"one_sample", sdKestrel, Contents({3}, {1}), 1, 1,
                     "run.bin held 1 sample in 1 scan, on channel 3, with range code 1", std::nullopt},
        // Channels 16-31 take no part in a scan and 32 counts as 0, but a Kestrel writes them all.
        ContentsCase{"kestrel_channels_past_15", sdKestrel, Contents({0, 1, 16, 32, 127}, {0}), 5, 2,
                     "run.bin held 5 samples in 2 scans, on channels 0, 1, 16, 32, 127, with range code 0",
                     std::nullopt},
        ContentsCase{"kestrel_codes_without_a_range", sdKestrel, Contents({0}, {7, 8, 9, 10, 15}), 5, 5,
                     "run.bin held 5 samples in 5 scans, on channel 0, with range codes 7-10, 15",
                     "run.bin: some words cannot be a Kestrel's: range codes 8-10, 15, for which a Kestrel has no "
                     "range"},
        ContentsCase{"tamsin16_read_as_tamsin8", sdTamsin8, Contents({0, 1, 7, 8, 9, 10, 15}, {0, 6, 7, 9}), 7, 1,
                     "run.bin held 7 samples in 1 scan, on channels 0, 1, 7-10, 15, with range codes 0, 6, 7, 9",
                     "run.bin: some words cannot be a Tamsin-8's: channels 8-10, 15, which a Tamsin-8 does not "
                     "have; range codes 6, 9, for which a Tamsin-8 has no range"},
        ContentsCase{"tamsin16_every_channel", sdTamsin16,
                     Contents({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {0, 1, 2, 3, 4, 5, 7}), 16, 1,
                     "run.bin held 16 samples in 1 scan, on channels 0-15, with range codes 0-5, 7", std::nullopt},
        // A Tamsin writes no "Range6".
        ContentsCase{"tamsin_range_6", sdTamsin16, Contents({2}, {6}), 3, 3,
                     "run.bin held 3 samples in 3 scans, on channel 2, with range code 6",
                     "run.bin: some words cannot be a Tamsin-16's: range code 6, for which a Tamsin-16 has no range"},
        ContentsCase{"nothing", sdTamsin8, TLogContents{}, 0, 0, "run.bin held no samples", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace rawlog
