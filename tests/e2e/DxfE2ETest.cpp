// The sample design after a fan-out by script, with a die attach pad, written as 2D and 3D DXF
// drawings by the built tessaline (R12) and from its saved project (R2007), read back with ezdxf.
#include "ScriptRun.h"

#include "core/ProgramState.h"
#include "core/ProjectOpen.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "dxf/DxfExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace tess;
using namespace tess::e2e;

namespace {

// Runs the checking script on one drawing and takes the JSON object it prints. A python that
// cannot start, a run past 120 seconds, a non-zero exit and output that is not JSON all give an
// empty object, which callers must test before they read counts: every count from an empty object
// is 0.
QJsonObject readWithEzdxf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SOURCE_DIR "/tests/dxf/check_dxf.py"), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Tries the import in the same /usr/bin/python3 that readWithEzdxf runs, so a module installed
// only for another interpreter does not count. The exit status is tested too, as the exit code
// means nothing after a crash.
bool ezdxfThere()
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The number of entities of one type on one layer. A layer or type the drawing lacks reads as 0
// through Qt's empty JSON values, so it shows up as a wrong count.
int count(const QJsonObject &d, const char *layer, const char *type)
{
    return d[QLatin1String("layers")].toObject()[QLatin1String(layer)].toObject()[QLatin1String(type)].toInt();
}

} // namespace

