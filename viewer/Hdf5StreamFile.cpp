#include "viewer/Hdf5StreamFile.h"

#include <H5FDpublic.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace adataview {

namespace {

// What the file access properties hand the driver's open, copied by the library as bytes.
struct TStreamAccess {
    fw::TStream* Stream = nullptr;
    std::exception_ptr* Failure = nullptr;  // the first exception of the stream
    const bool* Closing = nullptr;
};

// A file the driver opened: the library's own part first, as every driver's file begins.
struct TStreamDriverFile {
    H5FD_t Library{};
    TStreamAccess Access;
    haddr_t Allocated = 0;  // the end of the space the library has taken
    haddr_t Size = 0;       // the stream's
};

TStreamDriverFile& Of(H5FD_t* file)
{
    return *reinterpret_cast<TStreamDriverFile*>(file);
}

const TStreamDriverFile& Of(const H5FD_t* file)
{
    return *reinterpret_cast<const TStreamDriverFile*>(file);
}

// In a catch block: the stream's exception kept for RethrowStreamFailure, and the library
// told that the call failed, which stops the export there. While the file closes, the library
// is told nothing: a close that fails leaves the library's file half torn down, which the
// library trips over when the program ends.
herr_t Failed(TStreamDriverFile& file)
{
    if (!*file.Access.Failure)
        *file.Access.Failure = std::current_exception();
    return *file.Access.Closing ? 0 : -1;
}

H5FD_t* Open(const char*, unsigned, hid_t access, haddr_t)
{
    const auto* info = static_cast<const TStreamAccess*>(H5Pget_driver_info(access));
    if (info == nullptr)
        return nullptr;
    auto* file = new (std::nothrow) TStreamDriverFile{};
    if (file == nullptr)
        return nullptr;
    file->Access = *info;
    try {
        file->Size = static_cast<haddr_t>(info->Stream->Size());
    } catch (...) {
        Failed(*file);
        delete file;
        return nullptr;
    }
    return &file->Library;
}

herr_t Close(H5FD_t* file)
{
    delete &Of(file);
    return 0;
}

// What the library's drivers for a file on disk and in memory tell it (sec2, core): it
// gathers small pieces of metadata and of raw data into larger blocks of the file, so the
// file is laid out as theirs are, and the stream gets few, large writes.
herr_t Query(const H5FD_t*, unsigned long* flags)
{
    *flags = H5FD_FEAT_AGGREGATE_METADATA | H5FD_FEAT_ACCUMULATE_METADATA | H5FD_FEAT_DATA_SIEVE
        | H5FD_FEAT_AGGREGATE_SMALLDATA;
    return 0;
}

haddr_t GetAllocated(const H5FD_t* file, H5FD_mem_t)
{
    return Of(file).Allocated;
}

herr_t SetAllocated(H5FD_t* file, H5FD_mem_t, haddr_t address)
{
    Of(file).Allocated = address;
    return 0;
}

haddr_t GetSize(const H5FD_t* file, H5FD_mem_t)
{
    return Of(file).Size;
}

// Bytes past the stream's end read as zeros, as from a file on disk.
herr_t Read(H5FD_t* opened, H5FD_mem_t, hid_t, haddr_t address, size_t size, void* buffer)
{
    TStreamDriverFile& file = Of(opened);
    try {
        const std::size_t stored = address < file.Size ? std::min<haddr_t>(size, file.Size - address) : 0;
        if (stored != 0) {
            file.Access.Stream->SetPosition(static_cast<std::int64_t>(address));
            file.Access.Stream->ReadBuffer(buffer, stored);
        }
        std::memset(static_cast<char*>(buffer) + stored, 0, size - stored);
        return 0;
    } catch (...) {
        return Failed(file);
    }
}

herr_t Write(H5FD_t* opened, H5FD_mem_t, hid_t, haddr_t address, size_t size, const void* buffer)
{
    TStreamDriverFile& file = Of(opened);
    try {
        file.Access.Stream->SetPosition(static_cast<std::int64_t>(address));
        file.Access.Stream->WriteBuffer(buffer, size);
        file.Size = std::max<haddr_t>(file.Size, address + size);
        return 0;
    } catch (...) {
        return Failed(file);
    }
}

// The file ends where the library's space does: space it took last and never wrote is
// zeros. A stream cannot be made shorter; the library gives back no space it has written
// when it only appends, and bytes past its end would be read by no reader.
herr_t Truncate(H5FD_t* opened, hid_t, hbool_t)
{
    TStreamDriverFile& file = Of(opened);
    if (file.Allocated <= file.Size)
        return 0;
    const char zero = 0;
    return Write(opened, H5FD_MEM_DEFAULT, H5P_DEFAULT, file.Allocated - 1, 1, &zero);
}

// The largest offset a stream takes.
constexpr haddr_t MaxAddress = (haddr_t{1} << 63) - 1;

// The callbacks the library needs of a driver of one file that it neither locks nor syncs:
// the stream is the export's own until it is complete, and the export syncs it.
const H5FD_class_t StreamDriver = {
    .name = "adataview_stream",
    .maxaddr = MaxAddress,
    // Closing the file closes every object in it, so that none outlives the stream.
    .fc_degree = H5F_CLOSE_STRONG,
    .terminate = nullptr,
    // No driver's block in the superblock: any HDF5 reader opens the file with its own.
    .sb_size = nullptr,
    .sb_encode = nullptr,
    .sb_decode = nullptr,
    .fapl_size = sizeof(TStreamAccess),
    .fapl_get = nullptr,
    .fapl_copy = nullptr,
    .fapl_free = nullptr,
    .dxpl_size = 0,
    .dxpl_copy = nullptr,
    .dxpl_free = nullptr,
    .open = Open,
    .close = Close,
    .cmp = nullptr,
    .query = Query,
    .get_type_map = nullptr,
    .alloc = nullptr,
    .free = nullptr,
    .get_eoa = GetAllocated,
    .set_eoa = SetAllocated,
    .get_eof = GetSize,
    .get_handle = nullptr,
    .read = Read,
    .write = Write,
    .flush = nullptr,
    .truncate = Truncate,
    .lock = nullptr,
    .unlock = nullptr,
    .fl_map = H5FD_FLMAP_DICHOTOMY,
};

}  // namespace

