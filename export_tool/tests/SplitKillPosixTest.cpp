// A split conversion over an earlier, longer split of the same name, killed with SIGKILL at
// every step it reports and at random moments: whatever it leaves, the files from the first
// on, up to the first missing number, are the first parts of one log's split, never a mixture.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "adata/AdataRecording.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/tests/RawWords.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {
namespace {

namespace fs = std::filesystem;
using namespace rawlog::testwords;
using fw::testing::TempFolder;

constexpr std::uint32_t PartWords = 256;

// Kestrel channels 0 and 1 in turn, each word's sample its own: parts files of PartWords.
std::string KestrelLog(unsigned parts, std::uint32_t firstSample)
{
    TWords words;
    for (std::uint32_t i = 0; i < parts * PartWords; ++i)
        words.push_back((i % 2) << 20 | ((firstSample + i) & 0xFFFF));
    return WordBytes(words);
}

class SplitKillTest : public ::testing::Test {
protected:
    SplitKillTest()
    {
        oldParts_ = SplitOf(KestrelLog(7, 0), "old", oldData_);
        newParts_ = SplitOf(KestrelLog(4, 0x8000), "new", newData_);
        folder_.Write("new.bin", KestrelLog(4, 0x8000));
    }

    TConversionOptions Options() const
    {
        TConversionOptions options;
        options.Split = true;
        options.WordLimit = PartWords;
        return options;
    }

    // The bytes of each file of the split of log, and the data of each.
    std::vector<std::string> SplitOf(const std::string& log, const std::string& name, std::vector<std::string>& data)
    {
        const std::string source = scratch_.Write(name + ".bin", log);
        const TConversionSummary summary =
            ConvertRawLog(source, sdKestrel, scratch_.PathOf(name + ".adata"), Options());
        std::vector<std::string> parts;
        for (unsigned index = 1; index <= summary.FilesWritten; ++index) {
            const std::string part = adata::PartFileName(scratch_.PathOf(name + ".adata"), index);
            parts.push_back(TempFolder::Read(part));
            data.push_back(DataOf(part));
        }
        return parts;
    }

    std::string FirstPart() const { return folder_.PathOf("log.adata"); }

    // The folder as the earlier split left it.
    void LayOutTheOldSplit() const
    {
        for (const std::string& name : fw::testing::NamesIn(folder_))
            if (name != "new.bin" && !IsPartTemporary(name))
                fs::remove(folder_.PathOf(name));
        for (unsigned index = 1; index <= oldParts_.size(); ++index)
            folder_.Write(fs::path(adata::PartFileName(FirstPart(), index)).filename().string(), oldParts_[index - 1]);
    }

    // Converts new.bin in a child process, which kills itself at the killAt-th step it is
    // told of (0: never), or is killed by this one after delay; gives the steps it was told of
    // when it ran to its end.
    int ConvertInChild(int killAt, std::chrono::microseconds delay = {}) const
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            int steps = 0;
            const auto step = [&] {
                if (++steps == killAt)
                    ::raise(SIGKILL);
            };
            TConversionOptions options = Options();
            options.BetweenBlocks = step;
            options.OnFileRemoved = [&](const std::string&, bool) { step(); };
            options.OnFileWritten = [&](const TFileSummary&) { step(); };
            ConvertRawLog(folder_.PathOf("new.bin"), sdKestrel, FirstPart(), options);
            [[maybe_unused]] const ssize_t told = ::write(pipeEnds[1], &steps, sizeof steps);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        if (delay.count() > 0) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int steps = 0;
        if (::read(pipeEnds[0], &steps, sizeof steps) != sizeof steps)
            steps = 0;
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return steps;
    }

    // A commit names its part for a moment before the rename: a kill then leaves that hidden
    // name, which a later run removes. The old split is laid out again around such names.
    static bool IsPartTemporary(const std::string& name) { return name.starts_with(".log.") && name.ends_with(".tmp"); }

    static std::string DataOf(const std::string& fileName)
    {
        return diffchunks::TDIFFChunk::CreateFromFile(fileName)->Data;
    }

    // What a reader joins must be the first parts of the old split or of the new one, all of
    // them without a warning, or fewer with a warning that the recording is incomplete;
    // nothing else may be left in the folder but the hidden name of a part whose commit was
    // cut short.
    void ExpectNoMixture(const std::string& when) const
    {
        SCOPED_TRACE(when);
        const adata::TRecording recording = adata::FindRecording(FirstPart());
        std::vector<std::string> chain;
        for (const std::string& part : recording.PartFileNames)
            chain.push_back(DataOf(part));
        const bool old = chain.front() == DataOf(scratch_.PathOf("old.adata"));
        const std::vector<std::string>& parts = old ? oldData_ : newData_;
        ASSERT_LE(chain.size(), parts.size());
        for (std::size_t i = 0; i < chain.size(); ++i)
            EXPECT_EQ(chain[i], parts[i]) << "file " << i + 1 << " of the " << (old ? "old" : "new") << " split";
        EXPECT_EQ(recording.Warning.has_value(), chain.size() < parts.size()) << recording.Warning.value_or("");
        for (const std::string& name : fw::testing::NamesIn(folder_))
            EXPECT_TRUE(name == "new.bin" || name.starts_with("log.") || IsPartTemporary(name)) << name;
    }

    TempFolder scratch_;
    TempFolder folder_;
    std::vector<std::string> oldParts_;
    std::vector<std::string> newParts_;
    std::vector<std::string> oldData_;
    std::vector<std::string> newData_;
};

TEST_F(SplitKillTest, AKilledSplitLeavesNoMixtureOfTwoLogs)
{
    ASSERT_EQ(oldParts_.size(), 7u);
    ASSERT_EQ(newParts_.size(), 4u);
    LayOutTheOldSplit();
    const auto start = std::chrono::steady_clock::now();
    const int steps = ConvertInChild(0);
    const auto duration =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_GT(steps, 10);  // blocks read, six files removed, four named

    for (int killAt = 1; killAt <= steps; ++killAt) {
        LayOutTheOldSplit();
        ConvertInChild(killAt);
        ExpectNoMixture("killed at step " + std::to_string(killAt));
    }
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::int64_t> moment(1, duration.count());
    for (int trial = 0; trial < 30; ++trial) {
        LayOutTheOldSplit();
        const std::chrono::microseconds delay(moment(random));
        ConvertInChild(-1, delay);
        ExpectNoMixture("killed after " + std::to_string(delay.count()) + " us");
    }

    // The next run over whatever was left makes the new split whole, and leaves nothing else.
    EXPECT_GT(ConvertInChild(0), 0);
    for (unsigned index = 1; index <= newParts_.size(); ++index)
        EXPECT_EQ(DataOf(adata::PartFileName(FirstPart(), index)), newData_[index - 1]) << index;
    EXPECT_EQ(adata::FindRecording(FirstPart()).Warning, std::nullopt);
    EXPECT_EQ(fw::testing::NamesIn(folder_),
              (std::set<std::string>{"new.bin", "log.adata", "log.2.adata", "log.3.adata", "log.4.adata"}));
}

}  // namespace
}  // namespace rawlog
