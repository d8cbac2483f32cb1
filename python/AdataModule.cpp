/*
 * Gives Python the reading of ADATA files and recordings, the conversion of samples to volts and
 * the conversion of raw logs. The functions turn Python arguments into plain C++ values, release
 * the interpreter's lock for the long work and take it back before they build the result. Columns
 * reach Python as numpy arrays, either wrapped around memory already read or made first and filled
 * in place. Long reads of recordings and conversions call back between pieces to let a signal end
 * them. DefineAdataModule binds all this to names in the module.
 */
#include "python/AdataModule.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataRecordingReads.h"
#include "export_tool/LogContents.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/SourceDevice.h"
#include "python/PythonErrors.h"
#include "python/RecordingColumns.h"
#include "python/SampleVolts.h"

namespace py = pybind11;

namespace diffchunks_python {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // The form of std::equal with both ends gives false for names of different length, so a mere
    // beginning of a name does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, which a plain char can have for bytes above
        // 127, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

rawlog::TSourceDevice DeviceNamed(const std::string& name)
{
    for (const auto& model : rawlog::SourceDevices)
        if (SameNameIgnoringCase(model.Name, name))
            return model.Device;
    // Raised in Python as ValueError. The names in the message are written out by hand, so a
    // device added to SourceDevices has to be added here too.
    throw py::value_error("unknown device " + name + "; the devices are Kestrel, Tamsin-8 and Tamsin-16");
}

// A numpy array over a column, which the array then owns: the samples are not copied.
template <class Element, class T>
py::array_t<Element> ColumnArray(fw::TLargeVector<T>&& column)
{
    // The column's memory is read as Element without conversion, so the sizes must agree. A 16-bit
    // word of 0xFFFF read as int16 is -1.
    static_assert(sizeof(Element) == sizeof(T));
    // The vector moves to the heap because the array outlives this call. The capsule is the
    // array's base object: numpy keeps it as long as the array or a view of it lives, and its
    // release deletes the vector.
    auto* held = new fw::TLargeVector<T>(std::move(column));
    const py::capsule owner(held, [](void* memory) { delete static_cast<fw::TLargeVector<T>*>(memory); });
    return py::array_t<Element>(static_cast<py::ssize_t>(held->size()), reinterpret_cast<const Element*>(held->data()),
                                owner);
}

py::dict RangeTextsByCode(const std::array<std::optional<std::string>, adata::RangeCodeCount>& texts)
{
    py::dict byCode;
    // A code without a text gets no key at all, so Python tells the two apart with a lookup, not
    // by comparing with None.
    for (std::size_t code = 0; code < texts.size(); ++code)
        if (texts[code])
            byCode[py::int_(code)] = MessageText(*texts[code]);
    return byCode;
}

using TCodes = py::array_t<std::int16_t, py::array::c_style | py::array::forcecast>;
using TBytes = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>;

void CheckSameLength(const py::array& a, const py::array& b)
{
    // The loops over the columns take their count from codes alone, so this check has to come
    // before they run. It compares the number of elements, not the shapes.
    if (a.size() != b.size())
        throw py::value_error("the columns differ in length: " + std::to_string(a.size()) + " and "
                              + std::to_string(b.size()));
}

// The pair that both volts methods return: the array and a list of the warnings as Python strings.
// It makes Python objects, so the caller must hold the interpreter's lock.
py::tuple VoltsAndWarnings(py::array_t<double>&& volts, const std::vector<std::string>& warnings)
{
    py::list texts;
    for (const std::string& text : warnings)
        texts.append(MessageText(text));
    return py::make_tuple(std::move(volts), texts);
}

py::tuple VoltsOf(const TSampleVolts& rule, const TCodes& codes, const TBytes& rangeCodes)
{
    // TCodes and TBytes have already turned the arguments into contiguous arrays of the right
    // element type, copying where needed, so that plain pointers can walk them.
    CheckSameLength(codes, rangeCodes);
    py::array_t<double> volts(codes.size());
    // The pointers are taken while the lock is held, since asking an array for them touches Python
    // objects; the unlocked block below uses nothing but these pointers and C++ values.
    const std::int16_t* const codesAt = codes.data();
    const std::uint8_t* const rangeCodesAt = rangeCodes.data();
    double* const voltsAt = volts.mutable_data();
    std::vector<std::string> warnings;
    {
        py::gil_scoped_release unlocked;
        warnings = rule.Convert(codesAt, rangeCodesAt, static_cast<std::size_t>(codes.size()), voltsAt);
    }
    return VoltsAndWarnings(std::move(volts), warnings);
}

py::tuple ChannelVoltsOf(const TSampleVolts& rule, const TCodes& codes, const TBytes& rangeCodes,
                         const TBytes& channels, std::uint8_t channel)
{
    CheckSameLength(codes, rangeCodes);
    CheckSameLength(codes, channels);
    const std::int16_t* const codesAt = codes.data();
    const std::uint8_t* const rangeCodesAt = rangeCodes.data();
    const std::uint8_t* const channelsAt = channels.data();
    const auto count = static_cast<std::size_t>(codes.size());
    // A first pass counts the channel's samples so that the result has exactly one place for each.
    // With channels 0 1 0 1 and channel 1 the count is 2, and the second pass writes the volts of
    // rows 1 and 3 to places 0 and 1. The lock is back when the lambda returns, before the array
    // is made.
    const std::size_t channelCount = [&] {
        py::gil_scoped_release unlocked;
        return static_cast<std::size_t>(std::count(channelsAt, channelsAt + count, channel));
    }();
    py::array_t<double> volts(static_cast<py::ssize_t>(channelCount));
    double* const voltsAt = volts.mutable_data();
    std::vector<std::string> warnings;
    {
        py::gil_scoped_release unlocked;
        warnings = rule.ConvertChannel(codesAt, rangeCodesAt, channelsAt, count, channel, voltsAt);
    }
    return VoltsAndWarnings(std::move(volts), warnings);
}

py::dict ScalesByCode(const TSampleVolts& rule)
{
    py::dict byCode;
    // The index in Scales is the range code. A range whose text gives no volts has no scale and is
    // left out of the dict.
    for (std::size_t code = 0; code < rule.Scales().size(); ++code)
        if (const std::optional<adata::TCodeScale>& scale = rule.Scales()[code])
            byCode[py::int_(code)] = py::make_tuple(scale->Scale, scale->Offset);
    return byCode;
}

py::dict ReadColumns(const py::object& path)
{
    // The name is taken from the Python object before the lock is released; the load then works on
    // a plain string.
    const std::string fileName = FileNameBytes(path);
    adata::TAdataColumns columns = [&] {
        py::gil_scoped_release unlocked;
        return adata::LoadAdataColumns(fileName);
    }();
    py::dict read;
    // Each column is moved into its array, so columns no longer holds the samples after these
    // lines.
    read["code"] = ColumnArray<std::int16_t>(std::move(columns.Samples));
    read["range"] = ColumnArray<std::uint8_t>(std::move(columns.RangeCodes));
    read["channel"] = ColumnArray<std::uint8_t>(std::move(columns.Channels));
    // astype makes a copy as int64, the type that the recording's columns have too. In uint32 a
    // difference such as 3 - 5 would wrap to 4294967294 instead of giving -2.
    read["sample_number"] = ColumnArray<std::uint32_t>(std::move(columns.SampleNumbers)).attr("astype")("int64");
    read["range_texts"] = RangeTextsByCode(columns.RangeTexts);
    read["scan_count"] = columns.ScanCount;
    // Made when the four columns have been moved out, so it may draw only on what is left in
    // columns, such as the range texts.
    read["volts"] = TSampleVolts(columns);
    return read;
}

// Called between pieces of a long read, which runs without the interpreter's lock: a signal
// (Ctrl-C) raises as its handler does, and ends the read.
void RaiseOnSignal()
{
    // The callers run without the lock, and PyErr_CheckSignals needs it, as it runs Python's
    // signal handlers. The exception carries the handler's error through the C++ read back to
    // Python. Python runs its handlers only in the main thread, so a read in another thread is not
    // ended this way.
    py::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() != 0)
        throw py::error_already_set();
}

