#pragma once
// A picture of flat colour and lines encoded as a lossless 8-bit RGB PNG, fast: no row filter
// (on such a picture the filters gain nothing, and choosing one per row costs more than the
// compression itself), zlib's fastest level, and the two halves of the rows compressed at once
// on two threads.

#include <QImage>

#include <optional>
#include <string>

namespace adataview {

// The PNG file's bytes for image (Format_RGB32), with its resolution; nothing for an image
// without pixels, which PNG cannot hold, or when zlib fails.
std::optional<std::string> EncodePng(const QImage& image);

}  // namespace adataview
