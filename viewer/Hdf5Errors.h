#pragma once
// A failed call of the HDF5 library as the exception an export throws, in the library's own
// words from its stack of errors, which the library is kept from printing. No Qt.

#include <hdf5.h>

namespace adataview::hdf5 {

// "Cannot write the HDF5 file: CALL failed: " and what the library says of it: the call's
// own description, then the innermost one, which names the cause ("unable to create
// attribute: object header message is too large"); the words are left out when the stack
// holds none.
[[noreturn]] void FailCall(const char* call);

// id or status, when the call did not fail.
hid_t Checked(hid_t id, const char* call);
void Checked(herr_t status, const char* call, int);

// The library prints its stack of errors to the standard error for every failed call unless
// told not to; FailCall puts it into the exception instead. The setting is the process's, so
// it is put back when this ends.
class TQuietLibraryErrors {
public:
    TQuietLibraryErrors();
    TQuietLibraryErrors(const TQuietLibraryErrors&) = delete;
    TQuietLibraryErrors& operator=(const TQuietLibraryErrors&) = delete;
    ~TQuietLibraryErrors();

private:
    H5E_auto2_t print_ = nullptr;
    void* printData_ = nullptr;
};

}  // namespace adataview::hdf5