// New arrays for rows rows of the columns read_columns gives, put in read; made, not filled,
// so that their memory is first touched by the rows written to it.
TRowPlaces PutRowArrays(py::dict& read, std::uint64_t rows)
{
    const auto size = static_cast<py::ssize_t>(rows);
    py::array_t<std::int16_t> code(size);
    py::array_t<std::uint8_t> range(size);
    py::array_t<std::uint8_t> channel(size);
    py::array_t<std::int64_t> sampleNumber(size);
    // The places are raw pointers into the four arrays. They hold only as long as the arrays do,
    // which is why the arrays go into read: the dict keeps them alive after the local handles are
    // gone.
    const TRowPlaces places{reinterpret_cast<std::uint16_t*>(code.mutable_data()), range.mutable_data(),
                            channel.mutable_data(), sampleNumber.mutable_data()};
    read["code"] = code;
    read["range"] = range;
    read["channel"] = channel;
    read["sample_number"] = sampleNumber;
    return places;
}

py::object WarningText(const std::optional<std::string>& warning)
{
    // Both branches are made py::object because the conditional operator needs one common type for
    // a string and None.
    return warning ? py::object(MessageText(*warning)) : py::object(py::none());
}

py::dict ReadRecordingColumns(const py::object& path)
{
    const std::string fileName = FileNameBytes(path);
    const TRecordingLayout recording = [&] {
        py::gil_scoped_release unlocked;
        return FindRecordingLayout(fileName);
    }();
    py::list parts;
    // Each part starts where the ones before it end: parts of 100, 50 and 30 words start at rows
    // 0, 100 and 150. PartFileNames and Parts run in parallel, so one index serves both.
    std::uint64_t firstRow = 0;
    std::uint64_t scanCount = 0;
    for (std::size_t part = 0; part < recording.Parts.size(); ++part) {
        parts.append(py::make_tuple(py::bytes(recording.Recording.PartFileNames[part]), firstRow));
        firstRow += recording.Parts[part].WordCount;
        scanCount += recording.Parts[part].Header.ScanCount;
    }
    py::dict read;
    // The first part's header speaks for the whole recording, so there must be at least one part.
    read["range_texts"] = RangeTextsByCode(recording.Parts.front().Header.RangeTexts);
    read["volts"] = TSampleVolts(recording.Parts.front().Header);
    read["scan_count"] = scanCount;
    read["parts"] = parts;
    read["warning"] = WarningText(recording.Recording.Warning);
    const TRowPlaces places = PutRowArrays(read, recording.RowCount());
    {
        // The inner scope matters on failure too: when the read throws, the lock is taken back on
        // leaving the block, before read and parts, which are Python objects, are released.
        py::gil_scoped_release unlocked;
        ReadRecordingRows(recording, places, RaiseOnSignal);
    }
    return read;
}

