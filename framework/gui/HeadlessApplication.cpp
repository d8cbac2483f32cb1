/*
 * Prepares Qt to run without a display and drops one session warning. Qt picks its platform while
 * the application object is constructed, so TOffscreenPlatform must be built before qt_.
 */
#include "framework/gui/HeadlessApplication.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "framework/gui/OffscreenPlugin.h"

namespace fw::gui {

namespace {

// The handler in place before the filter; it gets the other messages and is put back by the
// destructor. There is one slot, so one filter at a time.
QtMessageHandler passedOn = nullptr;

void DropSessionNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    passedOn(type, context, message);
}

}  // namespace

THeadlessApplication::TOffscreenPlatform::TOffscreenPlatform()
{
    // Also over a platform the environment names: an export must not depend on a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    LinkOffscreenPlugin();
}

THeadlessApplication::TSessionNoticeFilter::TSessionNoticeFilter()
{
    passedOn = qInstallMessageHandler(DropSessionNotice);
}

THeadlessApplication::TSessionNoticeFilter::~TSessionNoticeFilter()
{
    qInstallMessageHandler(passedOn);
}

THeadlessApplication::THeadlessApplication(int& argc, char** argv) : qt_(argc, argv) {}

}  // namespace fw::gui
