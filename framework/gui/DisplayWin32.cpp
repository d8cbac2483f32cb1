// A Windows program runs on a desktop, which always has a screen to show a window on.
#include "framework/gui/Display.h"

namespace fw::gui {

std::optional<int> RequireDisplay(std::string_view)
{
    return std::nullopt;
}

}  // namespace fw::gui
