#include "python/PythonErrors.h"

#include "adata/AdataColumns.h"
#include "container/DIFFErrors.h"
#include "framework/ErrorText.h"
#include "framework/Exception.h"

namespace py = pybind11;

namespace diffchunks_python {

std::string FileNameBytes(const py::handle& path)
{
    std::string name = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
    // The system takes a name up to its first NUL: the rest would be dropped without a word.
    if (name.find('\0') != std::string::npos)
        throw py::value_error("embedded null byte");
    return name;
}

py::str MessageText(const std::string& message)
{
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "surrogateescape"));
}

namespace {

// OSError made from the errno value is the subclass Python's own open raises for it
// (FileNotFoundError, PermissionError, IsADirectoryError, ...), with errno, strerror and
// filename set; strerror is the library's message. Where no subclass stands for the errno
// (EINVAL for a FIFO or a device), the class does not tell why, so the reason follows the
// message, as the programs print it: "Cannot open file fifo.adata: Not a regular file".
void RaiseOSError(const fw::EStreamError& error)
{
    if (error.ErrorNumber() == 0) {
        PyErr_SetObject(PyExc_OSError, MessageText(error.Message()).ptr());
        return;
    }
    const py::object fileName = error.FileName().empty() ? py::object(py::none()) : MessageText(error.FileName());
    const auto osError = [&](const std::string& text) {
        return py::reinterpret_borrow<py::object>(PyExc_OSError)(error.ErrorNumber(), MessageText(text), fileName);
    };
    py::object raised = osError(error.Message());
    if (Py_TYPE(raised.ptr()) == reinterpret_cast<PyTypeObject*>(PyExc_OSError))
        raised = osError(fw::ExceptionMessageWithReason(error));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised.ptr())), raised.ptr());
}

}  // namespace

void RegisterExceptions(py::module_& module)
{
    static py::exception<diffchunks::EDIFFError> formatError(module, "FormatError", PyExc_ValueError);
    formatError.doc() = "Chunk bytes the reader refuses, or a chunk the writer cannot write; a ValueError.";
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const diffchunks::EDIFFError& error) {
            PyErr_SetObject(formatError.ptr(), MessageText(error.Message()).ptr());
        } catch (const adata::EAdataError& error) {
            PyErr_SetObject(formatError.ptr(), MessageText(error.Message()).ptr());
        } catch (const fw::EStreamError& error) {
            RaiseOSError(error);
        } catch (const fw::EOutOfMemory& error) {
            PyErr_SetObject(PyExc_MemoryError, MessageText(error.Message()).ptr());
        } catch (const fw::Exception& error) {
            PyErr_SetObject(PyExc_ValueError, MessageText(error.Message()).ptr());
        }
    });
}

}  // namespace diffchunks_python
