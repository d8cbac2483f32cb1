#include "viewer/PngEncoder.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <future>
#include <span>
#include <string_view>
#include <vector>

namespace adataview {

namespace {

constexpr std::string_view Signature{"\x89PNG\r\n\x1a\n", 8};
constexpr char BitDepth = 8;
constexpr char RgbColourType = 2;
constexpr Bytef NoFilter = 0;
constexpr char PerMetre = 1;
constexpr int FastestLevel = 1;
// The halves are raw deflate data, joined under one zlib head and checksum.
constexpr int RawDeflateWindowBits = -15;
constexpr int DefaultMemoryLevel = 8;
// A 32 KiB window and the fastest level, as the data were compressed.
constexpr std::string_view ZlibHead{"\x78\x01", 2};

void AppendBE32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(value >> shift));
}

void AppendChunk(std::string& png, std::string_view type, std::string_view body)
{
    AppendBE32(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = png.size();
    png += type;
    png += body;
    AppendBE32(png,
               static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + start),
                                                static_cast<uInt>(png.size() - start))));
}

// Deflates input into out until zlib has taken it all and, with flush, flushed it.
bool Deflate(z_stream& stream, std::span<const Bytef> input, int flush, std::string& out)
{
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    std::array<Bytef, 16384> buffer;
    do {
        stream.next_out = buffer.data();
        stream.avail_out = buffer.size();
        if (deflate(&stream, flush) == Z_STREAM_ERROR)
            return false;
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    return true;
}

struct TDeflatedRows {
    std::string Bytes;
    uLong Adler = 0;   // of the scanlines
    uLong Length = 0;  // of the scanlines, in bytes
};

// Rows [first, last) as PNG scanlines (the filter byte, then red, green and blue of each
// pixel), deflated; the last half ends the deflate stream, the first ends on a byte boundary.
std::optional<TDeflatedRows> DeflateRows(const QImage& image, int first, int last, bool endsStream)
{
    z_stream stream{};
    if (deflateInit2(&stream, FastestLevel, Z_DEFLATED, RawDeflateWindowBits, DefaultMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return std::nullopt;
    TDeflatedRows rows;
    rows.Adler = adler32(0, nullptr, 0);
    std::vector<Bytef> line(1 + 3 * static_cast<std::size_t>(image.width()));
    line[0] = NoFilter;
    bool deflated = true;
    for (int y = first; y < last && deflated; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[1 + 3 * static_cast<std::size_t>(x)] = static_cast<Bytef>(qRed(pixels[x]));
            line[2 + 3 * static_cast<std::size_t>(x)] = static_cast<Bytef>(qGreen(pixels[x]));
            line[3 + 3 * static_cast<std::size_t>(x)] = static_cast<Bytef>(qBlue(pixels[x]));
        }
        rows.Adler = adler32(rows.Adler, line.data(), static_cast<uInt>(line.size()));
        rows.Length += line.size();
        deflated = Deflate(stream, line, Z_NO_FLUSH, rows.Bytes);
    }
    deflated = deflated && Deflate(stream, {}, endsStream ? Z_FINISH : Z_SYNC_FLUSH, rows.Bytes);
    deflateEnd(&stream);
    if (!deflated)
        return std::nullopt;
    return rows;
}

std::string HeaderBody(const QImage& image)
{
    std::string body;
    AppendBE32(body, static_cast<std::uint32_t>(image.width()));
    AppendBE32(body, static_cast<std::uint32_t>(image.height()));
    // Deflate compression, adaptive filtering with filter type 0 on every row, no interlace.
    body += {BitDepth, RgbColourType, 0, 0, 0};
    return body;
}

}  // namespace

std::optional<std::string> EncodePng(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const int half = image.height() / 2;
    auto secondHalf = std::async(std::launch::async, [&] { return DeflateRows(image, half, image.height(), true); });
    const std::optional<TDeflatedRows> first = DeflateRows(image, 0, half, false);
    const std::optional<TDeflatedRows> second = secondHalf.get();
    if (!first || !second)
        return std::nullopt;

    std::string png(Signature);
    AppendChunk(png, "IHDR", HeaderBody(image));
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        std::string resolution;
        AppendBE32(resolution, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        AppendBE32(resolution, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        resolution += PerMetre;
        AppendChunk(png, "pHYs", resolution);
    }
    std::string data(ZlibHead);
    data += first->Bytes;
    data += second->Bytes;
    AppendBE32(
        data,
        static_cast<std::uint32_t>(adler32_combine(first->Adler, second->Adler, static_cast<z_off_t>(second->Length))));
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace adataview
