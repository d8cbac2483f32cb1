#include "gap_check/ScanJson.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gapscan {

namespace {

// A JSON number of any of the report's integers, at text; gives the end of what it wrote.
template <typename Integer>
char* PutNumber(char* at, Integer value)
{
    return std::to_chars(at, at + 20, value).ptr;
}

template <typename Integer>
void WriteNumber(std::ostream& out, Integer value)
{
    char text[24];
    out.write(text, PutNumber(text, value) - text);
}

}  // namespace

TScanJsonReport::TScanJsonReport(std::ostream& out, const std::string& fileName)
    : out_(out),
      quotedFileName_(nlohmann::json(fileName).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
{
}

// The head waits for the first gap: the first word is read after the word count is known.
void TScanJsonReport::Begin()
{
    if (begun_)
        return;
    out_ << "{\"file\":" << quotedFileName_;
    if (words_) {
        out_ << ",\"words\":";
        WriteNumber(out_, *words_);
        wordsWritten_ = true;
    }
    out_ << ",\"start\":";
    WriteNumber(out_, start_);
    out_ << ",\"gaps\":[";
    begun_ = true;
}

void TScanJsonReport::AddGap(std::uint64_t index, std::int32_t gap, std::uint32_t from, std::uint32_t to)
{
    Begin();
    // One write a gap: a garbled file has a gap at nearly every word.
    char text[96];
    char* at = text;
    const auto put = [&at](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); };
    put(anyGap_ ? ",{\"index\":" : "{\"index\":");
    at = PutNumber(at, index);
    put(",\"gap\":");
    at = PutNumber(at, gap);
    put(",\"from\":");
    at = PutNumber(at, from);
    put(",\"to\":");
    at = PutNumber(at, to);
    put("}");
    out_.write(text, at - text);
    anyGap_ = true;
}

void TScanJsonReport::Finish()
{
    Begin();
    out_ << ']';
    if (!wordsWritten_) {
        out_ << ",\"words\":";
        WriteNumber(out_, words_.value_or(0));
    }
    out_ << ",\"total\":";
    WriteNumber(out_, words_.value_or(0));
    out_ << "}\n";
}

void TScanJsonReport::Break()
{
    if (begun_)
        out_ << '\n';
}

}  // namespace gapscan
