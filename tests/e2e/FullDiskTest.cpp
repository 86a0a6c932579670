// Every writer of Tessaline on a disk that fills up under it: the old file stays byte for byte,
// no stray file is left, the command fails and logs nothing, and the person is told the
// system's reason.
#include "commands/CommandFixture.h"
#include "e2e/ScriptRun.h"
#include "exchange/ExchangeFixture.h"
#include "support/FullDisk.h"

#include "core/CommandLog.h"
#include "core/ProjectFile.h"
#include "core/Services.h"
#include "dxf/DXFselectController.h"
#include "editing/RotateDie.h"
#include "editors/StackedController.h"
#include "exchange/ExchangeController.h"
#include "fanout/FanOutEngine.h"
#include "mainwin/MainController.h"
#include "mainwin/ProgramStarts.h"
#include "mainwin/SettingsFile.h"
#include "netlist/NetListController.h"
#include "paddialogs/InputDatController.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

using namespace tess;
using test::DiskKind;
using test::FullDisk;

namespace {

const QString kFull = QStringLiteral("No space left on device");

// The program as a script drives it: every controller a writer needs, the fixture's design
// with its project in `work`, the run log in a folder of its own.
struct Desk {
    explicit Desk(const QString &work)
    {
        registerAllExecutors(interp.registry());
        interp.scriptEventIntervalMs = 0;
        CreateRunLog(state, logs.path());
        exfix::makeDesign(state);
        state.DiePicFile.clear();
        state.PinList.clear();
        state.WorkFolder = work + QLatin1Char('/');
        state.ProjectPath = work + QStringLiteral("/chip.prj");
        state.CurrentProjectFile = state.ProjectPath;
        state.WordPath = QStringLiteral("/usr/bin/writer");
        exchange.hooks.startProgram = [](const QString &, const QStringList &, QString *) { return true; };
        dxf.programFolder = QStringLiteral(SOURCE_DIR "/resources");
        netList.inputDat = &inputDat;
        netList.InstallProjectHooks();
        exchange.netList = &netList;
        interp.context().provide<ExchangeController>(&exchange);
        interp.context().provide<StackedController>(&stacked);
        interp.context().provide<DXFselectController>(&dxf);
        interp.context().provide<NetListController>(&netList);
        interp.context().provide<InputDatController>(&inputDat);
    }

    QStringList history() const
    {
        QStringList out;
        for (const HistoryEntry &e : state.CommandHistory)
            out << e.Command;
        return out;
    }
    bool run(const QString &line) { return interp.ExecuteCommand(line); }

