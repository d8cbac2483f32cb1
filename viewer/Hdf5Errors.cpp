/*
 * Turns failed HDF5 calls into exceptions that carry the library's own reasons, and keeps the
 * library from printing them itself. The Checked functions pass a good result through and hand a
 * negative one to FailCall, which reads the error stack and throws.
 */
#include "viewer/Hdf5Errors.h"

#include <string>
#include <vector>

#include "framework/Exception.h"

namespace adataview::hdf5 {

namespace {

// What the library says of its call that just failed; empty when its stack holds nothing.
std::string LibraryErrorText()
{
    std::vector<std::string> descriptions;  // the call's first
    H5Ewalk2(
        H5E_DEFAULT, H5E_WALK_DOWNWARD,
        [](unsigned, const H5E_error2_t* error, void* found) -> herr_t {
            if (error->desc != nullptr && *error->desc != '\0')
                static_cast<std::vector<std::string>*>(found)->emplace_back(error->desc);
            return 0;
        },
        &descriptions);
    if (descriptions.empty())
        return {};
    if (descriptions.size() == 1)
        return descriptions.front();
    // The outermost call says what was attempted and the innermost why it failed; those between
    // are left out.
    return descriptions.front() + ": " + descriptions.back();
}

}  // namespace

void FailCall(const char* call)
{
    // Read before any other HDF5 call, which could clear the stack.
    const std::string why = LibraryErrorText();
    throw fw::Exception("Cannot write the HDF5 file: " + std::string(call) + " failed"
                        + (why.empty() ? "" : ": " + why));
}

hid_t Checked(hid_t id, const char* call)
{
    if (id < 0)
        FailCall(call);
    return id;
}

// The unnamed int serves only to tell this overload from the one for ids.
void Checked(herr_t status, const char* call, int)
{
    if (status < 0)
        FailCall(call);
}

TQuietLibraryErrors::TQuietLibraryErrors()
{
    // The handler in force is saved for the destructor to put back. Turning it off stops the
    // printing alone: errors still gather on the stack for FailCall.
    H5Eget_auto2(H5E_DEFAULT, &print_, &printData_);
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

TQuietLibraryErrors::~TQuietLibraryErrors()
{
    H5Eset_auto2(H5E_DEFAULT, print_, printData_);
}

}  // namespace adataview::hdf5
