#pragma once
// The desktop's message font, as the face name and the character height in the Windows
// sense (a negative height is the character height in pixels), so one size rule serves every
// platform. On Linux it is the platform theme's general font.

#include <QString>

#include <optional>

namespace fw::gui {

struct TMessageFont {
    QString FaceName;
    int Height = 0;  // pixels; negative: character height, positive: cell height
};

std::optional<TMessageFont> DesktopMessageFont();

}  // namespace fw::gui
