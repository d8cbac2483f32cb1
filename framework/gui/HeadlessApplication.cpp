#include "framework/gui/HeadlessApplication.h"

#include <QByteArray>
#include <QtGlobal>

#include "framework/gui/OffscreenPlugin.h"

namespace fw::gui {

THeadlessApplication::TOffscreenPlatform::TOffscreenPlatform()
{
    // Also over a platform the environment names: an export must not depend on a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    LinkOffscreenPlugin();
}

THeadlessApplication::THeadlessApplication(int& argc, char** argv) : qt_(argc, argv) {}

}  // namespace fw::gui
