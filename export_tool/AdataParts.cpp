/*
 * Finds where one output file ends by walking the log's samples in blocks without writing
 * anything. A scan is taken to end when one of its channels turns up again, and the start of the
 * scan being gathered is remembered so that the file can be cut back to it. The counts and scan
 * state carry over from block to block, so a scan may span two blocks.
 */
#include "export_tool/AdataParts.h"

#include <algorithm>

namespace rawlog {

TPart PlanPart(TRawLogReader& log, TPartStart start, TWordLayout layout, TChannelRule rule, std::uint32_t wordLimit)
{
    TPart part;
    part.Start = start;
    std::uint32_t emittedInPart = 0;
    std::uint16_t channels = 0;  // of the scan being gathered
    std::uint32_t scans = 0;     // completed in this file
    // The scan being gathered: where it began, and how many of the file's words precede it.
    TPartStart scanStart = start;
    std::uint32_t emittedBeforeScan = 0;
    bool nextClosesScan = false;

    std::uint64_t emitted = start.EmittedBefore;
    for (std::uint64_t raw = start.RawIndex; raw < log.WordCount();) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(BlockWords, log.WordCount() - raw));
        const char* block = log.Read(raw, n);
        bool full = false;
        const std::size_t used = ForEachSample(block, n, layout, rule, emitted,
                                               [&](std::size_t i, std::uint16_t, std::uint32_t, std::uint32_t channel) {
                                                   const std::uint16_t bit = ScanChannelBit(channel);
                                                   const bool closesScan = (channels & bit) != 0;
                                                   // Tested before any state changes, so the refused
                                                   // sample is not counted here and belongs to the next
                                                   // file. The file counts as full only when a further
                                                   // sample turns up: a log that ends exactly at the
                                                   // limit gets no Next.
                                                   if (emittedInPart == wordLimit) {
                                                       full = true;
                                                       nextClosesScan = closesScan;
                                                       return false;
                                                   }
                                                   if (closesScan) {
                                                       ++scans;
                                                       channels = bit;
                                                       scanStart = {raw + i, emitted};
                                                       emittedBeforeScan = emittedInPart;
                                                   } else {
                                                       channels |= bit;
                                                   }
                                                   ++emittedInPart;
                                                   return true;
                                               });
        if (full) {
            // With scans of 4 samples and a limit of 10, the sample at index 10 is refused inside
            // the third scan: the file keeps 8 words and 2 scans, and the next one starts at index
            // 8. With a limit of 8, the refused sample itself opens a scan, so all 8 words stay.
            if (nextClosesScan || emittedBeforeScan == 0) {
                // At a scan's end, or inside a scan that fills the whole file.
                part.EmittedCount = emittedInPart;
                // scans counts only those closed by a repeated channel, so the one still open is
                // added here.
                part.ScanCount = scans + (channels != 0 ? 1 : 0);
                part.Next = TPartStart{raw + used, emitted};
            } else {
                // Before the scan being gathered, which opens the next file.
                part.EmittedCount = emittedBeforeScan;
                part.ScanCount = scans;
                part.Next = scanStart;
            }
            return part;
        }
        raw += n;
    }
    // The words ran out before the limit was exceeded: Next stays empty, and a last scan counts
    // even if no repeated channel closed it. Without samples both counts are 0.
    part.EmittedCount = emittedInPart;
    part.ScanCount = scans + (channels != 0 ? 1 : 0);
    return part;
}

}  // namespace rawlog
