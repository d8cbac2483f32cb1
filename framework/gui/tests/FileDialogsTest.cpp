/*
 * Checks how a dialog's filter string turns into Qt's name filters, and how a dialog's properties
 * and result travel through the execute hook. No real dialog opens, as the script answers in its
 * place.
 */
#include "framework/gui/FileDialogs.h"

#include <gtest/gtest.h>

#include "framework/gui/testing/GuiTestSeams.h"

namespace {

using fw::gui::NameFiltersFromFilter;

TEST(FileDialogs, FilterBecomesQtNameFilters)
{
    EXPECT_EQ(NameFiltersFromFilter("Log Binaries(*.bin)|*.bin|All Files(*.*)|*.*"),
              QStringList({"Log Binaries (*.bin)", "All Files (*.*)"}));
    EXPECT_EQ(NameFiltersFromFilter("Logs|*.bin;*.log"), QStringList({"Logs (*.bin *.log)"}));
    // A description that already ends in its own pattern does not get it twice, whether the
    // pattern is written with semicolons or, as in the next case, with spaces.
    EXPECT_EQ(NameFiltersFromFilter("Logs (*.bin;*.log)|*.bin;*.log"), QStringList({"Logs (*.bin *.log)"}));
    EXPECT_EQ(NameFiltersFromFilter("Logs (*.bin *.log)|*.bin;*.log"), QStringList({"Logs (*.bin *.log)"}));
    // Parentheses that are not the pattern stay part of the description.
    EXPECT_EQ(NameFiltersFromFilter("Logs (raw)|*.bin"), QStringList({"Logs (raw) (*.bin)"}));
    EXPECT_EQ(NameFiltersFromFilter("(*.bin)|*.bin"), QStringList({"(*.bin)"}));
    EXPECT_EQ(NameFiltersFromFilter(""), QStringList());
    // A description with no pattern after it yields no filter.
    EXPECT_EQ(NameFiltersFromFilter("dangling"), QStringList());
}

TEST(FileDialogs, TheSeamSeesEveryPropertyAndAnswers)
{
    // The hook is set only while this object lives, and answers are used in the order queued. A
    // third dialog would throw std::logic_error.
    fw::gui::testing::DialogScript script;
    script.Confirm("/tmp/chosen.adata");
    script.Cancel();

    fw::gui::TSaveDialog save;
    save.Title = "Save";
    save.Filter = "A|*.a";
    save.DefaultExt = "a";
    save.Options = fw::gui::ofOverwritePrompt | fw::gui::ofPathMustExist;
    save.FileName = "/tmp/x.a";
    save.InitialDir = "/tmp/";
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/tmp/chosen.adata");

    fw::gui::TOpenDialog open;
    open.FileName = "keep";
    EXPECT_FALSE(open.Execute());
    // A cancelled dialog gets no name from the script, so the old one stays.
    EXPECT_EQ(open.FileName, "keep");

    ASSERT_EQ(script.Dialogs.size(), 2u);
    const auto& seen = script.Dialogs[0];
    EXPECT_EQ(seen.Kind, fw::gui::TFileDialogKind::Save);
    EXPECT_EQ(seen.Title, "Save");
    EXPECT_EQ(seen.Filter, "A|*.a");
    EXPECT_EQ(seen.DefaultExt, "a");
    EXPECT_EQ(seen.Options, fw::gui::ofOverwritePrompt | fw::gui::ofPathMustExist);
    // The script records the properties before it writes its answer, so this is the name set
    // before Execute, not the chosen one.
    EXPECT_EQ(seen.FileName, "/tmp/x.a");
    EXPECT_EQ(seen.InitialDir, "/tmp/");
    EXPECT_EQ(script.Dialogs[1].Kind, fw::gui::TFileDialogKind::Open);
}

}  // namespace
