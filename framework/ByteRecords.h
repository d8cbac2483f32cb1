#pragma once
// Plain values written to bytes and read back, little-endian, for the files a program keeps for
// itself (its cache). The reader checks every length against what is left, so bytes that were
// cut short or damaged end the reading with ERecordError instead of a read past their end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/Exception.h"

namespace fw {

class ERecordError : public Exception {
public:
    using Exception::Exception;
};

class TByteWriter {
public:
    template <typename T>
    requires std::is_integral_v<T>
    void Put(T value)
    {
        static_assert(std::endian::native == std::endian::little, "records are written on little-endian machines");
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <typename T>
    requires std::is_integral_v<T>
    void PutAll(std::span<const T> values)
    {
        Put<std::uint64_t>(values.size());
        bytes_.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
    }
    void PutText(std::string_view text)
    {
        Put<std::uint64_t>(text.size());
        bytes_.append(text);
    }

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class TByteReader {
public:
    explicit TByteReader(std::span<const char> bytes) : bytes_(bytes) {}

    template <typename T>
    requires std::is_integral_v<T> T Get()
    {
        T value;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }
    // Reads a count written by PutAll and hands out that many values, each to add.
    template <typename T, typename Add>
    void GetAll(Add&& add)
    {
        const std::uint64_t count = Get<std::uint64_t>();
        if (count > Left() / sizeof(T))
            throw ERecordError("A record is cut short");
        const char* values = Take(static_cast<std::size_t>(count) * sizeof(T));
        for (std::uint64_t i = 0; i < count; ++i) {
            T value;
            std::memcpy(&value, values + i * sizeof(T), sizeof value);
            add(value);
        }
    }
    std::string GetText()
    {
        const std::uint64_t size = Get<std::uint64_t>();
        if (size > Left())
            throw ERecordError("A record is cut short");
        return std::string(Take(static_cast<std::size_t>(size)), static_cast<std::size_t>(size));
    }

    std::size_t Left() const { return bytes_.size() - position_; }

private:
    const char* Take(std::size_t size)
    {
        if (size > Left())
            throw ERecordError("A record is cut short");
        const char* at = bytes_.data() + position_;
        position_ += size;
        return at;
    }

    std::span<const char> bytes_;
    std::size_t position_ = 0;
};

}  // namespace fw
