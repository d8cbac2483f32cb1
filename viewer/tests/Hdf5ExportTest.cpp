#include "viewer/Hdf5Export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hdf5.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "adata/ScanCountText.h"
#include "adata/testing/AdataFiles.h"
#include "framework/Exception.h"
#include "framework/testing/TempFolder.h"
#include "viewer/tests/RecordingFiles.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

hid_t Opened(hid_t id, const std::string& what)
{
    if (id < 0)
        throw std::runtime_error("cannot open " + what);
    return id;
}

// An identifier a read opened, closed as the read ends.
template <herr_t (*Close)(hid_t)>
class THandle {
public:
    THandle(hid_t id, const std::string& what) : id_(Opened(id, what)) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(id_); }
    operator hid_t() const { return id_; }

private:
    hid_t id_;
};

// An exported file, looked at through the few reads the tests need.
class TExportedFile {
public:
    explicit TExportedFile(const std::string& fileName)
        : file_(H5Fopen(fileName.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), fileName)
    {
    }

    // A dataset of one dimension, read whole.
    template <class T>
    std::vector<T> Values(const std::string& path, hid_t memoryType) const
    {
        const THandle<H5Dclose> dataset(H5Dopen2(file_, path.c_str(), H5P_DEFAULT), path);
        const THandle<H5Sclose> space(H5Dget_space(dataset), path);
        std::vector<T> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
        if (H5Dread(dataset, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
            throw std::runtime_error("cannot read " + path);
        return values;
    }

    std::vector<std::string> Strings(const std::string& path) const
    {
        const THandle<H5Tclose> type(VariableString(), "a string type");
        std::vector<std::string> strings;
        for (char* text : Values<char*>(path, type)) {
            strings.emplace_back(text);
            H5free_memory(text);
        }
        return strings;
    }

    std::string StringAttribute(const std::string& name) const
    {
        const THandle<H5Aclose> attribute(H5Aopen(file_, name.c_str(), H5P_DEFAULT), "attribute " + name);
        const THandle<H5Tclose> type(VariableString(), "a string type");
        char* text = nullptr;
        if (H5Aread(attribute, type, &text) < 0)
            throw std::runtime_error("cannot read attribute " + name);
        const std::string value(text);
        H5free_memory(text);
        return value;
    }

private:
    static hid_t VariableString()
    {
        const hid_t type = H5Tcopy(H5T_C_S1);
        H5Tset_size(type, H5T_VARIABLE);
        return type;
    }

    THandle<H5Fclose> file_;
};

// An attribute lives in its object's header, whose messages HDF5 keeps under 64 KiB: the
// 16-byte references of 4,097 strings alone are more.
TEST(Hdf5Export, ARecordingOfMorePartsThanAnAttributeHoldsExportsWhole)
{
    constexpr std::size_t PartCount = 4097;
    const fw::testing::TempFolder folder;
    std::vector<std::unique_ptr<diffchunks::TDIFFChunk>> parts;
    std::vector<std::string> scanCounts;
    std::vector<std::string> partNames;
    std::vector<std::int16_t> codes;
    std::vector<std::uint64_t> sampleNumbers;
    for (std::size_t index = 0; index < PartCount; ++index) {
        const auto code = static_cast<std::int16_t>(index);
        scanCounts.push_back(adata::ScanCountText(static_cast<std::uint32_t>(index + 1)));
        parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes({{3, 1, code}}), scanCounts.back()));
        partNames.push_back(adata::PartFileName("log.adata", static_cast<unsigned>(index + 1)));
        codes.push_back(code);
        sampleNumbers.push_back(index);
    }
    const adata::TRecording recording =
        adata::FindRecording(recordingfiles::WriteRecording(folder, "log.adata", parts).front());
    ASSERT_EQ(recording.PartFileNames.size(), PartCount);

    ExportHdf5(recording, folder.PathOf("out.h5"));
    const TExportedFile file(folder.PathOf("out.h5"));
    EXPECT_EQ(file.Strings("ScanCt"), scanCounts);
    EXPECT_EQ(file.Strings("source_files"), partNames);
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
