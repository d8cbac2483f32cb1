#include "viewer/Hdf5Export.h"

#include <hdf5.h>
#include <hdf5_hl.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "adata/AdataSplit.h"
#include "adata/ScanCountText.h"
#include "container/DIFFChunk.h"
#include "framework/Exception.h"
#include "framework/FileNames.h"
#include "viewer/ExportOutput.h"
#include "viewer/ExportVolts.h"
#include "viewer/Hdf5Errors.h"
#include "viewer/Hdf5StreamFile.h"

namespace adataview {

namespace {

constexpr hsize_t ChunkElements = hsize_t{1} << 16;
// Level 1: the codes compress about as well as at higher levels, at a fraction of the time.
// The chunks are deflated here, on two threads, and written as they are (TChunkWriter).
constexpr unsigned DeflateLevel = 1;

using hdf5::Checked;

// What went wrong outside the HDF5 library (zlib's deflate).
[[noreturn]] void Fail(const char* what)
{
    throw fw::Exception("Cannot write the HDF5 file: " + std::string(what) + " failed");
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

// characterSet: H5T_CSET_ASCII, or H5T_CSET_UTF8 for file names, which are UTF-8 bytes.
TId VariableString(H5T_cset_t characterSet)
{
    TId type(H5Tcopy(H5T_C_S1), H5Tclose, "H5Tcopy");
    Checked(H5Tset_size(type, H5T_VARIABLE), "H5Tset_size", 0);
    Checked(H5Tset_cset(type, characterSet), "H5Tset_cset", 0);
    return type;
}

std::string ChannelGroupName(std::size_t channel)
{
    return "channel_" + std::to_string(channel);
}

// No object keeps the time it was made: the same recording exports to the same bytes.
// propertyClass: H5P_GROUP_CREATE or H5P_DATASET_CREATE.
TId UntimedCreation(hid_t propertyClass)
{
    TId properties(H5Pcreate(propertyClass), H5Pclose, "H5Pcreate");
    Checked(H5Pset_obj_track_times(properties, false), "H5Pset_obj_track_times", 0);
    return properties;
}

void WriteStringAttribute(hid_t object, const std::string& name, const std::string& value)
{
    const TId type = VariableString(H5T_CSET_ASCII);
    const TId space(H5Screate(H5S_SCALAR), H5Sclose, "H5Screate");
    const TId attribute(H5Acreate2(object, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                        "H5Acreate2");
    const char* text = value.c_str();
    Checked(H5Awrite(attribute, type, &text), "H5Awrite", 0);
}

// A list that grows with the parts, one string a part, as a dataset: an attribute lives in
// its object's header, whose messages HDF5 keeps under 64 KiB, some 4,000 strings.
void WriteStringsDataset(hid_t file, const std::string& name, H5T_cset_t characterSet,
                         const std::vector<std::string>& values)
{
    const TId type = VariableString(characterSet);
    const hsize_t size = values.size();
    const TId space(H5Screate_simple(1, &size, nullptr), H5Sclose, "H5Screate_simple");
    const TId dataset(
        H5Dcreate2(file, name.c_str(), type, space, H5P_DEFAULT, UntimedCreation(H5P_DATASET_CREATE), H5P_DEFAULT),
        H5Dclose, "H5Dcreate2");
    std::vector<const char*> texts;
    for (const std::string& value : values)
        texts.push_back(value.c_str());
    Checked(H5Dwrite(dataset, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, texts.data()), "H5Dwrite", 0);
}

// One chunk of a dataset on its way to the file: shuffled, then deflated, as the dataset's
// filters would make it, so that every reader of HDF5 undoes it as it undoes theirs. Its
// buffers are kept from batch to batch, as fresh memory costs more than the copies.
// How deflate looks for repeats in a dataset's shuffled bytes. Codes and range codes offer
// runs of one byte (a range held, the high byte of a quiet signal) between noise, in which a
// search for longer matches spends most of the export's time for a few per cent; sample
// numbers repeat every 256 in their low byte, which only that search finds.
enum class TRepeats { Runs, Matches };

// What a dataset holds that is a function of the sample number alone, so that every channel's
// dataset of it holds the same whole chunk at the same offset.
enum class TSeries { None, SampleNumbers, Times };

struct TChunkJob {
    hid_t Dataset = -1;
    TRepeats Repeats = TRepeats::Matches;
    hsize_t Offset = 0;  // of its first element
    std::size_t ElementSize = 1;
    // A whole chunk of a series, which every channel's dataset of it holds alike at Offset.
    TSeries Series = TSeries::None;
    std::string Raw;  // the elements of a whole chunk
    std::string Filtered;
    bool Ready = false;  // Filtered taken from an alike chunk
};

// A thread's deflate stream and shuffle buffer, kept for all its chunks: a stream set up
// afresh for each would take and clear hundreds of kilobytes each time.
class TChunkFilter {
public:
    TChunkFilter()
    {
        for (const auto& [repeats, strategy] :
             {std::pair{TRepeats::Runs, Z_RLE}, std::pair{TRepeats::Matches, Z_DEFAULT_STRATEGY}})
            if (deflateInit2(&Stream(repeats), static_cast<int>(DeflateLevel), Z_DEFLATED, MAX_WBITS, 8, strategy)
                != Z_OK)
                Fail("deflateInit2");
    }
    TChunkFilter(const TChunkFilter&) = delete;
    TChunkFilter& operator=(const TChunkFilter&) = delete;
    ~TChunkFilter()
    {
        for (z_stream& stream : streams_)
            deflateEnd(&stream);
    }

    void Filter(TChunkJob& job)
    {
        const std::size_t size = job.Raw.size();
        const std::size_t elements = size / job.ElementSize;
        shuffled_.resize(size);
        for (std::size_t byte = 0; byte < job.ElementSize; ++byte)
            for (std::size_t i = 0; i < elements; ++i)
                shuffled_[byte * elements + i] = job.Raw[i * job.ElementSize + byte];
        z_stream& stream = Stream(job.Repeats);
        job.Filtered.resize(deflateBound(&stream, static_cast<uLong>(size)));
        deflateReset(&stream);
        stream.next_in = reinterpret_cast<Bytef*>(shuffled_.data());
        stream.avail_in = static_cast<uInt>(size);
        stream.next_out = reinterpret_cast<Bytef*>(job.Filtered.data());
        stream.avail_out = static_cast<uInt>(job.Filtered.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
            Fail("deflate");
        job.Filtered.resize(stream.total_out);
    }

private:
    z_stream& Stream(TRepeats repeats) { return streams_[repeats == TRepeats::Runs ? 0 : 1]; }

    std::array<z_stream, 2> streams_{};
    std::string shuffled_;
};

// The chunks of every dataset of the file, gathered and compressed a batch at a time on two
// threads, then written in turn: the library's own filters run on one thread only, and
// deflate is most of the export's work.
class TChunkWriter {
public:
    void Add(hid_t dataset, TRepeats repeats, hsize_t offset, std::size_t elementSize, TSeries series,
             std::string_view raw)
    {
        if (used_ == jobs_.size())
            jobs_.emplace_back();
        TChunkJob& job = jobs_[used_++];
        job.Dataset = dataset;
        job.Repeats = repeats;
        job.Offset = offset;
        job.ElementSize = elementSize;
        job.Series = series;
        job.Raw.assign(raw);
        if (used_ == BatchSize)
            Flush();
    }

    void Flush()
    {
        // The channels of a regular recording number their samples alike: a whole chunk of
        // sample numbers, or of times, is filtered once, for all of them.
        for (std::size_t i = 0; i < used_; ++i) {
            TChunkJob& job = jobs_[i];
            const auto alike = job.Series != TSeries::None ? series_.find({job.Series, job.Offset}) : series_.end();
            job.Ready = alike != series_.end();
            if (job.Ready)
                job.Filtered = alike->second;
        }
        const auto filterEveryOther = [this](std::size_t first, TChunkFilter& filter) {
            for (std::size_t i = first; i < used_; i += 2)
                if (!jobs_[i].Ready)
                    filter.Filter(jobs_[i]);
        };
        // Every other chunk on each thread: the batch holds chunks of every kind in turn.
        auto second = std::async(used_ < 2 ? std::launch::deferred : std::launch::async, filterEveryOther, 1,
                                 std::ref(filters_[1]));
        filterEveryOther(0, filters_[0]);
        second.get();
        for (std::size_t i = 0; i < used_; ++i) {
            const TChunkJob& job = jobs_[i];
            if (job.Series != TSeries::None && !job.Ready)
                Keep(job);
            Checked(H5Dwrite_chunk(job.Dataset, H5P_DEFAULT, 0, &job.Offset, job.Filtered.size(), job.Filtered.data()),
                    "H5Dwrite_chunk", 0);
        }
        used_ = 0;
    }

private:
    static constexpr std::size_t BatchSize = 32;
    // Whole chunks of a series kept for the channels behind: those of the parts being written
    // and many before, as a channel's samples reach an offset within a few parts of another's.
    static constexpr std::size_t KeptChunks = 64;

    // A series' lowest offset gives way to the new one's, so that what is kept does not grow
    // with the recording.
    void Keep(const TChunkJob& job)
    {
        if (!series_.emplace(std::pair{job.Series, job.Offset}, job.Filtered).second)
            return;
        std::size_t& kept = keptOfSeries_[static_cast<std::size_t>(job.Series)];
        if (++kept > KeptChunks) {
            series_.erase(series_.lower_bound({job.Series, 0}));
            --kept;
        }
    }

    std::vector<TChunkJob> jobs_;
    std::size_t used_ = 0;
    std::array<TChunkFilter, 2> filters_;                        // a thread's each
    std::map<std::pair<TSeries, hsize_t>, std::string> series_;  // filtered whole chunks of a series, by offset
    std::array<std::size_t, 3> keptOfSeries_{};                  // by TSeries
};

// A dataset that grows as the parts come, a whole chunk at a time.
class TGrowingDataset {
public:
    TGrowingDataset(TChunkWriter& writer, hid_t group, const char* name, hid_t fileType, std::size_t elementSize,
                    TRepeats repeats)
        : writer_(writer),
          dataset_(Create(group, name, fileType)),
          repeats_(repeats),
          elementSize_(elementSize),
          stage_(ChunkElements * elementSize, '\0')
    {
    }

    template <class T>
    void Append(std::span<const T> values)
    {
        AppendWith(values.size(), [&values](std::size_t from, std::size_t count, char* to) {
            std::memcpy(to, values.data() + from, count * sizeof(T));
        });
    }

    // valueOf(first), valueOf(first + 1), ... valueOf(first + count - 1), of the sample numbers
    // first to first + count - 1: the dataset holds valueOf(0), valueOf(1), ... in all.
    template <class ValueOf>
    void AppendSeries(TSeries series, std::uint64_t first, std::size_t count, const ValueOf& valueOf)
    {
        series_ = series;
        AppendWith(count, [first, &valueOf](std::size_t from, std::size_t n, char* to) {
            for (std::size_t i = 0; i < n; ++i) {
                const auto value = valueOf(first + from + i);
                std::memcpy(to + i * sizeof value, &value, sizeof value);
            }
        });
    }

    hid_t Id() const { return dataset_; }

    // The last chunk, filled up with zeros past the dataset's end, which readers never see.
    void Finish()
    {
        if (filled_ != 0) {
            std::fill(stage_.begin() + static_cast<std::ptrdiff_t>(filled_ * elementSize_), stage_.end(), '\0');
            Hand();
        }
        Checked(H5Dset_extent(dataset_, &size_), "H5Dset_extent", 0);
    }

private:
    static_assert(std::endian::native == std::endian::little, "the datasets' elements are little-endian");

    static TId Create(hid_t group, const char* name, hid_t fileType)
    {
        const hsize_t empty = 0;
        const hsize_t unlimited = H5S_UNLIMITED;
        const TId space(H5Screate_simple(1, &empty, &unlimited), H5Sclose, "H5Screate_simple");
        const TId properties = UntimedCreation(H5P_DATASET_CREATE);
        Checked(H5Pset_chunk(properties, 1, &ChunkElements), "H5Pset_chunk", 0);
        Checked(H5Pset_fill_time(properties, H5D_FILL_TIME_NEVER), "H5Pset_fill_time", 0);
        Checked(H5Pset_shuffle(properties), "H5Pset_shuffle", 0);
        Checked(H5Pset_deflate(properties, DeflateLevel), "H5Pset_deflate", 0);
        return TId(H5Dcreate2(group, name, fileType, space, H5P_DEFAULT, properties, H5P_DEFAULT), H5Dclose,
                   "H5Dcreate2");
    }

    // put(from, count, to) writes the elements from to from + count - 1 of what is appended.
    template <class Put>
    void AppendWith(std::size_t count, const Put& put)
    {
        // Grown once for all the chunks this hands to the writer.
        const hsize_t end = size_ + count;
        Checked(H5Dset_extent(dataset_, &end), "H5Dset_extent", 0);
        for (std::size_t from = 0; from < count;) {
            const std::size_t n = std::min<std::size_t>(count - from, ChunkElements - filled_);
            put(from, n, stage_.data() + filled_ * elementSize_);
            filled_ += n;
            from += n;
            size_ += n;
            if (filled_ == ChunkElements)
                Hand();
        }
    }

    // The chunk being filled goes to the writer.
    void Hand()
    {
        writer_.Add(dataset_, repeats_, chunks_ * ChunkElements, elementSize_,
                    filled_ == ChunkElements ? series_ : TSeries::None, stage_);
        filled_ = 0;
        ++chunks_;
    }

    TChunkWriter& writer_;
    TId dataset_;
    TRepeats repeats_;
    TSeries series_ = TSeries::None;
    std::size_t elementSize_;
    std::string stage_;       // the chunk being filled
    std::size_t filled_ = 0;  // its elements
    hsize_t chunks_ = 0;      // handed to the writer
    hsize_t size_ = 0;        // elements appended
};

// The links of a group listed in the order they were made, by every reader: HDF5 lists them
// by name otherwise, channel_10 before channel_2. Not the attributes: the library keeps those
// of such an order apart, where it fails on a long name that their usual place refuses in
// its own words.
void TrackLinkOrder(hid_t properties)
{
    Checked(H5Pset_link_creation_order(properties, H5P_CRT_ORDER_TRACKED | H5P_CRT_ORDER_INDEXED),
            "H5Pset_link_creation_order", 0);
}

void WriteNumbersAttribute(hid_t object, const char* name, hid_t fileType, hid_t memoryType, const void* values,
                           hsize_t count)
{
    const TId space(count == 0 ? H5Screate(H5S_SCALAR) : H5Screate_simple(1, &count, nullptr), H5Sclose, "H5Screate");
    const TId attribute(H5Acreate2(object, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose, "H5Acreate2");
    Checked(H5Awrite(attribute, memoryType, values), "H5Awrite", 0);
}

// A channel's group: its datasets, its number, and what turns its codes into volts and its
// sample numbers into seconds.
class TChannelGroup {
public:
    TChannelGroup(TChunkWriter& writer, hid_t file, std::size_t channel, const TExportOptions& options,
                  const adata::TCodeScales& scales)
        : group_(Create(file, channel), H5Gclose, "H5Gcreate2"),
          codes_(writer, group_, "code", H5T_STD_I16LE, sizeof(std::int16_t), TRepeats::Runs),
          rangeCodes_(writer, group_, "range", H5T_STD_U8LE, sizeof(std::uint8_t), TRepeats::Runs),
          sampleNumbers_(writer, group_, "sample_number", H5T_STD_U64LE, sizeof(std::uint64_t), TRepeats::Matches),
          rate_(options.Rate)
    {
        const auto number = static_cast<std::uint8_t>(channel);
        WriteNumbersAttribute(group_, "channel", H5T_STD_U8LE, H5T_NATIVE_UINT8, &number, 0);
        WriteStringAttribute(group_, "units", "V");
        std::array<double, adata::RangeCodeCount> scale{};
        std::array<double, adata::RangeCodeCount> offset{};
        for (std::size_t code = 0; code < adata::RangeCodeCount; ++code) {
            scale[code] = scales[code] ? scales[code]->Scale : std::numeric_limits<double>::quiet_NaN();
            offset[code] = scales[code] ? scales[code]->Offset : std::numeric_limits<double>::quiet_NaN();
        }
        WriteNumbersAttribute(group_, "range_scale", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, scale.data(), scale.size());
        WriteNumbersAttribute(group_, "range_offset", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, offset.data(), offset.size());
        if (options.Volts)
            volts_.emplace(writer, group_, "volts", H5T_IEEE_F32LE, sizeof(float), TRepeats::Runs);
        if (rate_) {
            const double step = 1 / *rate_;
            WriteNumbersAttribute(group_, "time_step", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, &step, 0);
            times_.emplace(writer, group_, "time", H5T_IEEE_F64LE, sizeof(double), TRepeats::Matches);
            Checked(H5DSset_scale(times_->Id(), "time"), "H5DSset_scale", 0);
            for (const TGrowingDataset* dataset : {&codes_, &rangeCodes_, volts_ ? &*volts_ : nullptr})
                if (dataset != nullptr)
                    Checked(H5DSattach_scale(dataset->Id(), times_->Id(), 0), "H5DSattach_scale", 0);
        }
    }

    // The channel's samples of a part, from its sample number first.
    void Append(std::span<const std::int16_t> codes, std::span<const std::uint8_t> rangeCodes, std::uint64_t first,
                TExportVolts& volts)
    {
        codes_.Append(codes);
        rangeCodes_.Append(rangeCodes);
        sampleNumbers_.AppendSeries(TSeries::SampleNumbers, first, codes.size(), [](std::uint64_t n) { return n; });
        if (volts_) {
            voltsStage_.resize(codes.size());
            for (std::size_t i = 0; i < codes.size(); ++i)
                voltsStage_[i] = static_cast<float>(
                    volts.Volts(codes[i], rangeCodes[i]).value_or(std::numeric_limits<double>::quiet_NaN()));
            volts_->Append(std::span<const float>(voltsStage_));
        }
        if (times_)
            times_->AppendSeries(TSeries::Times, first, codes.size(),
                                 [rate = *rate_](std::uint64_t n) { return static_cast<double>(n) / rate; });
    }

    void Finish()
    {
        for (TGrowingDataset* dataset :
             {&codes_, &rangeCodes_, &sampleNumbers_, volts_ ? &*volts_ : nullptr, times_ ? &*times_ : nullptr})
            if (dataset != nullptr)
                dataset->Finish();
    }

private:
    static hid_t Create(hid_t file, std::size_t channel)
    {
        const TId properties = UntimedCreation(H5P_GROUP_CREATE);
        TrackLinkOrder(properties);
        return H5Gcreate2(file, ChannelGroupName(channel).c_str(), H5P_DEFAULT, properties, H5P_DEFAULT);
    }

    TId group_;
    TGrowingDataset codes_;
    TGrowingDataset rangeCodes_;
    TGrowingDataset sampleNumbers_;
    std::optional<TGrowingDataset> volts_;
    std::optional<TGrowingDataset> times_;
    std::optional<double> rate_;
    std::vector<float> voltsStage_;
};

// The header entries become text attributes of their own names, the first of each name, as
// readers take it. An entry with no name, or with a NUL byte, where HDF5's names and strings
// end, would not come out as it is: the export is refused rather than a header changed.
void CheckHeaderEntry(const diffchunks::THeaderEntry& entry, const std::string& fileName)
{
    const std::string refused = "Cannot write the HDF5 file: ";
    if (entry.Name.empty())
        throw fw::Exception(refused + "a header entry of " + fileName
                            + " has an empty name, which an HDF5 attribute cannot have");
    if (entry.Name.find('\0') != std::string::npos)
        throw fw::Exception(refused + "the name of a header entry of " + fileName
                            + " holds a NUL byte, which would end an HDF5 attribute's name");
    if (entry.Value.find('\0') != std::string::npos)
        throw fw::Exception(refused + "the header entry " + entry.Name + " of " + fileName
                            + " holds a NUL byte, which would end an HDF5 string");
}

void WriteHeaderAttributes(hid_t file, const std::string& firstFileName)
{
    const auto head = diffchunks::TDIFFChunk::New();
    head->LoadHeadFromFile(firstFileName);
    std::vector<std::string> written;
    for (const diffchunks::THeaderEntry& entry : head->Headers) {
        // The first entry of a name is the one readers take. The part's own number and whether
        // it is the last tell of the first part alone; the split's identifier is the recording's.
        if (entry.Name == adata::ScanCountName || entry.Name == adata::SplitPartName
            || entry.Name == adata::SplitFinalName
            || std::find(written.begin(), written.end(), entry.Name) != written.end())
            continue;
        CheckHeaderEntry(entry, firstFileName);
        WriteStringAttribute(file, entry.Name, entry.Value);
        written.push_back(entry.Name);
    }
}

// A part later than the first may hold a channel that the first lacks, whose group is then
// made after those of higher channels. The groups are linked again in channel order, which
// readers list them in (TrackLinkOrder).
void LinkInChannelOrder(hid_t file, const std::vector<std::size_t>& madeInOrder)
{
    if (std::is_sorted(madeInOrder.begin(), madeInOrder.end()))
        return;
    const auto aside = [](std::size_t channel) { return ChannelGroupName(channel) + ".unordered"; };
    for (const std::size_t channel : madeInOrder)
        Checked(
            H5Lmove(file, ChannelGroupName(channel).c_str(), file, aside(channel).c_str(), H5P_DEFAULT, H5P_DEFAULT),
            "H5Lmove", 0);
    std::vector<std::size_t> channels = madeInOrder;
    std::sort(channels.begin(), channels.end());
    for (const std::size_t channel : channels)
        Checked(
            H5Lmove(file, aside(channel).c_str(), file, ChannelGroupName(channel).c_str(), H5P_DEFAULT, H5P_DEFAULT),
            "H5Lmove", 0);
}

void WriteScanCounts(hid_t file, const std::vector<std::uint32_t>& scanCounts)
{
    const hsize_t size = scanCounts.size();
    const TId space(H5Screate_simple(1, &size, nullptr), H5Sclose, "H5Screate_simple");
    const TId dataset(H5Dcreate2(file, "scan_count", H5T_STD_U32LE, space, H5P_DEFAULT,
                                 UntimedCreation(H5P_DATASET_CREATE), H5P_DEFAULT),
                      H5Dclose, "H5Dcreate2");
    Checked(H5Dwrite(dataset, H5T_NATIVE_UINT32, H5S_ALL, H5S_ALL, H5P_DEFAULT, scanCounts.data()), "H5Dwrite", 0);
}

// The recording's samples of the channels asked for and its header entries into file, part
// by part; the channels it holds.
TChannelSet WriteRecording(const adata::TRecording& recording, hid_t file, const TExportOptions& options)
{
    TChunkWriter writer;
    std::array<std::unique_ptr<TChannelGroup>, adata::ChannelCount> groups;
    std::vector<std::size_t> madeInOrder;
    TChannelSet present;
    TExportVolts volts(options.Warn);
    std::vector<std::string> scanCountTexts;
    std::vector<std::uint32_t> scanCounts;
    std::vector<std::string> sourceFiles;
    adata::ReadRecordingChannelColumns(
        recording, [&](const adata::TRecordingPart& part, adata::TAdataChannelColumns&& columns) {
            if (scanCounts.empty())
                WriteHeaderAttributes(file, part.FileName);
            scanCountTexts.push_back(adata::ScanCountText(columns.ScanCount));
            scanCounts.push_back(columns.ScanCount);
            sourceFiles.push_back(fw::ExtractFileName(part.FileName));
            volts.SetHeader(columns);
            std::size_t from = 0;
            for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
                const std::size_t count = columns.Counts[channel];
                if (count == 0)
                    continue;
                present.set(channel);
                if (options.Channels.test(channel)) {
                    if (!groups[channel]) {
                        groups[channel] =
                            std::make_unique<TChannelGroup>(writer, file, channel, options, volts.Scales());
                        madeInOrder.push_back(channel);
                    }
                    groups[channel]->Append(std::span<const std::int16_t>(columns.Codes).subspan(from, count),
                                            std::span<const std::uint8_t>(columns.RangeCodes).subspan(from, count),
                                            part.FirstSampleNumbers[channel], volts);
                }
                from += count;
            }
        });
    for (const auto& group : groups)
        if (group)
            group->Finish();
    writer.Flush();
    LinkInChannelOrder(file, madeInOrder);
    WriteStringsDataset(file, std::string(adata::ScanCountName), H5T_CSET_ASCII, scanCountTexts);
    WriteScanCounts(file, scanCounts);
    WriteStringsDataset(file, "source_files", H5T_CSET_UTF8, sourceFiles);
    return present;
}

}  // namespace

TChannelSet ExportHdf5(const adata::TRecording& recording, const std::string& outputFileName,
                       const TExportOptions& options)
{
    TChannelSet present;
    WriteSeekableExportOutput(outputFileName, adata::PartIdentities(recording), [&](fw::TStream& output) {
        const TId creation(H5Pcreate(H5P_FILE_CREATE), H5Pclose, "H5Pcreate");
        TrackLinkOrder(creation);
        THdf5StreamFile file(output, creation);
        try {
            present = WriteRecording(recording, file.Id(), options);
            file.Close();
        } catch (...) {
            file.RethrowStreamFailure();
            throw;
        }
    });
    return present;
}

}  // namespace adataview
