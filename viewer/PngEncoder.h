#pragma once
// A picture of flat colour and lines encoded as a lossless 8-bit RGB PNG, fast: no row filter
// and zlib's fastest level. On such a picture the filters gain nothing, and choosing one per
// row, as Qt's PNG writer has libpng do, costs more than the compression itself.

#include <QImage>

#include <optional>
#include <string>

namespace adataview {

// The PNG file's bytes for image (Format_RGB32), with its resolution; nothing when libpng
// fails.
std::optional<std::string> EncodePng(const QImage& image);

}  // namespace adataview
