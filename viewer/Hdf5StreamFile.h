#pragma once
// An HDF5 file written through a byte stream: a file driver of the library's own kind whose
// reads and writes go to a fw::TStream, at the file's own offsets. HDF5 opens files by name,
// and the file an export replaces its output with has none the library could open (an
// unnamed file on Linux, one shared with no other program on Windows); through the stream the
// library writes there directly, each chunk as it comes, and holds no more of the file than
// its caches. The driver asks the library for the layout its file drivers on disk and in
// memory get, so the file's bytes are those either would write. No Qt.

#include <hdf5.h>

#include <exception>

#include "framework/Streams.h"
#include "viewer/Hdf5Errors.h"

namespace adataview {

class THdf5StreamFile {
public:
    // Creates an HDF5 file in stream, which is empty and outlives this object, with the file
    // creation properties creation. While the file is open the library prints no errors.
    THdf5StreamFile(fw::TStream& stream, hid_t creation);
    // Closes the file and every object still open in it, silently when that fails: a file
    // left unfinished is the caller's to throw away.
    ~THdf5StreamFile();
    THdf5StreamFile(const THdf5StreamFile&) = delete;
    THdf5StreamFile& operator=(const THdf5StreamFile&) = delete;

    hid_t Id() const { return file_; }

    // Writes out what the library still holds and closes the file, every object in it
    // closed, so that the stream holds it whole. Throws as RethrowStreamFailure, or as
    // hdf5::FailCall.
    void Close();

    // When the stream failed under a call of the library (a full disk), throws the stream's
    // own exception, whose words say why where the call's failure only says that; else
    // returns.
    void RethrowStreamFailure() const;

private:
    hdf5::TQuietLibraryErrors quiet_;  // before the first call, until the file is closed
    std::exception_ptr streamFailure_;
    bool closing_ = false;
    hid_t driver_ = -1;
    hid_t file_ = -1;
};

}  // namespace adataview
