// A static Qt registers the plug-ins a program imports; the call of LinkOffscreenPlugin is
// what keeps this import in the program.
#include <QtPlugin>

#include "framework/gui/OffscreenPlugin.h"

Q_IMPORT_PLUGIN(QOffscreenIntegrationPlugin)

namespace fw::gui {

void LinkOffscreenPlugin() {}

}  // namespace fw::gui
