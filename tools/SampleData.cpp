#include "tools/SampleData.h"

#include "framework/LittleEndian.h"

namespace samples {

namespace {

constexpr int ScanCount = 4096;
constexpr std::uint32_t SkipBit = 0x80000000u;

// sin(degrees) scaled to ±32767, by Bhaskara's rational approximation: integers only, so the
// samples are the same everywhere.
std::int32_t Sine(int degrees)
{
    degrees %= 360;
    const int sign = degrees < 180 ? 1 : -1;
    const std::int64_t d = degrees % 180;
    const std::int64_t p = d * (180 - d);
    return static_cast<std::int32_t>(sign * (32767 * 4 * p) / (40500 - p));
}

// The signal a channel records at a scan: sine, square or ramp, each at its own rate.
std::int32_t Signal(int channel, int scan)
{
    switch (channel % 3) {
    case 0:
        return Sine(scan * (channel + 1) * 3);
    case 1:
        return ((scan / (16 + channel)) % 2 == 0) ? 24000 : -24000;
    default:
        return static_cast<std::int32_t>((scan * (channel + 5) * 37) % 65536) - 32768;
    }
}

// Kestrel: sample in bits 0-15 as two's complement, channel in bits 20-26, range code in
// bits 27-30, skip bit 31.
std::uint32_t KestrelWord(std::int32_t sample, unsigned channel, unsigned range)
{
    return (static_cast<std::uint32_t>(sample) & 0xFFFFu) | (channel & 0x7Fu) << 20 | (range & 0xFu) << 27;
}

// Tamsin: sample in offset binary in bits 0-15, range code in bits 16-19, channel in bits
// 20-23 (bit 23 the high bit), skip bit 31.
std::uint32_t TamsinWord(std::int32_t sample, unsigned channel, unsigned range)
{
    const std::uint32_t offsetBinary = (static_cast<std::uint32_t>(sample) & 0xFFFFu) ^ 0x8000u;
    return offsetBinary | (range & 0xFu) << 16 | (channel & 0xFu) << 20;
}

template <class MakeWord>
std::vector<std::uint32_t> Scans(int channels, int scans, MakeWord makeWord)
{
    std::vector<std::uint32_t> words;
    words.reserve(static_cast<std::size_t>(channels * scans));
    for (int scan = 0; scan < scans; ++scan)
        for (int channel = 0; channel < channels; ++channel)
            words.push_back(makeWord(channel, scan));
    return words;
}

}  // namespace

TSampleFile KestrelLog()
{
    auto words = Scans(8, ScanCount, [](int channel, int scan) {
        return KestrelWord(Signal(channel, scan), static_cast<unsigned>(channel), static_cast<unsigned>(channel % 8));
    });
    // A few words the device marked as skipped, between scans.
    for (std::size_t at : {std::size_t{800}, std::size_t{8000}, std::size_t{20000}})
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), SkipBit | 0x7FFFFFFFu);
    return {"kestrel-8ch.bin", "Kestrel, 8 channels of sine, square and ramp, 3 skipped words", words};
}

TSampleFile Tamsin8Log()
{
    auto words = Scans(8, ScanCount, [](int channel, int scan) {
        return TamsinWord(Signal(channel, scan), static_cast<unsigned>(channel), static_cast<unsigned>(channel % 6));
    });
    return {"tamsin8.bin", "Tamsin-8, 8 channels", words};
}

TSampleFile Tamsin16LowBankLog()
{
    // The device writes channels 0-7 for both banks; their order tells the banks apart.
    auto words = Scans(16, ScanCount, [](int channel, int scan) {
        return TamsinWord(Signal(channel, scan), static_cast<unsigned>(channel / 2), 1);
    });
    return {"tamsin16-lowbank.bin", "Tamsin-16 without the channel high bit", words};
}

TSampleFile Tamsin16FullLog()
{
    auto words = Scans(16, ScanCount, [](int channel, int scan) {
        return TamsinWord(Signal(channel, scan), static_cast<unsigned>(channel), static_cast<unsigned>(channel % 4));
    });
    return {"tamsin16-full.bin", "Tamsin-16 with channels 0-15", words};
}

TSampleFile CleanCounter()
{
    std::vector<std::uint32_t> words(200000);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(1000 + i);
    return {"counter-clean.bin", "counter, 200,000 words counting up by one", words};
}

TSampleFile GappyCounter()
{
    std::vector<std::uint32_t> words;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 200000; ++i) {
        if (i == 5000)
            value += 17;  // a gap
        else if (i == 65536)
            value += 300;  // a gap right at a block boundary
        else if (i == 90000)
            value -= 1;  // a repeated value
        else if (i == 150000)
            value -= 1000;  // a backwards jump
        words.push_back(value++);
    }
    return {"counter-gaps.bin", "counter with two gaps, a repeat and a backwards jump", words};
}

std::vector<TSampleFile> AllSamples()
{
    return {KestrelLog(), Tamsin8Log(), Tamsin16LowBankLog(), Tamsin16FullLog(), CleanCounter(), GappyCounter()};
}

std::string FileBytes(const std::vector<std::uint32_t>& words)
{
    std::string bytes(words.size() * fw::WordSize, '\0');
    for (std::size_t i = 0; i < words.size(); ++i)
        fw::PutLE32(bytes.data() + fw::WordSize * i, words[i]);
    return bytes;
}

}  // namespace samples
