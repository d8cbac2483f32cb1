#include "gap_check/ReportMemoLines.h"

#include <QChar>

#include "gap_check/SignedHex.h"

namespace sorvane {

TReportMemoLines::~TReportMemoLines()
{
    // A scan that failed after gaps were left out says so all the same.
    NoteGapsLeftOut();
    Flush();
}

std::string TReportMemoLines::GapsLeftOutLine(std::uint64_t count)
{
    std::string line = "And ";
    line += gapscan::FormatIndexHex(count);
    line += " more gaps, not shown here; sorvane-scan lists them all.";
    return line;
}

void TReportMemoLines::GapFound()
{
    if (lines_ < MaxMemoLines)
        return;
    ++gapsLeftOut_;
    leaveOutNext_ = true;
}

void TReportMemoLines::Add(const std::string& line)
{
    if (leaveOutNext_) {
        leaveOutNext_ = false;
        return;
    }
    // A line that is no gap's, once gaps are left out, is the total line.
    NoteGapsLeftOut();
    Hold(line);
}

void TReportMemoLines::NoteGapsLeftOut()
{
    if (gapsLeftOut_ == 0 || noted_)
        return;
    noted_ = true;
    Hold(GapsLeftOutLine(gapsLeftOut_));
}

void TReportMemoLines::Hold(const std::string& line)
{
    if (anyHeld_) {
        const bool newBlock = inTextBlock_ == LinesPerTextBlock;
        text_ += newBlock ? QChar(u'\n') : QChar(QChar::LineSeparator);
        inTextBlock_ = newBlock ? 0 : inTextBlock_;
    }
    // Report lines are ASCII.
    text_ += QLatin1StringView(line.data(), static_cast<qsizetype>(line.size()));
    anyHeld_ = true;
    ++inTextBlock_;
    ++lines_;
}

void TReportMemoLines::Flush()
{
    if (!anyHeld_)
        return;
    memo_->appendPlainText(text_);
    text_.clear();
    anyHeld_ = false;
    inTextBlock_ = 0;
}

}  // namespace sorvane
