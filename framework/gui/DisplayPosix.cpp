// Displays on POSIX desktops: an X server or a Wayland compositor named in the environment,
// or a Qt platform chosen outright (offscreen, for one).
#include <cstdlib>
#include <iostream>

#include "framework/gui/Display.h"

namespace fw::gui {

namespace {

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<int> RequireDisplay(std::string_view program)
{
    if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY") || IsSet("DISPLAY"))
        return std::nullopt;
    std::cerr << program << ": cannot open a window: no display\n";
    return 2;
}

}  // namespace fw::gui
