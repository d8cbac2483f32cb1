#pragma once
// Realistic raw device logs and counter files, made the same way on every run and every
// machine (integer arithmetic only), for the demo and for tests.

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

struct TSampleFile {
    std::string FileName;     // without folder
    std::string Description;  // one line for the demo
    std::vector<std::uint32_t> Words;
};

// Kestrel: 8 channels, sine, square and ramp signals on different range codes, a few
// skipped words.
TSampleFile KestrelLog();
// Tamsin-8: 8 channels in offset binary.
TSampleFile Tamsin8Log();
// Tamsin-16 that never sets the channel high bit: channels 0-7 only, alternating banks.
TSampleFile Tamsin16LowBankLog();
// Tamsin-16 that sets the channel high bit: channels 0-15.
TSampleFile Tamsin16FullLog();
// Counter files: one that counts cleanly, one with gaps, a repeat and a backwards jump.
TSampleFile CleanCounter();
TSampleFile GappyCounter();

std::vector<TSampleFile> AllSamples();

// The words as the file's bytes, little-endian.
std::string FileBytes(const std::vector<std::uint32_t>& words);

}  // namespace samples
