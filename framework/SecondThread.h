#pragma once
// When work is worth a second thread: splitting it costs a thread's start, tens of
// microseconds, which only work on many samples wins back.

#include <cstddef>
#include <future>

namespace fw {

inline constexpr std::size_t SamplesForASecondThread = std::size_t{1} << 16;

// How to run the second half of work on samples items: on a thread of its own, or later on
// the caller's, when it is waited for.
inline std::launch SecondHalfLaunch(std::size_t samples)
{
    return samples >= SamplesForASecondThread ? std::launch::async : std::launch::deferred;
}

}  // namespace fw
