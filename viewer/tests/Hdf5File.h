#pragma once
// An exported HDF5 file read back through the library, with the few reads the viewer's tests
// need.

#include <hdf5.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace adataview::hdf5file {

inline hid_t Opened(hid_t id, const std::string& what)
{
    if (id < 0)
        throw std::runtime_error("cannot open " + what);
    return id;
}

// An identifier a read opened, closed as the read ends.
template <herr_t (*Close)(hid_t)>
class THandle {
public:
    THandle(hid_t id, const std::string& what) : id_(Opened(id, what)) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(id_); }
    operator hid_t() const { return id_; }

private:
    hid_t id_;
};

class TExportedFile {
public:
    explicit TExportedFile(const std::string& fileName)
        : file_(H5Fopen(fileName.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), fileName)
    {
    }

    // A dataset of one dimension, read whole.
    template <class T>
    std::vector<T> Values(const std::string& path, hid_t memoryType) const
    {
        const THandle<H5Dclose> dataset(H5Dopen2(file_, path.c_str(), H5P_DEFAULT), path);
        const THandle<H5Sclose> space(H5Dget_space(dataset), path);
        std::vector<T> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
        if (H5Dread(dataset, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
            throw std::runtime_error("cannot read " + path);
        return values;
    }

    std::vector<std::string> Strings(const std::string& path) const
    {
        const THandle<H5Tclose> type(VariableString(), "a string type");
        std::vector<std::string> strings;
        for (char* text : Values<char*>(path, type)) {
            strings.emplace_back(text);
            H5free_memory(text);
        }
        return strings;
    }

    // The string attribute name of the object at path ("." for the file's own).
    std::string StringAttribute(const std::string& name, const std::string& path = ".") const
    {
        const THandle<H5Aclose> attribute(H5Aopen_by_name(file_, path.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT),
                                          "attribute " + name);
        const THandle<H5Tclose> type(VariableString(), "a string type");
        char* text = nullptr;
        if (H5Aread(attribute, type, &text) < 0)
            throw std::runtime_error("cannot read attribute " + name);
        const std::string value(text);
        H5free_memory(text);
        return value;
    }

    // A numeric attribute of the object at path, its elements as doubles.
    std::vector<double> NumbersAttribute(const std::string& name, const std::string& path) const
    {
        const THandle<H5Aclose> attribute(H5Aopen_by_name(file_, path.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT),
                                          "attribute " + name);
        const THandle<H5Sclose> space(H5Aget_space(attribute), name);
        std::vector<double> values(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
        if (H5Aread(attribute, H5T_NATIVE_DOUBLE, values.data()) < 0)
            throw std::runtime_error("cannot read attribute " + name);
        return values;
    }

    // The names of the links of the group at path, in the order they were made.
    std::vector<std::string> LinksInCreationOrder(const std::string& path) const
    {
        std::vector<std::string> names;
        if (H5Literate_by_name(file_, path.c_str(), H5_INDEX_CRT_ORDER, H5_ITER_INC, nullptr, AddName, &names,
                               H5P_DEFAULT)
            < 0)
            throw std::runtime_error("cannot list the links of " + path + " in creation order");
        return names;
    }

    hid_t Id() const { return file_; }

private:
    static hid_t VariableString()
    {
        const hid_t type = H5Tcopy(H5T_C_S1);
        H5Tset_size(type, H5T_VARIABLE);
        return type;
    }

    static herr_t AddName(hid_t, const char* name, const H5L_info_t*, void* names)
    {
        static_cast<std::vector<std::string>*>(names)->emplace_back(name);
        return 0;
    }

    THandle<H5Fclose> file_;
};

}  // namespace adataview::hdf5file
