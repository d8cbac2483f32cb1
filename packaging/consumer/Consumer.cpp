// consumer FILE: writes a small ADATA chunk to FILE, reads it back and prints what it holds.
#include <iostream>

#include "container/DIFFChunks.h"
#include "framework/Streams.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag("ADATA");
    chunk->SetHeader("Ver", "100");
    chunk->Data = std::string("\x01\x02\x03\x04", 4);
    {
        fw::TFileStream file(argv[1], fw::TFileMode::CreateExclusive);
        chunk->SaveToStream(file);
    }
    const auto loaded = diffchunks::TDIFFChunk::CreateFromFile(argv[1]);
    const diffchunks::THeaderEntry* version = loaded->FindHeader("Ver");
    std::cout << loaded->Tag << " Ver=" << (version ? version->Value : "?") << " data=" << loaded->Data.size() << '\n';
    return 0;
}
