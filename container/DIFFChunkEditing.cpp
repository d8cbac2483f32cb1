// TDIFFChunk: making and destroying chunks, and editing their tag, header entries and children.
#include <algorithm>
#include <iterator>

#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "container/DIFFFormat.h"

namespace diffchunks {

namespace {

// Moves the children to the end of the work list, last first, so that the first child is
// taken next. A list left empty takes the children's own storage, so a chain of single
// children is destroyed without allocating.
void PushChildren(TDIFFChunks& pending, TDIFFChunks& children)
{
    if (pending.empty()) {
        pending.swap(children);
        std::reverse(pending.begin(), pending.end());
    } else {
        pending.insert(pending.end(), std::make_move_iterator(children.rbegin()),
                       std::make_move_iterator(children.rend()));
        children.clear();
    }
}

}  // namespace

// Destroying the children by the members' own destructors would recurse once per level, and
// a tree built in memory may be nested far deeper than the stack allows. Each chunk leaves
// its children on the work list before it is destroyed, so its own destructor, a derived
// class's included, runs and finds no subtree left to recurse into.
TDIFFChunk::~TDIFFChunk()
{
    TDIFFChunks pending;
    PushChildren(pending, Chunks);
    while (!pending.empty()) {
        std::unique_ptr<TDIFFChunk> chunk = std::move(pending.back());
        pending.pop_back();
        PushChildren(pending, chunk->Chunks);
    }
}

void TDIFFChunk::Create()
{
    Tag.assign(TagLength, '\0');
    Headers.clear();
    Chunks.clear();
    Data.clear();
}

std::unique_ptr<TDIFFChunk> TDIFFChunk::NewEmpty() const
{
    return std::make_unique<TDIFFChunk>();
}

void TDIFFChunk::SetTag(std::string_view tag)
{
    if (tag.size() != TagLength)
        throw TagLengthError("set to", tag);
    Tag = tag;
}

std::int32_t TDIFFChunk::AddHeader(std::string_view name, std::string_view value)
{
    Headers.push_back({std::string(name), std::string(value)});
    return static_cast<std::int32_t>(Headers.size() - 1);
}

THeaderEntry* TDIFFChunk::FindHeader(std::string_view name)
{
    const auto found =
        std::find_if(Headers.begin(), Headers.end(), [name](const THeaderEntry& entry) { return entry.Name == name; });
    return found == Headers.end() ? nullptr : &*found;
}

void TDIFFChunk::SetHeader(std::string_view name, std::string_view value)
{
    if (THeaderEntry* entry = FindHeader(name))
        entry->Value = value;
    else
        AddHeader(name, value);
}

void TDIFFChunk::DeleteHeader(std::string_view name)
{
    std::erase_if(Headers, [name](const THeaderEntry& entry) { return entry.Name == name; });
}

std::int32_t TDIFFChunk::AddChunk(std::unique_ptr<TDIFFChunk> child)
{
    Chunks.push_back(std::move(child));
    return static_cast<std::int32_t>(Chunks.size() - 1);
}

TDIFFChunk& TDIFFChunk::NewChunk()
{
    auto child = NewEmpty();
    TDIFFChunk& added = *child;
    AddChunk(std::move(child));
    return added;
}

}  // namespace diffchunks