adata::TIndexedRecording OpenRecordingIndex(const py::object& path)
{
    const std::string fileName = FileNameBytes(path);
    // The lock stays released until the function returns, which works because the result is a
    // plain C++ object; pybind11 wraps it after the lock is back.
    py::gil_scoped_release unlocked;
    return adata::IndexRecording(fileName, RaiseOnSignal);
}

py::list PartsOf(const adata::TIndexedRecording& recording)
{
    py::list parts;
    // The same running sum as in ReadRecordingColumns, here over the word counts kept in the
    // index, so no file is read again.
    std::uint64_t firstRow = 0;
    for (std::size_t part = 0; part < recording.Parts.size(); ++part) {
        parts.append(py::make_tuple(py::bytes(recording.Recording.PartFileNames[part]), firstRow));
        firstRow += recording.Parts[part].Layout.WordCount;
    }
    return parts;
}

std::uint64_t ScanCountOf(const adata::TIndexedRecording& recording)
{
    std::uint64_t scans = 0;
    for (const adata::TPartIndex& part : recording.Parts)
        scans += part.Layout.Header.ScanCount;
    return scans;
}

py::tuple ReadChannel(const adata::TIndexedRecording& recording, std::uint8_t channel, std::uint64_t first,
                      std::uint64_t last)
{
    // last is clipped before first, so that first never exceeds it and the unsigned difference
    // cannot wrap. For a channel of 10 samples, 8 to 20 becomes 8 to 10, 15 to 20 becomes 10 to 10
    // and 5 to 2 becomes 2 to 2, both empty. Negative bounds, or a channel above 255, do not get
    // this far: pybind11 refuses them with a TypeError.
    last = std::min(last, recording.ChannelLength(channel));
    first = std::min(first, last);
    py::array_t<std::int16_t> codes(static_cast<py::ssize_t>(last - first));
    py::array_t<std::uint8_t> rangeCodes(static_cast<py::ssize_t>(last - first));
    std::int16_t* const codesAt = codes.mutable_data();
    std::uint8_t* const rangeCodesAt = rangeCodes.mutable_data();
    {
        py::gil_scoped_release unlocked;
        adata::ReadChannelSamples(recording, channel, first, last, codesAt, rangeCodesAt, RaiseOnSignal);
    }
    return py::make_tuple(codes, rangeCodes);
}

