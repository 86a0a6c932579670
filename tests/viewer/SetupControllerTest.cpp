#include "viewer/SetupController.h"
#include "viewer/ViewerController.h"

#include "core/ProcessStarter.h"
#include "support/UnstartablePrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A design 300 microns thick, with or without a stacked die 250 microns thick, read from
// design.kld in a folder of its own.
struct Fixture {
    QTemporaryDir dir;
    tess::ScriptedPrompter prompter;
    ViewerController viewer{prompter};
    int rebuilds = 0;

    explicit Fixture(bool stacked, const QString &kldName = QStringLiteral("design.kld"))
    {
        QFile f(dir.filePath(kldName));
        f.open(QIODevice::WriteOnly);
        f.write("CompL 1000\r\nCompW 1000\r\n");
        if (stacked)
            f.write("SD_CompW 500\r\nSD_CompL 500\r\nSD_CompZ 250\r\n");
        f.write("CompZ 300\r\nCBP A 1 1 CBP-NS 1 1 N L Rectangle\r\n");
        if (stacked)
            f.write("SD_CBP S 1 1 CBP-NS 1 1 N L Rectangle\r\n");
        f.close();
        viewer.sceneChanged = [this] { ++rebuilds; };
        viewer.KLDPath = dir.filePath(kldName);
        EXPECT_EQ(viewer.Form_Load(), ReadResult::Ok);
    }
    SetupController &setup() { return viewer.setup; }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(ViewerSetup, SetupFileBytesWithAndWithoutStackedDie)
{
    Fixture stacked(true);
    stacked.setup().WD_Click(4);
    EXPECT_EQ(stacked.setup().Vu.toLatin1(), QByteArray("KLDFile=design.kld\r\nMaterial=Au\r\nWireDiameter=1.25\r\n"
                                                      "Frequency=1000000\r\nBaseLoopHeight=300\r\nBaseExtension=300\r\n"
                                                      "StackLoopHeight=250\r\nStackExtension=250\r\n"
                                                      "StichExtension=250\r\n"));

    Fixture plain(false);
    plain.setup().FQ_Click(2);
    plain.setup().LH_Click(1);
    plain.setup().LHc[0] = "150";
    plain.setup().UpdateVals();
    EXPECT_EQ(plain.setup().Vu.toLatin1(), QByteArray("KLDFile=design.kld\r\nMaterial=Au\r\nWireDiameter=1\r\n"
                                                    "Frequency=1E+09\r\nBaseLoopHeight=150\r\nBaseExtension=300\r\n"));
}

TEST(ViewerSetup, SaveProposesASetupFileNotTheKldFile)
{
    Fixture f(true);
    f.prompter.files.push_back(f.dir.filePath("mine"));
    f.setup().Cmd_Click(6);
    ASSERT_EQ(f.prompter.count("save"), 1);
    const auto &asked = f.prompter.shown.back();
    EXPECT_EQ(asked.title, "Save Zeph file");
    EXPECT_EQ(QFileInfo(asked.text).fileName(), "design.zeph");
    EXPECT_EQ(readAll(f.dir.filePath("mine.zeph")), f.setup().Vu.toLatin1()) << "the default extension is added";
    EXPECT_TRUE(readAll(f.dir.filePath("design.kld")).startsWith("CompL")) << "the KLD file is untouched";
    EXPECT_EQ(SetupController::setupPathFor("/x/a.b.kld"), "/x/a.b.zeph");
}

TEST(ViewerSetup, LoadReadsKeysInAnyCase)
{
    Fixture f(true);
    const QStringList lines = {"kldfile=other.kld", "MATERIAL=al",         "WireDiameter=0.7",
                               "Frequency=2500",    "baseloopheight=300",  "BaseExtension=0",
                               "StackLoopHeight=7", "StackExtension=-1",   "StichExtension=250",
                               "WireDistance=99"};
    f.setup().loadSetupLines(lines, f.dir.filePath("s.zeph"));
    f.setup().Cmd_Click(0);
    const WireSetup &s = f.viewer.model.setup;
    EXPECT_EQ(f.viewer.KLDPath, f.dir.filePath("other.kld")) << "the KLD file is taken beside the setup";
    EXPECT_EQ(f.setup().M, 1);
    EXPECT_EQ(s.WireMaterial, "Al");
    EXPECT_EQ(f.setup().WD, 1);
    EXPECT_FLOAT_EQ(s.WireDiameter, 0.7f);
    EXPECT_EQ(f.setup().FQ, 0);
    EXPECT_EQ(f.setup().FQc, "2.5");
    EXPECT_FLOAT_EQ(s.Frequency, 2500);
    EXPECT_TRUE(f.setup().LH[0]) << "a value at the die height selects the default";
    EXPECT_TRUE(f.setup().LH[3]) << "0 is a custom value";
    EXPECT_EQ(s.BaseExtension, 0);
    EXPECT_TRUE(f.setup().LH[8]);
    EXPECT_EQ(s.StackLoopHeight, 7);
    EXPECT_TRUE(f.setup().LH[5]) << "-1: to the edge of the base die";
    EXPECT_EQ(f.setup().LEc[1], "250");
    EXPECT_EQ(s.StackExtension, -1);
    EXPECT_TRUE(f.setup().Vu.contains("StackExtension=-1\r\n"));
    EXPECT_TRUE(f.setup().Vu.startsWith("KLDFile=other.kld\r\n"));

    // What Vantrel writes, it reads back to the same values.
    const QString written = f.setup().Vu;
    Fixture g(true);
    g.setup().loadSetupLines(written.split("\r\n"), f.dir.filePath("s.zeph"));
    g.setup().Cmd_Click(0);
    EXPECT_EQ(g.setup().Vu, written);
}

// The setup's KLD file: a name or a relative path is beside the setup, an absolute path is
// taken as it stands.
TEST(ViewerSetup, SetupKldFileRelativeOrAbsolute)
{
    QTemporaryDir elsewhere;
    const QString absolute = elsewhere.filePath("sub/far.kld");
    const struct {
        QString value;
        const char *beside;
    } cases[] = {{"small.kld", "small.kld"}, {"sub/near.kld", "sub/near.kld"}, {absolute, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Fixture f(false);
        f.setup().loadSetupLines({"KLDFile=" + c.value}, f.dir.filePath("s.zeph"));
        EXPECT_EQ(f.viewer.KLDPath, c.beside ? f.dir.filePath(c.beside) : absolute);
    }
}

TEST(ViewerSetup, BoxesNeverCommitZero)
{
    Fixture f(false);
    SetupController &s = f.setup();
    s.LH_Click(1);
    s.GotFocus(SetupController::LHc0);
    s.LHc[0] = "abc";
    s.LostFocus(SetupController::LHc0);
    EXPECT_EQ(s.LHc[0], "1.000");
    EXPECT_EQ(f.viewer.model.setup.BaseLoopHeight, 1);

    s.WD_Click(6);
    s.GotFocus(SetupController::WDcBox);
    s.WDc = "1.25";
    s.LostFocus(SetupController::WDcBox);
    EXPECT_EQ(s.WDc, "1.3");
    EXPECT_FLOAT_EQ(f.viewer.model.setup.WireDiameter, 1.3f);
}

TEST(ViewerSetup, ResetAndLoopPreview)
{
    Fixture f(true);
    SetupController &s = f.setup();
    s.Cmd_Click(3);
    EXPECT_EQ(s.Pic.Bbw[0].y2, 1005) << "a loop at the die height rises one label height";
    EXPECT_EQ(s.Pic.sbw[0].y2, 825);
    EXPECT_EQ(s.Pic.Bbw[1].x2 - s.Pic.Bbw[1].x1, 195);
    EXPECT_EQ(s.Pic.sbw[3].y1, 825) << "the stitch wire shares the stacked rise";
    s.LH_Click(5);
    EXPECT_EQ(s.Pic.sbw[1].x2, 1455);
    EXPECT_FALSE(s.LEcEnabled[1]);

    Fixture plain(false);
    EXPECT_FALSE(plain.setup().stackedFramesEnabled);
    EXPECT_FALSE(plain.setup().Pic.stackedEnabled);
    EXPECT_EQ(plain.setup().Pic.sbw[0], (PreviewLine{840, 1020, 840, 840})) << "stacked lines stay put";
    EXPECT_EQ(plain.viewer.model.setup.StackLoopHeight, 0);
}

TEST(ViewerSetup, PreviewOfADieWithoutThicknessIsFinite)
{
    tess::ScriptedPrompter prompter;
    ViewModel m; // no COMPZ line read: no scale, no thickness
    QString path;
    SetupController s(m, path, prompter);
    s.Form_Load();
    s.LH_Click(1);
    s.LHc[0] = "100";
    s.UpdateVals();
    EXPECT_EQ(s.Pic.Bbw[0].y2, 1100) << "drawn without scaling";
}

TEST(ViewerSetup, EstimatorStartWritesBesideTheKldAndPassesOneArgument)
{
    Fixture f(true);
    QTemporaryDir programs;
    const QString zeph = programs.filePath("zeph");
    {
        QFile z(zeph);
        z.open(QIODevice::WriteOnly);
    }
    f.setup().zephProgram = zeph;
    QString program;
    QStringList args;
    f.setup().startProgram = [&](const QString &p, const QStringList &a, QString *) {
        program = p;
        args = a;
        return true;
    };
    f.setup().Cmd_Click(2);
    const QString setupPath = f.dir.filePath("design.zeph");
    EXPECT_EQ(program, zeph);
    EXPECT_EQ(args, QStringList{setupPath});
    EXPECT_EQ(readAll(setupPath), f.setup().Vu.toLatin1());

    // A setup file that cannot be written: the person is told and nothing starts.
    program.clear();
    ASSERT_TRUE(QFile::remove(setupPath));
    ASSERT_TRUE(QDir().mkdir(setupPath));
    f.setup().Cmd_Click(2);
    EXPECT_TRUE(program.isEmpty());
    ASSERT_FALSE(f.prompter.messages().isEmpty());
    EXPECT_TRUE(f.prompter.messages().last().contains("Cannot write the setup file"));
}

// A KLD file whose name holds blanks, a backslash or a double quote: the setup beside it names
// it whole, so the estimator reads that very file (a backslash is part of a name here, not a
// folder); a name with a line end, which the setup's one line cannot hold, writes no setup and
// starts nothing.
TEST(ViewerSetup, EstimatorSetupNamesItsKldFileWhole)
{
    for (const QString name : {QStringLiteral("my design.kld"), QStringLiteral("a\\b c.kld"), QStringLiteral("\"q\".kld")}) {
        Fixture f(false, name);
        QTemporaryDir programs;
        const QString zeph = programs.filePath("zeph");
        QFile(zeph).open(QIODevice::WriteOnly);
        f.setup().zephProgram = zeph;
        QStringList args;
        f.setup().startProgram = [&](const QString &, const QStringList &a, QString *) {
            args = a;
            return true;
        };
        f.setup().Cmd_Click(2);
        const QString setupPath = f.dir.filePath(QFileInfo(name).completeBaseName() + ".zeph");
        EXPECT_EQ(args, QStringList{setupPath}) << name.toStdString();
        EXPECT_TRUE(readAll(setupPath).startsWith(("KLDFile=" + name + "\r\n").toLatin1())) << name.toStdString();
        EXPECT_TRUE(f.prompter.messages().isEmpty());
    }

    Fixture f(false, QStringLiteral("two\nlines.kld"));
    bool started = false;
    f.setup().zephProgram = f.dir.filePath("two\nlines.kld"); // a file that exists
    f.setup().startProgram = [&](const QString &, const QStringList &, QString *) { return started = true; };
    f.setup().Cmd_Click(2);
    EXPECT_FALSE(started);
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("two\nlines.zeph")));
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_TRUE(f.prompter.messages().first().contains("holds a line end"));
}

