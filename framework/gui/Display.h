#pragma once
// Whether a window program can show its window at all, asked before Qt is started: Qt ends
// the program on the spot when it finds no display, with a message about plug-ins that tells
// a user nothing.

#include <optional>
#include <string_view>

namespace fw::gui {

// Nothing when a window can be opened; otherwise prints "PROGRAM: cannot open a window: no
// display" on standard error and gives the exit status 2.
std::optional<int> RequireDisplay(std::string_view program);

}  // namespace fw::gui
