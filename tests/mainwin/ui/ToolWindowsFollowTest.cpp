// The open tool windows follow the design after every line: what each shows of the design is
// taken again where the design changed, what the person chose and the design did not overtake
// stays, and a failed line put back shows the design as it was.
#include "mainwin/ui/TessalineApp.h"

#include "core/ProgramState.h"
#include "e2e/ScriptRun.h"
#include "editors/BondSiteController.h"
#include "language/TTmpController.h"
#include "paddialogs/QedController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/StepRepController.h"
#include "properties/PropController.h"
#include "tiers/AssignController.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

using namespace tess;

namespace {

struct ToolWindowsFollow : ::testing::Test {
    QTemporaryDir home, work;
    std::unique_ptr<TessalineApp> app;

    void SetUp() override
    {
        for (const QFileInfo &f : QDir(QStringLiteral(SOURCE_DIR "/examples/Chip328")).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), work.filePath(f.fileName()));
        e2e::makeHome(home.path());
        TessalineApp::Options o;
        o.programFolder = home.path();
        app = std::make_unique<TessalineApp>(o);
        app->prompter.setInteractive(false);
        app->window.splashHook = nullptr;
        ASSERT_EQ(app->start(QString(), true), -1);
        ASSERT_TRUE(run(QStringLiteral("FLP=") + work.filePath(QStringLiteral("Chip328.prj"))));
    }

    bool run(const QString &line) { return app->interpreter.ExecuteCommand(line); }
    void restart()
    {
        app.reset();
        SetUp();
    }
    MainController &mc() { return app->controller; }

    template <class W>
    static W *child(const char *form, const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(form))
                return w->findChild<W *>(QLatin1String(name));
        return nullptr;
    }
};

// A new design: each window that lists the pads or the links lists none, in its window too.
TEST_F(ToolWindowsFollow, EachWindowThatListsTheDesignListsTheNewOne)
{
    struct Case {
        const char *open;
        std::function<int(MainController &)> listed;
    };
    const Case cases[] = {
        {"AS", [](MainController &c) { return int(c.assign().Lst[0].size()); }},
        {"BSE", [](MainController &c) { return int(c.bondSite().PL.size()); }},
        {"SJ", [](MainController &c) { return int(c.splitJoin().PinLst.size()); }},
        {"SR=7", [](MainController &c) { return int(!c.stepRep().SnR[0].isEmpty()); }},
        {"URL", [](MainController &c) { return int(!c.ttmp().docText.isEmpty()); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.open);
        restart();
        if (QLatin1String(k.open) == QLatin1String("URL"))
            ASSERT_TRUE(run(QStringLiteral("URLADD=Pins\tD:/pins.csv\tthe pin list")));
        ASSERT_TRUE(run(QLatin1String(k.open)));
        ASSERT_GT(k.listed(mc()), 0);
        ASSERT_TRUE(run(QStringLiteral("FN")));
        EXPECT_EQ(k.listed(mc()), 0);
    }
    restart();
    ASSERT_TRUE(run(QStringLiteral("AS")));
    ASSERT_TRUE(run(QStringLiteral("FN")));
    auto *pins = child<QListWidget>("Assign", "Lst0");
    ASSERT_TRUE(pins);
    EXPECT_EQ(pins->count(), 0);
}

// Quick Edit lists the pads selected now, however they were chosen.
TEST_F(ToolWindowsFollow, QuickEditListsThePadsSelectedNow)
{
    mc().ShowQuickEditCommand();
    ASSERT_TRUE(mc().qed().PL.isEmpty());
    app->state.Pads[3].Selected = QStringLiteral("Y");
    app->state.Pads[5].Selected = QStringLiteral("Y");
    mc().FollowDesign();
    EXPECT_EQ(mc().qed().PL, (QStringList{app->state.Pads[3].PadName, app->state.Pads[5].PadName}));
}

// A pad renumbered by the manual renumbering's line: its node and its page show its new number;
// the project saved under another name and read back, the tree's top names it.
TEST_F(ToolWindowsFollow, PropertiesShowsAPadRenumberedAndTheProjectReadBack)
{
    ASSERT_TRUE(run(QStringLiteral("PROP")));
    PropController &p = mc().prop();
    p.NodeClick(QStringLiteral("Pad8"));
    ASSERT_EQ(p.PD[0], QStringLiteral("9"));
    ASSERT_TRUE(run(QStringLiteral("RM")));
    ASSERT_TRUE(run(QStringLiteral("RenumberManualPin=8:1")));
    ASSERT_EQ(app->state.Pads[8].PadName, QStringLiteral("1"));
    EXPECT_EQ(p.nodes[size_t(p.nodeIndex(QStringLiteral("Pad8")))].caption, QStringLiteral("#1"));
    EXPECT_EQ(p.PD[0], QStringLiteral("1"));
    auto *tree = child<QTreeWidget>("Prop", "Tree");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->findItems(QStringLiteral("#9"), Qt::MatchExactly | Qt::MatchRecursive).size(), 0);
    ASSERT_TRUE(run(QStringLiteral("RMCANCEL")));
    ASSERT_TRUE(run(QStringLiteral("FSPA=") + work.filePath(QStringLiteral("Renumbered.prj"))));
    EXPECT_EQ(p.nodes.front().caption, QStringLiteral("Renumbered.prj"));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Renumbered.prj"));
    EXPECT_EQ(p.PD[0], QStringLiteral("1"));
}

// Tier Assignment: a tier made active enables its buttons; a move not applied stays through a
// line that leaves the pads as they were; a net list load that fails leaves the lists of the
// design it put back.
TEST_F(ToolWindowsFollow, TierAssignmentKeepsWhatThePadsStillHold)
{
    ASSERT_TRUE(run(QStringLiteral("AS")));
    AssignController &as = mc().assign();
    EXPECT_FALSE(as.CmdEnabled[0]);
    ASSERT_TRUE(run(QStringLiteral("FOTA=1 Yes")));
    EXPECT_TRUE(as.CmdEnabled[0]);
    auto *move = child<QPushButton>("Assign", "Cmd0");
    ASSERT_TRUE(move);
    EXPECT_TRUE(move->isEnabled());

    ASSERT_TRUE(run(QStringLiteral("ASA=No")));
    ASSERT_TRUE(run(QStringLiteral("ASM=(0:1) 7")));
    ASSERT_EQ(as.Lst[1].size(), 1u);
    ASSERT_TRUE(run(QStringLiteral("FOTA=2 Yes")));
    EXPECT_EQ(as.Lst[1].size(), 1u) << "the move not applied stays";

    QFile::copy(work.filePath(QStringLiteral("Chip328.wrl")), work.filePath(QStringLiteral("Other.wrl")));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("Other.wrl_SBN")));
    ASSERT_FALSE(run(QStringLiteral("FLNL=") + work.filePath(QStringLiteral("Other.wrl"))));
    EXPECT_EQ(as.Lst[1].size(), 1u) << "the design put back is the one the lists show";
    EXPECT_EQ(as.Lst[0].size() + as.Lst[1].size(), app->state.Pads.size());

    // Renumbered, the pads are others: the lists are theirs.
    app->state.Pads[6].PadName = QStringLiteral("x7");
    mc().FollowDesign();
    EXPECT_TRUE(as.Lst[1].empty());
    EXPECT_EQ(as.Lst[0].size(), app->state.Pads.size());
}

} // namespace
