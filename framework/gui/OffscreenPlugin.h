#pragma once
// Qt's offscreen platform, on which the window tests and the image exports run, must be at
// hand in every program that asks for it. A shared Qt loads it from its plug-in folder; a
// static one (the Windows build's) has it only when the program links it in.

namespace fw::gui {

// Call before the application object is made.
void LinkOffscreenPlugin();

}  // namespace fw::gui
