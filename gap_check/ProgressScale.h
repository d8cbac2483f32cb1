#pragma once
// How word counts and word indices become the checker window's progress-bar values. The bar
// counts in int: a count beyond that range is shown in units of a power of two words, so a
// file below 2 GiB is shown word by word.

#include <algorithm>
#include <climits>
#include <cstdint>

namespace sorvane {

class TProgressScale {
public:
    TProgressScale() = default;
    explicit TProgressScale(std::int64_t wordCount) : wordCount_(wordCount)
    {
        while ((wordCount_ >> shift_) > INT_MAX)
            ++shift_;
    }

    // The bar's maximum. Qt draws an empty range (0 to 0) as a busy indicator; an empty file
    // is shown as an empty bar instead, as on the desktop the tool was made for.
    int Maximum() const { return std::max(1, Units(wordCount_)); }

    int Position(std::int64_t wordIndex) const { return Units(wordIndex); }

private:
    int Units(std::int64_t words) const { return static_cast<int>(words >> shift_); }

    std::int64_t wordCount_ = 0;
    int shift_ = 0;
};

}  // namespace sorvane
