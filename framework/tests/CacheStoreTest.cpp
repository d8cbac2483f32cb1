/*
 * Drives TCacheStore against real files in a temporary folder: what is stored under a kind and a
 * key must come back byte for byte or not at all. Tests reach behind the store by way of
 * EntryName, which tells them the file of an entry, so that they can damage it, age it or look for
 * it in the folder. The maximum given to the constructor decides whether a later Store drops
 * earlier entries.
 */
#include "framework/CacheStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "framework/CacheFolder.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/TempFolder.h"

namespace fw {
namespace {

using testing::TempFolder;

std::span<const char> Bytes(const std::string& text)
{
    // The span only points into the text, so a temporary string passed here lasts just to the end
    // of the calling statement.
    return {text.data(), text.size()};
}

std::optional<std::string> Loaded(const TCacheStore& store, const std::string& kind, const std::string& key)
{
    const auto bytes = store.Load(kind, Bytes(key));
    // Keeps an entry that is not found (nullopt) apart from one found with no bytes (an empty
    // string).
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

TEST(CacheStore, FindsAnEntryUnderItsKindAndVeryKeyOnly)
{
    const TempFolder folder;
    const TCacheStore store(folder.PathOf(""), 1 << 20);
    store.Store("overview", Bytes("part a, 4096 bytes"), Bytes("what was made"));
    store.Store("index", Bytes("part a, 4096 bytes"), Bytes("something else"));
    EXPECT_EQ(Loaded(store, "overview", "part a, 4096 bytes"), "what was made");
    EXPECT_EQ(Loaded(store, "index", "part a, 4096 bytes"), "something else");
    EXPECT_EQ(Loaded(store, "overview", "part a, 4097 bytes"), std::nullopt);
    // Storing again under the same kind and key replaces the entry, and an empty payload is still
    // an entry: the folder keeps two files, one for each kind.
    store.Store("overview", Bytes("part a, 4096 bytes"), Bytes(""));
    EXPECT_EQ(Loaded(store, "overview", "part a, 4096 bytes"), "");
    EXPECT_EQ(testing::FilesIn(folder), 2u);
}

// Every way an entry can be cut short or have a bit flipped on disk: it is then not found,
// never found with other bytes.
TEST(CacheStore, FindsNoEntryCutShortOrDamaged)
{
    const TempFolder folder;
    const TCacheStore store(folder.PathOf(""), 1 << 20);
    const std::string key = "the key of it";
    store.Store("overview", Bytes(key), Bytes("twenty-one bytes here"));
    const std::string file = folder.PathOf(TCacheStore::EntryName("overview", Bytes(key)));
    const std::string whole = TempFolder::Read(file);
    // From the empty file up to one byte short of the whole; the whole file is tried last, to show
    // that the damage alone made the loads fail.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        folder.Write(TCacheStore::EntryName("overview", Bytes(key)), whole.substr(0, size));
        EXPECT_EQ(Loaded(store, "overview", key), std::nullopt) << "cut to " << size;
    }
    // A bit of every byte, each of the eight in turn.
    for (std::size_t byte = 0; byte < whole.size(); ++byte) {
        // Numbers the bit within the whole file, eight to a byte. Byte 10 gives 10 * 8 + 2 = 82,
        // and 82 % 8 = 2 flips the bit of value 4 in that byte.
        const std::size_t bit = byte * 8 + byte % 8;
        std::string damaged = whole;
        damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << (bit % 8)));
        folder.Write(TCacheStore::EntryName("overview", Bytes(key)), damaged);
        EXPECT_EQ(Loaded(store, "overview", key), std::nullopt) << "bit " << bit;
    }
    // An entry with a byte too many is refused as well, so the length must match exactly.
    folder.Write(TCacheStore::EntryName("overview", Bytes(key)), whole + "x");
    EXPECT_EQ(Loaded(store, "overview", key), std::nullopt);
    folder.Write(TCacheStore::EntryName("overview", Bytes(key)), whole);
    EXPECT_EQ(Loaded(store, "overview", key), "twenty-one bytes here");
}

TEST(CacheStore, ChecksumSeesAnyChangeWithinAWord)
{
    std::string bytes(37, 'a');
    const std::uint64_t sum = TCacheStore::Checksum(Bytes(bytes));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        changed[i] = 'b';
        EXPECT_NE(TCacheStore::Checksum(Bytes(changed)), sum) << i;
    }
    // A zero byte at the end must count too, or a text and the same text padded with zeros would
    // share a sum.
    EXPECT_NE(TCacheStore::Checksum(Bytes(bytes + '\0')), sum);
}

// Sets the last write time back by so many hours, so that the order of age does not hang on how
// fast the test runs. The file must exist, since this form of last_write_time throws on failure.
void SetAge(const TempFolder& folder, const std::string& name, int hours)
{
    const auto path = TempFolder::FromUtf8(folder.PathOf(name));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours));
}

// Past its maximum the store drops the entries written longest ago, and no file that is not
// one of its entries: another name, or a file named as one that does not begin as one does.
TEST(CacheStore, DropsItsOldestEntriesAndNoOtherFile)
{
    const TempFolder folder;
    const std::string payload(1000, 'p');
    // Two payloads of 1000 bytes fit, and both entries must still be there for SetAge below; the
    // third brings the payloads to 3000 and makes the store drop entries.
    const TCacheStore store(folder.PathOf(""), 2500);
    store.Store("overview", Bytes("oldest"), Bytes(payload));
    store.Store("overview", Bytes("older"), Bytes(payload));
    SetAge(folder, TCacheStore::EntryName("overview", Bytes("oldest")), 3);
    SetAge(folder, TCacheStore::EntryName("overview", Bytes("older")), 2);
    const std::string notAnEntry(5000, 'n');
    folder.Write("notes.cache", notAnEntry);
    folder.Write("overview-0123456789abcdef.cache", notAnEntry);
    // Older than either entry, so these files would be the first to go if age and name were
    // enough.
    SetAge(folder, "notes.cache", 9);
    SetAge(folder, "overview-0123456789abcdef.cache", 9);

    store.Store("index", Bytes("newest"), Bytes(payload));
    EXPECT_EQ(Loaded(store, "overview", "oldest"), std::nullopt);
    EXPECT_EQ(Loaded(store, "overview", "older"), std::nullopt);
    EXPECT_EQ(Loaded(store, "index", "newest"), payload);
    EXPECT_EQ(testing::NamesIn(folder),
              (std::set<std::string>{"notes.cache", "overview-0123456789abcdef.cache",
                                     TCacheStore::EntryName("index", Bytes("newest"))}));

    // A second store over the same folder with ample room: its two entries join the newest one and
    // the two foreign files, which makes five.
    const TCacheStore roomy(folder.PathOf(""), 1 << 20);
    roomy.Store("overview", Bytes("oldest"), Bytes(payload));
    roomy.Store("overview", Bytes("older"), Bytes(payload));
    EXPECT_EQ(testing::FilesIn(folder), 5u);
}

// The payload of 100 bytes is by itself past the maximum of 10, yet the entry must stay readable
// after its own Store.
TEST(CacheStore, NeverDropsTheEntryJustStored)
{
    const TempFolder folder;
    const TCacheStore store(folder.PathOf(""), 10);
    store.Store("overview", Bytes("key"), Bytes(std::string(100, 'x')));
    EXPECT_EQ(Loaded(store, "overview", "key"), std::string(100, 'x'));
}

}  // namespace
}  // namespace fw