    QTemporaryDir logs;
    ProgramState state;
    ScriptedPrompter prompter;
    test::CountingViewHooks view;
    Services sv{state, prompter, view};
    CommandInterpreter interp{state, prompter, view};
    ExchangeController exchange{sv, logs.path()};
    StackedController stacked{sv};
    DXFselectController dxf{sv};
    InputDatController inputDat{sv};
    NetListController netList{sv};
    FanOutEngine fanOut{sv};
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One writer: the file it writes in the full folder, and how it is made to write it (true when
// it says it wrote; why: the reason it gave where it gives one rather than showing a message).
struct Writer {
    const char *name;
    const char *file;
    std::function<bool(Desk &, FullDisk &, QString *why)> write;
    // Files the writer reads, in the folder before it fills up.
    std::vector<std::pair<const char *, QByteArray>> inputs = {};
};

const QByteArray kNetList = "(PATH,board(MAINHIER)\r\n(COMPONENTS\r\nU1,DIE\r\n)\r\n(NODES\r\n(VDD\r\nU1,1\r\n)\r\n"
                            "(GND\r\nU1,2\r\n)\r\n)\r\n";

QByteArray bitmap()
{
    QImage picture(150, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

const std::vector<Writer> &writers()
{
    static const std::vector<Writer> all = {
        {"project", "chip.prj", [](Desk &d, FullDisk &f, QString *) { return d.run("FSPA=" + f.filePath("chip.prj")); }},
        {"KLD export", "out.kld", [](Desk &d, FullDisk &f, QString *) { return d.run("FEKLDA=" + f.filePath("out.kld")); }},
        {"CSV export", "table.csv",
         [](Desk &d, FullDisk &f, QString *) { return d.run("FECSVA=" + f.filePath("table.csv")); }},
        {"data sheet", "sheet.doc",
         [](Desk &d, FullDisk &f, QString *) {
             d.state.DieView.Tab = 1;
             return d.run("FEDSA=" + f.filePath("sheet.doc"));
         }},
        {"stitch file", "joins.stch",
         [](Desk &d, FullDisk &f, QString *) { return d.run("SDSSF=" + f.filePath("joins.stch")); }},
        {"DXF export", "out.dxf", [](Desk &d, FullDisk &f, QString *) { return d.run("FEDXFA=" + f.filePath("out.dxf")); }},
        {"DXF setup file", "wires.DXFsu",
         [](Desk &d, FullDisk &f, QString *) { return d.run("DXFSSF=" + f.filePath("wires.DXFsu")); }},
        {"pin list", "chip.PinList",
         [](Desk &d, FullDisk &f, QString *) { return d.run("FSPLA=" + f.filePath("chip.PinList")); }},
        {"net list reports", "board.wrl_SBN",
         [](Desk &d, FullDisk &f, QString *) { return d.run("FLNL=" + f.filePath("board.wrl")); },
         {{"board.wrl", kNetList}}},
        {"fan-out statistics", "chip_FanOutStatistics.doc",
         [](Desk &d, FullDisk &, QString *) {
             d.fanOut.FOTxt = QStringLiteral("Fan-out statistics\r\nPads: 4");
             return d.fanOut.WriteFanOutReport();
         }},
        {"die picture", "die.bmp",
         [](Desk &d, FullDisk &f, QString *) {
             d.state.DiePicFile = f.filePath("die.bmp");
             d.prompter.answers.push_back(Answer::Yes); // replace the file with the turned picture
             QImage turned(64, 48, QImage::Format_RGB32);
             turned.fill(Qt::darkGreen);
             return KeepRotatedPicture(d.sv, turned).has_value();
         }},
        {"cropped die picture", "cut.bmp",
         [](Desk &d, FullDisk &f, QString *) {
             d.state.DiePicFile = d.state.DieFileName = f.filePath("die.bmp");
             d.state.TwipsPerPixelX = d.state.TwipsPerPixelY = 1;
             d.state.DieOutlineSX = 30;
             d.state.DieOutlineSY = 15;
             d.state.DieOutlineEX = 120;
             d.state.DieOutlineEY = 75;
             d.prompter.files.push_back(f.filePath("cut.bmp"));
             MainController main(d.state, d.prompter);
             return main.CropDieCommand();
         },
         {{"die.bmp", bitmap()}}},
        {"pad type list", "chip.kld.vu",
         [](Desk &d, FullDisk &f, QString *why) { return writePadTypeList(d.state, f.filePath("chip.kld.vu"), why); }},
        {"settings", "Tessaline.ini",
         [](Desk &, FullDisk &f, QString *why) { return writeSettingsFile(settingsFilePath(f.path()), Settings{}, why); }},
        {"helper program copy", "QRSV001.ini",
         [](Desk &d, FullDisk &f, QString *) {
             Settings settings;
             for (const HelperPathRef &p : searchedHelperPaths())
                 settings.*(p.path) = QStringLiteral("NONE"); // no first-run question
             return loadSys(settings, d.prompter, {f.path(), nullptr});
         }},
    };
    return all;
}

class FullDiskWriters : public ::testing::TestWithParam<DiskKind> {};

} // namespace

TEST_P(FullDiskWriters, KeepTheOldFileFailAndSayWhy)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        FullDisk disk(GetParam());
        if (!disk.unusable().isEmpty())
            GTEST_SKIP() << disk.unusable().toStdString();
        Desk desk(disk.path());
        // An old file larger than a disk block, so a cut new one cannot pass for it.
        QByteArray old = "the file as it was\r\n";
        while (old.size() < 9000)
            old += "an older line of the file as it was\r\n";
        ASSERT_TRUE(disk.put(QLatin1String(w.file), old));
        for (const auto &[name, bytes] : w.inputs)
            ASSERT_TRUE(disk.put(QLatin1String(name), bytes));
        const QStringList before = disk.files();
        const QStringList logged = desk.history();

        disk.fill();
        QString why;
        const bool ok = w.write(desk, disk, &why);
        disk.empty();

        EXPECT_FALSE(ok);
        EXPECT_EQ(readAll(disk.filePath(QLatin1String(w.file))), old);
        EXPECT_EQ(disk.files(), before); // no temporary or cut file left
        // Nothing names the file; the DXF window's own lines (its defaults, its OK) stay: what
        // they set was set, and a replay must set it too.
        for (const QString &line : desk.history().mid(logged.size()))
            EXPECT_FALSE(line.contains(disk.path())) << line.toStdString();
        const QString told = why + desk.prompter.messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(kFull)) << told.toStdString();
    }
}

// The run log grows a line at a time: a line the disk has no room for leaves the lines before
// it as they were, without half a line, and the person is told once, with the reason.
TEST_P(FullDiskWriters, TheRunLogKeepsWholeLines)
{
    FullDisk disk(GetParam());
    if (!disk.unusable().isEmpty())
        GTEST_SKIP() << disk.unusable().toStdString();
    Desk desk(disk.path());
    ASSERT_TRUE(CreateRunLog(desk.state, disk.path()));
    LogCommand(desk.sv, QStringLiteral("UD>Undo"));
    const QByteArray old = readAll(runLogPath(desk.state));
    ASSERT_TRUE(old.endsWith("UD>Undo\r\n"));

    disk.fill();
    // Lines longer than a block: a tmpfs takes a short line into the room of the last one.
    const QStringList lines{QStringLiteral("*") + QString(5000, QLatin1Char('x')),
                            QStringLiteral("*") + QString(6000, QLatin1Char('y'))};
    for (const QString &line : lines)
        LogCommand(desk.sv, line);
    disk.empty();

    EXPECT_EQ(readAll(runLogPath(desk.state)), old);
    EXPECT_EQ(desk.history().mid(1), lines); // the history keeps them
    ASSERT_EQ(desk.prompter.count(QStringLiteral("message")), 1);
    EXPECT_TRUE(desk.prompter.messages().first().contains(kFull)) << desk.prompter.messages().first().toStdString();

    // With room again no later line of the run goes into the log: after the hole it would read
    // as a whole session and replay into a design without the lost lines.
    LogCommand(desk.sv, QStringLiteral("UD>Undo"));
    EXPECT_EQ(readAll(runLogPath(desk.state)), old);
    EXPECT_EQ(desk.history().last(), QStringLiteral("UD>Undo"));
    EXPECT_EQ(desk.prompter.count(QStringLiteral("message")), 1);
}

// The project a design saves, but for its dates: what a later save would write.
QByteArray designBytes(ProgramState &s)
{
    QByteArray out;
    for (const QByteArray &line : ProjectFileBytes(s).split('\n'))
        if (!line.contains("DateTime="))
            out += line + '\n';
    return out;
}

// What the net list tab and the file commands hold beside the project.
QStringList netListState(const ProgramState &s)
{
    QStringList nodes;
    for (const NetNode &n : s.NetNodes)
        nodes << n.RefDes + ',' + n.Net + ',' + n.Pin;
    return {s.NLFiln, s.NetListPath, s.NetListName, s.WorkFolder, s.Part, s.NetListTab.Text,
            s.NetListTab.PartsList.join(','), nodes.join(' '), s.PinList, s.DiePicFile, s.CurrentProjectFile};
}

// A command that writes several files and fails at any of them leaves the design, every file
// it found and the die size dialog as it found them and logs nothing, so that the lines after
// it run on what a replay has. With the seam the disk fills up at each write of the command in
// turn; a tmpfs fills up before the first.
struct ManyFiles {
    const char *command;
    const char *file;         // the input, in the full folder
    QByteArray bytes;
    int writes;               // how many files in the folder the command writes when it succeeds
};

// What the die size dialog holds.
QStringList dialogState(const InputDatController &d)
{
    const InputDatController::Kept k = d.kept();
    return {k.T[0], k.T[1], QString::number(k.Org), QString::number(k.LabelRed[0]) + QString::number(k.LabelRed[1])
                + QString::number(k.LabelRed[2]),
            QString::number(k.Loaded), QString::number(k.OkEnabled), QString::number(k.FocusedBox)};
}

// Every file of a folder with its bytes, hidden ones too.
std::map<QString, QByteArray> folderBytes(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (const QString &f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (f != QLatin1String(".filler"))
            out[f] = readAll(QDir(folder).filePath(f));
    return out;
}

TEST_P(FullDiskWriters, CommandsOfManyFilesFailWholeAtEachOfThem)
{
    // The blank die is sized from the program folder's BlankDie.bmp: the one beside the programs.
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", BIN_DIR);
    const auto restore = qScopeGuard([&] {
        if (home.isEmpty())
            qunsetenv("TESSALINE_HOME");
        else
            qputenv("TESSALINE_HOME", home);
    });
    const QByteArray pinList = "Component  U1\r\nPart  ABC\r\nDie Width  2000\r\nDie Height  1000\r\n"
                               "Origin  Center\r\nPin\r\n1 60 60 -900 0 A1 POWER VDD\r\n"
                               "2 60 60 900 0 A2 GROUND VSS\r\n";
    const QByteArray kld = e2e::readBytes(QStringLiteral(TEST_DATA_DIR "/replay/imports/Small.kld"));
    const ManyFiles commands[] = {
        {"FLPLA", "chip.PinList", pinList, 6}, // the net list, its three reports, the blank die, the project
        {"FLNL", "chip.wrl", kNetList, 3},     // the three reports
        {"FLPL", "chip.PinList", pinList, 2},  // the blank die, the project (the design's net list is elsewhere)
        {"FIKLDAPL", "chip.kld", kld, 3},      // the pin list, the blank die, the project
        {"FIKLDAPLA", "chip.kld", kld, 7},     // the pin list, the net list, its reports, the blank die, the project
    };
    for (const ManyFiles &c : commands) {
        const int last = GetParam() == DiskKind::Seam ? c.writes : 1;
        for (int full = 1; full <= last + 1; ++full) {
            SCOPED_TRACE(std::string(c.command) + " with the disk full at write " + std::to_string(full));
            FullDisk disk(GetParam(), "32m"); // room for a blank die
            if (!disk.unusable().isEmpty())
                GTEST_SKIP() << disk.unusable().toStdString();
            Desk desk(disk.path());
            // The design holds a net list of its own, loaded where there is room.
            QTemporaryDir roomy;
            const QString old = roomy.filePath(QStringLiteral("old.wrl"));
            e2e::writeText(old, "(PATH,old(MAINHIER)\r\n(COMPONENTS\r\nU7,OLD\r\n)\r\n(NODES\r\n(A\r\nU7,1\r\n)\r\n)\r\n");
            ASSERT_TRUE(desk.run("FLNL=" + old));
            // Files of the names the command writes, edited by hand: a net list, its reports, a
            // pin list, a project.
            for (const char *name : {"chip.wrl", "chip.wrl_SBN", "chip.wrl_SBR", "chip.wrl_NLS", "chip.wrl_SBT",
                                     "chip.PinList", "chip.prj"})
                ASSERT_TRUE(disk.put(QLatin1String(name), QByteArray("edited by hand: ") + name + "\r\n"));
            ASSERT_TRUE(disk.put(QLatin1String(c.file), c.bytes));
            // The die size dialog as the person left it, values typed, not yet taken.
            desk.inputDat.Load();
            desk.inputDat.SetText(0, QStringLiteral("1234"));
            desk.inputDat.SetText(1, QStringLiteral("567"));
            desk.inputDat.ChooseOrigin(0);
            const QByteArray design = designBytes(desk.state);
            const QStringList netList = netListState(desk.state);
            const QStringList dialog = dialogState(desk.inputDat);
            const QStringList logged = desk.history();
            const auto files = folderBytes(disk.path());
            const auto roomyFiles = folderBytes(roomy.path());

            if (full > last)
                SetSaveFault({}); // room for every file: the count above is the command's
            else if (GetParam() == DiskKind::Seam)
                SetSaveFault({disk.path(), full, false, ENOSPC});
            else
                disk.fill();
            desk.state.ScriptRunning = true; // asks nothing, as in a script
            const bool ok = desk.run(QString::fromLatin1(c.command) + '=' + disk.filePath(QLatin1String(c.file)));
            desk.state.ScriptRunning = false;
            disk.empty();

            if (full > last) {
                EXPECT_TRUE(ok) << desk.prompter.messages().join('\n').toStdString();
                continue;
            }
            EXPECT_FALSE(ok);
            EXPECT_EQ(desk.history(), logged);
            EXPECT_TRUE(desk.state.EditMode.isEmpty()) << "a put-back design holds the ended tool as on";
            EXPECT_EQ(netListState(desk.state), netList);
            EXPECT_EQ(designBytes(desk.state), design);
            EXPECT_EQ(dialogState(desk.inputDat), dialog);
            // Every file as it was, none left that the design does not name, no kept copy.
            EXPECT_EQ(folderBytes(disk.path()), files);
            EXPECT_EQ(folderBytes(roomy.path()), roomyFiles); // the design's net list reports
            const QString told = desk.prompter.messages().join('\n');
            EXPECT_TRUE(told.contains(kFull)) << told.toStdString();
            // It says what failed, and nothing of a load that did not happen.
            EXPECT_FALSE(told.contains("are not pins of the component")) << told.toStdString();
        }
    }
}

// The window's net list loads whose reports cannot be written end as their logged line does on
// replay, where it fails: nothing logged and the net list the design had. File > Load > Net List
// leaves the design it would have cleared; the pin list's own net list is left out of the load.
TEST_P(FullDiskWriters, WindowNetListLoadsFailAsTheirLine)
{
    QTemporaryDir roomy;
    const QString old = roomy.filePath(QStringLiteral("old.wrl"));
    e2e::writeText(old, "(PATH,old(MAINHIER)\r\n(COMPONENTS\r\nU7,OLD\r\n)\r\n(NODES\r\n(A\r\nU7,1\r\n)\r\n)\r\n");
    const QString pinList = roomy.filePath(QStringLiteral("chip.PinList"));
    e2e::writeText(pinList, "Component  U1\r\nPart  ABC\r\nDie Width  2000\r\nDie Height  1000\r\n"
                            "Origin  Center\r\nPin\r\n1 60 60 -900 0 A1 POWER VDD\r\n");
    struct Way {
        const char *name;
        bool oldNetList; // the design holds old.wrl before
        std::function<void(Desk &, const QString &netList)> load;
    };
    const Way ways[] = {
        {"File > Load > Net List", true,
         [](Desk &d, const QString &netList) {
             d.prompter.files.push_back(netList);
             EXPECT_FALSE(d.netList.LoadNetListCommand());
         }},
        {"the pin list's net list", false,
         [&](Desk &d, const QString &netList) {
             d.prompter.files = {pinList, netList};
             // No net list made from the pins, but one loaded; no die; the Save As cancelled.
             d.prompter.answers = {Answer::No, Answer::Yes, Answer::Cancel};
             d.netList.LoadPinListCommand();
         }},
    };
    for (const Way &way : ways) {
        const int last = GetParam() == DiskKind::Seam ? 3 : 1; // the three reports
        for (int full = 1; full <= last; ++full) {
            SCOPED_TRACE(std::string(way.name) + " with the disk full at write " + std::to_string(full));
            FullDisk disk(GetParam());
            if (!disk.unusable().isEmpty())
                GTEST_SKIP() << disk.unusable().toStdString();
            Desk desk(disk.path());
            if (way.oldNetList)
                ASSERT_TRUE(desk.run("FLNL=" + old));
            // A tool on when the load starts is ended by it, whether the load takes or not.
            desk.state.Hooks.cancelTool = [](Services &sv) { sv.state.EditMode.clear(); };
            desk.state.EditMode = QStringLiteral("PAD");
            ASSERT_TRUE(disk.put(QStringLiteral("board.wrl"), kNetList));
            const QByteArray design = designBytes(desk.state);
            const QStringList netList = netListState(desk.state);
            const QStringList logged = desk.history();

            if (GetParam() == DiskKind::Seam)
                SetSaveFault({disk.path(), full, false, ENOSPC});
            else
                disk.fill();
            way.load(desk, disk.filePath(QStringLiteral("board.wrl")));
            SetSaveFault({});
            disk.empty();

            for (const QString &line : desk.history().mid(logged.size()))
                EXPECT_FALSE(line.startsWith("FLNL")) << line.toStdString();
            EXPECT_TRUE(desk.prompter.messages().join('\n').contains(kFull)) << desk.prompter.messages().join('\n').toStdString();
            if (!way.oldNetList) {
                EXPECT_TRUE(desk.state.NLFiln.isEmpty()) << desk.state.NLFiln.toStdString();
                EXPECT_TRUE(desk.state.NetListPath.isEmpty()) << desk.state.NetListPath.toStdString();
                EXPECT_TRUE(desk.state.NetNodes.empty());
                continue;
            }
            EXPECT_EQ(desk.history(), logged);
            EXPECT_TRUE(desk.state.EditMode.isEmpty()) << "a put-back design holds the ended tool as on";
            EXPECT_EQ(netListState(desk.state), netList);
            EXPECT_EQ(designBytes(desk.state), design);
            // A save afterwards writes the design as it was.
            ASSERT_TRUE(desk.run("FSPA=" + roomy.filePath(QStringLiteral("after.prj"))));
            QByteArray saved;
            for (const QByteArray &line : readAll(roomy.filePath(QStringLiteral("after.prj"))).split('\n'))
                if (!line.contains("DateTime="))
                    saved += line + '\n';
            EXPECT_EQ(saved, design);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, FullDiskWriters, ::testing::Values(DiskKind::Seam, DiskKind::Tmpfs),
                         [](const ::testing::TestParamInfo<DiskKind> &i) { return test::diskName(i.param); });

// The program run by a script, as in the field: exports onto a full disk fail the run and keep
// the old files, and log nothing.
TEST(FullDiskScript, ExportsFailTheRunAndKeepTheOldFiles)
{
    FullDisk out(DiskKind::Tmpfs);
    if (!out.unusable().isEmpty())
        GTEST_SKIP() << out.unusable().toStdString();
    QTemporaryDir home, work;
    e2e::makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QString &name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), work.filePath(name)));
    QByteArray old = "the file as it was\r\n";
    while (old.size() < 9000)
        old += "an older line\r\n";
    for (const char *name : {"out.kld", "table.csv"})
        ASSERT_TRUE(out.put(QString::fromLatin1(name), old));
    const QString script = work.filePath(QStringLiteral("export.vud"));
    e2e::writeText(script, ("FLP=" + work.filePath(QStringLiteral("Chip328.prj")) + "\r\nFEKLDA="
                            + out.filePath(QStringLiteral("out.kld")) + "\r\nFECSVA="
                            + out.filePath(QStringLiteral("table.csv")) + "\r\n")
                               .toLocal8Bit());

    out.fill(false, 16384); // room for a part of each export
    const e2e::ScriptRun r = e2e::runScript(home.path(), script, work.path());
    out.empty();

    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    for (const char *name : {"out.kld", "table.csv"})
        EXPECT_EQ(readAll(out.filePath(QString::fromLatin1(name))), old) << name;
    EXPECT_EQ(out.files(), QStringList({"out.kld", "table.csv"}));
    EXPECT_EQ(r.err.count(kFull), 2) << r.err.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("FLP>FileLoadProject=") + work.filePath(QStringLiteral("Chip328.prj"))))
        << r.log.join(QLatin1Char('\n')).toStdString();
    for (const QString &line : r.log)
        EXPECT_FALSE(line.contains(out.path())) << line.toStdString();
}

