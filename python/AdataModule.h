#pragma once
// diffchunks.adata: ADATA files from Python.

#include <pybind11/pybind11.h>

namespace diffchunks_python {

void DefineAdataModule(pybind11::module_ module);

}  // namespace diffchunks_python
