#pragma once
// The samples of the views finer than a summary block per pixel, read from the parts that hold
// them and kept for the repaints that follow: a window of one channel's samples, somewhat
// wider than the view so that small pans stay within it, with its min/max pyramid. Loaded on
// a thread of its own as painting asks for them (the painting meanwhile draws from the
// summary), or at once. A few windows are kept, the least recently used dropped. No Qt.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "adata/AdataRecordingReads.h"
#include "framework/LargeVector.h"
#include "viewer/MinMaxPyramid.h"
#include "viewer/TraceShape.h"

namespace adataview {

struct TDetailWindow {
    std::uint8_t Channel = 0;
    std::uint64_t First = 0;  // the sample number of its first sample
    fw::TLargeVector<std::int16_t> Codes;
    fw::TLargeVector<std::uint8_t> RangeCodes;
    fw::TLargeVector<TMinMax> PyramidEntries;
    TMinMaxPyramid Pyramid;  // over Codes

    std::uint64_t Last() const { return First + Codes.size(); }
    bool Holds(TSampleSpan span) const { return First <= span.First && span.Last <= Last(); }
};

class TDetailWindows {
public:
    static constexpr std::size_t KeptWindows = 32;

    // onLoadEnded: called on the loading thread after each load it ends, loaded or failed.
    TDetailWindows(const adata::TRecording& recording, std::function<void()> onLoadEnded);
    // Stops a load under way and waits for the thread.
    ~TDetailWindows();

    // The parts indexed so far, from the first: windows come from these alone.
    void SetParts(std::vector<adata::TPartIndex> parts);

    // A window of channel that holds span, if one is kept.
    std::shared_ptr<const TDetailWindow> Find(std::uint8_t channel, TSampleSpan span) const;
    // A window of the channel's samples that holds Span, within the indexed parts and the
    // channel's Size samples.
    struct TAsk {
        std::uint8_t Channel = 0;
        TSampleSpan Span;
        std::uint64_t Size = 0;
    };
    // Asks the thread for a window; it reads those asked for meanwhile together, in one pass
    // over the words that hold them. An ask replaces an earlier one of the same channel.
    void Want(const TAsk& ask);
    // The windows asked for (of channels all different) that are not kept, read on this thread
    // in one pass; failures as ReadPartWords.
    void LoadNow(const std::vector<TAsk>& asks);
    // Why the thread's last load failed, once.
    std::exception_ptr TakeFailure();

private:
    // A window's channel and samples, widened.
    struct TWanted {
        std::uint8_t Channel;
        TSampleSpan Span;
    };

    static TWanted Widened(const TAsk& ask);
    // The windows, of channels all different, read together.
    std::vector<std::shared_ptr<TDetailWindow>> Load(const adata::TIndexedRecording& recording,
                                                     const std::vector<TWanted>& wanted) const;
    std::shared_ptr<const adata::TIndexedRecording> Recording() const;
    void Keep(std::shared_ptr<const TDetailWindow> window);
    void Work();

    std::function<void()> onLoadEnded_;
    mutable std::mutex mutex_;  // over everything below but the thread
    std::condition_variable asked_;
    std::shared_ptr<const adata::TIndexedRecording> recording_;
    mutable std::list<std::shared_ptr<const TDetailWindow>> kept_;  // the most recently used first
    std::vector<TWanted> wanted_;
    std::exception_ptr failure_;
    std::atomic<bool> stop_{false};
    std::thread thread_;  // started at the first Want
};

}  // namespace adataview
