/*
 * Checks the progress bar's text, and the bar itself on string streams that take the place of the
 * terminal and the report. A bar is given its total, if one is known, and then shown; it is erased
 * by a call, by a report line on a shared terminal or by its destructor. The tests compare
 * everything the terminal received, so a second drawing or erasure would show up.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gap_check/ScanProgressBar.h"

namespace {

constexpr bool SharedTerminal = true;

struct TBarCase {
    std::int64_t done;
    std::int64_t total;
    std::string text;
};

TEST(ProgressBarText, FillsInProportionToTheWordsDone)
{
    // Filled cells are rounded down: 35 of 100 on 10 cells is 3.5, drawn as 3. A total of 0 counts
    // as finished and gives a full bar.
    const TBarCase cases[] = {
        {0, 100, "[----------]   0%"},   {35, 100, "[###-------]  35%"}, {65536, 131072, "[#####-----]  50%"},
        {100, 100, "[##########] 100%"}, {0, 0, "[##########] 100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gapscan::ProgressBarText(c.done, c.total, 10), c.text) << c.done << "/" << c.total;
}

TEST(ScanProgressBar, DrawsInPlaceAndErasesItsLineOnce)
{
    std::ostringstream terminal;
    std::ostringstream report;
    const std::string drawing = "\r" + gapscan::ProgressBarText(1, 4, 40);
    {
        gapscan::TScanProgressBar bar(terminal, report, SharedTerminal);
        bar.SetTotal(4);
        bar.Show(1);
        EXPECT_EQ(terminal.str(), drawing);
        bar.Erase();
        bar.Erase();
        EXPECT_EQ(terminal.str(), drawing + "\r\x1b[K");
    }
    EXPECT_EQ(terminal.str(), drawing + "\r\x1b[K");
}

TEST(ScanProgressBar, ErasesADrawnBarWhenDestroyed)
{
    std::ostringstream terminal;
    std::ostringstream report;
    {
        gapscan::TScanProgressBar bar(terminal, report, SharedTerminal);
        // A total of 0 is still a known total: the bar is drawn full, where a bar without a total
        // would show the words read.
        bar.SetTotal(0);
        bar.Show(0);
    }
    EXPECT_EQ(terminal.str(), "\r" + gapscan::ProgressBarText(0, 0, 40) + "\r\x1b[K");
}

// A pipe's total is known only at its end.
TEST(ScanProgressBar, WithoutATotalShowsTheWordsReadAndNoPercentage)
{
    std::ostringstream terminal;
    std::ostringstream report;
    gapscan::TScanProgressBar bar(terminal, report, SharedTerminal);
    bar.Show(65536);
    EXPECT_EQ(terminal.str(), "\r65536 words read");
}

// Report lines that go elsewhere (stdout redirected) leave the bar drawn until the scan ends;
// on the bar's own terminal each one clears the bar's line first.
TEST(ScanProgressBar, MakesWayForAReportLineOnlyOnItsOwnTerminal)
{
    const std::string drawing = "\r" + gapscan::WordsReadText(65536);
    for (const bool shared : {true, false}) {
        std::ostringstream terminal;
        std::ostringstream report;
        {
            gapscan::TScanProgressBar bar(terminal, report, shared);
            bar.Show(65536);
            bar.MakeWayForReportLine();
            EXPECT_EQ(terminal.str(), shared ? drawing + "\r\x1b[K" : drawing);
            bar.MakeWayForReportLine();
            EXPECT_EQ(terminal.str(), shared ? drawing + "\r\x1b[K" : drawing);
        }
        // The destructor erases the bar that was left drawn and adds nothing to the one already
        // erased, so both cases end with the same text.
        EXPECT_EQ(terminal.str(), drawing + "\r\x1b[K") << shared;
    }
}

}  // namespace