// Settings that cannot be written at start (the helper program copy) and at exit keep their
// old files whole and say why.
TEST(FullDiskScript, SettingsStayWhole)
{
    FullDisk home(DiskKind::Tmpfs, "32m");
    if (!home.unusable().isEmpty())
        GTEST_SKIP() << home.unusable().toStdString();
    QTemporaryDir work;
    e2e::makeHome(home.path());
    const QByteArray settings = "Language=English\r\nLoadLast=False\r\n";
    for (const char *name : {"Tessaline.ini", "QRSV001.ini"})
        ASSERT_TRUE(home.put(QString::fromLatin1(name), settings));
    e2e::writeText(work.filePath(QStringLiteral("options.vud")), "OP=2\r\n");

    home.fill(false, 4096); // a block for the run log, none for a settings file
    const e2e::ScriptRun r = e2e::runScript(home.path(), work.filePath(QStringLiteral("options.vud")), work.path());
    home.empty();

    for (const char *name : {"Tessaline.ini", "QRSV001.ini"}) {
        EXPECT_EQ(readAll(home.filePath(QString::fromLatin1(name))), settings) << name;
        EXPECT_TRUE(r.err.contains(QStringLiteral("%1 cannot be written: ").arg(home.filePath(name)) + kFull))
            << r.err.toStdString();
    }
    EXPECT_TRUE(r.log.contains(QStringLiteral("OP>OptionPrecision=0.00"))) << r.log.join(QLatin1Char('\n')).toStdString();
    // The work is done, yet the run did not write all it meant to.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Tessaline: %1 was not written.").arg(home.filePath("Tessaline.ini"))))
        << r.err.toStdString();
}

