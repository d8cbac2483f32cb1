#pragma once
// The application object of a program that renders images without showing a window, such as
// an export run from a script: Qt's painting and fonts on the offscreen platform, so that no
// display is needed.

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
    TOffscreenPlatform platform_;
    QGuiApplication qt_;
};

}  // namespace fw::gui
