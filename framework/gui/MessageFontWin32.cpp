// The message font on Windows: the desktop's non-client metrics.
#include <windows.h>

#include <cstddef>
#include <cwchar>

#include "framework/gui/MessageFont.h"

namespace fw::gui {

std::optional<TMessageFont> DesktopMessageFont()
{
    // The record without its trailing padded-border field, the size every Windows version
    // accepts.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return std::nullopt;
    const LOGFONTW& font = metrics.lfMessageFont;
    const auto faceLength = static_cast<int>(::wcsnlen(font.lfFaceName, LF_FACESIZE));
    return TMessageFont{QString::fromWCharArray(font.lfFaceName, faceLength), static_cast<int>(font.lfHeight)};
}

}  // namespace fw::gui
