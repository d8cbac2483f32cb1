// A shared Qt finds the offscreen platform's plug-in by itself.
#include "framework/gui/OffscreenPlugin.h"

namespace fw::gui {

void LinkOffscreenPlugin() {}

}  // namespace fw::gui
