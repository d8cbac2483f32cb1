/*
 * Words the notes that report what a conversion found in a raw log. The channels and range codes
 * arrive as bit sets, which shared helpers turn into short number lists with a matching singular
 * or plural. The device check subtracts what the model supports from what was found and reports
 * the remainder.
 */
#include "export_tool/LogContents.h"

#include <cstddef>
#include <vector>

namespace rawlog {

namespace {

// The set numbers in increasing order, runs of three or more as "first-last": "0-7, 9, 11".
template <std::size_t N>
std::string NumberList(const std::bitset<N>& numbers)
{
    std::string text;
    for (std::size_t first = 0; first < N; ++first) {
        if (!numbers[first])
            continue;
        std::size_t last = first;
        // The bound is tested first because operator[] must not be given an index of N.
        while (last + 1 < N && numbers[last + 1])
            ++last;
        if (!text.empty())
            text += ", ";
        text += std::to_string(first);
        // A run of two is written as two numbers: 4 and 5 give "4, 5", while 4 to 6 give "4-6".
        if (last >= first + 2) {
            text += "-" + std::to_string(last);
        } else if (last == first + 1) {
            text += ", " + std::to_string(last);
        }
        // Resumes after the run; the loop's own increment then moves to last + 1, which is known
        // to be unset or past the end.
        first = last;
    }
    return text;
}

// "channel 3" or "channels 0-7".
template <std::size_t N>
std::string Named(const char* singular, const char* plural, const std::bitset<N>& numbers)
{
    // Expects at least one number: an empty set would give the plural followed by nothing, so
    // callers rule that out first.
    return std::string(numbers.count() == 1 ? singular : plural) + " " + NumberList(numbers);
}

// "1 sample", "2 samples".
std::string Counted(std::uint64_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string LogContentsNote(const std::string& sourceFileName, std::uint64_t samples, std::uint64_t scans,
                            const TLogContents& contents)
{
    // Without samples both sets are empty and would leave the lists below blank.
    if (samples == 0)
        return sourceFileName + " held no samples";
    return sourceFileName + " held " + Counted(samples, "sample") + " in " + Counted(scans, "scan") + ", on "
        + Named("channel", "channels", contents.Channels) + ", with "
        + Named("range code", "range codes", contents.RangeCodes);
}

std::string BytesLeftOutNote(const std::string& sourceFileName, std::uint64_t bytesLeftOut)
{
    return sourceFileName + ": " + std::to_string(bytesLeftOut) + " bytes after the last whole word were left out";
}

std::optional<std::string> DeviceMismatchNote(const std::string& sourceFileName, TSourceDevice device,
                                              const TLogContents& contents)
{
    const TSourceDeviceModel& model = SourceDeviceModel(device);
    const std::string name(model.Name);
    // A model without a channel count has every channel its words can carry.
    decltype(TLogContents::Channels) foreignChannels;
    if (model.ChannelCount != 0) {
        // Starts from the channels found and clears those the model has: with 8 channels, a log
        // using 0, 7 and 9 leaves only 9. A count of 0 skips this, so no channel is reported.
        foreignChannels = contents.Channels;
        for (std::size_t channel = 0; channel < model.ChannelCount; ++channel)
            foreignChannels[channel] = false;
    }
    // Codes beyond the end of RangeTexts are not cleared by the loop, so they count as having no
    // range, just like those with an empty text.
    decltype(TLogContents::RangeCodes) rangesWithout = contents.RangeCodes;
    for (std::size_t code = 0; code < model.RangeTexts.size(); ++code)
        if (!model.RangeTexts[code].empty())
            rangesWithout[code] = false;

    std::vector<std::string> misfits;
    if (foreignChannels.any())
        misfits.push_back(Named("channel", "channels", foreignChannels) + ", which a " + name + " does not have");
    if (rangesWithout.any())
        misfits.push_back(Named("range code", "range codes", rangesWithout) + ", for which a " + name
                          + " has no range");
    if (misfits.empty())
        return std::nullopt;
    // The first misfit follows the colon and a second is joined with a semicolon; front() is valid
    // because the empty case has already returned.
    std::string note = sourceFileName + ": some words cannot be a " + name + "'s: " + misfits.front();
    for (std::size_t i = 1; i < misfits.size(); ++i)
        note += "; " + misfits[i];
    return note;
}

}  // namespace rawlog
