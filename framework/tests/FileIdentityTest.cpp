/*
 * Checks that a file's identity belongs to the file itself, not to its path or content, and that a
 * name without a file yields an empty optional.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/FileIdentity.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::IdentifyFile;
using fw::testing::TempFolder;

TEST(FileIdentity, NamesOfOneFileShareItsIdentityAndOtherFilesDiffer)
{
    TempFolder folder;
    const std::string file = folder.Write("a.bin", "a");
    // Same content as a.bin, so equal bytes cannot pass for equal identity.
    const std::string other = folder.Write("b.bin", "a");
    const std::string hardLink = folder.PathOf("hard.bin");
    std::filesystem::create_hard_link(TempFolder::FromUtf8(file), TempFolder::FromUtf8(hardLink));

    const auto identity = IdentifyFile(file);
    // Without this, two failed lookups would compare equal and the checks below would pass.
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(IdentifyFile(folder.PathOf("./a.bin")), identity);
    EXPECT_EQ(IdentifyFile(hardLink), identity);
    ASSERT_TRUE(IdentifyFile(other).has_value());
    EXPECT_NE(IdentifyFile(other), identity);
}

TEST(FileIdentity, AMissingFileHasNone)
{
    TempFolder folder;
    EXPECT_EQ(IdentifyFile(folder.PathOf("missing.bin")), std::nullopt);
    EXPECT_EQ(IdentifyFile(""), std::nullopt);
}

}  // namespace
