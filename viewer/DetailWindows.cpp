/*
 * Serves windows of samples from a short list of recently used ones and reads new ones from the
 * recording. Want queues an ask; the thread takes the whole queue, loads it with the mutex
 * released and keeps the results, after which Find can give them. LoadNow runs the same Load on
 * the caller's thread. Load works from a snapshot of the part index, so that SetParts can put a
 * new one in place meanwhile.
 */
#include "viewer/DetailWindows.h"

#include <algorithm>

#include "framework/LittleEndian.h"

namespace adataview {

namespace {

// Thrown out of a load when the windows are let go.
struct TStopped {};

}  // namespace

TDetailWindows::TDetailWindows(const adata::TRecording& recording, std::function<void()> onLoadEnded)
    : onLoadEnded_(std::move(onLoadEnded)),
      recording_(std::make_shared<const adata::TIndexedRecording>(adata::TIndexedRecording{recording, {}}))
{
}

TDetailWindows::~TDetailWindows()
{
    {
        // Set under the mutex, or the thread could test stop_, miss the notification and then wait
        // for good. A load under way sees it between pieces and throws TStopped.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    asked_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TDetailWindows::SetParts(std::vector<adata::TPartIndex> parts)
{
    // A new index is built rather than the shared one altered, because a load may still be reading
    // the old one. The read before the lock relies on SetParts being the only writer, called from
    // one thread at a time.
    auto recording = std::make_shared<adata::TIndexedRecording>(adata::TIndexedRecording{recording_->Recording, {}});
    recording->Parts = std::move(parts);
    const std::lock_guard lock(mutex_);
    recording_ = std::move(recording);
}

std::shared_ptr<const adata::TIndexedRecording> TDetailWindows::Recording() const
{
    const std::lock_guard lock(mutex_);
    return recording_;
}

std::shared_ptr<const TDetailWindow> TDetailWindows::Find(std::uint8_t channel, TSampleSpan span) const
{
    const std::lock_guard lock(mutex_);
    for (auto window = kept_.begin(); window != kept_.end(); ++window)
        if ((*window)->Channel == channel && (*window)->Holds(span)) {
            // Moved to the front without a copy, since Keep drops from the back. This changes the
            // list in a const method, which is why kept_ is mutable and the lock is needed.
            kept_.splice(kept_.begin(), kept_, window);
            return kept_.front();
        }
    return nullptr;
}

// Half the span again at either side, so that panning by less stays within it.
TDetailWindows::TWanted TDetailWindows::Widened(const TAsk& ask)
{
    const TSampleSpan span = ask.Span;
    // Last is one past the end. A span of 1000 to 1500 has a margin of 251 and becomes 749 to
    // 1751; one of 100 to 600 stops at 0 and becomes 0 to 851. The 1 added widens even a span of
    // one sample.
    const std::uint64_t margin = (span.Last - span.First) / 2 + 1;
    return {ask.Channel, {span.First - std::min(span.First, margin), std::min(ask.Size, span.Last + margin)}};
}

void TDetailWindows::Want(const TAsk& ask)
{
    {
        const std::lock_guard lock(mutex_);
        const auto same = [&](const TWanted& wanted) { return wanted.Channel == ask.Channel; };
        const auto older = std::find_if(wanted_.begin(), wanted_.end(), same);
        // An ask that lies within the queued one of its channel adds nothing. Any other takes its
        // place, so the queue holds a channel once at most, as Load needs: it has one take per
        // channel.
        if (older != wanted_.end() && older->Span.First <= ask.Span.First && ask.Span.Last <= older->Span.Last)
            return;
        if (older != wanted_.end())
            wanted_.erase(older);
        wanted_.push_back(Widened(ask));
        if (!thread_.joinable())
            thread_ = std::thread([this] { Work(); });
    }
    asked_.notify_one();
}

void TDetailWindows::LoadNow(const std::vector<TAsk>& asks)
{
    std::vector<TWanted> wanted;
    for (const TAsk& ask : asks)
        if (!Find(ask.Channel, ask.Span))
            wanted.push_back(Widened(ask));
    if (wanted.empty())
        return;
    // A failed read throws to the caller here and leaves nothing for TakeFailure.
    for (auto& window : Load(*Recording(), wanted))
        Keep(std::move(window));
}

// Each part that holds some of the windows' samples is read once, from the earliest mark
// before any of them, until every window has its samples from it.
std::vector<std::shared_ptr<TDetailWindow>> TDetailWindows::Load(const adata::TIndexedRecording& recording,
                                                                 const std::vector<TWanted>& wanted) const
{
    std::vector<std::shared_ptr<TDetailWindow>> windows;
    for (const TWanted& one : wanted) {
        auto& window = *windows.emplace_back(std::make_shared<TDetailWindow>());
        window.Channel = one.Channel;
        window.First = one.Span.First;
        const auto count = static_cast<std::size_t>(one.Span.Last - one.Span.First);
        window.Codes.resize(count);
        window.RangeCodes.resize(count);
    }
    // What a part gives a window: samples to pass over from the part's start word, then those
    // to take, placed from at on.
    struct TTake {
        TDetailWindow* Window = nullptr;
        std::uint64_t Skip = 0;
        std::uint64_t Wanted = 0;
        std::size_t At = 0;
    };
    std::array<std::uint64_t, adata::ChannelCount> partFirst{};  // each channel's samples in the parts before
    fw::TLargeVector<char> piece;
    const auto betweenPieces = [this] {
        if (stop_)
            throw TStopped();
    };
    for (std::size_t index = 0; index < recording.Parts.size(); ++index) {
        const adata::TPartIndex& part = recording.Parts[index];
        std::array<TTake, adata::ChannelCount> takes{};
        // Starts at the part's end and is lowered to the earliest mark that a window needs.
        std::uint64_t start = part.Layout.WordCount;
        std::size_t remaining = 0;
        for (const auto& window : windows) {
            const adata::TChannelMarks* marks = part.Find(window->Channel);
            if (marks == nullptr)
                continue;
            const std::uint64_t first = partFirst[window->Channel];
            // The overlap of window and part, in the channel's sample numbers. For a window of 900
            // to 1500 and a part holding 1000 to 3000, it is 1000 to 1500: nothing to skip, 500 to
            // take, placed from 100 on.
            const std::uint64_t from = std::max(window->First, first);
            const std::uint64_t to = std::min(window->Last(), first + marks->Count);
            if (from >= to)
                continue;
            start = std::min(start, part.MarkBefore(*marks, from - first).Word);
            takes[window->Channel] = {window.get(), from - first, to - from,
                                      static_cast<std::size_t>(from - window->First)};
            ++remaining;
        }
        if (remaining != 0) {
            const auto atStart = part.CountsAtMark(start);
            // Skip counted from the part's beginning, but reading begins at start, so the
            // channel's samples before that word come off. With 5000 to skip and 4096 of them
            // before start, 904 are left. It cannot go below zero as long as start is no later
            // than the window's own mark.
            for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
                takes[channel].Skip -= takes[channel].Window ? atStart[channel] : 0;
            const auto onWords = [&](const char* words, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i) {
                    const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(words + i * fw::WordSize));
                    TTake& take = takes[fields.Channel];
                    // Also true of a channel without a window, so its null Window is never
                    // followed.
                    if (take.Wanted == 0)
                        continue;
                    if (take.Skip != 0) {
                        --take.Skip;
                        continue;
                    }
                    take.Window->Codes[take.At] = adata::SignedCode(fields.Sample);
                    take.Window->RangeCodes[take.At] = fields.RangeCode;
                    ++take.At;
                    if (--take.Wanted == 0)
                        --remaining;
                }
                return remaining != 0;
            };
            adata::ReadPartWords(recording.Recording, index, part.Layout, start, part.Layout.WordCount, piece, onWords,
                                 betweenPieces);
        }
        // Counted for parts that gave no samples too, since the sample numbers of later parts go
        // on from here.
        for (const adata::TChannelMarks& channel : part.Channels)
            partFirst[channel.Channel] += channel.Count;
    }
    for (const auto& window : windows) {
        // Done once the codes are all in place, and the entries get their full size before the
        // pyramid is handed them.
        window->PyramidEntries.resize(TMinMaxPyramid::EntryCount(window->Codes.size()));
        window->Pyramid = TMinMaxPyramid(window->Codes, window->PyramidEntries);
    }
    return windows;
}

void TDetailWindows::Keep(std::shared_ptr<const TDetailWindow> window)
{
    const std::lock_guard lock(mutex_);
    kept_.push_front(std::move(window));
    // A window dropped here lives on for as long as a caller of Find holds its pointer.
    if (kept_.size() > KeptWindows)
        kept_.pop_back();
}

void TDetailWindows::Work()
{
    std::unique_lock lock(mutex_);
    while (true) {
        asked_.wait(lock, [this] { return stop_ || !wanted_.empty(); });
        if (stop_)
            return;
        // Asks that came during the last load are taken together, for one pass over the words.
        const std::vector<TWanted> wanted = std::exchange(wanted_, {});
        const std::shared_ptr<const adata::TIndexedRecording> recording = recording_;
        // Released for the long read, and because Keep locks the same mutex.
        lock.unlock();
        try {
            for (auto& window : Load(*recording, wanted))
                Keep(std::move(window));
        } catch (...) {
            // When stopping, whatever was thrown ends the thread without being recorded or
            // reported.
            if (stop_)
                return;
            const std::lock_guard failed(mutex_);
            failure_ = std::current_exception();
        }
        // Called without the mutex, so that it may call Find or TakeFailure.
        if (onLoadEnded_)
            onLoadEnded_();
        lock.lock();
    }
}

std::exception_ptr TDetailWindows::TakeFailure()
{
    const std::lock_guard lock(mutex_);
    // Cleared as it is taken. A failure not taken is replaced by that of a later failed load.
    return std::exchange(failure_, nullptr);
}

}  // namespace adataview
