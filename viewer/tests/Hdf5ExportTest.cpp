/*
 * Exports small recordings written to a temporary folder and reads the HDF5 result back, to
 * compare it with the samples and header entries that went in. The recordings are built as chunks
 * in memory, saved as files, found again through FindRecording and handed to ExportHdf5.
 * TExportedFile then opens the output through the HDF5 library, so it is constructed only once the
 * export has returned. Two tests also cover exports that throw, and match the whole message.
 */
#include "viewer/Hdf5Export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hdf5.h>
#include <hdf5_hl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adata/ScanCountText.h"
#include "adata/testing/AdataFiles.h"
#include "framework/Exception.h"
#include "framework/testing/TempFolder.h"
#include "viewer/tests/Hdf5File.h"
#include "viewer/tests/RecordingFiles.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

using hdf5file::TExportedFile;

// An attribute lives in its object's header, whose messages HDF5 keeps under 64 KiB: the
// 16-byte references of 4,097 strings alone are more.
TEST(Hdf5Export, ARecordingOfMorePartsThanAnAttributeHoldsExportsWhole)
{
    // 4,097 references of 16 bytes are 65,552 bytes, 16 more than 64 KiB; 4,096 of them would come
    // to exactly 65,536.
    constexpr std::size_t PartCount = 4097;
    const fw::testing::TempFolder folder;
    std::vector<std::unique_ptr<diffchunks::TDIFFChunk>> parts;
    std::vector<std::string> scanCounts;
    std::vector<std::uint32_t> scanCountNumbers;
    std::vector<std::string> partNames;
    std::vector<std::int16_t> codes;
    std::vector<std::uint64_t> sampleNumbers;
    // Each part holds one sample of channel 3 whose code is its index, and a scan count one
    // higher, so a part that is lost, repeated or out of place shows in the lists compared below.
    // The largest index, 4096, fits the 16-bit code.
    for (std::size_t index = 0; index < PartCount; ++index) {
        const auto code = static_cast<std::int16_t>(index);
        scanCountNumbers.push_back(static_cast<std::uint32_t>(index + 1));
        scanCounts.push_back(adata::ScanCountText(scanCountNumbers.back()));
        parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes({{3, 1, code}}), scanCounts.back()));
        partNames.push_back(adata::PartFileName("log.adata", static_cast<unsigned>(index + 1)));
        codes.push_back(code);
        // Sample numbers run on from part to part: with one sample in each, part n (from 1) holds
        // sample n - 1.
        sampleNumbers.push_back(index);
    }
    const adata::TRecording recording =
        adata::FindRecording(recordingfiles::WriteRecording(folder, "log.adata", parts).front());
    // Stops here if the parts were not all found, since the lists below would then differ for a
    // reason that has nothing to do with the export.
    ASSERT_EQ(recording.PartFileNames.size(), PartCount);

    ExportHdf5(recording, folder.PathOf("out.h5"));
    const TExportedFile file(folder.PathOf("out.h5"));
    EXPECT_EQ(file.Strings("ScanCt"), scanCounts);
    EXPECT_EQ(file.Values<std::uint32_t>("scan_count", H5T_NATIVE_UINT32), scanCountNumbers);
    EXPECT_EQ(file.Strings("source_files"), partNames);
    // The memory type has to match the template argument: Values sizes its buffer by the C++ type,
    // while H5Dread fills it by the HDF5 type.
    EXPECT_EQ(file.Values<std::int16_t>("channel_3/code", H5T_NATIVE_INT16), codes);
    EXPECT_EQ(file.Values<std::uint64_t>("channel_3/sample_number", H5T_NATIVE_UINT64), sampleNumbers);
    EXPECT_EQ(file.StringAttribute("Range1"), "10 V");
}

