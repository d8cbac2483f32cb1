// sorvane-window-bench FILE: one scan of FILE run by the checker window's "Go" handler, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise. The window is shown and drawn
// first; only the handler is timed. Prints its wall time in seconds.
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "framework/ErrorText.h"
#include "framework/gui/Application.h"
#include "framework/gui/FileNameText.h"
#include "gap_check/MainUnit.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: sorvane-window-bench FILE\n", stderr);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fw::gui::TApplication application(argc, argv);
    sorvane::TMainForm& form = application.CreateForm<sorvane::TMainForm>();
    form.SourceEdit->setText(fw::gui::FromFileNameBytes(argv[1]));
    form.show();
    QApplication::processEvents();

    try {
        const auto start = std::chrono::steady_clock::now();
        form.GoButtonClick();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%.6f\n", elapsed.count());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sorvane-window-bench: %s\n", fw::ErrorBoxText(error.what()).c_str());
        return 2;
    }
    // The last text block alone: the whole text of a long report would cost more memory than
    // the window holding it.
    if (!form.ResultMemo->document()->lastBlock().text().endsWith(" total samples.")) {
        std::fputs("sorvane-window-bench: the report has no total line\n", stderr);
        return 2;
    }
    return 0;
}
