// The message font where the desktop is no Windows one: the platform theme's general font.
#include "framework/gui/MessageFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace fw::gui {

std::optional<TMessageFont> DesktopMessageFont()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty())
        return std::nullopt;
    int pixels = font.pixelSize();
    if (pixels <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        pixels = static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
    }
    return TMessageFont{font.family(), -pixels};
}

}  // namespace fw::gui
