#include "gap_check/ScanProgressBar.h"

#include <algorithm>

namespace gapscan {

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a string literal +
// std::string.
std::string ProgressBarText(std::int64_t done, std::int64_t total, int barWidth)
{
    const double fraction =
        total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
    const auto filled = static_cast<std::size_t>(fraction * barWidth);
    const std::string percent = std::to_string(static_cast<int>(fraction * 100));
    std::string text = "[";
    text.append(filled, '#');
    text.append(static_cast<std::size_t>(barWidth) - filled, '-');
    text += "] ";
    text.append(3 - percent.size(), ' ');
    text += percent;
    text += '%';
    return text;
}

std::string WordsReadText(std::int64_t done)
{
    return std::to_string(done) + " words read";
}

void TScanProgressBar::Show(std::int64_t done)
{
    const auto now = std::chrono::steady_clock::now();
    if (everDrawn_ && now - lastDrawing_ < RedrawInterval)
        return;
    report_.flush();
    terminal_ << '\r' << (total_ ? ProgressBarText(done, *total_, BarWidth) : WordsReadText(done)) << std::flush;
    drawn_ = everDrawn_ = true;
    lastDrawing_ = now;
}

void TScanProgressBar::Erase()
{
    if (!drawn_)
        return;
    // Carriage return, then "erase to end of line" (ANSI), understood by every terminal here.
    terminal_ << "\r\x1b[K" << std::flush;
    drawn_ = false;
}

void TScanProgressBar::MakeWayForReportLine()
{
    if (reportOnTerminal_)
        Erase();
}

}  // namespace gapscan