TEST(DxfE2E, SampleDesignAfterFanOutWrittenIn2DAnd3D)
{
    // The design saved after the drawings goes into a folder of its own: the replay compares it.
    QTemporaryDir home, work, saves;
    makeHome(home.path());
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), work.filePath(f.fileName()));
    const QString out2 = work.filePath(QStringLiteral("Chip328_2d.dxf"));
    const QString out3 = work.filePath(QStringLiteral("Chip328_3d.dxf"));
    // Nets in the order of their first pad: VSS, VDD and V33 to tiers 1 to 3, the rest to 4.
    QStringList signalNets;
    {
        QFile f(work.filePath(QStringLiteral("Chip328.prj")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString &l : tess::splitLinesAnyEol(f.readAll())) {
            // Drops the four characters of "Pad=" and keeps the text before the first comma; for
            // lines of another kind the result is discarded by the prefix test below.
            const QString net = l.mid(4).section(QLatin1Char(','), 0, 0);
            if (l.startsWith(QLatin1String("Pad=")) && !signalNets.contains(net) && net != QLatin1String("VSS")
                && net != QLatin1String("VDD") && net != QLatin1String("V33"))
                signalNets << net;
        }
    }
    QStringList script = {QStringLiteral("FLP=") + work.filePath(QStringLiteral("Chip328.prj"))};
    const char *types[] = {"Ground", "Power", "Power", "Signal"};
    // Each pass gives one tier its full set of lines: tier 1 gets "FOTT=1 Ground" and "FOTD=1
    // 100", tier 4 gets "FOTT=4 Signal" and "FOTD=4 550", the distance growing by 150 a tier.
    for (int t = 1; t <= 4; ++t) {
        const QString n = QString::number(t);
        script << QStringLiteral("FOTA=") + n << QStringLiteral("FOTT=%1 %2").arg(n, QLatin1String(types[t - 1]))
               << QStringLiteral("FOTD=%1 %2").arg(n).arg(100 + 150 * (t - 1)) << QStringLiteral("FOPW=%1 40").arg(n)
               << QStringLiteral("FOPH=%1 120").arg(n) << QStringLiteral("FOW2P=%1 10").arg(n)
               << QStringLiteral("FOP2P=%1 10").arg(n);
    }
    // Order matters here: each FEDXFA follows the option lines meant for its drawing, DXF2D for
    // the first, DXF3D with its two values for the second. FSPA comes last so that the saved
    // project holds the fan-out and the attach pad. DASR, DASC and DARCNT fix the ATTACH count
    // expected further down.
    script << QStringLiteral("FOTST=1 Ring") << QStringLiteral("FOPE=4 Round") << QStringLiteral("FOTSH=4 Arc")
           << QStringLiteral("FOTB=4 150") << QStringLiteral("AS") << QStringLiteral("ASN")
           << QStringLiteral("ASA=No") << QStringLiteral("ASM=(0:1) VSS") << QStringLiteral("ASM=(0:2) VDD")
           << QStringLiteral("ASM=(0:3) V33") << QStringLiteral("ASM=(0:4) ") + signalNets.join(QLatin1Char(' '))
           << QStringLiteral("ASAPPLY")
           << QStringLiteral("WBPSA") << QStringLiteral("FOEXE") << QStringLiteral("T3") << QStringLiteral("DA")
           << QStringLiteral("DASH") << QStringLiteral("DASR=4") << QStringLiteral("DASC=4")
           << QStringLiteral("DASW=20") << QStringLiteral("DAM=50") << QStringLiteral("DARB")
           << QStringLiteral("DARW=10") << QStringLiteral("DARCNT=3") << QStringLiteral("DAOK")
           << QStringLiteral("DXFSU") << QStringLiteral("DXF2D") << QStringLiteral("FEDXFA=") + out2
           << QStringLiteral("DXF3D") << QStringLiteral("DXFBDLH=150") << QStringLiteral("DXFBDE=300")
           << QStringLiteral("FEDXFA=") + out3 << QStringLiteral("FSPA=") + saves.filePath(QStringLiteral("Fanned.prj"));
    writeText(work.filePath(QStringLiteral("dxf.vud")), (script.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    const ScriptRun r = runScript(home.path(), QStringLiteral("dxf.vud"), work.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("FEDXFA>FileExportDXFAs=") + out2));
    // The drawings as the session wrote them: the replay writes them again.
    const QString ran2 = work.filePath(QStringLiteral("session_2d.dxf"));
    const QString ran3 = work.filePath(QStringLiteral("session_3d.dxf"));
    ASSERT_TRUE(QFile::copy(out2, ran2) && QFile::copy(out3, ran3));
    // Stands before the ezdxf test, so the replay is checked on machines without that module too.
    expectReplaysToTheSameProjects(home.path(), saves.path());

    if (!ezdxfThere())
        GTEST_SKIP() << "python3-ezdxf is not installed (tools/deps.sh installs it)";

    // The same design through the other template: the saved project read back, the options of
    // the script's last OK, written as R2007 in 2D and 3D.
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    // LoadProject is given no path of its own; the file name has to be in the state before the
    // call.
    s.FilnFileName = saves.filePath(QStringLiteral("Fanned.prj"));
    ASSERT_TRUE(LoadProject(sv)) << prompter.messages().join(QLatin1Char('|')).toStdString();
    // These have to agree with what the script set, 150 with DXFBDLH and 300 with DXFBDE among
    // them, or the layer comparison at the end would differ for reasons that have nothing to do
    // with the template.
    s.DXFOutDieOutline = s.DXFOutAttachPad = s.DXFOutDiePads = s.DXFOutWireBondPads = true;
    s.DXFOutWires = s.DXFOutRings = s.DXFOutGuides = s.DXFOutText = true;
    s.DXFTextHeight = QStringLiteral("0.576");
    s.DXFBaseDieLoopHeight = 150;
    s.DXFBaseDieExtension = 300;
    s.DXFVersion = QStringLiteral("R2007");
    s.ViewSBPNumbers = true; // checked at start, as in the run
    const QString r2007[2] = {work.filePath(QStringLiteral("Chip328_2d_R2007.dxf")),
                              work.filePath(QStringLiteral("Chip328_3d_R2007.dxf"))};
    // Index 0 is the 2D drawing and 1 the 3D one, the same order as in the R12 pair.
    for (int k = 0; k < 2; ++k) {
        s.DXF3DView = k == 1;
        QString why;
        ASSERT_TRUE(WriteDxfFile(s, QStringLiteral(SOURCE_DIR "/resources"), r2007[k], &why)) << why.toStdString();
    }
    // The drawings for a look at them (tools/dxf_picture.py).
    const QString keep = qEnvironmentVariable("TESS_SHOTS");
    // QFile::copy does not replace an existing file, so drawings kept from an earlier run stay
    // unless the folder is emptied first.
    if (!keep.isEmpty())
        for (const QString &f : {ran2, ran3, r2007[0], r2007[1]})
            QFile::copy(f, keep + QLatin1Char('/') + QFileInfo(f).fileName());

    // Filled in passes 0 and 1 and read in passes 2 and 3, where k - 2 pairs 2D with 2D and 3D
    // with 3D; the R12 drawings must therefore stay first in the list. QJsonObject keeps its keys
    // sorted, so equal content gives equal compact text.
    QJsonObject r12[2];
    const QString all[4] = {ran2, ran3, r2007[0], r2007[1]};
    for (int k = 0; k < 4; ++k) {
        const QString &path = all[k];
        SCOPED_TRACE(path.toStdString());
        const QJsonObject d = readWithEzdxf(path);
        // Ends the whole test, so no later pass compares against an R12 entry that was never read.
        ASSERT_FALSE(d.isEmpty());
        EXPECT_TRUE(d[QLatin1String("errors")].toArray().isEmpty());
        // Four sides for each of the 328 pads, 1312 lines; the wires below come to one polyline a
        // pad and the texts to two.
        EXPECT_EQ(count(d, "CBP", "LINE"), 4 * 328);
        EXPECT_EQ(count(d, "WIRES", "POLYLINE"), 328);
        EXPECT_EQ(count(d, "TEXT", "TEXT"), 2 * 328);
        // Border 4 + 4 discs, 4 rows, 4 columns, 4 corners, 3 connections a side.
        EXPECT_EQ(count(d, "ATTACH", "POLYLINE"), 8 + 4 + 4 + 4 + 12);
        // A set drops repeats, so equal sizes mean that no handle occurs twice in the drawing.
        const QJsonArray hs = d[QLatin1String("handles")].toArray();
        QSet<QString> unique;
        for (const QJsonValue &h : hs)
            unique.insert(h.toString());
        EXPECT_EQ(unique.size(), hs.size());
        // AC1009 is the version mark of R12 in a DXF header, AC1021 that of R2007.
        EXPECT_EQ(d[QLatin1String("version")].toString(), k < 2 ? "AC1009" : "AC1021");
        // Both releases hold the same entities, layer by layer.
        if (k < 2)
            r12[k] = d;
        else
            EXPECT_EQ(QJsonDocument(d[QLatin1String("layers")].toObject()).toJson(QJsonDocument::Compact).toStdString(),
                      QJsonDocument(r12[k - 2][QLatin1String("layers")].toObject()).toJson(QJsonDocument::Compact).toStdString());
    }
}
