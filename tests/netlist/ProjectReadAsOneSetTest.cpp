// A project opened while another program puts its set of files in place in the project's folder
// (a pin list loaded there again: a new project, net list, pin list and die picture): the open
// reads the project and the files it names as one set, all old or all new, whichever of them it
// had read when the other set went in place; where they change at every reading, it opens
// nothing and says so. A pin list loaded with the net list of its name kept reads both as one
// set the same way.
#include "core/FileSetDesk.h"
#include "core/FileSetReading.h"
#include "core/KeptFiles.h"
#include "core/LineReader.h"
#include "core/ProjectLoad.h"
#include "core/ProjectSave.h"
#include "core/SaveFile.h"
#include "core/ProjectFixtures.h"
#include "netlist/LoadAnswers.h"
#include "netlist/NetListController.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::test;

namespace {

const QStringList kFiles = {"chip.prj", "chip.wrl", "chip.PinList", "die.bmp"};

// A design of `pads` pads, its net list and pin list of as many pins, and a die picture as wide
// as its pads number tens of pixels: its files by their whole paths, in the folder given, the net
// list in `netListFolder`.
std::map<QString, QByteArray> designFiles(const QString &folder, const QString &netListFolder, int pads)
{
    std::map<QString, QByteArray> out;
    ProgramState d;
    for (int i = 0; i < pads; ++i)
        d.Pads.push_back(fixtures::samplePad(i));
    d.DieWidth = QStringLiteral("1000");
    d.DieHeight = QStringLiteral("500");
    d.NLFiln = d.NetListPath = netListFolder + "/chip.wrl";
    d.PinList = folder + "/chip.PinList";
    d.DieFileName = d.DiePicFile = folder + "/die.bmp";
    QTemporaryDir scratch;
    EXPECT_TRUE(WriteProjectFile(d, scratch.filePath("chip.prj")));
    out[folder + "/chip.prj"] = contents(scratch.filePath("chip.prj"));
    QStringList netList = {"(PATH,board(MAINHIER)", "(COMPONENTS", "U1,DIE", ")", "(NODES"};
    QStringList pins = {"Component  U1", "Part  DIE", "Die Width  1000", "Die Height  500", "Origin  LLC",
                        "Technology Wire_Bond", "Pin  Height  Width  X  Y  PkgPin  Type  Net  Shape"};
    for (int i = 1; i <= pads; ++i) {
        netList << QStringLiteral("(NET%1").arg(i) << QStringLiteral("U1,%1").arg(i) << ")";
        pins << QStringLiteral("%1  50  40  %2  100  A%1  SIG  NET%1  Rect").arg(i).arg(i * 20);
    }
    netList << ")";
    out[d.NLFiln] = joinLinesCrLf(netList);
    out[d.PinList] = joinLinesCrLf(pins);
    QImage die(10 * pads, 50, QImage::Format_RGB32);
    die.fill(Qt::gray);
    QBuffer bmp(&out[d.DieFileName]);
    EXPECT_TRUE(bmp.open(QIODevice::WriteOnly) && die.save(&bmp, "BMP"));
    return out;
}

// What the design holds of each file, by the number of pads it speaks of: one number where the
// open read one set.
QString padsOfEach(const ProgramState &s)
{
    QStringList seen = {QString::number(s.Pads.size()), QString::number(s.NetNodes.size()),
                        QString::number(s.PinListPins.size()), QString::number(s.DiePicture.width() / 10)};
    seen.removeDuplicates();
    return seen.join('+');
}

} // namespace

