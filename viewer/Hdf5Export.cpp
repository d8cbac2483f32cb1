#include "viewer/Hdf5Export.h"

#include <hdf5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "adata/ScanCountText.h"
#include "container/DIFFChunk.h"
#include "framework/Exception.h"
#include "framework/FileNames.h"
#include "viewer/ExportOutput.h"

namespace adataview {

namespace {

constexpr hsize_t ChunkElements = hsize_t{1} << 16;
// Level 1: the codes compress about as well as at higher levels, at a fraction of the time.
constexpr unsigned DeflateLevel = 1;
// The file grows in memory by this much at a time.
constexpr std::size_t ImageIncrement = std::size_t{1} << 20;

// A call that failed; the library's own error report is switched off, as it prints to the
// standard error.
[[noreturn]] void Fail(const char* what)
{
    throw fw::Exception("Cannot write the HDF5 file: " + std::string(what) + " failed");
}

hid_t Checked(hid_t id, const char* what)
{
    if (id < 0)
        Fail(what);
    return id;
}

void Checked(herr_t status, const char* what, int)
{
    if (status < 0)
        Fail(what);
}

// An HDF5 object's identifier, closed with its own close function.
class TId {
public:
    TId(hid_t id, herr_t (*close)(hid_t), const char* what) : id_(Checked(id, what)), close_(close) {}
    TId(const TId&) = delete;
    TId& operator=(const TId&) = delete;
    TId(TId&& other) noexcept : id_(std::exchange(other.id_, -1)), close_(other.close_) {}
    ~TId()
    {
        if (id_ >= 0)
            close_(id_);
    }
    operator hid_t() const { return id_; }

private:
    hid_t id_;
    herr_t (*close_)(hid_t);
};

TId VariableString()
{
    TId type(H5Tcopy(H5T_C_S1), H5Tclose, "H5Tcopy");
    Checked(H5Tset_size(type, H5T_VARIABLE), "H5Tset_size", 0);
    return type;
}

void WriteStringAttribute(hid_t object, const std::string& name, const std::string& value)
{
    const TId type = VariableString();
    const TId space(H5Screate(H5S_SCALAR), H5Sclose, "H5Screate");
    const TId attribute(H5Acreate2(object, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                        "H5Acreate2");
    const char* text = value.c_str();
    Checked(H5Awrite(attribute, type, &text), "H5Awrite", 0);
}

void WriteStringsAttribute(hid_t object, const std::string& name, const std::vector<std::string>& values)
{
    const TId type = VariableString();
    const hsize_t size = values.size();
    const TId space(H5Screate_simple(1, &size, nullptr), H5Sclose, "H5Screate_simple");
    const TId attribute(H5Acreate2(object, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                        "H5Acreate2");
    std::vector<const char*> texts;
    for (const std::string& value : values)
        texts.push_back(value.c_str());
    Checked(H5Awrite(attribute, type, texts.data()), "H5Awrite", 0);
}

// A dataset that grows as the parts come.
class TGrowingDataset {
public:
    TGrowingDataset(hid_t group, const char* name, hid_t fileType, hid_t memoryType)
        : dataset_(Create(group, name, fileType)),
          memoryType_(memoryType)
    {
    }

    template <class T>
    void Append(std::span<const T> values)
    {
        if (values.empty())
            return;
        const hsize_t count = values.size();
        const hsize_t end = size_ + count;
        Checked(H5Dset_extent(dataset_, &end), "H5Dset_extent", 0);
        const TId fileSpace(H5Dget_space(dataset_), H5Sclose, "H5Dget_space");
        Checked(H5Sselect_hyperslab(fileSpace, H5S_SELECT_SET, &size_, nullptr, &count, nullptr), "H5Sselect_hyperslab",
                0);
        const TId memorySpace(H5Screate_simple(1, &count, nullptr), H5Sclose, "H5Screate_simple");
        Checked(H5Dwrite(dataset_, memoryType_, memorySpace, fileSpace, H5P_DEFAULT, values.data()), "H5Dwrite", 0);
        size_ = end;
    }

private:
    static TId Create(hid_t group, const char* name, hid_t fileType)
    {
        const hsize_t empty = 0;
        const hsize_t unlimited = H5S_UNLIMITED;
        const TId space(H5Screate_simple(1, &empty, &unlimited), H5Sclose, "H5Screate_simple");
        const TId properties(H5Pcreate(H5P_DATASET_CREATE), H5Pclose, "H5Pcreate");
        Checked(H5Pset_chunk(properties, 1, &ChunkElements), "H5Pset_chunk", 0);
        // Every element is written, so the fill value the library would first write is not.
        Checked(H5Pset_fill_time(properties, H5D_FILL_TIME_NEVER), "H5Pset_fill_time", 0);
        Checked(H5Pset_shuffle(properties), "H5Pset_shuffle", 0);
        Checked(H5Pset_deflate(properties, DeflateLevel), "H5Pset_deflate", 0);
        return TId(H5Dcreate2(group, name, fileType, space, H5P_DEFAULT, properties, H5P_DEFAULT), H5Dclose,
                   "H5Dcreate2");
    }

    TId dataset_;
    hid_t memoryType_;
    hsize_t size_ = 0;
};

// A channel's group and its three datasets.
struct TChannelGroup {
    TChannelGroup(hid_t file, std::size_t channel)
        : Group(H5Gcreate2(file, ("channel_" + std::to_string(channel)).c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                H5Gclose, "H5Gcreate2"),
          Codes(Group, "code", H5T_STD_I16LE, H5T_NATIVE_INT16),
          RangeCodes(Group, "range", H5T_STD_U8LE, H5T_NATIVE_UINT8),
          SampleNumbers(Group, "sample_number", H5T_STD_U64LE, H5T_NATIVE_UINT64)
    {
        const TId space(H5Screate(H5S_SCALAR), H5Sclose, "H5Screate");
        const TId attribute(H5Acreate2(Group, "channel", H5T_STD_U8LE, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                            "H5Acreate2");
        const auto number = static_cast<std::uint8_t>(channel);
        Checked(H5Awrite(attribute, H5T_NATIVE_UINT8, &number), "H5Awrite", 0);
    }

    TId Group;
    TGrowingDataset Codes;
    TGrowingDataset RangeCodes;
    TGrowingDataset SampleNumbers;
};

// The file, in memory until it is complete.
class THdf5Image {
public:
    THdf5Image() : file_(Create()) {}

    hid_t File() const { return file_; }

    std::string Bytes() const
    {
        // The superblock takes the file's final size only when flushed.
        Checked(H5Fflush(file_, H5F_SCOPE_GLOBAL), "H5Fflush", 0);
        const ssize_t size = H5Fget_file_image(file_, nullptr, 0);
        if (size < 0)
            Fail("H5Fget_file_image");
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (H5Fget_file_image(file_, bytes.data(), bytes.size()) != size)
            Fail("H5Fget_file_image");
        return bytes;
    }

private:
    static TId Create()
    {
        // Without this the library prints its stack of errors for every failed call.
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        const TId access(H5Pcreate(H5P_FILE_ACCESS), H5Pclose, "H5Pcreate");
        Checked(H5Pset_fapl_core(access, ImageIncrement, false), "H5Pset_fapl_core", 0);
        return TId(H5Fcreate("adataview-export.h5", H5F_ACC_TRUNC, H5P_DEFAULT, access), H5Fclose, "H5Fcreate");
    }

    TId file_;
};

void WriteHeaderAttributes(hid_t file, const std::string& firstFileName)
{
    const auto head = diffchunks::TDIFFChunk::New();
    head->LoadHeadFromFile(firstFileName);
    std::vector<std::string> written;
    for (const diffchunks::THeaderEntry& entry : head->Headers) {
        // The first entry of a name is the one readers take.
        if (entry.Name == adata::ScanCountName
            || std::find(written.begin(), written.end(), entry.Name) != written.end())
            continue;
        WriteStringAttribute(file, entry.Name, entry.Value);
        written.push_back(entry.Name);
    }
}

}  // namespace

void ExportHdf5(const adata::TRecording& recording, const std::string& outputFileName)
{
    const THdf5Image image;
    std::array<std::unique_ptr<TChannelGroup>, adata::ChannelCount> groups;
    std::vector<std::string> scanCounts;
    std::vector<std::string> sourceFiles;
    std::vector<std::uint64_t> sampleNumbers;
    adata::ReadRecordingChannelColumns(
        recording, [&](const adata::TRecordingPart& part, adata::TAdataChannelColumns&& columns) {
            if (scanCounts.empty())
                WriteHeaderAttributes(image.File(), part.FileName);
            scanCounts.push_back(adata::ScanCountText(columns.ScanCount));
            sourceFiles.push_back(fw::ExtractFileName(part.FileName));
            std::size_t from = 0;
            for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
                const std::size_t count = columns.Counts[channel];
                if (count == 0)
                    continue;
                if (!groups[channel])
                    groups[channel] = std::make_unique<TChannelGroup>(image.File(), channel);
                TChannelGroup& group = *groups[channel];
                group.Codes.Append(std::span<const std::int16_t>(columns.Codes).subspan(from, count));
                group.RangeCodes.Append(std::span<const std::uint8_t>(columns.RangeCodes).subspan(from, count));
                sampleNumbers.resize(count);
                for (std::size_t i = 0; i < count; ++i)
                    sampleNumbers[i] = part.FirstSampleNumbers[channel] + i;
                group.SampleNumbers.Append(std::span<const std::uint64_t>(sampleNumbers));
                from += count;
            }
        });
    WriteStringsAttribute(image.File(), std::string(adata::ScanCountName), scanCounts);
    WriteStringsAttribute(image.File(), "source_files", sourceFiles);
    for (auto& group : groups)
        group.reset();
    const std::string bytes = image.Bytes();
    WriteExportOutput(outputFileName,
                      [&bytes](fw::TStream& output) { output.WriteBuffer(bytes.data(), bytes.size()); });
}

}  // namespace adataview
