/*
 * Turns the text of a channel list into a set, one item between commas at a time. A single bad
 * item refuses the whole text; overlapping items simply set a channel again.
 */
#include "viewer/ChannelList.h"

#include <charconv>

namespace adataview {

namespace {

std::optional<unsigned> ParseChannel(std::string_view text)
{
    unsigned channel = 0;
    // Reads no sign or space, and the end check refuses trailing text, so "1-2-3" fails on its
    // second half, "2-3".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channel);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || channel >= adata::ChannelCount)
        return std::nullopt;
    return channel;
}

}  // namespace

std::optional<TChannelSet> ParseChannelList(std::string_view text)
{
    TChannelSet channels;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t dash = item.find('-');
        const std::optional<unsigned> first = ParseChannel(item.substr(0, dash));
        const std::optional<unsigned> last =
            dash == std::string_view::npos ? first : ParseChannel(item.substr(dash + 1));
        if (!first || !last || *first > *last)
            return std::nullopt;
        for (unsigned channel = *first; channel <= *last; ++channel)
            channels.set(channel);
        if (comma == std::string_view::npos)
            return channels;
        // After a trailing comma an empty item remains, which the next round refuses.
        text.remove_prefix(comma + 1);
    }
}

}  // namespace adataview
