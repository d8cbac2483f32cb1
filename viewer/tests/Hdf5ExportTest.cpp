#include "viewer/Hdf5Export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hdf5.h>

#include <string>

#include "adata/testing/AdataFiles.h"
#include "framework/Exception.h"
#include "framework/testing/TempFolder.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A header entry's name longer than an attribute's header message can take.
TEST(Hdf5Export, AFailedCallOfTheLibraryCarriesTheLibrarysWords)
{
    const fw::testing::TempFolder folder;
    const std::string input =
        folder.Write("long.adata",
                     testfiles::AdataChunk(testfiles::SampleBytes({{0, 1, 5}}), "$1", {{std::string(70000, 'N'), "x"}})
                         ->SaveToString());
    H5E_auto2_t printBefore = nullptr;
    void* printDataBefore = nullptr;
    H5Eget_auto2(H5E_DEFAULT, &printBefore, &printDataBefore);
    ASSERT_NE(printBefore, nullptr) << "the library prints its errors unless told not to";

    EXPECT_THAT([&] { ExportHdf5(adata::FindRecording(input), folder.PathOf("out.h5")); },
                ThrowsMessage<fw::Exception>(StrEq("Cannot write the HDF5 file: H5Acreate2 failed: unable to create "
                                                   "attribute: object header message is too large")));
    // Whether the library prints its errors is the process's setting: the export leaves it so.
    H5E_auto2_t printAfter = nullptr;
    void* printDataAfter = nullptr;
    H5Eget_auto2(H5E_DEFAULT, &printAfter, &printDataAfter);
    EXPECT_EQ(printAfter, printBefore);
    EXPECT_EQ(printDataAfter, printDataBefore);
}

}  // namespace
}  // namespace adataview
