#include "commands/CommandFiles.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

using namespace tess;

TEST(CommandFiles, ResolvesNamesInTheWorkFolderWithTheDefaultExtension)
{
    ProgramState s;
    EXPECT_EQ(ResolveCommandFileName(s, "Chip", ".prj"), programFolder() + "/Chip.prj");
    EXPECT_EQ(s.WorkFolder, programFolder() + "/");

    s.WorkFolder = "/designs/";
    struct Case {
        const char *name, *ext, *path;
    };
    const Case cases[] = {
        {"chip", ".kld", "/designs/chip.kld"},
        {"chip.kld", ".kld", "/designs/chip.kld"},
        {"CHIP.KLD", ".kld", "/designs/CHIP.KLD"},
        {"MyChip", ".pinlist", "/designs/MyChip.pinlist"},
        {"a.PinList", ".pinlist", "/designs/a.PinList"},
        {"/other/Place/x", ".prj", "/other/Place/x.prj"},
        {"sub\\x.prj", ".prj", "sub\\x.prj"},
        {"My Chip.prj", ".prj", "/designs/My Chip.prj"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveCommandFileName(s, c.name, c.ext), QString::fromLatin1(c.path)) << c.name;
}
