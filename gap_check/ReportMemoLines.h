#pragma once
// The report lines on their way to the checker window's memo. They are appended together at
// each block and when this goes out of scope, so a scan that fails part-way still leaves its
// lines in the memo: one append per line would cost more with every line, as the memo lays
// out its whole text again at each append.
//
// A garbled file has a gap at nearly every word, so the memo is kept compact and bounded:
// lines are held a group to one text block, joined by line separators (a block costs far
// more than its text), and past MaxMemoLines no more gap lines are added; one line then says
// how many more gaps there were, before the total line.

#include <QPlainTextEdit>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace sorvane {

class TReportMemoLines {
public:
    static constexpr std::size_t MaxMemoLines = 1'000'000;
    static constexpr std::size_t LinesPerTextBlock = 64;

    explicit TReportMemoLines(QPlainTextEdit* memo) : memo_(memo) {}
    ~TReportMemoLines();
    TReportMemoLines(const TReportMemoLines&) = delete;
    TReportMemoLines& operator=(const TReportMemoLines&) = delete;

    // Told of each gap just before its line.
    void GapFound();
    void Add(const std::string& line);
    // Appends the lines held to the memo.
    void Flush();

    // "And 1F more gaps, not shown here; sorvane-scan lists them all.", the count in
    // hexadecimal as every number of the report.
    static std::string GapsLeftOutLine(std::uint64_t count);

private:
    void Hold(const std::string& line);
    void NoteGapsLeftOut();

    QPlainTextEdit* memo_;
    QString text_;
    bool anyHeld_ = false;         // text_ alone cannot tell one empty line from none
    std::size_t inTextBlock_ = 0;  // lines held in the text block being made
    std::size_t lines_ = 0;        // lines added to the memo or held for it
    std::uint64_t gapsLeftOut_ = 0;
    bool leaveOutNext_ = false;  // the next line is the gap line of a gap left out
    bool noted_ = false;
};

}  // namespace sorvane
