/*
 * Keeps blocks of bytes as single files in one folder and checks them when they are read back.
 * Store and Load both get the file name from EntryName, so the same kind and key lead to the same
 * file. Store writes the magic, four 8-byte fields, the key and the bytes; Load reads them in that
 * order and gives nothing at the first mismatch. Store ends in DropOldest, which lists the folder
 * afresh, so no index or running total is held in memory.
 */
#include "framework/CacheStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

#include "framework/ByteRecords.h"
#include "framework/CacheFolder.h"
#include "framework/FileEntries.h"
#include "framework/ReplaceFileStream.h"
#include "framework/Streams.h"

namespace fw {
namespace {

constexpr std::string_view EntryMagic = "DFCACHE1";
constexpr std::string_view EntrySuffix = ".cache";
// The magic, the key's and the bytes' sizes, and the two checksums.
constexpr std::size_t EntryHeadSize = 8 + 4 * 8;

// The multiplier is odd, so the product can be undone modulo 2^64, and so can folding the upper
// half onto the lower. For a given state, two different words therefore give different results
// too.
std::uint64_t Mix(std::uint64_t state, std::uint64_t word)
{
    // Each step is a bijection of the state for a given word: no difference is lost.
    state = (state ^ word) * 0xFF51AFD7ED558CCDull;
    return state ^ (state >> 32);
}

std::string Hex(std::uint64_t value)
{
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return text;
}

// False also when the file cannot be opened or read, so DropOldest leaves such a file alone.
bool BeginsAsAnEntry(const std::string& fileName)
{
    try {
        TFileStream file(fileName, TFileMode::OpenReadShareDenyNone);
        std::array<char, EntryMagic.size()> magic{};
        return file.Read(magic.data(), magic.size()) == magic.size()
            && std::string_view(magic.data(), magic.size()) == EntryMagic;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TCacheStore::TCacheStore(std::string folder, std::uint64_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes)
{
}

std::uint64_t TCacheStore::Checksum(std::span<const char> bytes)
{
    // Starting from the size tells inputs apart that the zero padding of the tail would make
    // alike, such as one zero byte and two.
    std::uint64_t state = Mix(0x9E3779B97F4A7C15ull, bytes.size());
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        state = Mix(state, word);
    }
    // The last 0 to 7 bytes, padded with zeros: 11 bytes give one full word and a tail of 3. The
    // tail is mixed in even when it is empty.
    std::uint64_t tail = 0;
    if (i < bytes.size())
        std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    return Mix(Mix(state, tail), 0);
}

std::string TCacheStore::EntryName(std::string_view kind, std::span<const char> key)
{
    return std::string(kind) + "-" + Hex(Checksum(key)) + std::string(EntrySuffix);
}

std::optional<std::vector<char>> TCacheStore::Load(std::string_view kind, std::span<const char> key) const
{
    try {
        TFileStream file(folder_ + EntryName(kind, key), TFileMode::OpenReadShareDenyNone);
        const auto size = static_cast<std::uint64_t>(file.Size());
        // Checked first so that the subtraction for byteCount below cannot wrap. With a 100-byte
        // file and a 10-byte key, byteCount must be 100 - 40 - 10 = 50.
        if (size < EntryHeadSize + key.size())
            return std::nullopt;
        std::vector<char> head(EntryHeadSize);
        if (file.Read(head.data(), head.size()) != head.size())
            return std::nullopt;
        TByteReader fields(head);
        std::array<char, EntryMagic.size()> magic{};
        for (char& c : magic)
            c = fields.Get<char>();
        const auto keySize = fields.Get<std::uint64_t>();
        const auto byteCount = fields.Get<std::uint64_t>();
        const auto keySum = fields.Get<std::uint64_t>();
        const auto byteSum = fields.Get<std::uint64_t>();
        if (std::string_view(magic.data(), magic.size()) != EntryMagic || keySize != key.size()
            || byteCount != size - EntryHeadSize - keySize || keySum != Checksum(key))
            return std::nullopt;
        // Different keys can share a checksum, and with it a file name, so the key itself is
        // compared byte by byte.
        std::vector<char> storedKey(key.size());
        if (file.Read(storedKey.data(), storedKey.size()) != storedKey.size()
            || !std::equal(storedKey.begin(), storedKey.end(), key.begin(), key.end()))
            return std::nullopt;
        // By now byteCount is known to equal what the file's size leaves for it, so a damaged
        // count cannot ask for a huge buffer.
        std::vector<char> bytes(static_cast<std::size_t>(byteCount));
        if (file.Read(bytes.data(), bytes.size()) != bytes.size() || Checksum(bytes) != byteSum)
            return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        // Missing, unreadable or changed while read: as good as absent.
        return std::nullopt;
    }
}

void TCacheStore::Store(std::string_view kind, std::span<const char> key, std::span<const char> bytes) const
{
    const std::string name = EntryName(kind, key);
    TByteWriter head;
    // The order and width of these fields must stay as Load reads them, and their sum must stay
    // EntryHeadSize.
    for (const char c : EntryMagic)
        head.Put(c);
    head.Put<std::uint64_t>(key.size());
    head.Put<std::uint64_t>(bytes.size());
    head.Put(Checksum(key));
    head.Put(Checksum(bytes));
    TReplaceFileStream file(folder_ + name);
    file.WriteBuffer(head.Bytes().data(), head.Bytes().size());
    file.WriteBuffer(key.data(), key.size());
    file.WriteBuffer(bytes.data(), bytes.size());
    // A cache entry need not survive a crash of the system: a lost one is made again.
    file.Commit(TReplaceFileStream::TRenameSync::Later);
    DropOldest(name);
}

void TCacheStore::DropOldest(const std::string& kept) const
{
    std::vector<TFolderFile> files = OwnFilesIn(folder_, "", EntrySuffix);
    std::erase_if(files, [](const TFolderFile& file) {
        // KIND-<16 hexadecimal digits>.cache, as EntryName makes them.
        const std::string_view name = file.Name;
        // OwnFilesIn gave only names ending in the suffix, so this cannot wrap. The least stem is
        // 18: one character of kind, the dash and 16 digits. For "img-0123456789abcdef.cache" it
        // is 20, with the dash at 3 and the digits from 4 to 19.
        const std::size_t stem = name.size() - EntrySuffix.size();
        return stem < 18 || name[stem - 17] != '-'
            || name.substr(stem - 16, 16).find_first_not_of("0123456789abcdef") != std::string_view::npos;
    });
    std::uint64_t total = 0;
    for (const TFolderFile& file : files)
        total += file.Size;
    std::sort(files.begin(), files.end(),
              [](const TFolderFile& a, const TFolderFile& b) { return a.ModifiedTime < b.ModifiedTime; });
    // Sizes 40, 30 and 50, oldest first, with a maximum of 90: the total of 120 falls to 80 after
    // the first, and the loop ends. Files passed over still count, so the total can stay above the
    // maximum.
    for (const TFolderFile& file : files) {
        if (total <= maxBytes_)
            return;
        // The name is compared first, and the file is opened only once its turn to be dropped has
        // come.
        if (file.Name == kept || !BeginsAsAnEntry(folder_ + file.Name))
            continue;
        try {
            RemoveFile(folder_ + file.Name);
            // Reached only when the removal did not throw, so a file that stays is still counted
            // and the next oldest is tried.
            total -= file.Size;
        } catch (const std::exception&) {
            // Held open (Windows) or gone already: the next store tries again.
        }
    }
}

}  // namespace fw
