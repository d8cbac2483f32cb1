#pragma once
// The application object of a program that renders images without showing a window, such as
// an export run from a script: Qt's painting and fonts on the offscreen platform, so that no
// display is needed, and nothing said on standard error of a desktop session it does not use.

#include <QGuiApplication>

namespace fw::gui {

class THeadlessApplication {
public:
    THeadlessApplication(int& argc, char** argv);
    THeadlessApplication(const THeadlessApplication&) = delete;
    THeadlessApplication& operator=(const THeadlessApplication&) = delete;

private:
    // Chooses the platform before the application object reads it.
    struct TOffscreenPlatform {
        TOffscreenPlatform();
    };
    // Qt's application object looks for a sandbox's file in the desktop session's runtime
    // folder while it starts (Qt 6.4 chooses its theme so), and outside a session, in a plain
    // shell or a cron job, prints "QStandardPaths: XDG_RUNTIME_DIR not set, ..." about it. Qt
    // offers no way to skip the look, and an offscreen export needs neither theme nor folder,
    // so that one notice is dropped while this object lives; every other message passes on.
    struct TSessionNoticeFilter {
        TSessionNoticeFilter();
        ~TSessionNoticeFilter();
        TSessionNoticeFilter(const TSessionNoticeFilter&) = delete;
        TSessionNoticeFilter& operator=(const TSessionNoticeFilter&) = delete;
    };
    TOffscreenPlatform platform_;
    TSessionNoticeFilter noticeFilter_;
    QGuiApplication qt_;
};

}  // namespace fw::gui
