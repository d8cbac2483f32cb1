/*
 * Runs ParseChannelList over a table of texts and compares what it returns with the channels each
 * text should name, or with nothing where the text must be refused. Results are compared as sets,
 * so neither order nor repeats in the text count.
 */
#include "viewer/ChannelList.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace adataview {
namespace {

struct ChannelListCase {
    const char* Text;
    std::optional<std::vector<unsigned>> Expected;
};

class ChannelLists : public ::testing::TestWithParam<ChannelListCase> {};

TEST_P(ChannelLists, NameTheChannelsTheyList)
{
    const std::optional<TChannelSet> channels = ParseChannelList(GetParam().Text);
    ASSERT_EQ(channels.has_value(), GetParam().Expected.has_value()) << GetParam().Text;
    // A mismatch in presence has already ended the test at the ASSERT above, so past this return
    // Expected holds a value and may be dereferenced.
    if (!channels)
        return;
    TChannelSet expected;
    for (const unsigned channel : *GetParam().Expected)
        expected.set(channel);
    EXPECT_EQ(*channels, expected) << GetParam().Text;
}

// Ranges include both ends and may be one channel long: "4-4" is 4 alone. "0-256" is refused as a
// whole, not cut off at 255.
INSTANTIATE_TEST_SUITE_P(
    ChannelList, ChannelLists,
    ::testing::Values(
        ChannelListCase{"0", std::vector<unsigned>{0}}, ChannelListCase{"255", std::vector<unsigned>{255}},
        ChannelListCase{"0,2-5", std::vector<unsigned>{0, 2, 3, 4, 5}},
        ChannelListCase{"7,3,7", std::vector<unsigned>{3, 7}}, ChannelListCase{"4-4", std::vector<unsigned>{4}},
        ChannelListCase{"250-255,1", std::vector<unsigned>{1, 250, 251, 252, 253, 254, 255}},
        ChannelListCase{"", std::nullopt}, ChannelListCase{"256", std::nullopt}, ChannelListCase{"0-256", std::nullopt},
        ChannelListCase{"5-2", std::nullopt}, ChannelListCase{"-1", std::nullopt}, ChannelListCase{"+1", std::nullopt},
        ChannelListCase{"1,", std::nullopt}, ChannelListCase{",1", std::nullopt}, ChannelListCase{"1,,2", std::nullopt},
        ChannelListCase{"1-", std::nullopt}, ChannelListCase{"1-2-3", std::nullopt},
        ChannelListCase{" 1", std::nullopt}, ChannelListCase{"1 ,2", std::nullopt},
        ChannelListCase{"0x10", std::nullopt}, ChannelListCase{"a", std::nullopt},
        ChannelListCase{"99999999999", std::nullopt}));

}  // namespace
}  // namespace adataview
