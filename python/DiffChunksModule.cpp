// diffchunks._core: the Python binding of the DIFF chunk container and of the raw log
// conversion. Every rule of the format stays in the C++ library; this file only moves values
// across and turns the library's exceptions into Python's.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "container/DIFFChunks.h"
#include "framework/Exception.h"
#include "framework/ReplaceFileStream.h"
#include "python/AdataModule.h"
#include "python/PythonErrors.h"

namespace py = pybind11;
using diffchunks::TDIFFChunk;

namespace {

// A copy of chunk with its whole subtree, made without a stack frame per level, since a tree
// built from Python may be nested deeper than any file.
std::unique_ptr<TDIFFChunk> CopyTree(const TDIFFChunk& chunk)
{
    auto root = TDIFFChunk::New();
    std::vector<std::pair<const TDIFFChunk*, TDIFFChunk*>> pending{{&chunk, root.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        to->Tag = from->Tag;
        to->Headers = from->Headers;
        to->Data = from->Data;
        for (const auto& child : from->Chunks) {
            auto copy = TDIFFChunk::New();
            pending.emplace_back(child.get(), copy.get());
            to->Chunks.push_back(std::move(copy));
        }
    }
    return root;
}

std::unique_ptr<TDIFFChunk> NewChunk(const std::optional<py::bytes>& tag)
{
    auto chunk = TDIFFChunk::New();
    if (tag)
        chunk->SetTag(std::string(*tag));
    return chunk;
}

void Save(const TDIFFChunk& chunk, const std::string& fileName)
{
    fw::TReplaceFileStream file(fileName);
    chunk.SaveToStream(file);
    file.Commit();
}

py::list Headers(const TDIFFChunk& chunk)
{
    py::list headers;
    for (const auto& entry : chunk.Headers)
        headers.append(py::make_tuple(py::bytes(entry.Name), py::bytes(entry.Value)));
    return headers;
}

py::list Children(py::object self)
{
    py::list children;
    for (const auto& child : self.cast<TDIFFChunk&>().Chunks)
        children.append(py::cast(child.get(), py::return_value_policy::reference_internal, self));
    return children;
}

// The chunks whose data some view is looking at, with the number of views: their data may not
// be replaced meanwhile, as the views read its bytes in place. The GIL guards it.
std::unordered_map<const TDIFFChunk*, int> lentData;

// What a view of a chunk's data is made over: it keeps the chunk alive and its data lent.
class TDataLoan {
public:
    explicit TDataLoan(py::object chunk) : chunk_(std::move(chunk)) { ++lentData[&Chunk()]; }
    ~TDataLoan()
    {
        if (--lentData[&Chunk()] == 0)
            lentData.erase(&Chunk());
    }
    TDataLoan(const TDataLoan&) = delete;
    TDataLoan& operator=(const TDataLoan&) = delete;

    const TDIFFChunk& Chunk() const { return chunk_.cast<const TDIFFChunk&>(); }

private:
    py::object chunk_;
};

// The data as a read-only view of the chunk's own bytes: a loaded 32 MiB chunk is not
// copied again to be looked at.
py::memoryview DataView(py::object self)
{
    return py::memoryview(py::cast(std::make_unique<TDataLoan>(std::move(self))));
}

// The data is the buffer's bytes in C order, as bytes(memoryview(data)) gives them: a strided
// view (a[::2], a[::-1], a transposed array) is gathered element by element, never read as if
// its elements lay side by side.
void SetData(TDIFFChunk& chunk, const py::buffer& data)
{
    if (lentData.contains(&chunk))
        throw py::buffer_error("the data is still seen through a memoryview; release it before replacing the data");
    Py_buffer view;
    if (PyObject_GetBuffer(data.ptr(), &view, PyBUF_FULL_RO) != 0)
        throw py::error_already_set();
    const std::unique_ptr<Py_buffer, decltype(&PyBuffer_Release)> released(&view, &PyBuffer_Release);
    const auto size = static_cast<std::size_t>(view.len);
    if (PyBuffer_IsContiguous(&view, 'C')) {
        chunk.Data.assign(static_cast<const char*>(view.buf), size);
        return;
    }
    std::string gathered(size, '\0');
    if (PyBuffer_ToContiguous(gathered.data(), &view, view.len, 'C') != 0)
        throw py::error_already_set();
    chunk.Data = std::move(gathered);
}

}  // namespace

PYBIND11_MODULE(_core, module)
{
    module.doc() = "The native part of diffchunks; use the diffchunks package.";
    diffchunks_python::RegisterExceptions(module);

    py::class_<TDataLoan>(module, "_DataLoan", py::buffer_protocol()).def_buffer([](const TDataLoan& loan) {
        const std::string& data = loan.Chunk().Data;
        return py::buffer_info(const_cast<char*>(data.data()), 1, py::format_descriptor<std::uint8_t>::format(), 1,
                               {static_cast<py::ssize_t>(data.size())}, {1}, true);
    });

    py::class_<TDIFFChunk>(module, "Chunk", R"(One chunk of the DIFF container, with its children: a whole chunk tree.

Tags, header names and values, and data are bytes, as in the format. A tag is always
exactly 5 bytes; a new chunk's is five NUL bytes until set_tag or the constructor sets it.
Any 5 bytes are taken and kept, but a file holds only the characters of the tag alphabet
(capital letters, digits, space and a few marks and symbols): any other byte, a lower-case
letter for one, is no error; it is written as code 0, as the NUL byte is, and so is read
back as a NUL byte.)")
        .def(py::init(&NewChunk), py::arg("tag") = py::none(),
             "An empty chunk; tag, when given, must be 5 bytes (FormatError otherwise).")
        .def_static(
            "load",
            [](const py::object& path) { return TDIFFChunk::CreateFromFile(diffchunks_python::FileNameBytes(path)); },
            py::arg("path"),
            "The chunk at the start of the file (str, bytes or os.PathLike). FormatError when the "
            "bytes are refused, OSError when the file cannot be opened or read.")
        .def_static(
            "from_bytes", [](const py::bytes& bytes) { return TDIFFChunk::CreateFromString(std::string(bytes)); },
            py::arg("data"), "The chunk that begins at the first byte of data. FormatError when refused.")
        .def(
            "to_bytes", [](const TDIFFChunk& chunk) { return py::bytes(chunk.SaveToString()); },
            "The chunk's bytes as a file holds them, a tag byte outside the alphabet packed as the NUL byte "
            "is. FormatError when the tree is nested too deep or a payload is too long to be written.")
        .def(
            "save",
            [](const TDIFFChunk& chunk, const py::object& path) {
                Save(chunk, diffchunks_python::FileNameBytes(path));
            },
            py::arg("path"),
            "Writes the chunk to the file, which is replaced only once the new one is complete, as the "
            "conversion writes. OSError when it cannot be created or written.")
        .def_property_readonly(
            "tag", [](const TDIFFChunk& chunk) { return py::bytes(chunk.Tag); }, "The 5-byte tag.")
        .def_property_readonly("headers", &Headers, "The header entries as a list of (name, value) pairs, in order.")
        .def_property_readonly("children", &Children,
                               "The child chunks, in order; each stays valid while this chunk lives and keeps it.")
        .def_property("data", &DataView, &SetData,
                      "The data: a read-only memoryview of the chunk's bytes (bytes(chunk.data) copies it). "
                      "Assign any bytes-like object to replace it with its bytes in C order, as "
                      "bytes(memoryview(value)) gives them.")
        .def(
            "header",
            [](TDIFFChunk& chunk, const py::bytes& name) -> py::object {
                const auto* entry = chunk.FindHeader(std::string(name));
                return entry != nullptr ? py::object(py::bytes(entry->Value)) : py::object(py::none());
            },
            py::arg("name"), "The value of the first entry of that name, or None.")
        .def(
            "set_tag", [](TDIFFChunk& chunk, const py::bytes& tag) { chunk.SetTag(std::string(tag)); }, py::arg("tag"),
            "Sets the tag; FormatError, and the tag unchanged, unless it is exactly 5 bytes. The bytes "
            "themselves are not tested: one outside the tag alphabet is saved as the NUL byte is.")
        .def(
            "add_header",
            [](TDIFFChunk& chunk, const py::bytes& name, const py::bytes& value) {
                return chunk.AddHeader(std::string(name), std::string(value));
            },
            py::arg("name"), py::arg("value"), "Appends an entry, even when one of that name exists; gives its index.")
        .def(
            "set_header",
            [](TDIFFChunk& chunk, const py::bytes& name, const py::bytes& value) {
                chunk.SetHeader(std::string(name), std::string(value));
            },
            py::arg("name"), py::arg("value"), "Sets the first entry of that name, or appends one.")
        .def(
            "delete_header", [](TDIFFChunk& chunk, const py::bytes& name) { chunk.DeleteHeader(std::string(name)); },
            py::arg("name"), "Removes every entry of that name.")
        .def(
            "add_chunk", [](TDIFFChunk& chunk, const TDIFFChunk& child) { return chunk.AddChunk(CopyTree(child)); },
            py::arg("child"),
            "Appends a copy of child with its whole subtree and gives its index; later changes to child "
            "do not reach the copy, which is children[index].");

    diffchunks_python::DefineAdataModule(
        module.def_submodule("adata", "ADATA files: samples as numpy arrays, conversion."));
}
