#pragma once
// A fresh folder for one test, removed with everything in it when the test ends, with the
// few file operations tests need to set up inputs and look at outputs. Names are UTF-8
// bytes, as the programs keep them, on every platform.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace fw::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate = base / ("ambrel-test-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(candidate)) {
                // The owner's alone, as a private temporary folder is made on POSIX systems.
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
                path_ = candidate;
            }
        }
        if (path_.empty())
            throw std::runtime_error("cannot make a temporary folder");
    }
    // A folder that a program ran in can stay in use for a moment after the program has
    // ended under wine: the removal is tried again for a few seconds, and a folder that
    // still cannot go is left behind rather than ending the test run.
    ~TempFolder()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::error_code error;
            std::filesystem::remove_all(path_, error);
            if (!error)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return Utf8(path_ / FromUtf8(name)); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = PathOf(name);
        std::ofstream(FromUtf8(file), std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

    static std::string Read(const std::string& file)
    {
        std::ifstream in(FromUtf8(file), std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::filesystem::path FromUtf8(const std::string& name)
    {
        return std::filesystem::path(std::u8string(name.begin(), name.end()));
    }
    static std::string Utf8(const std::filesystem::path& path)
    {
        const std::u8string name = path.u8string();
        return std::string(name.begin(), name.end());
    }

private:
    std::filesystem::path path_;
};

}  // namespace fw::testing
