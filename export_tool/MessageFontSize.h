#pragma once
// The size rule that turns the desktop's message font height into the window's font size.

namespace ambrel {

// The font size, in points at 72 pixels per inch, for a Windows font height (lfHeight):
// height × −0.75, rounded to the nearest integer with exact halves going to the even
// neighbour. A negative height (a character height) gives a positive size; a positive height
// (a cell height) gives a negative one.
int MessageFontSize(int lfHeight);

}  // namespace ambrel
