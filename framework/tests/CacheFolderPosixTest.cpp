/*
 * Checks, in a temporary folder, which place UserCacheFolder picks from XDG_CACHE_HOME and HOME,
 * that it makes the folder there, and that it gives nothing when a plain file has the name.
 */
#include "framework/CacheFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "framework/testing/ScopedEnvironment.h"
#include "framework/testing/TempFolder.h"

namespace fw {
namespace {

mode_t ModeOf(const std::string& folder)
{
    struct stat info {};
    EXPECT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    return info.st_mode & 0777;
}

TEST(CacheFolder, IsTheProgramsFolderInXdgCacheHomeOrElseInHomesDotCache)
{
    const testing::TempFolder folder;
    {
        const testing::TScopedEnvironment cache("XDG_CACHE_HOME", folder.PathOf("xdg").c_str());
        EXPECT_EQ(UserCacheFolder("adataview"), folder.PathOf("xdg") + "/adataview/");
        EXPECT_EQ(ModeOf(folder.PathOf("xdg/adataview")), 0700u);
        // The second call meets the folder the first one made and must accept it.
        EXPECT_EQ(UserCacheFolder("adataview"), folder.PathOf("xdg") + "/adataview/");
    }
    const testing::TScopedEnvironment home("HOME", folder.PathOf("home").c_str());
    ASSERT_EQ(::mkdir(folder.PathOf("home").c_str(), 0700), 0);
    // Unset, empty and relative values must all leave the choice to HOME.
    for (const char* cache : {static_cast<const char*>(nullptr), "", "relative/cache"}) {
        const testing::TScopedEnvironment unset("XDG_CACHE_HOME", cache);
        EXPECT_EQ(UserCacheFolder("adataview"), folder.PathOf("home") + "/.cache/adataview/");
    }
    // This needs the .cache folder that the calls in the loop made, as Write creates no folders.
    folder.Write("home/.cache/file", "not a folder");
    const testing::TScopedEnvironment unset("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(UserCacheFolder("file"), std::nullopt);
}

}  // namespace
}  // namespace fw
