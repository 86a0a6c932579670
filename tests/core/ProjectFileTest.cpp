#include "core/ProjectFixtures.h"

#include "core/CommandLog.h"
#include "core/LineReader.h"
#include "core/NewProject.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/ProjectLoad.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <utility>

using namespace tess;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program state with services whose outside subsystems answer as built ones would.
struct Session {
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    Services svc{state, prompter, view};
    QStringList hookCalls;

    void installHooks()
    {
        state.Hooks.loadNetList = [this](Services &) { hookCalls << "net list " + state.NetListPath; return true; };
        state.Hooks.loadPinList = [this](Services &, const QString &p) { hookCalls << "pin list " + p; return true; };
        state.Hooks.loadDiePicture = [this](Services &) { hookCalls << "picture " + state.DieFileName; return true; };
        state.Hooks.fixStackedPadBoxes = [this](Services &) { hookCalls << "fix stacked"; };
        state.Hooks.loadLanguage = [this](Services &) { hookCalls << "language"; return true; };
    }

    bool load(const QString &path)
    {
        state.FilnFileName = path;
        return DoDoOpen(svc);
    }
};

struct ProjectFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.path() + "/" + name; }
};

} // namespace

TEST(ProjectValueForms, GeneralNumbersFlagsAndIntegers)
{
    const std::pair<float, const char *> numbers[] = {
        {120.0f, "120"}, {12.5f, "12.5"}, {-0.375f, "-0.375"}, {0.0f, "0"}, {-0.0f, "0"},
        {0.1f, "0.1"}, {1e-5f, "1E-05"}, {12345678.0f, "1.234568E+07"}, {7.0f / 3.0f, "2.333333"},
        {1234567.0f, "1234567"}};
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(GeneralNumber(value), QString::fromLatin1(text)) << text;

    EXPECT_EQ(FlagText(true), "True");
    EXPECT_EQ(FlagText(false), "False");
    bool flag = false;
    EXPECT_TRUE(ReadFlag("True", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ReadFlag("0", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(ReadFlag("-1", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(ReadFlag("maybe", flag));
    EXPECT_TRUE(flag) << "an unconvertible flag keeps its value";
    for (const char *word : {"nan", "inf", "-inf"}) {
        flag = false;
        EXPECT_FALSE(ReadFlag(word, flag)) << word;
        EXPECT_FALSE(flag) << word;
    }

    int n = 7;
    EXPECT_TRUE(ReadInteger("2.5", n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(ReadInteger("3.5", n));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(ReadInteger("40000", n));
    EXPECT_EQ(n, 4);

    // Locale numbers: unreadable text keeps the value; a decimal comma reads as meant.
    float f = 3;
    EXPECT_FALSE(ReadLocaleNumber("", f));
    EXPECT_FALSE(ReadLocaleNumber("x1", f));
    EXPECT_FALSE(ReadLocaleNumber("1,234.5", f));
    EXPECT_EQ(f, 3);
    EXPECT_TRUE(ReadLocaleNumber("1,500", f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(ReadLocaleNumber("-1,25", f));
    EXPECT_EQ(f, -1.25f);
    EXPECT_TRUE(ReadLocaleNumber("1E-05", f));
    EXPECT_EQ(f, 1e-5f);
    for (const char *word : {"nan", "NaN", "inf", "-inf", "1e39"}) {
        EXPECT_FALSE(ReadLocaleNumber(word, f)) << word;
        EXPECT_EQ(f, 1e-5f) << word;
    }

    // Plain decimals, read without the locale's work, read as the C locale reads them.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    for (const char *t : {"0", "-0", "0.0", "-0.0", "00", "007", "0.5", "-0.25", "1.", ".5", "-.5", "12345.678",
                          "16777217", "-16777217", "0.1", "3.40282347", "99999999999999999999",
                          "123456789012345678901", "1.000000000000000000001", "5-", "1..2", "--1", "+1",
                          " 2.5", "2.5 "}) {
        bool ok = false;
        const float expected = c.toFloat(QString::fromLatin1(t).trimmed(), &ok);
        float read = -99;
        EXPECT_EQ(ReadLocaleNumber(QString::fromLatin1(t), read), ok) << t;
        if (ok)
            EXPECT_EQ(std::bit_cast<quint32>(read), std::bit_cast<quint32>(expected)) << t;
    }

    QDateTime d(QDate(2024, 3, 5), QTime(14, 37, 45));
    QDateTime back;
    ASSERT_TRUE(ReadDate(DateText(d), back));
    EXPECT_EQ(back, d);
}

// The file of an empty design after New, line by line.
TEST_F(ProjectFileTest, EmptyDesignWritesOnlyTheFixedLines)
{
    Session s;
    DoNewX(s.svc);
    s.state.DiePrecision.clear();
    const QStringList lines = ProjectFileLines(s.state);
    const QStringList expected = {
        "DieFontSize=8", "BMPwidth=0", "BMPheight=0", "BMPratio=0", "DieOutlineSX=0", "DieOutlineSY=0",
        "DieOutlineEX=0", "DieOutlineEY=0", "Center=False", "Technology=Wire_Bond", "ClickDrag=False",
        "DynamicSnap=False", "ToolTip=False", "ColorCode=False", "ViewDieAttachPad=True",
        "ViewCBPNumbers=True", "ViewsBPNumbers=True", "ViewPadsAndPins=True", "ToolsAlwaysOnTop=False",
        "DiePrecision=0.000", "Part=", "PinOpt=0", "DieAttachStyle=None", "DieAttachStyleRows=0",
        "DieAttachStyleCols=0", "DieAttachStyleWidth=0.000", "DieAttachStyleMargin=0.000",
        "DieAttachRing=None", "DieAttachRingWidth=0.000", "DieAttachRingCount=0", "DieAttachOrtho=False"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(s.state.DiePrecision.isEmpty()) << "the written default is not stored";
}

TEST_F(ProjectFileTest, ActiveTierWritesItsBlockAndStoresSignal)
{
    Session s;
    s.state.Tiers[2].Active = "Y";
    s.state.Tiers[2].NetName = "VDD";
    const QStringList lines = ProjectFileLines(s.state);
    const int at = int(lines.indexOf("Tier2Net=Signal"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at, 18),
              (QStringList{"Tier2Net=Signal", "Tier2PadRing=", "Tier2FlatArc=Flat", "Tier2OrthoAngle=Ortho",
                           "Tier2BPEnds=Flat", "Tier2Wire=1", "Tier2W2W=1", "Tier2W2P=1", "Tier2P2P=0",
                           "Tier2Dist=1", "Tier2Bulge=1", "Tier2NetName=VDD", "Tier2BPW=1", "Tier2BPH=1",
                           "Tier2BPOffset=0", "Tier2=Active", "Tier2MaxLen=0", "Tier2MaxAngle=0"}));
    EXPECT_EQ(s.state.Tiers[2].Net, "Signal");
    EXPECT_EQ(lines.filter("Tier0").size() + lines.filter("Tier1").size() + lines.filter("Tier3").size(), 0);
}

// Written, read and written again: the same bytes, for a design that uses every section.
TEST_F(ProjectFileTest, WriteReadWriteIsByteIdentical)
{
    writeFile(file("die.bmp"), "BM");
    writeFile(file("pins.PinList"), "PIN\r\n");
    Session a;
    fixtures::fillRichDesign(a.state, dir.path());
    a.state.DieFileName = file("die.bmp");
    a.state.DieDateTime = QFileInfo(file("die.bmp")).lastModified();
    a.state.DieDateTime.setTime(QTime(a.state.DieDateTime.time().hour(), a.state.DieDateTime.time().minute(),
                                      a.state.DieDateTime.time().second()));
    a.state.NetListPath = a.state.NLFiln = file("board.wrl");
    a.state.NLDateTime = QDateTime(QDate(2023, 11, 2), QTime(9, 15, 0));
    a.state.PinList = file("pins.PinList");
    a.state.PinListDateTime = QDateTime(QDate(2022, 1, 31), QTime(23, 59, 59));

    ASSERT_TRUE(WriteProjectFile(a.state, file("one.prj")));
    const QByteArray first = readAll(file("one.prj"));
    EXPECT_TRUE(first.contains("\r\n"));
    EXPECT_EQ(first.count('\n'), first.count("\r\n"));

    Session b;
    b.installHooks();
    ASSERT_TRUE(b.load(file("one.prj")));
    EXPECT_EQ(b.prompter.count("message"), 0) << b.prompter.messages().join("|").toStdString();
    ASSERT_TRUE(WriteProjectFile(b.state, file("two.prj")));
    const QByteArray second = readAll(file("two.prj"));
    EXPECT_EQ(second, first);

    // The separator inside a net name made its row TAB-separated, and it reads back whole.
    EXPECT_EQ(b.state.Pads[5].Net, "DATA<3,0>");
    EXPECT_EQ(b.state.Pads[6].Net, a.state.Pads[6].Net);
    EXPECT_TRUE(first.contains("Pad=DATA<3,0>\t6\t"));
    // The outside files were found by name beside the project.
    EXPECT_EQ(b.hookCalls, (QStringList{"net list " + file("board.wrl"), "pin list " + file("pins.PinList"),
                                        "picture " + file("die.bmp"), "fix stacked"}));
    EXPECT_EQ(b.state.Pads.size(), 12u);
    EXPECT_EQ(b.state.Stitches.size(), 2u);
    EXPECT_EQ(b.state.SplitRings.size(), 2u);
    EXPECT_EQ(b.state.DocLinks[1].Comment, "");
    EXPECT_EQ(b.state.FKeys[10], "FSP>FileSaveProject=x.prj");
    EXPECT_TRUE(b.state.Pads[9].isRound());
    EXPECT_TRUE(b.state.Pads[4].BDPUseOffset);
    EXPECT_FLOAT_EQ(b.state.Pads[4].CBPOffsetY, -2.25f);
    EXPECT_EQ(b.state.CurrentProjectFile, file("one.prj"));
    EXPECT_EQ(b.state.WorkFolder, dir.path() + "/");
    // Derived after reading: scale, ring rectangles, edge lists.
    EXPECT_FLOAT_EQ(b.state.ScaleX, 7000.0f / 3500.5f);
    EXPECT_FLOAT_EQ(b.state.Tiers[1].RingX1, 120 - b.state.ScaleX * 400);
    EXPECT_EQ(b.state.TopPads.size() + b.state.LeftPads.size() + b.state.BottomPads.size()
                  + b.state.RightPads.size(), 12u);
    EXPECT_EQ(b.state.CommandHistory.back().Command, "FLP>FileLoadProject=" + file("one.prj"));
}

// A hand-made file with the tolerances the reader allows.
TEST_F(ProjectFileTest, ReaderToleratesHandMadeFiles)
{
    const QByteArray text =
        "DieWidth=1000\r\n"
        "Unknown=whatever\n"                                // unknown key, LF line end
        "DieHeight=500\r"                                   // CR line end
        "DieOutlineSX=100\r\nDieOutlineEX=2100\r\nDieOutlineSY=50\r\nDieOutlineEY=1050\r\n"
        "Bias= VDD \r\n"                                    // value lines keep their blanks
        "Center=perhaps\r\n"                                // unconvertible: unchanged
        "ClickDrag=-1\r\n"
        "Technology=Flip_Chip\r\n"
        "SD_Pad=7,True,Y,True,1,2,3,4,5,6\r\n"              // before its pad row: ignored
        "Pad=n1\t7\tpp\tSignal\t300\t90\t200\t10\tT\r\n"    // TAB row, X1 > X2, Y1 > Y2, 9 fields
        "Pad= n2 , 7 ,,Power,0,0,10,10,l\r\n"               // same name, blanks around fields
        "SD_Pad=7,,Y,True,11,12,13,14,15,16,1,2,3,4,5,6,7,8,R,\r\n"
        "Pad=a,8,,,0,0,1,1,B,0,0,0,0,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,Oval,x,1.5,maybe,"
        "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,L,,s,F,True,extra\r\n"
        "Tier1Net=Power\r\nTier1Wire=2,5\r\nTier1P2P=oops\r\n"   // block without its Active line
        "Tier3=Active\r\n"
        "Tier4Net=Ground\r\n"
        "FKey1=ZA>ZoomAll\r\nFKey12=ZI>ZoomIn\r\nFKey13=ZO>ZoomOut\r\n"
        "URL=Only title\r\n"
        "URL=Pad notes\thttp://x\tc\textra\r\n"
        "SD_Stich=SD1\r\n"
        "SRing=T,5\r\n"
        "DieAttachStyleRows=2.5\r\n"
        "Part=U7\r\n";
    writeFile(file("hand.prj"), text);

    Session s;
    s.state.Center = true;
    ASSERT_TRUE(s.load(file("hand.prj")));
    const ProgramState &st = s.state;

    EXPECT_EQ(st.Bias, " VDD ");
    EXPECT_TRUE(st.Center);
    EXPECT_TRUE(st.ClickDrag);
    EXPECT_TRUE(st.Technology);
    EXPECT_EQ(st.DieHeight, "500");
    EXPECT_FLOAT_EQ(st.ScaleX, 2.0f);
    EXPECT_FLOAT_EQ(st.ScaleY, 2.0f);
    EXPECT_EQ(st.DiePrecision, "0.000");
    EXPECT_EQ(st.DieAttachStyle, "None");
    EXPECT_EQ(st.DieAttachGrid[0], 2);
    EXPECT_EQ(st.Part, "U7");
    EXPECT_EQ(st.NetListTab.PartsText, "U7") << "the component box shows the stored component";

    ASSERT_EQ(st.Pads.size(), 3u);
    const DiePad &p0 = st.Pads[0];
    EXPECT_EQ(p0.Net, "n1");
    EXPECT_FLOAT_EQ(p0.X1, 200);
    EXPECT_FLOAT_EQ(p0.X2, 300);
    // A stacked-die pad (its row below) keeps its box as its loader gives it: Y1 the larger y.
    EXPECT_FLOAT_EQ(p0.Y1, 90);
    EXPECT_FLOAT_EQ(p0.Y2, 10);
    EXPECT_FLOAT_EQ(p0.X, 250);
    EXPECT_FLOAT_EQ(p0.Y, 50);
    EXPECT_EQ(p0.Shape, "Rectangle");
    EXPECT_TRUE(p0.SDPad) << "the first pad of a shared name gets the stacked-die row";
    EXPECT_FALSE(p0.PlaceBefore) << "an empty flag field leaves the flag";
    EXPECT_FLOAT_EQ(p0.SDX, 11);
    EXPECT_EQ(p0.SDEdge, "R");
    EXPECT_EQ(p0.SDSiteEdge, "R");
    EXPECT_EQ(st.Pads[1].Net, "n2");
    EXPECT_EQ(st.Pads[1].PadName, "7");
    EXPECT_FALSE(st.Pads[1].SDPad);
    const DiePad &p2 = st.Pads[2];
    EXPECT_EQ(p2.Shape, "Oval");
    EXPECT_FLOAT_EQ(p2.CBPOffsetX, 0) << "an unreadable locale number keeps the empty value";
    EXPECT_FLOAT_EQ(p2.CBPOffsetY, 1.5f);
    EXPECT_FALSE(p2.CBPUseOffset);
    EXPECT_EQ(p2.SDEdge, "L");
    EXPECT_EQ(p2.SDSiteEdge, "L");
    EXPECT_EQ(p2.SplitSuffix, "s");
    EXPECT_TRUE(p2.MergeSBP);

    EXPECT_EQ(st.LeftPads.size(), 1u) << "edge letters are upper-cased";
    EXPECT_EQ(st.TopPads.size(), 1u);
    EXPECT_EQ(st.BottomPads.size(), 1u);

    EXPECT_FALSE(st.Tiers[1].isActive());
    EXPECT_EQ(st.Tiers[1].Net, "Power");
    EXPECT_FLOAT_EQ(st.Tiers[1].Wire, 2.5f);
    EXPECT_FLOAT_EQ(st.Tiers[1].P2P, 0);
    EXPECT_EQ(st.Tiers[3].Active, "Active");
    EXPECT_EQ(st.Tiers[0].Net, "") << "Tier4 keys belong to no tier";

    EXPECT_EQ(st.FKeys[10], "ZI>ZoomIn");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(st.FKeys[i].isEmpty());
    ASSERT_EQ(st.DocLinks.size(), 2u);
    EXPECT_EQ(st.DocLinks[0].Title, "Only title");
    EXPECT_EQ(st.DocLinks[0].Link, "");
    EXPECT_EQ(st.DocLinks[1].Title, "Pad notes");
    EXPECT_EQ(st.DocLinks[1].Comment, "c");
    ASSERT_EQ(st.Stitches.size(), 1u);
    EXPECT_EQ(st.Stitches[0].Name2, "");
    ASSERT_EQ(st.SplitRings.size(), 1u);
    EXPECT_FLOAT_EQ(st.SplitRings[0].Gap, 5);
    EXPECT_EQ(st.SplitRings[0].Tier, 0);
}

TEST_F(ProjectFileTest, ValuesTheDrawingScalesAreHeldWhereTheFileHoldsThem)
{
    // The label size becomes pixels and the precision the digits of every number: a file's
    // value beyond what the program sets is held at its largest; others are kept as written.
    const struct {
        const char *fontSize, *precision;
        const char *wantFont, *wantPrecision;
    } cases[] = {
        {"99999999999", "0.", "1000", "0."},
        {"1001", "0.0000", "1000", "0.000"},
        {"1000", "0.00", "1000", "0.00"},
        {"12", "0.0", "12", "0.0"},
        {"0.5", "0", "0.5", "0"},
    };
    for (const auto &c : cases) {
        writeFile(file("sizes.prj"), QByteArray("DieFontSize=") + c.fontSize + "\r\nDiePrecision=" + c.precision
                                         + "\r\n");
        Session s;
        ASSERT_TRUE(s.load(file("sizes.prj")));
        EXPECT_EQ(s.state.DieFontSize, c.wantFont) << c.fontSize;
        EXPECT_EQ(s.state.DiePrecision, c.wantPrecision) << c.precision;
    }
    writeFile(file("long.prj"), "DiePrecision=0." + QByteArray(100000, '0') + "\r\n");
    Session s;
    ASSERT_TRUE(s.load(file("long.prj")));
    EXPECT_EQ(s.state.DiePrecision, "0.000");
}

// A file of thousands of pads (read in pieces) comes back byte for byte, whether it is ASCII,
// Latin-1 or UTF-8.
TEST_F(ProjectFileTest, LargeFilesReadBackWhateverTheirEncoding)
{
    for (const QString &net : {QStringLiteral("VDD"), QString::fromUtf8("Gr\u00f6\u00dfe"),
                               QString::fromUtf8("\u041f\u0440\u043e\u0435\u043a\u0442")}) {
        Session a;
        fixtures::fillRichDesign(a.state, dir.path());
        for (int i = 12; i < 4000; ++i) {
            DiePad p = fixtures::samplePad(i);
            if (i % 7 == 0) {
                p.PadName = QStringLiteral("SD%1").arg(i);
                p.SDPad = true;
                p.SDX = float(i);
                std::swap(p.Y1, p.Y2); // as the stacked-die loader gives the box
            }
            a.state.Pads.push_back(p);
        }
        a.state.Pads[3999].Net = net;
        ASSERT_TRUE(WriteProjectFile(a.state, file("large.prj")));
        const QByteArray first = readAll(file("large.prj"));
        ASSERT_GT(first.size(), 1000000);

        Session b;
        ASSERT_TRUE(b.load(file("large.prj")));
        ASSERT_EQ(b.state.Pads.size(), 4000u);
        EXPECT_EQ(b.state.Pads[3999].Net, net);
        EXPECT_FLOAT_EQ(b.state.Pads[3997].SDX, 3997);
        ASSERT_TRUE(WriteProjectFile(b.state, file("again.prj")));
        EXPECT_EQ(readAll(file("again.prj")), first) << net.toStdString();
    }
}

// A stacked-die pad's box comes back in the order its pad row was written in: the loader's
// (Y1 the larger y) and the order an edit or an import leaves (Y1 the smaller).
TEST_F(ProjectFileTest, StackedDiePadsKeepTheOrderOfTheirBox)
{
    Session a;
    fixtures::fillRichDesign(a.state, dir.path());
    for (int i = 0; i < 4; ++i) {
        DiePad p = fixtures::samplePad(100 + i);
        p.SDPad = i < 3;
        p.PadName = (p.SDPad ? QStringLiteral("SD%1") : QStringLiteral("B%1")).arg(i);
        p.Y1 = 40;
        p.Y2 = 80;
        if (i % 2 == 0)
            std::swap(p.Y1, p.Y2);
        a.state.Pads.push_back(p);
    }
    ASSERT_TRUE(WriteProjectFile(a.state, file("order.prj")));
    Session b;
    ASSERT_TRUE(b.load(file("order.prj")));
    ASSERT_EQ(b.state.Pads.size(), a.state.Pads.size());
    const size_t n = b.state.Pads.size();
    const std::pair<float, float> expected[4] = {{80, 40}, {40, 80}, {80, 40}, {40, 80}}; // the last a base pad
    for (size_t k = 0; k < 4; ++k) {
        const DiePad &p = b.state.Pads[n - 4 + k];
        EXPECT_EQ(std::make_pair(p.Y1, p.Y2), expected[k]) << p.PadName.toStdString();
        EXPECT_FLOAT_EQ(p.Y, 60);
    }
    ASSERT_TRUE(WriteProjectFile(b.state, file("again.prj")));
    EXPECT_EQ(readAll(file("again.prj")), readAll(file("order.prj")));
}

// Stacked-die rows find the first pad of their name however pad rows and stacked-die rows
// alternate.
TEST_F(ProjectFileTest, StackedDieRowsFindTheirPadBetweenPadRows)
{
    writeFile(file("mixed.prj"), "Pad=a,SD1,,,0,0,1,1,T\r\n"
                                 "SD_Pad=SD1,,Y,True,11\r\n"
                                 "SD_Pad=SD2,,Y,True,12\r\n" // its pad comes later: ignored
                                 "Pad=b,SD2,,,0,0,1,1,T\r\n"
                                 "Pad=c,SD1,,,0,0,1,1,T\r\n"
                                 "SD_Pad=SD2,,Y,True,22\r\n"
                                 "SD_Pad=SD1,,,,31\r\n"
                                 "Pad=d,SD3,,,0,0,1,1,T\r\n"
                                 "SD_Pad=SD3\t\tY\tTrue\t33\r\n"
                                 "SD_Pad=none,,Y,True,44\r\n");
    Session s;
    ASSERT_TRUE(s.load(file("mixed.prj")));
    const auto &pads = s.state.Pads;
    ASSERT_EQ(pads.size(), 4u);
    EXPECT_FLOAT_EQ(pads[0].SDX, 31);
    EXPECT_TRUE(pads[0].SDPad) << "an empty flag field leaves the flag";
    EXPECT_FLOAT_EQ(pads[1].SDX, 22);
    EXPECT_FALSE(pads[2].SDPad) << "only the first pad of a name gets the row";
    EXPECT_FLOAT_EQ(pads[2].SDX, 0);
    EXPECT_FLOAT_EQ(pads[3].SDX, 33);
    EXPECT_EQ(pads[3].Placed, "Y");
}

// Renumbering can give a stacked-die pad the name of a base-die pad. Its stacked-die row goes
// to the pad whose row gives it a stacked-die side, wherever the base-die pad stands; with
// no such pad of the name, to the first pad of the name. A stacked die loaded from such a
// design's KLD file has two stacked-die pads of one name: each keeps its own row, in order.
TEST_F(ProjectFileTest, StackedDieRowsPreferTheStackedPadOfTheirName)
{
    struct Case {
        const char *what;
        std::vector<int> stacked; // which of the pads named "7" are stacked-die pads
        int count;                // pads named "7"
    };
    const Case cases[] = {
        {"base pad first", {1}, 2},
        {"stacked pad first", {0}, 2},
        {"stacked pad between base pads", {1}, 3},
        {"two stacked pads", {0, 1}, 2},
        {"two stacked pads around a base pad", {0, 2}, 3},
        {"base pad before three stacked pads", {1, 2, 3}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Session a;
        fixtures::fillRichDesign(a.state, dir.path());
        const size_t base = a.state.Pads.size();
        for (int i = 0; i < c.count; ++i) {
            DiePad p = fixtures::samplePad(200 + i);
            p.PadName = QStringLiteral("7");
            if (std::find(c.stacked.begin(), c.stacked.end(), i) != c.stacked.end()) {
                p.SDPad = true;
                // Each on a side of its own, as the rows of one name need not agree.
                p.SDEdge = p.SDSiteEdge = QString(QLatin1Char("LTRB"[i % 4]));
                p.SDX = float(300 + i);
                p.Placed = QStringLiteral("Y");
                std::swap(p.Y1, p.Y2);
            }
            a.state.Pads.push_back(p);
        }
        ASSERT_TRUE(WriteProjectFile(a.state, file("same.prj")));
        Session b;
        ASSERT_TRUE(b.load(file("same.prj")));
        ASSERT_EQ(b.state.Pads.size(), a.state.Pads.size());
        for (size_t k = base; k < a.state.Pads.size(); ++k) {
            const DiePad &want = a.state.Pads[k];
            const DiePad &got = b.state.Pads[k];
            EXPECT_EQ(got.SDPad, want.SDPad) << "pad " << k - base;
            EXPECT_EQ(got.Placed, want.Placed) << "pad " << k - base;
            EXPECT_EQ(std::make_pair(got.Y1, got.Y2), std::make_pair(want.Y1, want.Y2)) << "pad " << k - base;
            EXPECT_EQ(got.SDEdge, want.SDEdge) << "pad " << k - base;
        }
        {
            for (const int i : c.stacked)
                EXPECT_FLOAT_EQ(b.state.Pads[base + size_t(i)].SDX, float(300 + i)) << "pad " << i;
            ASSERT_TRUE(WriteProjectFile(b.state, file("again.prj")));
            EXPECT_EQ(readAll(file("again.prj")), readAll(file("same.prj")));
        }
    }
}

TEST_F(ProjectFileTest, MissingDiePictureEndsWithAnEmptyDesign)
{
    writeFile(file("p.prj"), "NLFiln=C:\\old\\board.wrl\r\nDieFileName=C:\\old\\die.bmp\r\nDieWidth=5\r\n"
                             "Pad=a,1,,,0,0,1,1,T\r\n");
    Session s;
    ASSERT_FALSE(s.load(file("p.prj")));
    ASSERT_EQ(s.prompter.shown.size(), 1u);
    EXPECT_EQ(s.prompter.shown[0].text, "File " + file("die.bmp") + " not found!");
    EXPECT_EQ(s.prompter.shown[0].title, "File access error");
    EXPECT_TRUE(s.state.NetListPath.isEmpty());
    EXPECT_TRUE(s.state.DieWidth.isEmpty());
    EXPECT_TRUE(s.state.Pads.empty());
    EXPECT_TRUE(s.state.WorkFolder.isEmpty());
}

// Without the subsystems that bring back the net list and the picture, the load says so.
TEST_F(ProjectFileTest, UnbuiltServicesAreReportedNotFaked)
{
    writeFile(file("die.bmp"), "BM");
    writeFile(file("p.prj"), "NLFiln=D:\\x\\board.wrl\r\nDieFileName=D:\\x\\die.bmp\r\n");
    Session s;
    ASSERT_TRUE(s.load(file("p.prj")));
    EXPECT_EQ(s.state.NetListPath, file("board.wrl"));
    EXPECT_EQ(s.state.DieFileName, file("die.bmp"));
    ASSERT_EQ(s.prompter.count("message"), 1);
    EXPECT_TRUE(s.prompter.shown[0].text.contains("the net list " + file("board.wrl")));
    EXPECT_TRUE(s.prompter.shown[0].text.contains("the die picture"));
}

TEST_F(ProjectFileTest, ScriptLoadWritesNoLogLine)
{
    writeFile(file("p.prj"), "DieWidth=5\r\n");
    Session s;
    s.state.ScriptRunning = true;
    ASSERT_TRUE(s.load(file("p.prj")));
    EXPECT_TRUE(s.state.CommandHistory.empty());
}

// Flip chip without tiers stays on the die tools with the wire-bond tab disabled; any
// active tier, or a wire-bond die, ends on the wire-bond tools.
TEST_F(ProjectFileTest, TechnologyAndTiersChooseTheToolTab)
{
    struct Case {
        const char *text;
        QStringList calls;
    };
    const Case cases[] = {
        {"Technology=Flip_Chip\r\n", {"tab 0", "tab 0", "flip", "wirebond 0", "outer 1"}},
        {"Technology=Flip_Chip\r\nTier0=Active\r\n", {"tab 0", "tab 0", "flip", "wirebond 0", "tab 1", "outer 1"}},
        {"Technology=Wire_Bond\r\n", {"tab 0", "tab 1", "wirebond 1", "outer 1"}},
    };
    for (const Case &c : cases) {
        writeFile(file("t.prj"), c.text);
        Session s;
        QStringList calls;
        s.state.Hooks.showToolTab = [&](Services &, int t) { calls << QString("tab %1").arg(t); };
        s.state.Hooks.enableWireBondTab = [&](Services &, bool e) { calls << QString("wirebond %1").arg(e); };
        s.state.Hooks.showOuterTab = [&](Services &, int t) { calls << QString("outer %1").arg(t); };
        s.state.Hooks.flipDiePicture = [&](Services &) { calls << "flip"; };
        ASSERT_TRUE(s.load(file("t.prj")));
        EXPECT_EQ(calls, c.calls) << c.text;
    }
}

TEST_F(ProjectFileTest, UnreadableProjectLeavesAnEmptyDesign)
{
    Session s;
    s.state.DieWidth = "9";
    ASSERT_FALSE(s.load(file("nowhere.prj")));
    EXPECT_EQ(s.prompter.count("message"), 1);
    EXPECT_TRUE(s.state.DieWidth.isEmpty());
    EXPECT_TRUE(s.state.WorkFolder.isEmpty());
    EXPECT_TRUE(s.state.CurrentProjectFile.isEmpty());
    EXPECT_TRUE(s.state.CommandHistory.empty());
}

// Texts holding a TAB or a line break: every row keeps its fields and every item its line.
TEST_F(ProjectFileTest, TabsAndLineBreaksInTextsStayInTheirRow)
{
    Session a;
    for (int i = 0; i < 3; ++i)
        a.state.Pads.push_back(fixtures::samplePad(i));
    a.state.Pads[0].Net = "A\tB";            // TAB in a comma-separated row
    a.state.Pads[1].PckagePin = "P\t1,2";    // TAB and comma: a TAB-separated row
    a.state.Pads[2].Typ = "Sig\r\nPad=x,99"; // a line break would add a pad
    a.state.DocLinks.push_back({"T\title", "http://x", "line 1\nline 2"});
    a.state.Bias = "VSS\rFKey2=RUN>Run=x.vud";
    a.state.SD_FileName = "s.kld";
    a.state.Stitches.push_back({"SD\t1", "2", false});
    const QByteArray bytes = ProjectFileBytes(a.state);
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    writeFile(file("t.prj"), bytes);

    Session b;
    ASSERT_TRUE(b.load(file("t.prj")));
    const ProgramState &st = b.state;
    ASSERT_EQ(st.Pads.size(), 3u);
    struct Case {
        QString got;
        QString expected;
    };
    // A TAB is kept (its field in double quotes); a line break, which no line can hold, is
    // written as a blank.
    const Case cases[] = {
        {st.Pads[0].Net, "A\tB"},
        {st.Pads[0].PadName, "1"},
        {st.Pads[1].PckagePin, "P\t1,2"},
        {st.Pads[1].Typ, "Ground"},
        {st.Pads[1].Shape, "Oval"},
        {st.Pads[2].Typ, "Sig  Pad=x,99"},
        {st.Pads[2].Edge, "B"},
        {st.DocLinks.at(0).Title, "T\title"},
        {st.DocLinks.at(0).Comment, "line 1 line 2"},
        {st.Bias, "VSS FKey2=RUN>Run=x.vud"},
        {st.FKeys[0], ""},
        {st.Stitches.at(0).Name1, "SD\t1"},
        {st.Stitches.at(0).Name2, "2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_FLOAT_EQ(st.Pads[2].X1, a.state.Pads[2].X1);
}

// Names with blanks at their ends, TABs, the separator, double quotes or nothing at all, in every
// record the project file keeps them in, on a system of either separator: each reads back as it
// was, and the rows of plain names keep their bytes.
TEST_F(ProjectFileTest, OddNamesReadBackInEveryRecord)
{
    const QString names[] = {"VDD CORE", " lead", "trail ", "a\tb", "x,y", "\"q7", "say \"hi\"", "", "\"a\"",
                             "*1", "a\t,\"b\" "};
    for (const char *separator : {",", "\t"}) {
        Session a;
        a.state.FieldSeparator = QString::fromLatin1(separator);
        a.state.SD_FileName = "s.kld";
        for (const QString &name : names) {
            DiePad p = fixtures::samplePad(int(a.state.Pads.size()));
            p.PadName = name;
            p.Net = name;
            p.PckagePin = name;
            p.Typ = name;
            p.Shape = name;
            p.SDPad = true;
            p.SDEdge = p.SDSiteEdge = "L";
            a.state.Pads.push_back(p);
            a.state.Stitches.push_back({name, name + "2", false});
            a.state.DocLinks.push_back({name, name, name});
            RingSplit r;
            r.Edge = name;
            r.Tier = 2;
            a.state.SplitRings.push_back(r);
        }
        a.state.Pads.push_back(fixtures::samplePad(99));
        const QByteArray bytes = ProjectFileBytes(a.state);
        writeFile(file("odd.prj"), bytes);

        Session b;
        ASSERT_TRUE(b.load(file("odd.prj")));
        ASSERT_EQ(b.state.Pads.size(), a.state.Pads.size()) << separator;
        ASSERT_EQ(b.state.Stitches.size(), a.state.Stitches.size());
        ASSERT_EQ(b.state.SplitRings.size(), a.state.SplitRings.size());
        ASSERT_EQ(b.state.DocLinks.size(), a.state.DocLinks.size());
        for (size_t i = 0; i < a.state.Pads.size(); ++i) {
            const DiePad &was = a.state.Pads[i], &is = b.state.Pads[i];
            EXPECT_EQ(is.PadName, was.PadName) << i;
            EXPECT_EQ(is.Net, was.Net) << i;
            EXPECT_EQ(is.PckagePin, was.PckagePin) << i;
            EXPECT_EQ(is.Typ, was.Typ) << i;
            EXPECT_EQ(is.Edge, was.Edge) << i;
            EXPECT_EQ(is.Shape, was.Shape) << i;
            EXPECT_FLOAT_EQ(is.WBPRot, was.WBPRot) << i;
            EXPECT_EQ(is.SDPad, was.SDPad) << i;
        }
        for (size_t i = 0; i < a.state.Stitches.size(); ++i) {
            EXPECT_EQ(b.state.Stitches[i].Name1, a.state.Stitches[i].Name1);
            EXPECT_EQ(b.state.Stitches[i].Name2, a.state.Stitches[i].Name2);
            EXPECT_EQ(b.state.SplitRings[i].Edge, a.state.SplitRings[i].Edge);
            EXPECT_EQ(b.state.SplitRings[i].Tier, 2);
            EXPECT_EQ(b.state.DocLinks[i].Title, a.state.DocLinks[i].Title);
            EXPECT_EQ(b.state.DocLinks[i].Link, a.state.DocLinks[i].Link);
            EXPECT_EQ(b.state.DocLinks[i].Comment, a.state.DocLinks[i].Comment);
        }
        // Read again, the design writes the same bytes on the same system.
        b.state.FieldSeparator = a.state.FieldSeparator;
        EXPECT_EQ(ProjectFileBytes(b.state), bytes);
        // A row of plain names is written as it always was.
        const QString plain = "Pad=" + PadRowFields(a.state.Pads.back()).join(a.state.FieldSeparator);
        EXPECT_TRUE(bytes.contains(plain.toLatin1())) << separator;
    }
}

// A file with no line of a project file (another kind of file, or nothing) is no project: it is
// refused by name, logs no line and leaves an empty design, where it used to open as an empty
// design.
TEST_F(ProjectFileTest, FileWithoutProjectLinesIsRefused)
{
    const QByteArray notProjects[] = {"", "\r\n\r\n", "PIN  H  W  X  Y\r\n1 60 60 100 100\r\n",
                                      "CBP 1 VDD 10 10\r\n", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)};
    for (const QByteArray &bytes : notProjects) {
        writeFile(file("not.prj"), bytes);
        Session s;
        s.state.DieWidth = "9";
        s.state.Pads.push_back(fixtures::samplePad(1));
        EXPECT_FALSE(s.load(file("not.prj"))) << bytes.toStdString();
        ASSERT_EQ(s.prompter.count("message"), 1);
        EXPECT_TRUE(s.prompter.messages().first().contains(file("not.prj")));
        EXPECT_TRUE(s.state.CommandHistory.empty());
        EXPECT_TRUE(s.state.Pads.empty());
        EXPECT_TRUE(s.state.DieWidth.isEmpty());
    }
    // One line of a project is enough.
    writeFile(file("one.prj"), "DieWidth=1000\r\n");
    Session s;
    EXPECT_TRUE(s.load(file("one.prj")));
    EXPECT_EQ(s.state.DieWidth, "1000");
    EXPECT_EQ(s.prompter.count("message"), 0);
}

// A key naming a file, repeated thousands of times, once read that file for every copy: it is
// read once, at the last copy, as the last copy's value always won.
TEST_F(ProjectFileTest, RepeatedFileKeysReadTheFileOnce)
{
    for (const char *name : {"a.wrl", "b.wrl", "chip.PinList", "die.bmp"})
        writeFile(file(name), "x");
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "NLFiln=a.wrl\r\nPinList=chip.PinList\r\nDieFileName=die.bmp\r\n";
    text += "NLFiln=b.wrl\r\nDieWidth=1000\r\n";
    writeFile(file("many.prj"), text);
    Session s;
    s.installHooks();
    ASSERT_TRUE(s.load(file("many.prj")));
    EXPECT_EQ(s.hookCalls.filter("net list").size(), 1);
    EXPECT_EQ(s.hookCalls.filter("pin list").size(), 1);
    EXPECT_EQ(s.hookCalls.filter("picture").size(), 1);
    EXPECT_EQ(s.state.NetListPath, file("b.wrl"));
    EXPECT_EQ(s.state.DieWidth, "1000");
}