// Each header entry is an attribute of its own name, whatever the name, beside the export's
// own datasets; one that no attribute holds as it is stops the export, which says why.
TEST(Hdf5Export, HeaderEntriesAreAttributesAsTheyAreOrRefused)
{
    struct TCase {
        std::string Name;
        std::string Value;
        // Why it is refused, before and after the file's name; none: exported.
        std::string RefusalBefore;
        std::string RefusalAfter;
    };
    // The explicit lengths 9 and 5 count the NUL; without them the strings would be cut to "two"
    // and "No" and nothing would be refused. The first case shares its name with a dataset, which
    // works because HDF5 keeps an object's attributes apart from a group's links.
    const std::vector<TCase> cases = {
        {"source_files", "bench 4", "", ""},
        {"", "unnamed", "a header entry of ", " has an empty name, which an HDF5 attribute cannot have"},
        {"Note", std::string("two\0parts", 9), "the header entry Note of ",
         " holds a NUL byte, which would end an HDF5 string"},
        {std::string("No\0te", 5), "x", "the name of a header entry of ",
         " holds a NUL byte, which would end an HDF5 attribute's name"},
    };
    const fw::testing::TempFolder folder;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const TCase& entry = cases[index];
        SCOPED_TRACE("case " + std::to_string(index));
        testfiles::Headers headers = testfiles::KestrelHeaders;
        headers.emplace_back(entry.Name, entry.Value);
        const std::string name = "case" + std::to_string(index) + ".adata";
        // Write returns the full name of the file, which the refusal message quotes; source_files
        // holds only the name without the folder.
        const std::string input = folder.Write(
            name, testfiles::AdataChunk(testfiles::SampleBytes({{0, 1, 5}}), "$1", headers)->SaveToString());
        const std::string output = folder.PathOf("case" + std::to_string(index) + ".h5");
        if (entry.RefusalBefore.empty()) {
            ExportHdf5(adata::FindRecording(input), output);
            const TExportedFile file(output);
            EXPECT_EQ(file.StringAttribute(entry.Name), entry.Value);
            EXPECT_EQ(file.Strings("source_files"), std::vector<std::string>{name});
            EXPECT_EQ(file.StringAttribute("Ver"), "100");
        } else {
            EXPECT_THAT([&] { ExportHdf5(adata::FindRecording(input), output); },
                        ThrowsMessage<fw::Exception>(
                            StrEq("Cannot write the HDF5 file: " + entry.RefusalBefore + input + entry.RefusalAfter)));
            // A refused export leaves no output file behind, not even an empty or partial one.
            EXPECT_FALSE(std::filesystem::exists(fw::testing::TempFolder::FromUtf8(output)));
        }
    }
}