THdf5StreamFile::THdf5StreamFile(fw::TStream& stream, hid_t creation)
{
    driver_ = hdf5::Checked(H5FDregister(&StreamDriver), "H5FDregister");
    const hid_t access = H5Pcreate(H5P_FILE_ACCESS);
    try {
        hdf5::Checked(access, "H5Pcreate");
        const TStreamAccess info{&stream, &streamFailure_, &closing_};
        hdf5::Checked(H5Pset_driver(access, driver_, &info), "H5Pset_driver", 0);
        file_ = H5Fcreate("adataview-export.h5", H5F_ACC_TRUNC, creation, access);
        if (file_ < 0) {
            RethrowStreamFailure();
            hdf5::FailCall("H5Fcreate");
        }
    } catch (...) {
        if (access >= 0)
            H5Pclose(access);
        H5FDunregister(driver_);
        throw;
    }
    H5Pclose(access);
}

THdf5StreamFile::~THdf5StreamFile()
{
    closing_ = true;
    if (file_ >= 0)
        H5Fclose(file_);
    H5FDunregister(driver_);
}

void THdf5StreamFile::Close()
{
    closing_ = true;
    const herr_t closed = H5Fclose(std::exchange(file_, -1));
    RethrowStreamFailure();
    if (closed < 0)
        hdf5::FailCall("H5Fclose");
}

void THdf5StreamFile::RethrowStreamFailure() const
{
    if (streamFailure_)
        std::rethrow_exception(streamFailure_);
}

}  // namespace adataview
