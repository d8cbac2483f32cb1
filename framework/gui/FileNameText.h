#pragma once
// Window texts are Unicode; file names and messages that cross into the cores are the
// platform's file-name bytes. These are the only crossings.
//
// A name is bytes, which need not be UTF-8: a name given on the command line must reach the
// core as the same bytes. Each byte that is not part of valid UTF-8 becomes a lone surrogate
// in the text, U+DC80 to U+DCFF for bytes 0x80 to 0xFF, and turns back into its byte; no
// keyboard or file dialog makes a lone surrogate, so a typed or browsed name crosses as the
// desktop encodes it.

#include <QString>

#include <string>
#include <string_view>

namespace fw::gui {

std::string ToFileNameBytes(const QString& text);

// Valid UTF-8 is decoded as the desktop decodes names; each other byte stands for itself.
QString FromFileNameBytes(std::string_view bytes);

// A message or a title, which is shown and never taken back: bytes that are not valid in the
// platform's encoding come out as U+FFFD, so they are seen rather than silently dropped.
QString FromMessageBytes(std::string_view bytes);

}  // namespace fw::gui
