#include "viewer/PngEncoder.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>

namespace adataview {
namespace {

// Every pixel different from its neighbours and all three channels in use, so that a swapped
// channel, a lost padding byte or a wrong row stride shows.
QImage NoisyImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            image.setPixel(x, y, 0xFF000000u | (noise >> 8));
        }
    return image;
}

QImage Decoded(const std::string& bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    return QImage::fromData(QByteArray::fromRawData(bytes.data(), size), "PNG");
}

TEST(PngEncoder, DecodesToTheSamePixelsWithoutAlpha)
{
    // One row, rows that split evenly and oddly, and more than zlib's output takes at a time.
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(257, 13), QSize(640, 401)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage image = NoisyImage(size.width(), size.height());
        const std::optional<std::string> bytes = EncodePng(image);
        ASSERT_TRUE(bytes);
        const QImage decoded = Decoded(*bytes);
        ASSERT_EQ(decoded.size(), size);
        EXPECT_FALSE(decoded.hasAlphaChannel());
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image);
    }
}

TEST(PngEncoder, KeepsTheResolution)
{
    QImage image = NoisyImage(4, 4);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    const QImage decoded = Decoded(EncodePng(image).value());
    EXPECT_EQ(decoded.dotsPerMeterX(), 3780);
    EXPECT_EQ(decoded.dotsPerMeterY(), 2835);
}

TEST(PngEncoder, AnImageWithoutPixelsGivesNothing)
{
    EXPECT_FALSE(EncodePng(QImage()));
}

}  // namespace
}  // namespace adataview
