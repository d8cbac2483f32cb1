/*
 * Gets the desktop's message font in one of two builds of the same function: from the non-client
 * metrics on Windows, elsewhere from Qt's general font. Both return nullopt when the desktop names
 * no font.
 */
#include "framework/gui/MessageFont.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#else
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#endif

namespace fw::gui {

#ifdef _WIN32

std::optional<TMessageFont> DesktopMessageFont()
{
    // The 8-bit form without the trailing padded-border field, as older Windows versions
    // expect it.
    NONCLIENTMETRICSA metrics {};
    // 340 bytes are five 60-byte LOGFONTA records and ten 4-byte integers.
    metrics.cbSize = 340;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0))
        return std::nullopt;
    const LOGFONTA& font = metrics.lfMessageFont;
    // The name may fill the whole array without a closing NUL, so the length is bounded.
    return TMessageFont {QString::fromLocal8Bit(font.lfFaceName, static_cast<int>(strnlen(font.lfFaceName, LF_FACESIZE))),
                         static_cast<int>(font.lfHeight)};
}

#else

std::optional<TMessageFont> DesktopMessageFont()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty())
        return std::nullopt;
    int pixels = font.pixelSize();
    // A font sized in points reports -1 pixels. At 96 dpi, 10 points give 13.33, rounded to 13 and
    // returned as -13.
    if (pixels <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        pixels = static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
    }
    return TMessageFont {font.family(), -pixels};
}

#endif

}  // namespace fw::gui