// A run that did not write a file it meant to write ends with status 1 and names the file,
// though the work stays done and its line logged: the net list reports an opened project
// writes, the fan-out statistics. An extraction's net list and its reports are one set of
// files: a report that cannot be written fails the extraction whole, and nothing of it is
// written or logged. A folder in the file's place keeps it from being written, whoever runs
// the test.
TEST(FailedWritesScript, FailTheRunAndKeepTheWorkDone)
{
    const QString fanOut = QString::fromLatin1(e2e::readBytes(QStringLiteral(SOURCE_DIR "/examples/Chip328/FanOut.vud")));
    const struct {
        const char *what;
        const char *blocked;
        QString script;
        const char *logged;
        const char *absent = nullptr; // a file of the command's set, not written
    } cases[] = {
        {"the net list reports of FLP", "Chip328.wrl_SBR", "FLP=./Chip328.prj\r\n", "FLP>FileLoadProject="},
        {"the reports of NLXU", "extracted.xwrl_NLS", "FLP=./Chip328.prj\r\nNLXU=./extracted\r\n",
         "NLXU>NetListExtractUpdate=", "extracted.xwrl"},
        {"the fan-out statistics", "Chip328_FanOutStatistics.doc", fanOut, "FOEXE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home, work;
        e2e::makeHome(home.path());
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QString &name : sample.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(sample.filePath(name), work.filePath(name)));
        ASSERT_TRUE(QDir(work.path()).mkdir(QLatin1String(c.blocked)));
        const QString script = work.filePath(QStringLiteral("run.vud"));
        e2e::writeText(script, c.script.toLocal8Bit());

        const e2e::ScriptRun r = e2e::runScript(home.path(), script, work.path());

        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        const QString named = QStringLiteral("Tessaline: %1 was not written.").arg(work.filePath(QLatin1String(c.blocked)));
        EXPECT_TRUE(r.err.contains(named)) << r.err.toStdString();
        EXPECT_EQ(std::any_of(r.log.begin(), r.log.end(), [&](const QString &l) { return l.startsWith(QLatin1String(c.logged)); }),
                  !c.absent)
            << r.log.join(QLatin1Char('\n')).toStdString();
        if (c.absent)
            EXPECT_FALSE(QFileInfo::exists(work.filePath(QLatin1String(c.absent))));
    }
}