// An estimator that cannot be started (gone since the dialog opened, a folder, no program) is
// named with why; the setup file stays written for a later start.
TEST(ViewerSetup, AnEstimatorThatCannotStartIsNamedWithWhy)
{
    for (const tess::test::UnstartableWay &w : tess::test::kUnstartableWays) {
        SCOPED_TRACE(w.name);
        Fixture f(true);
        QTemporaryDir programs;
        const QString zeph = w.make(programs.path(), QStringLiteral("zeph"));
        f.setup().zephProgram = zeph;
        f.setup().startProgram = [](const QString &program, const QStringList &arguments, QString *why) {
            tess::QtProcessStarter starter;
            return starter.startDetached(program, arguments, why);
        };
        f.setup().Cmd_Click(2);
        EXPECT_EQ(f.prompter.messages(), QStringList{tess::NotStartedMessage("Zeph", zeph, QLatin1String(w.why))});
        EXPECT_EQ(readAll(f.dir.filePath("design.zeph")), f.setup().Vu.toLatin1());
    }
}

// The estimator is not handed a setup whose KLD file is not there. A setup loaded from another
// folder names the KLD file beside it: where that folder holds none, the file shown, which has
// the name the setup gives, is handed over (the setup goes beside it); where the name is another,
// the viewer says which file is missing, and writes and starts nothing. A KLD file that is there
// beside the loaded setup is handed over as the setup names it.
TEST(ViewerSetup, TheEstimatorGetsAKldFileThatIsThereOrNothingAndAMessage)
{
    const struct {
        const char *name;
        const char *kldFile;      // the loaded setup's KLDFile= value
        bool besideTheSetup;      // a KLD file of that name lies beside the loaded setup
        const char *handedOver;   // "shown", "beside" (the loaded setup's folder) or none
    } cases[] = {
        {"the shown file's name, none beside", "design.kld", false, "shown"},
        {"another name, none anywhere", "other.kld", false, nullptr},
        {"another name, there beside", "other.kld", true, "beside"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(false);
        QTemporaryDir elsewhere;
        const QString loaded = elsewhere.filePath("saved.zeph");
        const QByteArray setupBytes = "KLDFile=" + QByteArray(c.kldFile) + "\r\nMaterial=Al\r\n";
        {
            QFile z(loaded);
            ASSERT_TRUE(z.open(QIODevice::WriteOnly));
            z.write(setupBytes);
        }
        if (c.besideTheSetup)
            ASSERT_TRUE(QFile::copy(f.dir.filePath("design.kld"), elsewhere.filePath(c.kldFile)));
        QTemporaryDir programs;
        f.setup().zephProgram = programs.filePath("zeph");
        QFile(f.setup().zephProgram).open(QIODevice::WriteOnly);
        QStringList started;
        f.setup().startProgram = [&](const QString &, const QStringList &a, QString *) {
            started << a;
            return true;
        };
        f.prompter.files.push_back(loaded);
        f.setup().Cmd_Click(5); // Load
        f.setup().Cmd_Click(2); // Zeph Estimator

        const QString named = elsewhere.filePath(c.kldFile);
        EXPECT_EQ(readAll(loaded), setupBytes) << "the loaded setup stays as it was";
        if (!c.handedOver) {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(f.prompter.messages(),
                      QStringList{"The KLD file " + named + " that the setup names was not found or could not be "
                                  "read, so the estimator would have no design to read. Zeph was not started."});
            EXPECT_EQ(f.prompter.shown.back().title, "Wire Bond Setup");
            EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"design.kld"});
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"saved.zeph"});
            continue;
        }
        EXPECT_TRUE(f.prompter.messages().isEmpty()) << f.prompter.messages().join("\n").toStdString();
        const QString setupPath = QLatin1String(c.handedOver) == QLatin1String("shown")
                                      ? f.dir.filePath("design.zeph")
                                      : elsewhere.filePath(QFileInfo(c.kldFile).completeBaseName() + ".zeph");
        EXPECT_EQ(started, QStringList{setupPath});
        // The setup names the KLD file beside it, as the estimator finds it.
        EXPECT_TRUE(readAll(setupPath).startsWith("KLDFile=" + QByteArray(c.kldFile) + "\r\nMaterial=Al\r\n"));
        EXPECT_TRUE(QFileInfo(QFileInfo(setupPath).path() + "/" + c.kldFile).isFile());
    }
}
