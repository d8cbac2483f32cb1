// diffdump under a heap that runs out where the test says (HEAP_LIMIT of the heap-limited
// build): POSIX only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/DIFFChunks.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace diffchunks {
namespace {

using fw::testing::TempFolder;
using fw::testing::TProgramRun;

// Standard input with --no-data is listed by reading its data past, never holding it: 16 MiB
// of data are listed in a 4 MiB heap, as the file itself is listed without a limit.
TEST(DiffDump, NoDataListsStandardInputInAHeapSmallerThanItsData)
{
    TempFolder folder;
    auto chunk = TDIFFChunk::New();
    chunk->SetTag("ADATA");
    chunk->AddHeader("Ver", "100");
    chunk->Data = std::string(16 << 20, '\x5A');
    const std::string file = folder.Write("large.adata", chunk->SaveToString());
    fw::testing::TRunOptions limited;
    limited.Input = file;
    limited.Environment = {"HEAP_LIMIT=4194304"};
    const struct {
        std::vector<std::string> Options;
        std::string Out;
    } cases[] = {
        {{"--no-data"}, "ADATA\n  Ver = 100\n  data: 16777216 bytes\n"},
        {{"--json", "--no-data"},
         "{\"tag\":\"ADATA\",\"headers\":[[\"Ver\",\"100\"]],\"chunks\":[],\"data_size\":16777216}\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fromStdin = c.Options;
        fromStdin.push_back("-");
        std::vector<std::string> named = c.Options;
        named.push_back(file);
        const TProgramRun run = fw::testing::RunProgram(HEAP_LIMITED_DIFFDUMP, fromStdin, limited);
        EXPECT_EQ(run.Status, 0) << c.Options.front() << ": " << run.Err;
        EXPECT_EQ(run.Err, "") << c.Options.front();
        EXPECT_EQ(run.Out, c.Out) << c.Options.front();
        EXPECT_EQ(fw::testing::RunProgram(DIFFDUMP_PROGRAM, named).Out, c.Out) << c.Options.front();
    }
}

}  // namespace
}  // namespace diffchunks
