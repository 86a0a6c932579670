#include "dieattach/AttachFixture.h"

#include "dxf/DxfEntities.h"
#include "dxf/DxfExport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::testattach;

namespace {

const char *const kPython = "/usr/bin/python3";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray templateOf(const char *version)
{
    return readAll(QStringLiteral(SOURCE_DIR "/resources/%1.dxf").arg(QLatin1String(version)));
}

QStringList lines(const QByteArray &b)
{
    QStringList l = QString::fromLatin1(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The ezdxf reading of a drawing; an empty object when ezdxf is not there.
QJsonObject readWithEzdxf(const QByteArray &drawing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.dxf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(drawing);
    f.close();
    QProcess p;
    p.start(QString::fromLatin1(kPython), {QStringLiteral(SOURCE_DIR "/tests/dxf/check_dxf.py"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

bool ezdxfThere()
{
    QProcess p;
    p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small design: a die of 1000 x 800 microns 250 thick, a ring tier 100 out, a signal pad on
// the left edge with its flat bond pad and wire, a round-ended ground pad on the top edge on a
// second tier, a solid die attach pad with corner connections.
void makeDesign(ProgramState &s)
{
    makeAttachDesign(s);
    s.CurrentProjectFile = QStringLiteral("/tmp/chip.prj");
    s.DieThickness = QStringLiteral("250");
    s.DieAttachStyle = QStringLiteral("Solid");
    s.DieAttachRing = QStringLiteral("Corner");
    s.Tiers[1].Wire = 1;
    Tier &t2 = s.Tiers[2];
    t2.Active = QStringLiteral("Y");
    t2.PadRing = QStringLiteral("Guide");
    t2.BPEnds = QStringLiteral("Round");
    t2.BPW = 10;
    t2.BPH = 30;
    t2.Wire = 2;
    placeRing(s, 2, 200);

    DiePad a;
    a.PadName = QStringLiteral("1");
    a.PckagePin = QStringLiteral("A7");
    a.Typ = QStringLiteral("Signal");
    a.Edge = QStringLiteral("L");
    a.Tier = QStringLiteral("1");
    a.X1 = 1100, a.X2 = 1200, a.Y1 = 2800, a.Y2 = 2900, a.X = 1150, a.Y = 2850;
    a.WBPX = 736, a.WBPY = 2850;
    a.WBPCornerX1 = 712, a.WBPCornerY1 = 2840.4f, a.WBPCornerX2 = 712, a.WBPCornerY2 = 2859.6f;
    a.WBPCornerX3 = 760, a.WBPCornerY3 = 2859.6f, a.WBPCornerX4 = 760, a.WBPCornerY4 = 2840.4f;
    s.Pads.push_back(a);

    DiePad b;
    b.PadName = QStringLiteral("2");
    b.PckagePin = QStringLiteral("B3");
    b.Typ = QStringLiteral("Ground");
    b.Edge = QStringLiteral("T");
    b.Tier = QStringLiteral("2");
    b.X1 = 2100, b.X2 = 2200, b.Y1 = 2100, b.Y2 = 2200, b.X = 2150, b.Y = 2150;
    // Its bond pad stands upright above the die: 30 long (72 units), 10 wide (24 units).
    b.WBPX = 2150, b.WBPY = 2000 - 2.4f * 200 - 36;
    const float top = b.WBPY - 36, bottom = b.WBPY + 36;
    b.WBPCornerX1 = 2138, b.WBPCornerY1 = top, b.WBPCornerX2 = 2138, b.WBPCornerY2 = bottom;
    b.WBPCornerX3 = 2162, b.WBPCornerY3 = bottom, b.WBPCornerX4 = 2162, b.WBPCornerY4 = top;
    // The straight core: shortened by half the width (12 units) at each end.
    b.WBPCoreX1 = 2138, b.WBPCoreY1 = top + 12, b.WBPCoreX2 = 2138, b.WBPCoreY2 = bottom - 12;
    b.WBPCoreX3 = 2162, b.WBPCoreY3 = bottom - 12, b.WBPCoreX4 = 2162, b.WBPCoreY4 = top + 12;
    s.Pads.push_back(b);

    DiePad c; // no tier, no type: its outline only, its label only
    c.PadName = QStringLiteral("3");
    c.Edge = QStringLiteral("B");
    c.X1 = 3000, c.X2 = 3100, c.Y1 = 3800, c.Y2 = 3900, c.X = 3050, c.Y = 3850;
    s.Pads.push_back(c);

    s.DXFVersion = QStringLiteral("R12");
    s.DXFOutDieOutline = s.DXFOutAttachPad = s.DXFOutDiePads = s.DXFOutWireBondPads = true;
    s.DXFOutWires = s.DXFOutRings = s.DXFOutGuides = s.DXFOutText = true;
    s.DXFTextHeight = QStringLiteral("0.576");
    s.DXFBaseDieLoopHeight = 200;
    s.DXFBaseDieExtension = 100;
}

int count(const QJsonObject &d, const char *layer, const char *type)
{
    return d[QLatin1String("layers")].toObject()[QLatin1String(layer)].toObject()[QLatin1String(type)].toInt();
}

} // namespace

TEST(DxfEntities, LayoutsAndHandles)
{
    DxfEntities e;
    e.handle = 1000;
    e.WriteDXFPline("1", "2", "3", "4", "L", "0.5");
    EXPECT_EQ(e.handle, 1004u);
    const QStringList pl = lines(e.out);
    QStringList handles;
    for (int i = 0; i + 1 < pl.size(); ++i)
        if (pl[i] == "  5")
            handles << pl[i + 1];
    EXPECT_EQ(handles, (QStringList{"3E8", "3E9", "3EA", "3EB"}));
    EXPECT_EQ(pl.mid(0, 5), (QStringList{"POLYLINE", "  5", "3E8", "  8", "L"}));
    EXPECT_FALSE(pl.contains(" 70")); // open

    DxfEntities t;
    t.WriteDXFText("1", "2", "0.02", "0.5", "TEXT", "(A7) 12", " 0", " 1");
    const QStringList tl = lines(t.out);
    const int at = int(tl.indexOf(" 50"));
    EXPECT_EQ(tl.mid(at), (QStringList{" 50", " 0", " 72", " 1", " 73", "  2", "  1", "(A7) 12", "  0"}));

    DxfEntities s;
    s.WriteDXFSolid("0", "1", "2", "3", "0.0", "CBP", "  0");
    const QStringList sl = lines(s.out);
    EXPECT_EQ(sl.mid(5, 4), (QStringList{" 39", "  0", " 10", "0"}));
    EXPECT_EQ(sl.last(), "  0");

    DxfEntities p3;
    p3.WriteDXF3DPline({"0", "0", "0", "0", "0", "0", "1"}, {"0", "0", "0", "0", "0", "0", "1"},
                       {"0", "1", "2", "3", "4", "4", "0"}, "WIRES", "1");
    EXPECT_EQ(p3.handle, 9u);

    // The last handle is written once; asking for another is marked, not wrapped.
    DxfEntities last;
    last.handle = MaxDxfHandle - 1;
    last.WriteDXFLine("0", "0", "1", "1", "0", "0", "L");
    last.WriteDXFLine("0", "0", "1", "1", "0", "0", "L");
    EXPECT_FALSE(last.handlesRanOut);
    last.WriteDXFLine("0", "0", "1", "1", "0", "0", "L");
    EXPECT_TRUE(last.handlesRanOut);
    EXPECT_EQ(last.handle, MaxDxfHandle + 1);
    EXPECT_EQ(lines(p3.out).count(" 70"), 6); // the header's 8 and five vertices' 32
    EXPECT_EQ(lines(p3.out).count(" 32"), 5);
}

TEST(DxfTemplate, LettersOnlyHandlesAndTheEntitiesSection)
{
    const struct {
        const char *text;
        bool letters;
    } cases[] = {{"SECTION", true}, {"3DFACE", false}, {"BLOCK_RECORD", false}, {"eof", true}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsLettersOnly(QString::fromLatin1(c.text)), c.letters) << c.text;

    // The highest handle after a table type: the first new handle is 1000 above it.
    const QByteArray t = "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nLAYER\r\n  5\r\n2F0\r\n  2\r\n0\r\n  0\r\nENDSEC\r\n"
                         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  5\r\nFFFF\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    DxfTemplateCopy c = CopyDxfTemplate(t);
    EXPECT_FALSE(c.text.contains("LINE"));
    EXPECT_TRUE(c.text.endsWith("  0\r\nSECTION\r\n  2\r\n"));
    // Every handle counts, also one in the dropped ENTITIES section: none can be repeated.
    EXPECT_EQ(c.highestHandle, 0xFFFFu);
    const QByteArray noEntityHandle = QByteArray(t).replace("FFFF", "10");
    EXPECT_EQ(CopyDxfTemplate(noEntityHandle).highestHandle, 0x2F0u);
    // A handle behind a name that is not letters only is read too.
    const QByteArray hidden = QByteArray(noEntityHandle).replace("LAYER", "BLOCK_RECORD").replace("2F0", "7FF");
    EXPECT_EQ(CopyDxfTemplate(hidden).highestHandle, 0x7FFu);
    EXPECT_EQ(CopyDxfTemplate("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n").highestHandle, 0u);
    // A template that ends right after a type line cannot be copied whole.
    EXPECT_FALSE(CopyDxfTemplate("  0\r\nSECTION").complete);
}

TEST(DxfDrawing, AllGroupsOffGivesTheTemplateAndAnEmptySection)
{
    ProgramState s;
    makeDesign(s);
    s.DXFOutDieOutline = s.DXFOutAttachPad = s.DXFOutDiePads = s.DXFOutWireBondPads = false;
    s.DXFOutWires = s.DXFOutRings = s.DXFOutGuides = s.DXFOutText = false;
    for (const char *version : {"R12", "R2007"}) {
        SCOPED_TRACE(version);
        QString why;
        const QByteArray templ = templateOf(version);
        const QByteArray d = DxfDrawing(s, templ, QStringLiteral("T.dxf"), &why);
        ASSERT_FALSE(d.isEmpty()) << why.toStdString();
        // The template's part is byte for byte the template up to its ENTITIES line.
        const qsizetype cut = templ.indexOf("ENTITIES\r\n");
        ASSERT_GT(cut, 0);
        EXPECT_EQ(d, templ.left(cut) + "ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
        // Our templates end with their (empty) ENTITIES section.
        EXPECT_TRUE(templ.endsWith("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    }
}

TEST(DxfDrawing, SmallDesignIn2DAnd3DReadsCleanWithEzdxf)
{
    if (!ezdxfThere())
        GTEST_SKIP() << "python3-ezdxf is not installed (tools/deps.sh installs it)";
    ProgramState s;
    makeDesign(s);
    for (int run = 0; run < 4; ++run) {
        const bool threeD = run % 2;
        const char *version = run < 2 ? "R12" : "R2007";
        SCOPED_TRACE(std::string(version) + (threeD ? " 3D" : " 2D"));
        s.DXF3DView = threeD;
        QString why;
        const QByteArray d = DxfDrawing(s, templateOf(version), QStringLiteral("T.dxf"), &why);
        ASSERT_FALSE(d.isEmpty()) << why.toStdString();
        EXPECT_FALSE(d.contains("nan") || d.contains("inf"));
        const QJsonObject r = readWithEzdxf(d);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(r[QLatin1String("errors")].toArray().isEmpty())
            << QJsonDocument(r[QLatin1String("errors")].toArray()).toJson().toStdString();

        // Entities per layer.
        EXPECT_EQ(count(r, "ATTACH", "SOLID"), 1);
        EXPECT_EQ(count(r, "ATTACH", "POLYLINE"), 4); // corner connections
        EXPECT_EQ(count(r, "RING", "POLYLINE"), 8);   // four sides, four corner discs
        EXPECT_EQ(count(r, "GUIDE", "POLYLINE"), 4 * 3); // tier 2, and the inactive tiers 0 and 3 alike
        EXPECT_EQ(count(r, "DIEOUTLINE", threeD ? "3DFACE" : "LINE"), threeD ? 5 : 4);
        EXPECT_EQ(count(r, "CBP", "LINE"), 12);
        EXPECT_EQ(count(r, "CBPSIGNAL", "SOLID"), 1);
        EXPECT_EQ(count(r, "CBPGROUND", "SOLID"), 1);
        EXPECT_EQ(count(r, "WBP", "POLYLINE"), 1 + 3); // flat, then round with its two discs
        EXPECT_EQ(count(r, "WIRES", "POLYLINE"), 2);
        EXPECT_EQ(count(r, "TEXT", "TEXT"), 3 + 2);

        // Handles: unique and consecutive from 1000 above the template's highest.
        const QJsonArray hs = r[QLatin1String("handles")].toArray();
        const quint64 first = CopyDxfTemplate(templateOf(version)).highestHandle + 1000;
        for (int i = 0; i < hs.size(); ++i)
            ASSERT_EQ(hs[i].toString(), QString::number(first + i, 16).toUpper()) << i;

        // Discs are closed two half circles; arcs and open lines are not closed.
        int discs = 0;
        for (const QJsonValue &v : r[QLatin1String("polylines")].toArray()) {
            const QJsonObject p = v.toObject();
            const QJsonArray pts = p[QLatin1String("points")].toArray();
            if (p[QLatin1String("closed")].toBool()) {
                ++discs;
                ASSERT_EQ(pts.size(), 2);
                EXPECT_EQ(pts[0].toArray()[3].toDouble(), 1.0);
                EXPECT_EQ(pts[1].toArray()[3].toDouble(), 1.0);
            }
        }
        EXPECT_EQ(discs, 4 + 2);

        // The signal pad's wire.
        QJsonObject wire;
        for (const QJsonValue &v : r[QLatin1String("polylines")].toArray())
            if (v.toObject()[QLatin1String("layer")].toString() == "WIRES") {
                wire = v.toObject();
                break;
            }
        const QJsonArray pts = wire[QLatin1String("points")].toArray();
        const double y = 800 - 850 / 2.4;
        if (!threeD) {
            ASSERT_EQ(pts.size(), 2);
            EXPECT_NEAR(pts[0].toArray()[0].toDouble(), -110, 1e-3); // from the bond pad
            EXPECT_NEAR(pts[1].toArray()[0].toDouble(), 62.5, 1e-3);  // to the die pad
            continue;
        }
        ASSERT_TRUE(wire[QLatin1String("is3d")].toBool());
        const double want[7][3] = {{62.5, y, 250}, {62.5, y, 330},  {57.5, y, 370}, {52.5, y, 410},
                                   {32.5, y, 450}, {-37.5, y, 450}, {-110, y, 0}};
        ASSERT_EQ(pts.size(), 7);
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(pts[i].toArray()[k].toDouble(), want[i][k], 1e-3) << i << "," << k;
    }
}

TEST(DxfDrawing, TemplateHandlesThatLeaveNoRoomAreRefused)
{
    ProgramState s;
    makeDesign(s);
    auto templ = [](const QString &handle) {
        return ("  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nLAYER\r\n  5\r\n" + handle.toLatin1()
                + "\r\n  2\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    };
    // How many handles the design's drawing takes.
    QString why;
    const QByteArray plain = DxfDrawing(s, templ("10"), QStringLiteral("T.dxf"), &why);
    ASSERT_FALSE(plain.isEmpty()) << why.toStdString();
    const quint64 used = quint64(lines(plain).count("  5")) - 1; // the template's own
    ASSERT_GT(used, 1u);

    // The last handle may be the largest signed 64-bit number, never beyond it.
    const quint64 fits = MaxDxfHandle - 1000 - (used - 1);
    const struct {
        quint64 highest;
        bool drawn;
    } cases[] = {{fits, true},
                 {fits + 1, false},
                 {MaxDxfHandle - 1000, false},
                 {MaxDxfHandle, false},
                 {0xFFFFFFFFFFFFFFFFull, false}};
    for (const auto &c : cases) {
        const QString h = QString::number(c.highest, 16).toUpper();
        SCOPED_TRACE(h.toStdString());
        why.clear();
        const QByteArray d = DxfDrawing(s, templ(h), QStringLiteral("Mine.dxf"), &why);
        EXPECT_EQ(!d.isEmpty(), c.drawn);
        if (c.drawn) {
            const QStringList l = lines(d);
            EXPECT_EQ(l[l.lastIndexOf("  5") + 1], QString::number(MaxDxfHandle, 16).toUpper());
        } else {
            EXPECT_TRUE(why.contains("Mine.dxf")) << why.toStdString();
            EXPECT_TRUE(why.contains(h)) << why.toStdString();
        }
    }
}

TEST(DxfDrawing, ZeroLengthWireAndParallelAutoExtensionWriteNoNan)
{
    ProgramState s;
    makeDesign(s);
    s.DXF3DView = true;
    DiePad &a = s.Pads[0];
    a.WBPX = a.X, a.WBPY = a.Y; // both ends in one place
    DiePad sd = s.Pads[1];
    sd.PadName = QStringLiteral("SD1");
    sd.SDPad = true;
    sd.SDEdge = QStringLiteral("L");
    sd.SDX = 2000, sd.SDY = 2500;
    sd.WBPX = 1500, sd.WBPY = 2500; // runs along x: reaches the left side
    s.Pads.push_back(sd);
    DiePad par = sd;
    par.SDEdge = QStringLiteral("T");   // parallel to the top side: never reaches it
    s.Pads.push_back(par);
    s.SD_FileName = QStringLiteral("sd.kld");
    s.SD_Thick = QStringLiteral("100");
    s.DXFStackDieExtension = -1;
    DxfEntities out;
    ASSERT_TRUE(WriteDXFWires(s, out));
    const QStringList l = lines(out.out);
    for (const QString &v : l)
        ASSERT_FALSE(v.contains(QLatin1String("nan"), Qt::CaseInsensitive) || v.contains(QLatin1String("inf")))
            << v.toStdString();
    // The automatic extension of the first stacked wire: from its bond point to x = the die's
    // left edge, (2000 - 1000) / 2.4 microns; its level run ends above that edge (user x 0).
    QStringList xs;
    for (int i = 0; i + 1 < l.size(); ++i)
        if (l[i] == " 10")
            xs << l[i + 1];
    // Each polyline writes its header's x, then its seven vertices: two base-die wires first.
    ASSERT_EQ(xs.size(), 4 * 8);
    EXPECT_EQ(xs[16 + 6], "0.000");
}

TEST(DxfFile, AFailedExportLeavesNoFileAndKeepsAnOldOne)
{
    ProgramState s;
    makeDesign(s);
    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile::copy(QStringLiteral(SOURCE_DIR "/resources/R12.dxf"), folder + QStringLiteral("/R12.dxf"));
    QString why;
    const QString out = folder + QStringLiteral("/out.dxf");
    ASSERT_TRUE(WriteDxfFile(s, folder, out, &why)) << why.toStdString();
    const QByteArray good = readAll(out);

    // Unknown version, missing template, a pad on a tier that does not exist, a folder that
    // does not exist: a reason each, and the file as it was.
    s.DXFVersion = QStringLiteral("R14");
    EXPECT_FALSE(WriteDxfFile(s, folder, out, &why));
    EXPECT_TRUE(why.contains(QLatin1String("R14")));
    s.DXFVersion = QStringLiteral("R2007");
    EXPECT_FALSE(WriteDxfFile(s, folder, out, &why));
    EXPECT_TRUE(why.contains(QLatin1String("R2007.dxf")));
    s.DXFVersion = QStringLiteral("R12");
    s.Pads[0].Tier = QStringLiteral("7");
    EXPECT_FALSE(WriteDxfFile(s, folder, out, &why));
    EXPECT_EQ(readAll(out), good);
    s.Pads[0].Tier = QStringLiteral("1");
    EXPECT_FALSE(WriteDxfFile(s, folder, folder + QStringLiteral("/no/such/x.dxf"), &why));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/no/such/x.dxf")));
    s.CurrentProjectFile.clear();
    EXPECT_FALSE(WriteDxfFile(s, folder, folder + QStringLiteral("/new.dxf"), &why));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/new.dxf")));

    // Numbers keep "." in any locale.
    s.CurrentProjectFile = QStringLiteral("/tmp/chip.prj");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(WriteDxfFile(s, folder, out, &why));
    QLocale::setDefault(before);
    EXPECT_EQ(readAll(out), good);
}