// A header entry's name longer than an attribute's header message can take.
TEST(Hdf5Export, AFailedCallOfTheLibraryCarriesTheLibrarysWords)
{
    const fw::testing::TempFolder folder;
    const std::string input =
        folder.Write("long.adata",
                     testfiles::AdataChunk(testfiles::SampleBytes({{0, 1, 5}}), "$1", {{std::string(70000, 'N'), "x"}})
                         ->SaveToString());
    // The handler and its data pointer are read together, because the library sets them as a pair
    // and the export has to leave both as they were.
    H5E_auto2_t printBefore = nullptr;
    void* printDataBefore = nullptr;
    H5Eget_auto2(H5E_DEFAULT, &printBefore, &printDataBefore);
    // With printing already off, an export that turned it off for good would look the same as one
    // that restored it, and the comparison at the end would prove nothing.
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

// Channels that the parts bring in out of order: 10 and 2 in the first, 1 and 0 in the second.
// Every reader lists the groups, and a group's datasets, in the order of the channels.
TEST(Hdf5Export, GroupsAreListedInChannelOrder)
{
    const fw::testing::TempFolder folder;
    std::vector<std::unique_ptr<diffchunks::TDIFFChunk>> parts;
    parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes({{10, 1, 5}, {2, 1, 6}}), "$1"));
    parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes({{1, 1, 7}, {10, 1, 8}, {0, 1, 9}}), "$1"));
    const adata::TRecording recording =
        adata::FindRecording(recordingfiles::WriteRecording(folder, "log.adata", parts).front());
    struct TCase {
        const char* Channels;
        std::vector<std::string> Links;
    };
    // Sorted by name, channel_10 would come before channel_2, so these lists tell the order of the
    // channel numbers from that of the names. Both rows write out.h5; the reader closes at the end
    // of the loop's body, before the next export replaces the file.
    for (const TCase& row :
         {TCase{"0-255", {"channel_0", "channel_1", "channel_2", "channel_10", "ScanCt", "scan_count", "source_files"}},
          TCase{"2-20", {"channel_2", "channel_10", "ScanCt", "scan_count", "source_files"}}}) {
        SCOPED_TRACE(row.Channels);
        TExportOptions options;
        options.Channels = *ParseChannelList(row.Channels);
        TChannelSet present;
        present.set(0).set(1).set(2).set(10);

        // The result names the channels the recording has, not those exported: with "2-20" it
        // still holds 0 and 1, whose groups are left out.
        EXPECT_EQ(ExportHdf5(recording, folder.PathOf("out.h5"), options), present);
        const TExportedFile file(folder.PathOf("out.h5"));
        // HDF5 can list by creation order only where the group was created to track it, so this
        // call also fails if the export did not ask for that.
        EXPECT_EQ(file.LinksInCreationOrder("/"), row.Links);
        EXPECT_EQ(file.LinksInCreationOrder("channel_10"),
                  (std::vector<std::string>{"code", "range", "sample_number"}));
        // Channel 10 is in both parts, and its codes join in part order: 5 from the first, 8 from
        // the second.
        EXPECT_EQ(file.Values<std::int16_t>("channel_10/code", H5T_NATIVE_INT16), (std::vector<std::int16_t>{5, 8}));
    }
}

// With a rate, each channel's time in seconds beside its sample numbers, the axis of its
// codes, ranges and volts for a reader of dimension scales (HDFView, xarray through h5netcdf).
TEST(Hdf5Export, ARateGivesEachChannelATimeAxis)
{
    const fw::testing::TempFolder folder;
    const std::string input = folder.Write("run.adata", testfiles::AdataFileBytes({{4, 1, 5}, {4, 1, 6}, {4, 1, 7}}));
    TExportOptions options;
    options.Rate = 250;
    options.Volts = true;
    ExportHdf5(adata::FindRecording(input), folder.PathOf("out.h5"), options);

    const TExportedFile file(folder.PathOf("out.h5"));
    // The step is 1 / 250 = 0.004 s, so the three samples lie at 0, 0.004 and 0.008 s.
    EXPECT_EQ(file.NumbersAttribute("time_step", "channel_4"), std::vector<double>{0.004});
    EXPECT_EQ(file.Values<double>("channel_4/time", H5T_NATIVE_DOUBLE), (std::vector<double>{0, 0.004, 0.008}));
    EXPECT_EQ(file.LinksInCreationOrder("channel_4"),
              (std::vector<std::string>{"code", "range", "sample_number", "volts", "time"}));
    const hdf5file::THandle<H5Dclose> time(H5Dopen2(file.Id(), "channel_4/time", H5P_DEFAULT), "time");
    // The call gives 0 for a dataset that is no scale and a negative number on failure, so only a
    // result above 0 will do.
    EXPECT_GT(H5DSis_scale(time), 0);
    for (const std::string name : {"code", "range", "volts", "sample_number"}) {
        const hdf5file::THandle<H5Dclose> dataset(H5Dopen2(file.Id(), ("channel_4/" + name).c_str(), H5P_DEFAULT),
                                                  name);
        // Index 0 is the one dimension of these datasets. The result is compared with exactly 0 or
        // 1, so a failed call, which is negative, passes neither for sample_number, which has no
        // axis, nor for the others.
        EXPECT_EQ(H5DSis_attached(dataset, time, 0), name == "sample_number" ? 0 : 1) << name;
    }
}

}  // namespace
}  // namespace adataview
