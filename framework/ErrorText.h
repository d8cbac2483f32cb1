#pragma once
// The texts the error box is made of, as plain rules so the command-line programs print
// exactly what a window would show.

#include <exception>
#include <string>
#include <string_view>

#include "framework/FileNames.h"

namespace fw {

// The message with a full stop added when it is not empty and its last byte lies above the
// full stop (0x2E): "Stream read error" gets one, "Cannot open file " does not.
std::string ErrorBoxText(std::string_view message);

// The error box's text as the programs show it, in a box or on standard error: ErrorBoxText,
// then its control bytes as \xNN (EscapedControlBytes), so that a tag's NUL bytes are seen
// and a message stays one line. The full stop follows the message's own last byte.
std::string ShownErrorText(std::string_view message);

// The message an exception carries, whole: Message() for the framework's own, whose bytes
// may include NUL bytes where what() would stop; "Out of memory" for std::bad_alloc, the text
// of fw::EOutOfMemory; what() for any other.
std::string ExceptionMessage(const std::exception& error);

// The reason a stream error carries beside its message; empty for any other exception.
std::string ExceptionReason(const std::exception& error);

// What the command-line programs say of a failure: the message, then ": " and the reason
// when there is one ("Cannot open file a.bin: No such file or directory"). The error box
// shows ExceptionMessage alone.
std::string ExceptionMessageWithReason(const std::exception& error);

// The title of a program that sets none: its file name without folder, cut before the first
// full stop, every character after the first in lower case.
std::string DefaultApplicationTitle(std::string_view programFileName,
                                    std::string_view delimiters = PlatformPathDelimiters);

}  // namespace fw