TEST(ProjectReadAsOneSet, TheProjectAndTheFilesItNamesAreOneSet)
{
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", BIN_DIR);
    struct Row {
        const char *member;
        int after;           // the file of kFiles the open had opened when the other set went in place
        bool atEveryReading; // the other program puts a set in place at every reading
        bool elsewhere;      // the net list in another folder
    };
    const Row rows[] = {
        {"between the project and its net list (the issue's case)", 0, false, false},
        {"between the net list and the pin list", 1, false, false},
        {"between the pin list and the die picture", 2, false, false},
        {"after the die picture, before the open looks again", 3, false, false},
        {"a set at every reading", 0, true, false},
        {"between the project and its net list in another folder", 0, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        QTemporaryDir work, there;
        const QString netListFolder = row.elsewhere ? there.path() : work.path();
        const auto old = designFiles(work.path(), netListFolder, 3), fresh = designFiles(work.path(), netListFolder, 5);
        for (const auto &[file, bytes] : old)
            ASSERT_TRUE(SaveWholeFile(file, bytes));

        Desk reader;
        NetListController netList(reader.sv);
        netList.InstallProjectHooks();
        reader.state.ScriptRunning = true;
        reader.state.LoadProjectCommand = true;
        int opened = 0, sets = 0;
        const ScopedAfterEachRead between([&](const QString &path) {
            if (opened++ % 4 != row.after || (sets > 0 && !row.atEveryReading))
                return;
            EXPECT_EQ(QFileInfo(path).fileName(), kFiles[row.after]);
            // Another program's load of a pin list there: its files go in place together.
            ++sets;
            Desk other;
            KeptFiles command(other.sv);
            for (const auto &[file, bytes] : fresh)
                EXPECT_TRUE(SaveWholeFile(other.state, file, bytes));
        });
        reader.state.FilnFileName = work.filePath("chip.prj");
        const bool opens = DoDoOpen(reader.sv);
        EXPECT_EQ(opens, !row.atEveryReading) << reader.prompter.messages().join('\n').toStdString();
        if (row.atEveryReading) {
            EXPECT_EQ(sets, 10);
            ASSERT_EQ(reader.prompter.shown.size(), 1u);
            EXPECT_EQ(reader.prompter.shown.front().title, kChangingWhileReadTitle);
            EXPECT_EQ(reader.prompter.shown.front().text.toStdString(),
                      ChangingWhileReadMessage({work.filePath("chip.prj")}, 10).toStdString());
            EXPECT_TRUE(reader.state.Pads.empty());
            EXPECT_TRUE(reader.state.CommandHistory.empty());
            continue;
        }
        EXPECT_EQ(sets, 1);
        EXPECT_TRUE(reader.prompter.shown.empty()) << reader.prompter.messages().join('\n').toStdString();
        // The new set whole, as the folder holds it.
        EXPECT_EQ(padsOfEach(reader.state).toStdString(), "5");
        EXPECT_EQ(reader.state.CommandHistory.size(), 1u);
    }
    qputenv("TESSALINE_HOME", home);
}

// A pin list loaded with the net list of its name kept (NetList=Keep), while another program puts
// both in place anew (an import of a KLD file as a pin list writes them together): the load reads
// them as one set, the pins and the nets of one of them.
TEST(ProjectReadAsOneSet, APinListAndTheNetListItKeepsAreOneSet)
{
    for (const int after : {0, 1}) {
        SCOPED_TRACE(after == 0 ? "between the pin list and its net list" : "after both, before the look");
        QTemporaryDir work;
        const auto old = designFiles(work.path(), work.path(), 3), fresh = designFiles(work.path(), work.path(), 5);
        for (const char *name : {"chip.PinList", "chip.wrl"})
            ASSERT_TRUE(SaveWholeFile(work.filePath(name), old.at(work.filePath(name))));
        Desk reader;
        NetListController netList(reader.sv);
        netList.InstallProjectHooks();
        reader.state.ScriptRunning = true;
        int opened = 0;
        const ScopedAfterEachRead between([&](const QString &) {
            if (opened++ != after)
                return;
            Desk other;
            KeptFiles command(other.sv);
            for (const char *name : {"chip.PinList", "chip.wrl"})
                EXPECT_TRUE(SaveWholeFile(other.state, work.filePath(name), fresh.at(work.filePath(name))));
        });
        reader.state.FilnFileName = work.filePath("chip.PinList");
        LoadAnswers taken;
        EXPECT_TRUE(netList.LoadPinListCommand(
            {.netList = LoadAnswers::NetList::Keep, .die = LoadAnswers::Die::None, .noSave = true}, taken))
            << reader.prompter.messages().join('\n').toStdString();
        EXPECT_EQ(taken.netList, LoadAnswers::NetList::Keep);
        EXPECT_EQ(reader.state.PinListPins.size(), 5u);
        EXPECT_EQ(reader.state.NetNodes.size(), 5u);
    }
}