// A run log line the disk has no room for ends the log there: the lines after it stay out, the
// run ends with status 1 and names the log, and the files that do fit are written.
TEST(FullDiskScript, ALostRunLogLineEndsTheLogAndFailsTheRun)
{
    FullDisk home(DiskKind::Tmpfs, "32m");
    if (!home.unusable().isEmpty())
        GTEST_SKIP() << home.unusable().toStdString();
    QTemporaryDir work;
    e2e::makeHome(home.path());
    const QString script = work.filePath(QStringLiteral("long.vud"));
    e2e::writeText(script, "*" + QByteArray(40000, 'x') + "\r\nOP=2\r\n");

    home.fill(false, 16384); // room for the log's first lines and the settings, not for the long line
    const e2e::ScriptRun r = e2e::runScript(home.path(), script, work.path());
    home.empty();

    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QStringList logs = QDir(home.path()).entryList({QStringLiteral("RunLog*.vud")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Tessaline: %1 was not written.").arg(home.filePath(logs.first()))))
        << r.err.toStdString();
    EXPECT_EQ(r.log, QStringList{QStringLiteral("*Run .vud File long.vud")});
    // It says which line was lost, cut short.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Tessaline: %1 lost the line *%2... and every line after it.")
                                   .arg(home.filePath(logs.first()), QString(199, QLatin1Char('x')))))
        << r.err.left(1000).toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Tessaline.ini"))));
}

