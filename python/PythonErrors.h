#pragma once
// What crosses between Python and the library besides chunks: file names, and the library's
// exceptions as Python's.

#include <pybind11/pybind11.h>

#include <string>

namespace diffchunks_python {

// A file name given as str, bytes or os.PathLike, as the file-name bytes the library takes
// (os.fsencode's); ValueError for a name with a NUL byte in it, as Python's open gives.
std::string FileNameBytes(const pybind11::handle& path);

// A message as Python text: bytes that are not UTF-8 (a tag's, a file name's) survive as
// surrogates, so text.encode(errors="surrogateescape") gives the library's bytes back.
pybind11::str MessageText(const std::string& message);

// Makes diffchunks.FormatError (a ValueError) and has the library's exceptions raised as:
// the container's refusals and a chunk that is not an ADATA chunk as FormatError, a file that cannot be opened,
// created, read or written as OSError (the subclass Python's open raises for the system's errno, with errno, strerror
// and filename set, where the system gave one), running out of memory as MemoryError; each with exactly the library's
// message (as strerror for an OSError with an errno, followed by the reason where no subclass of OSError stands for
// the errno), its bytes decoded as file names are (os.fsdecode).
void RegisterExceptions(pybind11::module_& module);

}  // namespace diffchunks_python
