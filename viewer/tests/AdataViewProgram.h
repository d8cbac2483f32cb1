#pragma once
// adataview run as a program on files in a temporary folder, without a display, as from a
// plain shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace adataview {

class AdataViewProgram : public ::testing::Test {
protected:
    using TRun = fw::testing::TProgramRun;

    // No display of any kind, and a platform named that would need one; no session runtime
    // folder either, as in a shell outside a desktop session.
    TRun Run(const std::vector<std::string>& arguments, const std::string& platform = "QT_QPA_PLATFORM=xcb") const
    {
        return Run(arguments, fw::testing::TRunOptions{}, platform);
    }

    // With the run's own options beside: a file-size limit, more of the environment changed.
    TRun Run(const std::vector<std::string>& arguments, fw::testing::TRunOptions options,
             const std::string& platform = "QT_QPA_PLATFORM=xcb") const
    {
        options.Folder = folder.Path().string();
        options.Environment.insert(options.Environment.end(),
                                   {"DISPLAY", "WAYLAND_DISPLAY", platform, "XDG_RUNTIME_DIR"});
        return fw::testing::RunProgram(ADATAVIEW_PROGRAM, arguments, options);
    }

    std::string Read(const std::string& name) const { return fw::testing::TempFolder::Read(folder.PathOf(name)); }

    fw::testing::TempFolder folder;
    const std::string small =
        folder.Write("small.adata", adata::testfiles::AdataFileBytes({{0, 1, 100}, {1, 7, -1}, {0, 1, -32768}}, "$2"));
    const std::string notAdata = folder.Write("group.adata", [] {
        auto chunk = adata::testfiles::AdataChunk("");
        chunk->SetTag("GROUP");
        return chunk->SaveToString();
    }());
};

}  // namespace adataview