py::dict ReadRows(const adata::TIndexedRecording& recording, std::uint64_t first, std::uint64_t last)
{
    // Clipped in the same order as in ReadChannel, here against the rows of all parts.
    last = std::min(last, recording.RowCount());
    first = std::min(first, last);
    py::dict read;
    const TRowPlaces places = PutRowArrays(read, last - first);
    // An empty range skips the read and gives the four arrays with no elements, so the dict has
    // the same keys either way.
    if (first < last) {
        py::gil_scoped_release unlocked;
        ReadRecordingRows(recording, first, last, places, RaiseOnSignal);
    }
    return read;
}

// The set numbers, in increasing order.
template <std::size_t N>
std::vector<unsigned> SetNumbers(const std::bitset<N>& numbers)
{
    std::vector<unsigned> set;
    // With bits 0 and 3 set this gives 0 and 3, which Python receives as a list.
    for (std::size_t number = 0; number < N; ++number)
        if (numbers[number])
            set.push_back(static_cast<unsigned>(number));
    return set;
}

}  // namespace

// Each class is bound before the functions that return it, so that their generated signatures show
// its Python name. None of the classes has a constructor in Python: their objects come only from
// the functions and properties here.
void DefineAdataModule(py::module_ module)
{
    py::class_<TSampleVolts>(module, "SampleVolts",
                             "The volts of a file's or a recording's samples by its header's range texts.")
        .def_property_readonly("scales", &ScalesByCode,
                               "(scale, offset) by range code, for each range whose text gives volts: "
                               "volts = code * scale + offset.")
        .def("volts", &VoltsOf, py::arg("code"), py::arg("range"),
             "The volts of the samples (a new float64 array, NaN where the range gives none) and why each range "
             "among them that gives none does not.")
        .def("channel_volts", &ChannelVoltsOf, py::arg("code"), py::arg("range"), py::arg("channel"), py::arg("number"),
             "As volts, for the samples of channel number only, in order.");

    module.def("read_columns", &ReadColumns, py::arg("path"),
               "The columns of an ADATA file as a dict of numpy arrays and values; diffchunks.adata.read "
               "wraps them.");
    module.def("read_recording_columns", &ReadRecordingColumns, py::arg("path"),
               "The columns of the recording the ADATA file belongs to, its parts joined, as read_columns "
               "gives them, with the parts' file names (bytes) and first rows, and the warning text when a "
               "later file ends the recording (None otherwise); diffchunks.adata.read_recording wraps them.");

    // The helpers above that take the recording as their first parameter become its methods and
    // properties, with that parameter as self.
    py::class_<adata::TIndexedRecording>(module, "IndexedRecording",
                                         "A recording and its index; diffchunks.adata.Recording wraps it.")
        .def_property_readonly("parts", &PartsOf, "Each part's file name (bytes) and first row.")
        .def_property_readonly(
            "range_texts",
            [](const adata::TIndexedRecording& recording) {
                // A new dict is built at each access, so changes made to it in Python do not reach
                // the recording.
                return RangeTextsByCode(recording.Parts.front().Layout.Header.RangeTexts);
            },
            "The first part's range texts by code.")
        .def_property_readonly(
            "volts",
            [](const adata::TIndexedRecording& recording) {
                // The rule is also made anew at each access; code that converts many pieces does
                // well to keep the object.
                return TSampleVolts(recording.Parts.front().Layout.Header);
            },
            "The volts of its samples, by the first part's range texts.")
        .def_property_readonly("scan_count", &ScanCountOf, "The parts' scan counts added up.")
        .def_property_readonly(
            "warning",
            [](const adata::TIndexedRecording& recording) { return WarningText(recording.Recording.Warning); },
            "Why the recording ends before a later file, or None.")
        .def_property_readonly("row_count", &adata::TIndexedRecording::RowCount, "The samples of all parts.")
        .def("channels", &adata::TIndexedRecording::Channels, "The channels present, in increasing order.")
        .def("channel_length", &adata::TIndexedRecording::ChannelLength, py::arg("channel"),
             "The channel's samples in all parts.")
        .def("read_channel", &ReadChannel, py::arg("channel"), py::arg("first"), py::arg("last"),
             "The codes and range codes of the channel's samples first to last (exclusive, clipped to its length), "
             "as two new arrays, read from the parts that hold them.")
        .def("read_rows", &ReadRows, py::arg("first"), py::arg("last"),
             "The columns of rows first to last (exclusive, clipped to the row count), as read_recording_columns "
             "gives them.");
    module.def("open_recording_index", &OpenRecordingIndex, py::arg("path"),
               "The recording the ADATA file belongs to, with each part's index, made in one pass over its words; "
               "diffchunks.adata.open_recording wraps it.");

    py::class_<rawlog::TConversionSummary>(module, "ConversionSummary", "What a conversion did.")
        .def_readonly("words_converted", &rawlog::TConversionSummary::WordsConverted,
                      "Packed sample words written, in all files.")
        .def_readonly("scan_count", &rawlog::TConversionSummary::ScanCount, "The files' scan counts added up.")
        .def_readonly("words_left_out", &rawlog::TConversionSummary::WordsLeftOut,
                      "Whole words of the log that were not converted (past the first 8,388,608 without split).")
        .def_readonly("files_written", &rawlog::TConversionSummary::FilesWritten, "ADATA files written.")
        .def_readonly("bytes_left_out", &rawlog::TConversionSummary::BytesLeftOut,
                      "Bytes after the log's last whole word, which no word holds (0 to 3).")
        .def_property_readonly(
            "channels", [](const rawlog::TConversionSummary& summary) { return SetNumbers(summary.Contents.Channels); },
            "The channels of the converted samples, in increasing order.")
        .def_property_readonly(
            "range_codes",
            [](const rawlog::TConversionSummary& summary) { return SetNumbers(summary.Contents.RangeCodes); },
            "The range codes of the converted samples, in increasing order.")
        .def("__repr__", [](const rawlog::TConversionSummary& summary) {
            // The text leaves out the bytes left out, the channels and the range codes, which are
            // to be had from the properties.
            return "ConversionSummary(words_converted=" + std::to_string(summary.WordsConverted) + ", scan_count="
                + std::to_string(summary.ScanCount) + ", words_left_out=" + std::to_string(summary.WordsLeftOut)
                + ", files_written=" + std::to_string(summary.FilesWritten) + ")";
        });

    module.def(
        "convert",
        [](const py::object& source, const std::string& device, const py::object& output, bool split) {
            rawlog::TConversionOptions options;
            options.Split = split;
            // Ctrl-C is seen between blocks, and ends the conversion as a failure does.
            options.BetweenBlocks = RaiseOnSignal;
            const std::string sourceName = FileNameBytes(source);
            const std::string outputName = FileNameBytes(output);
            // An unknown device raises here, before the conversion has begun.
            const rawlog::TSourceDevice kind = DeviceNamed(device);
            // Declared outside the unlocked block because the note and the result below need it
            // once the lock is back.
            rawlog::TConversionSummary summary;
            {
                py::gil_scoped_release unlocked;
                summary = rawlog::ConvertRawLog(sourceName, kind, outputName, options);
            }
            // The note needs the channels and range codes found by the conversion, so it comes
            // after the output is written. Where Python's filters turn warnings into errors, this
            // call raises and no summary is returned, yet the file is there.
            if (const auto mismatch = rawlog::DeviceMismatchNote(sourceName, kind, summary.Contents))
                py::module_::import("warnings").attr("warn")(MessageText(*mismatch));
            return summary;
        },
        py::arg("source"), py::arg("device"), py::arg("output"), py::arg("split") = false,
        R"(Converts the raw log source into the ADATA file output, as ambrel-convert does.

device is "Kestrel", "Tamsin-8" or "Tamsin-16", in any case. Without split only the log's
first 8,388,608 words are converted; with split every word is, into output, then output with
.2, .3, ... before its extension. Gives a ConversionSummary, which also tells the channels and
range codes the log held; a UserWarning, ambrel-convert's warning, says where they cannot be
the device's (channels a Tamsin-8 does not have, range codes the device has no range for), and
the file is written all the same. OSError when a file cannot be opened, created or written;
the output is replaced only once complete. A signal (Ctrl-C) stops the conversion between
blocks and raises as its handler does, and no file is written then.)");
}

}  // namespace diffchunks_python
