#pragma once
// Window texts are Unicode; file names and messages that cross into the cores are the
// platform's file-name bytes. These two are the only crossings.

#include <QString>

#include <string>
#include <string_view>

namespace fw::gui {

std::string ToFileNameBytes(const QString& text);

// Bytes that are not valid in the platform's encoding come out as U+FFFD, so they are seen
// rather than silently dropped.
QString FromFileNameBytes(std::string_view bytes);

}  // namespace fw::gui
