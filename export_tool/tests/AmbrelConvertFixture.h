#pragma once
// The fixture of the tests that run ambrel-convert as a program on files in a temporary
// folder, on every system and on POSIX ones alone.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "export_tool/tests/RawWords.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {

using TRun = fw::testing::TProgramRun;

class AmbrelConvertTest : public ::testing::Test {
protected:
    // Runs the program with the arguments in the test folder.
    TRun Run(const std::vector<std::string>& arguments, fw::testing::TRunOptions options = {}) const
    {
        options.Folder = folder.Path().string();
        return fw::testing::RunProgram(AMBREL_CONVERT, arguments, options);
    }
    static fw::testing::TRunOptions OutputRefused()
    {
        fw::testing::TRunOptions options;
        options.OutputRefused = true;
        return options;
    }

    std::set<std::string> FolderContents() const { return fw::testing::NamesIn(folder); }

    // A Kestrel log that --split puts into two files, of MaxWords words and of 3: channels 0
    // and 1 in turn, scans of two words, so the first file is full at a scan's end.
    static std::string TwoPartLog()
    {
        testwords::TWords words(MaxWords + 3);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<std::uint32_t>(i % 2) << 20;
        return testwords::WordBytes(words);
    }

    fw::testing::TempFolder folder;
    const std::string kestrelLog = testwords::WordBytes({0x000, 0x00100000, 0x000, 0x00100000, 0x000});
    const std::string tamsinLog = testwords::WordBytes({0x00100001, 0x00200002, 0x80300003});
};

}  // namespace rawlog
