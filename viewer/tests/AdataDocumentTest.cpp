/*
 * Writes a three-part recording to a temporary folder, loads it through its last part, and checks
 * that each channel's samples are joined in part order and can be traced back to their part.
 */
#include "viewer/AdataDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;
using ::testing::ElementsAre;

// Channel 5 in every part with samples, channel 2 only in the first, channel 7 only in the
// last, and an empty part between.
TEST(AdataDocument, JoinsTheChannelsOfARecordingsPartsAndKnowsEachSamplesPart)
{
    const fw::testing::TempFolder folder;
    // Each sample is given as channel, range code and value; the part's scan count, its number and
    // the number of parts follow.
    folder.Write("log.adata", testfiles::PartFileBytes({{2, 0, 1}, {5, 1, 2}, {2, 0, 3}}, "$2", 1, 3));
    folder.Write("log.2.adata", testfiles::PartFileBytes({}, "$0", 2, 3));
    folder.Write("log.3.adata", testfiles::PartFileBytes({{5, 3, 4}, {7, 3, 5}}, "$1", 3, 3));
    const TAdataDocument document = LoadDocument(folder.PathOf("log.3.adata"));

    EXPECT_EQ(document.FileName, folder.PathOf("log.3.adata"));
    ASSERT_EQ(document.Parts.size(), 3u);
    EXPECT_EQ(document.Parts[1].FileName, folder.PathOf("log.2.adata"));
    EXPECT_EQ(document.ScanCount, 3u);
    EXPECT_EQ(document.SampleCount, 5u);
    EXPECT_EQ(document.Warning, std::nullopt);
    ASSERT_EQ(document.Traces.size(), 3u);
    EXPECT_THAT(document.Traces[0].Samples, ElementsAre(1, 3));
    EXPECT_THAT(document.Traces[1].Samples, ElementsAre(2, 4));
    EXPECT_THAT(document.Traces[1].RangeCodes, ElementsAre(1, 3));
    EXPECT_THAT(document.Traces[2].Samples, ElementsAre(5));
    EXPECT_EQ(document.Traces[1].Extremes().Max, 4);
    // The longest traces hold two samples, so the end is 2, although the parts' scans add up to 2
    // + 0 + 1 = 3.
    EXPECT_EQ(document.SampleNumberEnd(), 2u);

    EXPECT_EQ(document.PartAt(0, 1), 0u);
    EXPECT_EQ(document.PartAt(1, 0), 0u);
    // Trace 1 is channel 5: its second sample lies beyond the empty part, in the third, index 2.
    EXPECT_EQ(document.PartAt(1, 1), 2u);
    EXPECT_EQ(document.PartAt(2, 0), 2u);
    // Channel 7 has one sample, so number 1 is past its end.
    EXPECT_EQ(document.PartAt(2, 1), std::nullopt);
}

}  // namespace
}  // namespace adataview
