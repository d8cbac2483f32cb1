#pragma once
// The progress bar sorvane-scan draws on a terminal while it scans: one line on standard
// error, redrawn in place a few times a second at most and erased when the scan ends, or
// before a report line that goes to the same terminal.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace gapscan {

// The bar for done of total words, barWidth characters between the brackets, then the
// percentage: "[#######-------------]  35%". An empty total shows a full bar.
std::string ProgressBarText(std::int64_t done, std::int64_t total, int barWidth);

// What stands for the bar while the total is not known (a pipe): "1048576 words read".
std::string WordsReadText(std::int64_t done);

class TScanProgressBar {
public:
    // Draws on terminal; report is the stream the report lines go to, flushed before each
    // drawing so that lines already made stand above the bar when both share one terminal,
    // as reportOnTerminal says.
    TScanProgressBar(std::ostream& terminal, std::ostream& report, bool reportOnTerminal)
        : terminal_(terminal),
          report_(report),
          reportOnTerminal_(reportOnTerminal)
    {
    }
    ~TScanProgressBar() { Erase(); }
    TScanProgressBar(const TScanProgressBar&) = delete;
    TScanProgressBar& operator=(const TScanProgressBar&) = delete;

    // Until it is set the bar shows the words read, without a percentage.
    void SetTotal(std::int64_t total) { total_ = total; }

    // Shows done words: drawn at once the first time, afterwards only when the last drawing
    // is old enough, so a fast scan does not spend its time on the terminal.
    void Show(std::int64_t done);

    // Clears the bar's line, if the bar is drawn, leaving the cursor at its start.
    void Erase();

    // Called before a report line is written: the bar makes way for it on a shared terminal,
    // and stays where it is when the report goes elsewhere (a file, a pipe).
    void MakeWayForReportLine();

private:
    static constexpr std::chrono::milliseconds RedrawInterval{200};
    static constexpr int BarWidth = 40;

    std::ostream& terminal_;
    std::ostream& report_;
    bool reportOnTerminal_;
    std::optional<std::int64_t> total_;
    bool drawn_ = false;
    bool everDrawn_ = false;
    std::chrono::steady_clock::time_point lastDrawing_;
};

}  // namespace gapscan
