/*
 * Runs the sample design through two routes and compares the results with its 328 pins. The first
 * test wires state, controllers and interpreter by hand, issues one FLPLA line and checks the
 * pads' edges against sides worked out from the pin coordinates. The second skips the interpreter:
 * it copies the stored project elsewhere and calls LoadProject on it. Both install the
 * controller's project hooks before anything is loaded.
 */
#include "commands/CommandInterpreter.h"
#include "core/ProgramState.h"
#include "core/ProjectOpen.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "netlist/NetListController.h"
#include "netlist/QtPrint.h"
#include "paddialogs/InputDatController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tess;

// The sample design: FLPLA on the pin list of the real 328-pad die builds the project with
// every pad on its side of the die. With TESSALINE_WRITE_EXAMPLE set (tools/make_chip328.sh)
// the project is built in examples/Chip328 itself.
TEST(Chip328Example, FlplaPlacesEveryPadOnItsSide)
{
    const QString source = QStringLiteral(SOURCE_DIR "/examples/Chip328/Chip328.PinList");
    ASSERT_TRUE(QFileInfo::exists(source));
    QTemporaryDir tmp;
    QString folder = tmp.path();
    // A variable that is set but empty counts as unset, so the build then stays in the temporary
    // folder.
    const bool inPlace = !qEnvironmentVariableIsEmpty("TESSALINE_WRITE_EXAMPLE");
    if (inPlace) {
        folder = QFileInfo(source).path();
        // Pictures of an earlier build must go: their names differ from run to run, and a leftover
        // would give the second test five files where it expects four.
        for (const QString &old : QDir(folder).entryList({"Die_*.bmp", "Chip328.prj", "Chip328.wrl*"}))
            QFile::remove(folder + "/" + old);
    } else {
        ASSERT_TRUE(QFile::copy(source, folder + "/Chip328.PinList"));
    }
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", BIN_DIR);

    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    NetListController nl{sv};
    InputDatController dlg{sv};
    nl.inputDat = &dlg;
    nl.InstallProjectHooks();
    CommandInterpreter interp{s, prompter, view};
    registerAllExecutors(interp.registry());
    interp.context().provide<NetListController>(&nl);
    interp.context().provide<InputDatController>(&dlg);
    s.WorkFolder = folder + "/";

    const bool ok = interp.ExecuteCommand("FLPLA>FileLoadPinListAuto=Chip328");
    // Put back before the assertions, because a failed ASSERT leaves the test at once and later
    // tests would inherit the changed variable.
    qputenv("TESSALINE_HOME", home);
    ASSERT_TRUE(ok) << S(prompter.messages());
    EXPECT_TRUE(prompter.shown.empty()) << S(prompter.messages());
    EXPECT_TRUE(QFileInfo::exists(folder + "/Chip328.prj"));
    ASSERT_EQ(s.Pads.size(), 328u);
    EXPECT_EQ(s.NetNodes.size(), 328u);

    // The side of each pin: its pad sits in one of the two staggered rows along that side.
    QHash<QString, QString> side;
    // The coordinate with the larger magnitude picks the side, its sign which of the two. A pin at
    // (-900, 450) gives 900 > 450 and X < 0, so "L"; a tie falls to "B" or "T".
    for (const PinListPin &r : s.PinListPins) {
        if (std::abs(r.X) > std::abs(r.Y))
            side.insert(QString::number(r.Pin), r.X < 0 ? "L" : "R");
        else
            side.insert(QString::number(r.Pin), r.Y < 0 ? "B" : "T");
    }
    GetEdges(s);
    ASSERT_EQ(s.Pads.size(), 328u);
    // Mismatches are counted so that a failure reports one total; a pad whose name matches no pin
    // has an empty side to compare.
    int wrong = 0;
    for (const DiePad &p : s.Pads)
        if (side.value(p.PadName) != p.Edge)
            ++wrong;
    EXPECT_EQ(wrong, 0);
    // One pad missing from the four lists would give 327, one listed twice 329.
    EXPECT_EQ(s.LeftPads.size() + s.BottomPads.size() + s.RightPads.size() + s.TopPads.size(), 328u);
}

// The committed sample names its files without a folder, so a copy in any folder opens whole:
// pin list, net list, die picture and all 328 pads.
TEST(Chip328Example, CommittedProjectOpensFromAnyFolder)
{
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    QTemporaryDir tmp;
    const QStringList files = sample.entryList({"Chip328.prj", "Chip328.PinList", "Chip328.wrl",
                                                "Die_*.bmp"},
                                               QDir::Files);
    // Three fixed names and exactly one die picture.
    ASSERT_EQ(files.size(), 4) << S(files);
    for (const QString &f : files)
        ASSERT_TRUE(QFile::copy(sample.filePath(f), tmp.path() + "/" + f)) << S(f);

    QFile prj(sample.filePath("Chip328.prj"));
    ASSERT_TRUE(prj.open(QIODevice::ReadOnly));
    // The text itself is checked, since a full path could still open on the machine that wrote it.
    for (const QByteArray &line : prj.readAll().split('\n'))
        for (const char *key : {"NLFiln=", "PinList=", "DieFileName="})
            if (line.startsWith(key))
                EXPECT_FALSE(line.contains('/') || line.contains('\\')) << line.toStdString();

    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    NetListController nl{sv};
    nl.InstallProjectHooks();
    s.FilnFileName = tmp.path() + "/Chip328.prj";
    ASSERT_TRUE(LoadProject(sv)) << S(prompter.messages());
    EXPECT_TRUE(prompter.messages().isEmpty()) << S(prompter.messages());
    EXPECT_EQ(S(s.NetListPath), S(tmp.path() + "/Chip328.wrl"));
    EXPECT_EQ(S(QFileInfo(s.DieFileName).path()), S(tmp.path()));
    EXPECT_FALSE(s.DiePicture.isNull());
    EXPECT_EQ(s.PinListPins.size(), 328u);
    EXPECT_EQ(s.NetNodes.size(), 328u);
    EXPECT_EQ(s.Pads.size(), 328u);
}