// A run whose log lost a line ends failing and names the log and the first line it lost,
// whatever the cause; a folder name that would have cut the log is refused before anything is
// done, so the log keeps every later line; a TAB or another control character in a file name is
// used, logged whole and replayed. "%WORK%" stands for the current folder of the run.
TEST(RunLogScript, ARunThatLostALineOfItsLogEndsFailingAndSaysWhich)
{
    const struct {
        const char *what;
        const char *homeName;  // made in a temporary folder; empty: a disk that fills up
        const char *workName;  // empty: the program folder
        QByteArray script;
        int status;
        QStringList said;      // on standard error ("%HOME%" the program folder)
        QStringList logged;    // lines the log holds, in order among its others
        QStringList notLogged; // texts no line of the log holds
        bool replays = false;
    } rows[] = {
        {"a program folder and current folder whose name holds a line feed", "h\nDPN=9 ", "",
         "FKEY5=RUN=./sub/s.vud\r\nOP=2\r\n", 1, {"FKEY5=RUN=./sub/s.vud"}, {"OP>OptionPrecision=0.00"}, {"DPN=9", "FKey5"}},
        {"a current folder whose name holds a carriage return", "home", "w\rDPN=9 ",
         "FKEY5=RUN=./sub/s.vud\r\nOP=2\r\n", 1, {"FKEY5=RUN=./sub/s.vud"}, {"OP>OptionPrecision=0.00"}, {"DPN=9", "FKey5"}},
        {"a TAB and another control character in file names", "home", "w\tork",
         "FSPA=./p\tq\r\nFLP=./p\tq.prj\r\nFSPA=./r\x01s\r\nFSPA=./v\x0bt\x0c\xc2\x85\xe2\x80\xa8u\r\n", 0, {},
         {"FSPA>FileSaveProjectAs=%WORK%/p\tq.prj", "FLP>FileLoadProject=%WORK%/p\tq.prj",
          "FSPA>FileSaveProjectAs=%WORK%/r\x01s.prj",
          QString::fromUtf8("FSPA>FileSaveProjectAs=%WORK%/v\x0bt\x0c\xc2\x85\xe2\x80\xa8u.prj")},
         {}, true},
        {"a disk without room for the log's first line", "", "w",
         "OP=2\r\n", 1,
         {"Tessaline: %HOME%/RunLog", " lost the line *Run .vud File run.vud and every line after it."}, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir tmp;
        std::optional<FullDisk> disk;
        QString home;
        if (*row.homeName) {
            home = tmp.filePath(QString::fromLatin1(row.homeName));
            ASSERT_TRUE(QDir().mkpath(home));
        } else {
            disk.emplace(DiskKind::Tmpfs, "32m");
            if (!disk->unusable().isEmpty()) {
                std::printf("[  SKIPPED ] %s: %s\n", row.what, qPrintable(disk->unusable()));
                continue;
            }
            home = disk->path();
        }
        e2e::makeHome(home);
        const QString work = *row.workName ? tmp.filePath(QString::fromLatin1(row.workName)) : home;
        ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/sub")));
        e2e::writeText(work + QStringLiteral("/sub/s.vud"), "UD\r\n");
        const QString script = work + QStringLiteral("/run.vud");
        e2e::writeText(script, row.script);

        if (disk)
            disk->fill();
        const e2e::ScriptRun r = e2e::runScript(home, script, work);
        if (disk)
            disk->empty();

        EXPECT_EQ(r.status, row.status) << r.err.toStdString();
        for (QString said : row.said) {
            said.replace(QStringLiteral("%HOME%"), home);
            EXPECT_TRUE(r.err.contains(said)) << said.toStdString() << "\n" << r.err.toStdString();
        }
        if (row.status == 1 && row.said.value(0).startsWith(QLatin1String("FKEY5")))
            EXPECT_FALSE(r.err.contains(QStringLiteral("was not written"))) << r.err.toStdString();
        qsizetype at = 0;
        for (QString line : row.logged) {
            line.replace(QStringLiteral("%WORK%"), work);
            const qsizetype found = r.log.indexOf(line, at);
            EXPECT_GE(found, 0) << line.toStdString() << "\n" << r.log.join(QLatin1Char('\n')).toStdString();
            at = std::max<qsizetype>(at, found + 1);
        }
        for (const QString &text : row.notLogged)
            for (const QString &line : r.log)
                EXPECT_FALSE(line.contains(text)) << line.toStdString();
        if (row.replays)
            e2e::expectReplaysToTheSameProjects(home, work);
    }
}
