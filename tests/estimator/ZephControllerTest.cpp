#include "estimator/ZephController.h"
#include "EstimatorTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zeph;
using namespace zephtest;

namespace {

struct Fixture {
    QTemporaryDir dir;
    tess::ScriptedPrompter prompter;
    ZephController c{prompter};
    QString setup = copySmall(dir);

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Replaces the setup file's text and reads it.
    bool start(const QByteArray &text)
    {
        writeFile(setup, text);
        return c.startUp({setup});
    }
};

const QByteArray SmallSetup = "KLDFile=small.kld\r\nMaterial=Au\r\nWireDiameter=1.000\r\nWireDistance=300.000\r\n"
                              "Frequency=1000000.000\r\nBaseLoopHeight=200.000\r\nBaseExtension=200.000\r\n"
                              "StackLoopHeight=100.000\r\nStackExtension=-1.000\r\nStichExtension=50.000\r\n";

} // namespace

TEST(ZephController, SetupReadAndWrittenBackUnchanged)
{
    Fixture f;
    ASSERT_EQ(readAll(f.setup), SmallSetup);
    ASSERT_TRUE(f.c.startUp({f.setup}));
    EXPECT_EQ(f.c.Caption, "Zeph Estimator - " + QString::fromLatin1(TESSALINE_VERSION).section('.', 0, 0) + "." +
                               QString::fromLatin1(TESSALINE_VERSION).section('.', 1, 1).repeated(2) + "." +
                               QString::fromLatin1(TESSALINE_VERSION).section('.', 2, 2) + " - small.zeph");
    EXPECT_EQ(f.c.L0, f.dir.path() + "/");
    const QString copy = f.path("copy.zeph");
    f.prompter.files.push_back(copy);
    f.c.CMD_Click(4);
    EXPECT_EQ(readAll(copy), SmallSetup);

    // Every line end reads alike.
    for (const char *eol : {"\n", "\r"}) {
        QByteArray text = SmallSetup;
        text.replace("\r\n", eol);
        Fixture g;
        ASSERT_TRUE(g.start(text));
        const QString out = g.path("out.zeph");
        g.prompter.files.push_back(out);
        g.c.CMD_Click(4);
        EXPECT_EQ(readAll(out), SmallSetup) << (eol[0] == '\n' ? "LF" : "CR");
    }
}

TEST(ZephController, SetupLinesSetTheControls)
{
    Fixture f;
    ASSERT_TRUE(f.start("KLDFile=small.kld\r\nmaterial=cu\r\nWIREDIAMETER=0,8\r\nFrequency=2400000000\r\n"
                        "BaseLoopHeight=75\r\n BaseExtension=10\r\nStackExtension=-1\r\n"));
    EXPECT_EQ(f.c.M, 2);
    EXPECT_EQ(f.c.WD, 2);
    EXPECT_EQ(f.c.WDc, "0,8");
    EXPECT_EQ(f.c.FQ, 2);
    EXPECT_EQ(f.c.FQc, "2.4");
    EXPECT_FLOAT_EQ(f.c.vals.Frequency, 2.4e9f);
    EXPECT_TRUE(f.c.LH[1]);
    EXPECT_EQ(f.c.LHc[0], "75.000");
    EXPECT_FLOAT_EQ(f.c.vals.BaseLoopHeight, 75);
    EXPECT_TRUE(f.c.LH[2]); // the line with a blank before its key is skipped
    EXPECT_TRUE(f.c.LH[5]);
    EXPECT_EQ(f.c.LEc[1], "150.000"); // the stacked die's height
    EXPECT_FLOAT_EQ(f.c.vals.StackExtension, -1);

    struct Case {
        const char *line;
        int option;       // WD or FQ index
        const char *text; // WDc or FQc
    };
    for (const Case c : {Case{"WireDiameter=2", 6, "2"}, Case{"WireDiameter=1.0", 3, "1.0"}}) {
        Fixture g;
        ASSERT_TRUE(g.start(QByteArray(c.line) + "\r\n"));
        EXPECT_EQ(g.c.WD, c.option) << c.line;
        EXPECT_EQ(g.c.WDc, c.text) << c.line;
    }
    for (const Case c : {Case{"Frequency=999", 3, "999"}, Case{"Frequency=1000", 0, "1"},
                         Case{"Frequency=2500", 0, "2.5"}, Case{"Frequency=0", 3, "0"}}) {
        Fixture g;
        ASSERT_TRUE(g.start(QByteArray(c.line) + "\r\n"));
        EXPECT_EQ(g.c.FQ, c.option) << c.line;
        EXPECT_EQ(g.c.FQc, c.text) << c.line;
    }
    for (const char *line : {"Material=Gold", "Material=Au "}) {
        Fixture g;
        g.c.M = 1;
        ASSERT_TRUE(g.start(QByteArray(line) + "\r\n"));
        EXPECT_EQ(g.c.M, 1) << line;
    }
}

TEST(ZephController, StackedValueEqualToStackedDieHeightStays)
{
    Fixture f;
    // The stacked die is 150 thick, the base die 200.
    ASSERT_TRUE(f.start("KLDFile=small.kld\r\nStackLoopHeight=150.000\r\nStackExtension=150.000\r\n"
                        "StichExtension=150.000\r\n"));
    EXPECT_FLOAT_EQ(f.c.vals.StackLoopHeight, 150);
    EXPECT_FLOAT_EQ(f.c.vals.StackExtension, 150);
    EXPECT_FLOAT_EQ(f.c.vals.StichExtension, 150);
    // A value equal to the base die's height is what "Default to Die Height" gives.
    Fixture g;
    ASSERT_TRUE(g.start("KLDFile=small.kld\r\nStackLoopHeight=200.000\r\n"));
    EXPECT_TRUE(g.c.LH[7]);
    EXPECT_FLOAT_EQ(g.c.vals.StackLoopHeight, 200);
}

TEST(ZephController, UpdateValsReadsTheControls)
{
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    f.c.FQ = 2;
    f.c.FQc_Change(QStringLiteral("1.5"));
    EXPECT_FLOAT_EQ(f.c.vals.Frequency, 1.5e9f);
    f.c.FQc = QStringLiteral("2,5");
    f.c.FQ_Click(0);
    EXPECT_FLOAT_EQ(f.c.vals.Frequency, 2500);
    f.c.WD_Click(6);
    EXPECT_TRUE(f.c.WDcEnabled);
    f.c.WDc_Change(QString()); // an empty box holds no number: the diameter stays, the run waits
    EXPECT_FLOAT_EQ(f.c.vals.WireDiameter, 1);
    EXPECT_FALSE(f.c.CMDEnabled[2]);
    f.c.WDc_Change(QStringLiteral("0,8"));
    EXPECT_FLOAT_EQ(f.c.vals.WireDiameter, 0.8f);
    f.c.WD_Click(1); // keyboard: no update yet
    EXPECT_FLOAT_EQ(f.c.vals.WireDiameter, 0.8f);
    f.c.WD_MouseUp(1);
    EXPECT_FLOAT_EQ(f.c.vals.WireDiameter, 0.7f);
    f.c.LEc_Change(1, QStringLiteral("33"));
    f.c.LH_Click(5);
    EXPECT_FLOAT_EQ(f.c.vals.StackExtension, -1);
    EXPECT_FALSE(f.c.LEcEnabled[1]);
    f.c.LH_Click(6);
    EXPECT_FLOAT_EQ(f.c.vals.StackExtension, 33);
    EXPECT_TRUE(f.c.LEcEnabled[1]);
    f.c.LH_Click(1);
    f.c.LHc_Change(0, QStringLiteral("0"));
    EXPECT_FALSE(f.c.CMDEnabled[2]); // loop height 0
}

TEST(ZephController, ProfileFollowsTheSetup)
{
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    f.c.LH_Click(0);
    f.c.LH_Click(2);
    const WireProfile &p = f.c.Pic;
    // 200 microns of base die on 195 twips.
    EXPECT_DOUBLE_EQ(p.Bbw[0].y2(), 1005);
    EXPECT_DOUBLE_EQ(p.Bbw[1].x2(), 1455);
    EXPECT_DOUBLE_EQ(p.Bbw[2].p1().x(), 1455);
    EXPECT_DOUBLE_EQ(p.sbw[1].x2(), 1455); // edge of base die
    EXPECT_DOUBLE_EQ(p.sbw[0].y2(), 1020 - 100 * 195.0 / 150);
    EXPECT_EQ(p.DieColor[1], QColor(0, 255, 0));

    // A design without a stacked die greys the stacked parts.
    writeFile(f.path("small.kld"), readAll(fixture("small.kld")).replace("SD_CBP", "*SD_CBP").replace("STCH", "*STCH"));
    f.c.ReadEstimatorKLD();
    f.c.UpdateVals();
    EXPECT_EQ(f.c.Pic.DieColor[1], GreyedColor);
    EXPECT_FALSE(f.c.F[8]);
    EXPECT_FALSE(f.c.LHEnabled[8]);
    EXPECT_FALSE(f.c.LEcEnabled[2]);
    EXPECT_EQ(f.c.Vu.count(QStringLiteral("\r\n")), 7);
}

TEST(ZephController, StartUpPaths)
{
    QTemporaryDir home;
    qputenv("TESSALINE_HOME", home.path().toUtf8());
    {
        tess::ScriptedPrompter p;
        ZephController c(p);
        EXPECT_FALSE(c.startUp({}));
        EXPECT_TRUE(c.SetupPath.isEmpty());
        EXPECT_EQ(c.Caption, "Zeph Estimator");
    }
    for (const char *name : {"small.kld", "small.zeph"})
        QFile::copy(fixture(name), home.filePath(QString::fromLatin1(name)));
    QFile::rename(home.filePath(QStringLiteral("small.zeph")), home.filePath(QStringLiteral("AAAc.zeph")));
    {
        tess::ScriptedPrompter p;
        ZephController c(p);
        EXPECT_TRUE(c.startUp({}));
        EXPECT_TRUE(c.Caption.endsWith(QStringLiteral(" - AAAc.zeph")));
    }
    {
        tess::ScriptedPrompter p;
        ZephController c(p);
        EXPECT_TRUE(c.startUp({"\"" + home.filePath(QStringLiteral("AAAc.zeph")) + "\""}));
        EXPECT_FALSE(c.startUp({QStringLiteral("\"\"")}));
    }
    qunsetenv("TESSALINE_HOME");
}

TEST(ZephController, ResetAndLoad)
{
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    f.c.M_Click(2);
    f.c.WtoW = QStringLiteral("7");
    f.c.CMD_Click(3);
    EXPECT_EQ(f.c.M, 0);
    EXPECT_EQ(f.c.WD, 3);
    EXPECT_EQ(f.c.FQ, 1);
    EXPECT_EQ(f.c.FQc, "1.000");
    for (int i : {0, 2, 4, 7, 9})
        EXPECT_TRUE(f.c.LH[size_t(i)]) << i;
    EXPECT_EQ(f.c.LHc[0], "200.000");
    EXPECT_EQ(f.c.LEc[2], "150.000");
    EXPECT_EQ(f.c.WtoW, "300.000");

    // A cancelled load empties the view and keeps the setup.
    const QString before = f.c.SetupPath;
    f.c.CMD_Click(0);
    EXPECT_TRUE(f.c.Vu.isEmpty());
    EXPECT_EQ(f.c.SetupPath, before);
    writeFile(f.path("other.zeph"), "KLDFile=small.kld\r\nMaterial=Al\r\n");
    f.prompter.files.push_back(f.path("other.zeph"));
    f.c.CMD_Click(0);
    EXPECT_EQ(f.c.M, 1);
    EXPECT_TRUE(f.c.Vu.contains(QStringLiteral("Material=Al")));
}

TEST(ZephController, ProcessDataWritesTheReport)
{
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    f.c.WtoW = QStringLiteral("1"); // replaced by the estimate
    f.c.CMD_Click(2);
    EXPECT_EQ(f.prompter.count(QStringLiteral("message")), 0);
    const QByteArray bytes = readAll(f.setup + ".doc");
    EXPECT_EQ(f.c.Vu, QString::fromLatin1(bytes));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end

    const QStringList header = {
        "*Input File: small.zeph",
        "*Output File: small.zeph.doc",
        "*",
        "*Material:                       Au",
        "*Frequency:                   1.000 Mhz",
        "*Wire Diameter:               1.000 Mils",
        "*Wire Distance:             300.000 Microns",
        "*",
        "*Base Loop Height:          200.000 Microns",
        "*Base Extension:            200.000 Microns",
        "*",
        "*Stack Loop Height:         100.000 Microns",
        "*Stack Extension:            -1.000 Microns",
        "*Stich Extension:            50.000 Microns",
        "*",
    };
    ASSERT_EQ(lines.size(), header.size() + 3 * 8);
    EXPECT_EQ(lines.mid(0, header.size()), header);

    // Each wire's block against values computed by hand from the formulas, in double precision.
    struct Wire {
        const char *label;
        double values[6]; // length, resistance, DC, AC, self, mutual
    };
    const Wire wires[] = {
        {"T1", {815.5391, 39.2715, 0.6696, 0.6288, 0.5928, 0.1731}},
        {"S1", {951.4735, 45.8173, 0.8106, 0.7630, 0.6639, 0.2213}},
        {"(S2:L1)", {491.2254, 23.6545, 0.3535, 0.3290, 0.3420, 0.0783}},
    };
    const char *labels[6] = {"  Length:              ", "  Resistance:          ", "  Inductance DC:       ",
                             "  Inductance AC:       ", "  Inductance Self:     ", "  Inductance Mutual:   "};
    const char *units[6] = {" Microns", " mOhms", " nH", " nH", " nH", " nH"};
    const QRegularExpression field(QStringLiteral("^ *-?\\d+\\.\\d{3}$"));
    qsizetype at = header.size();
    for (const Wire &w : wires) {
        EXPECT_EQ(lines.at(at++), QStringLiteral("Pad: ") + QString::fromLatin1(w.label));
        for (int k = 0; k < 6; ++k) {
            const QString line = lines.at(at++);
            SCOPED_TRACE(line.toStdString());
            EXPECT_EQ(line.left(23), QString::fromLatin1(labels[k]));
            const QString number = line.mid(23, 12);
            EXPECT_TRUE(field.match(number).hasMatch());
            EXPECT_EQ(line.mid(35), QString::fromLatin1(units[k]));
            EXPECT_NEAR(number.toDouble(), w.values[k], 1e-3);
        }
        EXPECT_EQ(lines.at(at++), QString());
    }
    EXPECT_EQ(f.c.WirePaths.size(), 3u);
}

// Process Data takes the design the setup's load read, unless the KLD file changed since:
// then it reads the file again, whether its size or only its time changed.
TEST(ZephController, ProcessDataReadsAKldFileChangedSinceTheLoad)
{
    for (bool sameSize : {false, true}) {
        Fixture f;
        ASSERT_TRUE(f.c.startUp({f.setup}));
        const QString kld = f.path("small.kld");
        QByteArray text = readAll(kld);
        const QDateTime written = QFileInfo(kld).lastModified();
        text.replace("T1 ", sameSize ? "T9 " : "T77 ");
        writeFile(kld, text);
        QFile file(kld);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written.addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        QString fault;
        ASSERT_TRUE(f.c.processData(&fault)) << fault.toStdString();
        ASSERT_FALSE(f.c.WirePaths.empty());
        EXPECT_EQ(f.c.WirePaths.front().Label, sameSize ? "T9" : "T77");
    }
}

// Another KLD file put in the place of the one the load read, with the same size and times (a
// folder swapped, files copied with their times kept), is read again by Process Data.
TEST(ZephController, ProcessDataReadsAKldFileReplacedByOneOfTheSameSizeAndTimes)
{
    QTemporaryDir dir;
    const QString design = dir.filePath("design"), next = dir.filePath("next"), old = dir.filePath("old");
    const QByteArray text = readAll(fixture("small.kld"));
    QByteArray other = text;
    other.replace("T1 ", "T9 ");
    ASSERT_EQ(other.size(), text.size());
    // Settled an hour ago, both. A file's change time cannot be set: the pair is written and
    // given its times back to back, again until their change times agree as well.
    const QDateTime when = QDateTime::currentDateTime().addSecs(-3600);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const QString &folder : {design, next}) {
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            writeFile(folder + "/small.zeph", SmallSetup);
        }
        QFile a(design + "/small.kld"), b(next + "/small.kld");
        ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
        ASSERT_TRUE(a.write(text) == text.size() && b.write(other) == other.size() && a.flush() && b.flush());
        ASSERT_TRUE(a.setFileTime(when, QFileDevice::FileModificationTime)
                    && b.setFileTime(when, QFileDevice::FileModificationTime));
        a.close();
        b.close();
        const QFileInfo ia(a.fileName()), ib(b.fileName());
        if (ia.lastModified() == ib.lastModified() && ia.metadataChangeTime() == ib.metadataChangeTime())
            break;
    }

    tess::ScriptedPrompter prompter;
    ZephController c{prompter};
    ASSERT_TRUE(c.startUp({design + "/small.zeph"}));
    QString fault;
    ASSERT_TRUE(c.processData(&fault)) << fault.toStdString();
    ASSERT_FALSE(c.WirePaths.empty());
    EXPECT_EQ(c.WirePaths.front().Label, "T1");
    ASSERT_TRUE(QDir().rename(design, old));
    ASSERT_TRUE(QDir().rename(next, design));
    ASSERT_TRUE(c.processData(&fault)) << fault.toStdString();
    ASSERT_FALSE(c.WirePaths.empty());
    EXPECT_EQ(c.WirePaths.front().Label, "T9");
}

TEST(ZephController, ProcessFaultsNameTheirCause)
{
    struct Case {
        const char *name;
        std::function<void(Fixture &)> spoil;
        const char *cause;
    };
    const Case cases[] = {
        {"missing KLD", [](Fixture &f) { QFile::remove(f.path("small.kld")); }, "small.kld"},
        {"zero diameter",
         [](Fixture &f) {
             f.c.WD = 6;
             f.c.WDc = QStringLiteral("0");
         },
         "diameter"},
        {"zero loop height",
         [](Fixture &f) {
             f.c.selectLH(8);
             f.c.LHc[1] = QStringLiteral("0");
         },
         "loop height"},
        {"no die height line",
         [](Fixture &f) { writeFile(f.path("small.kld"), readAll(fixture("small.kld")).replace("CompZ ", "Comp ")); },
         "CompZ"},
        {"frequency beyond a single",
         [](Fixture &f) {
             f.c.FQ = 2;
             f.c.FQc = QStringLiteral("1e35");
         },
         "frequency"},
        {"negative frequency", [](Fixture &f) { f.c.FQc = QStringLiteral("-1"); }, "frequency"},
        {"degenerate path",
         [](Fixture &f) {
             writeFile(f.path("small.kld"),
                       readAll(fixture("small.kld")).replace("           0.000           900.000", "           0.000           480.000"));
         },
         "T1"},
        {"no wire distance",
         [](Fixture &f) {
             // Pads on no side: nothing to estimate from, and the box is empty.
             QByteArray k = readAll(fixture("small.kld"));
             for (const char *e : {"  T    ", "  B    ", "  L    ", "  R    "})
                 k.replace(e, "  X    ");
             writeFile(f.path("small.kld"), k);
             f.c.WtoW.clear();
         },
         "wire distance"},
    };
    for (const auto &c : cases) {
        Fixture f;
        ASSERT_TRUE(f.c.startUp({f.setup})) << c.name;
        c.spoil(f);
        QString fault;
        EXPECT_FALSE(f.c.processData(&fault)) << c.name;
        EXPECT_TRUE(fault.contains(QString::fromLatin1(c.cause))) << c.name << ": " << fault.toStdString();
        EXPECT_FALSE(QFileInfo::exists(f.setup + ".doc")) << c.name;
        // The button shows the cause.
        f.c.CMD_Click(2);
        ASSERT_EQ(f.prompter.messages().size(), 1) << c.name;
        EXPECT_TRUE(f.prompter.messages().first().contains(QString::fromLatin1(c.cause))) << c.name;
    }
}

// Rows of the KLD file that cannot be read are named when the setup opens and when the data is
// processed; the wires of the rest are reported. A file that leaves no wire is not reported on.
TEST(ZephController, RowsThatCannotBeReadAreNamedAndAFileOfNoWireFails)
{
    const QByteArray small = readAll(fixture("small.kld"));
    const QByteArray s1 = "SD_CBP          S1         100.000           0.000  CBP-NS           30.000            30.000  "
                          "NETS1       R    Rectangle";
    {
        Fixture f;
        writeFile(f.path("small.kld"), QByteArray(small).replace(s1, "SD_CBP S1 100.000")); // no Y
        ASSERT_TRUE(f.c.startUp({f.setup}));
        f.c.reportUnreadDesign();
        QString fault;
        ASSERT_TRUE(f.c.processData(&fault)) << fault.toStdString();
        const QString named = "1 row(s) of " + f.c.KLDPath + " could not be read and were skipped.\n"
                              "The first is line 43:\nSD_CBP S1 100.000";
        EXPECT_EQ(f.prompter.messages(), QStringList({named, named}));
        EXPECT_EQ(f.c.WirePaths.size(), 2u) << "T1 and the stitch; S1 has no pad";
        EXPECT_FALSE(readAll(f.setup + ".doc").contains("Pad: S1"));
    }
    {
        Fixture f;
        writeFile(f.path("small.kld"), small.left(small.indexOf("CBP          T1") + 20));
        ASSERT_TRUE(f.c.startUp({f.setup}));
        QString fault;
        EXPECT_FALSE(f.c.processData(&fault));
        EXPECT_TRUE(fault.startsWith("The KLD file " + f.c.KLDPath + " holds no wire that can be read.\n"))
            << fault.toStdString();
        const QString cut = QString::fromLatin1(small.mid(small.indexOf("CBP          T1"), 20));
        EXPECT_TRUE(fault.endsWith("The first is line 29:\n" + cut)) << fault.toStdString();
        EXPECT_FALSE(QFileInfo::exists(f.setup + ".doc"));
    }
}

TEST(ZephController, SidesWithFewPadsAndDcRuns)
{
    Fixture f;
    // Only one pad on the bottom side: the other three sides give the distance.
    writeFile(f.path("small.kld"), readAll(fixture("small.kld")).replace("NETB2       B    ", "NETB2       X    "));
    ASSERT_TRUE(f.c.startUp({f.setup}));
    EXPECT_EQ(f.c.WtoW, "300.000"); // (200 + 300 + 100) / 3 x 1.5
    f.c.FQc_Change(QStringLiteral("0"));
    EXPECT_TRUE(f.c.CMDEnabled[2]);
    QString fault;
    ASSERT_TRUE(f.c.processData(&fault)) << fault.toStdString();
    EXPECT_NEAR(f.c.WirePaths[0].Resistance, 39.2715, 1e-3);
    const QString report = QString::fromLatin1(readAll(f.setup + ".doc"));
    EXPECT_FALSE(report.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(report.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
}

TEST(ZephController, ReadsTheViewersSetupText)
{
    // The viewer writes plain general numbers, leaves out the distance and gives the stacked
    // values the stacked die's height by default.
    Fixture f;
    ASSERT_TRUE(f.start("KLDFile=small.kld\r\nMaterial=Au\r\nWireDiameter=1.25\r\nFrequency=1E+09\r\n"
                        "BaseLoopHeight=200\r\nBaseExtension=200\r\nStackLoopHeight=150\r\nStackExtension=150\r\n"
                        "StichExtension=150\r\n"));
    EXPECT_EQ(f.c.WD, 4);
    EXPECT_EQ(f.c.FQ, 2);
    EXPECT_EQ(f.c.FQc, "1");
    EXPECT_TRUE(f.c.LH[0]);
    EXPECT_TRUE(f.c.LH[2]);
    EXPECT_FLOAT_EQ(f.c.vals.Frequency, 1e9f);
    EXPECT_FLOAT_EQ(f.c.vals.StackLoopHeight, 150);
    EXPECT_FLOAT_EQ(f.c.vals.StackExtension, 150);
    EXPECT_FLOAT_EQ(f.c.vals.StichExtension, 150);
    EXPECT_TRUE(f.c.Vu.endsWith(QStringLiteral("StackLoopHeight=150.000\r\nStackExtension=150.000\r\n"
                                                "StichExtension=150.000\r\n")));
    QString fault;
    EXPECT_TRUE(f.c.processData(&fault)) << fault.toStdString();
}

// A KLDFile key repeated thousands of times once read the KLD file for every copy: it is read
// once, at the last copy, whose file was always the one that stayed.
TEST(ZephController, RepeatedKldKeyReadsTheLastFileOnce)
{
    Fixture one;
    ASSERT_TRUE(one.start("KLDFile=small.kld\r\nWireDistance=300\r\n"));
    const std::size_t pads = one.c.design.EstCBPs.size();
    ASSERT_GT(pads, 0u);

    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += "KLDFile=gone.kld\r\n";
    many += "KLDFile=small.kld\r\nWireDistance=300\r\n";
    Fixture f;
    ASSERT_TRUE(f.start(many));
    EXPECT_EQ(f.c.design.EstCBPs.size(), pads);
    EXPECT_EQ(f.c.design.CompZ, one.c.design.CompZ);
    EXPECT_EQ(f.c.KLDPath, f.path("small.kld"));

    // A missing file at the last copy leaves no design, whatever the copies before it named.
    Fixture g;
    g.start("KLDFile=small.kld\r\nKLDFile=gone.kld\r\n");
    EXPECT_TRUE(g.c.design.EstCBPs.empty());
}

// A setup whose KLD file is missing is refused by name when it is opened, at the start and by
// Load; a setup whose file is there says nothing.
TEST(ZephController, SetupWithoutItsKldFileIsReportedWhenOpened)
{
    Fixture f;
    ASSERT_TRUE(f.start(QByteArray(SmallSetup).replace("small.kld", "gone.kld")));
    f.c.reportUnreadDesign();
    ASSERT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.prompter.messages().first(), "The KLD file " + f.path("gone.kld") + " that the setup " + f.setup +
                                                 " names was not found or could not be read.");

    const QString good = f.path("good.zeph");
    writeFile(good, SmallSetup);
    f.prompter.files.push_back(good);
    f.c.CMD_Click(0);
    EXPECT_EQ(f.prompter.messages().size(), 1);

    f.prompter.files.push_back(f.setup);
    f.c.CMD_Click(0);
    EXPECT_EQ(f.prompter.messages().size(), 2) << "Load tells it too";
}

// The setup's KLD file: a name or a relative path is beside the setup, an absolute path is
// taken as it stands.
TEST(ZephController, SetupKldFileRelativeOrAbsolute)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath("sub")));
    const QString absolute = elsewhere.filePath("sub/far.kld");
    ASSERT_TRUE(QFile::copy(fixture("small.kld"), absolute));
    Fixture f;
    ASSERT_TRUE(QDir().mkpath(f.path("sub")));
    ASSERT_TRUE(QFile::copy(fixture("small.kld"), f.path("sub/near.kld")));
    ASSERT_TRUE(QFile::copy(fixture("small.kld"), f.path("my design\\1.kld")));
    const struct {
        QString value, path;
    } cases[] = {{"small.kld", f.path("small.kld")},
                 {"sub/near.kld", f.path("sub/near.kld")},
                 {absolute, absolute},
                 // A name the viewer wrote whole, blanks and backslash included (not a folder here).
                 {"my design\\1.kld", f.path("my design\\1.kld")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        ASSERT_TRUE(f.start(QByteArray(SmallSetup).replace("small.kld", c.value.toUtf8())));
        EXPECT_EQ(f.c.KLDPath, c.path);
        EXPECT_TRUE(f.c.designRead);
        f.c.reportUnreadDesign();
        EXPECT_TRUE(f.prompter.messages().isEmpty());
    }
    // A backslash in the setup's own name is no folder either: its KLD file is beside it.
    f.setup = f.path("a\\b.zeph");
    ASSERT_TRUE(f.start(SmallSetup));
    EXPECT_EQ(f.c.KLDPath, f.path("small.kld"));
    EXPECT_TRUE(f.c.designRead);
}

namespace {

bool sameValues(const SetupValues &a, const SetupValues &b)
{
    return a.Material == b.Material && a.WireDiameter == b.WireDiameter && a.WireDistance == b.WireDistance &&
           a.Frequency == b.Frequency && a.BaseLoopHeight == b.BaseLoopHeight &&
           a.BaseExtension == b.BaseExtension && a.StackLoopHeight == b.StackLoopHeight &&
           a.StackExtension == b.StackExtension && a.StichExtension == b.StichExtension;
}

} // namespace

// A box in use whose text holds no number is named beside Process Data and in the setup text,
// stops the run and the Save, and keeps the value it held: it is never read as 0.
TEST(ZephController, ABoxWithoutANumberIsNamedNotReadAsZero)
{
    struct Case {
        const char *box;
        std::function<void(ZephController &)> choose; // the option that puts the box in use
        std::function<void(ZephController &, const QString &)> type;
        const char *key; // its line of the setup text
        float unit;      // of the number it holds
    };
    const Case cases[] = {
        {"Frequency", [](ZephController &c) { c.FQ_Click(2); },
         [](ZephController &c, const QString &t) { c.FQc_Change(t); }, "Frequency", 1e9f},
        {"Wire Diameter", [](ZephController &c) { c.WD_Click(6); },
         [](ZephController &c, const QString &t) { c.WDc_Change(t); }, "WireDiameter", 1},
        {"Base Loop Height", [](ZephController &c) { c.LH_Click(1); },
         [](ZephController &c, const QString &t) { c.LHc_Change(0, t); }, "BaseLoopHeight", 1},
        {"Base Loop Extension", [](ZephController &c) { c.LH_Click(3); },
         [](ZephController &c, const QString &t) { c.LEc_Change(0, t); }, "BaseExtension", 1},
        {"Stack Loop Height", [](ZephController &c) { c.LH_Click(8); },
         [](ZephController &c, const QString &t) { c.LHc_Change(1, t); }, "StackLoopHeight", 1},
        {"Stacked Loop Extension", [](ZephController &c) { c.LH_Click(6); },
         [](ZephController &c, const QString &t) { c.LEc_Change(1, t); }, "StackExtension", 1},
        {"Stitch Loop Extension", [](ZephController &c) { c.LH_Click(10); },
         [](ZephController &c, const QString &t) { c.LEc_Change(2, t); }, "StichExtension", 1},
        {"Wire to Wire Distance", [](ZephController &) {},
         [](ZephController &c, const QString &t) {
             c.WtoW = t;
             c.UpdateVals();
         },
         "WireDistance", 1},
    };
    const struct {
        const char *text;
        const char *said;
    } texts[] = {{"abc", "holds \"abc\", which is not a number."},
                 {"1e99", "holds \"1e99\", a number too large."},
                 {"", "is empty."}};
    for (const Case &c : cases) {
        for (const auto &t : texts) {
            const QString typed = QString::fromLatin1(t.text);
            // The distance box is empty where the design gives no estimate: 0, as before.
            if (typed.isEmpty() && QLatin1String(c.key) == QLatin1String("WireDistance"))
                continue;
            SCOPED_TRACE(std::string(c.box) + ": " + t.text);
            Fixture f;
            ASSERT_TRUE(f.c.startUp({f.setup}));
            c.choose(f.c);
            const SetupValues before = f.c.vals;
            c.type(f.c, typed);
            const QString said = "The " + QString::fromLatin1(c.box) + " box " + QString::fromLatin1(t.said);
            EXPECT_EQ(f.c.Status, said);
            EXPECT_FALSE(f.c.CMDEnabled[2]);
            EXPECT_TRUE(sameValues(f.c.vals, before)) << "the value is the one the box held last";
            EXPECT_TRUE(f.c.Vu.contains("\r\n" + QString::fromLatin1(c.key) + "=" + typed + "\r\n"))
                << f.c.Vu.toStdString();

            // Neither Save nor the run takes it.
            const QString other = f.path("other.zeph");
            f.prompter.files.push_back(other);
            f.c.CMD_Click(4);
            EXPECT_EQ(f.prompter.messages(), QStringList{said + " The setup was not saved."});
            EXPECT_FALSE(QFileInfo::exists(other));
            // The run puts the estimate into the distance box before it reads it.
            if (QLatin1String(c.key) != QLatin1String("WireDistance")) {
                QString fault;
                EXPECT_FALSE(f.c.processData(&fault));
                EXPECT_EQ(fault, said);
                EXPECT_FALSE(QFileInfo::exists(f.setup + ".doc"));
            }

            // A number mends it, "," as decimal point too.
            c.type(f.c, QStringLiteral("2,5"));
            EXPECT_TRUE(f.c.Status.isEmpty()) << f.c.Status.toStdString();
            EXPECT_TRUE(f.c.CMDEnabled[2]);
            EXPECT_FALSE(f.c.Vu.contains("=" + typed + "\r\n"));
        }
    }
}

// What stops Process Data is said where the button stands, as the run would say it.
TEST(ZephController, TheReasonThatStopsProcessDataIsShown)
{
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    EXPECT_TRUE(f.c.Status.isEmpty());
    f.c.FQc_Change(QStringLiteral("-1"));
    EXPECT_EQ(f.c.Status, "The frequency is below 0.");
    f.c.FQc_Change(QStringLiteral("1"));
    f.c.WD_Click(6);
    f.c.WDc_Change(QStringLiteral("0"));
    EXPECT_EQ(f.c.Status, "The wire diameter is 0 or less.");
    f.c.WDc_Change(QStringLiteral("1"));
    f.c.LH_Click(1);
    f.c.LHc_Change(0, QStringLiteral("-5"));
    EXPECT_EQ(f.c.Status, "The base loop height is 0 or less.");
    f.c.LHc_Change(0, QStringLiteral("5"));
    EXPECT_TRUE(f.c.Status.isEmpty());
    EXPECT_TRUE(f.c.CMDEnabled[2]);

    // Without a design the loop heights that take the die's height are 0: the design is the cause.
    Fixture g;
    QFile::remove(g.path("small.kld"));
    ASSERT_TRUE(g.start("KLDFile=small.kld\r\nWireDiameter=1.000\r\n"));
    EXPECT_FALSE(g.c.CMDEnabled[2]);
    EXPECT_EQ(g.c.Status, "The KLD file " + g.path("small.kld") + " was not found or could not be read.");

    // A die height that is no number: no design to show, said when the setup opens and by the run,
    // which the custom heights of this setup leave open as for a KLD file that is missing.
    Fixture h;
    writeFile(h.path("small.kld"), readAll(fixture("small.kld")).replace("CompZ      200.000", "CompZ      two"));
    ASSERT_TRUE(h.c.startUp({h.setup}));
    const QString said = "The KLD file " + h.path("small.kld") + " gives CompZ in line 25: \"two\", which is not a number.";
    EXPECT_TRUE(h.c.Pic.DieColor[0] == GreyedColor);
    h.c.reportUnreadDesign();
    EXPECT_EQ(h.prompter.messages(), QStringList{said});
    QString fault;
    EXPECT_FALSE(h.c.processData(&fault));
    EXPECT_EQ(fault, said);
    EXPECT_FALSE(QFileInfo::exists(h.setup + ".doc"));
}

// A value of the setup file that holds no number is named with its line when the setup opens;
// its box shows the text as it stands, and the run waits until the box holds a number.
TEST(ZephController, ASetupValueWithoutANumberIsNamedWhenOpened)
{
    struct Case {
        const char *line;
        int option; // the LH or WD option that puts the box in use, -1 for the frequency
        std::function<QString(const ZephController &)> box;
    };
    const Case cases[] = {
        {"WireDiameter=abc", 6, [](const ZephController &c) { return c.WD == 6 ? c.WDc : QString(); }},
        {"Frequency=abc", -1, [](const ZephController &c) { return c.FQc; }},
        {"FREQUENCY=", -1, [](const ZephController &c) { return c.FQc; }},
        {"BaseLoopHeight=1e99", 1, [](const ZephController &c) { return c.LH[1] ? c.LHc[0] : QString(); }},
        {"BaseExtension=-", 3, [](const ZephController &c) { return c.LH[3] ? c.LEc[0] : QString(); }},
        {"StackLoopHeight=x1", 8, [](const ZephController &c) { return c.LH[8] ? c.LHc[1] : QString(); }},
        {"StackExtension=abc", 6, [](const ZephController &c) { return c.LH[6] ? c.LEc[1] : QString(); }},
        {"StichExtension=abc", 10, [](const ZephController &c) { return c.LH[10] ? c.LEc[2] : QString(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QByteArray line(c.line);
        const QByteArray key = line.left(line.indexOf('=') + 1);
        QByteArray text = SmallSetup;
        const qsizetype at = text.toUpper().indexOf(key.toUpper());
        ASSERT_GE(at, 0);
        text.replace(at, text.indexOf("\r\n", at) - at, line);
        const int lineNumber = int(text.left(at).count("\r\n")) + 1;
        Fixture f;
        ASSERT_TRUE(f.start(text));
        const QString value = QString::fromLatin1(line.mid(key.size()));
        const QString said = QStringLiteral("The setup file %1 gives %2 in line %3: \"%4\"")
                                 .arg(f.setup, QString::fromLatin1(key.chopped(1)))
                                 .arg(lineNumber)
                                 .arg(value);
        ASSERT_EQ(f.c.SetupFaults.size(), 1);
        EXPECT_TRUE(f.c.SetupFaults.first().startsWith(said)) << f.c.SetupFaults.first().toStdString();
        EXPECT_EQ(c.box(f.c), value);
        EXPECT_FALSE(f.c.CMDEnabled[2]);
        EXPECT_TRUE(f.c.Status.contains("\"" + value + "\"") || (value.isEmpty() && f.c.Status.contains("empty")))
            << f.c.Status.toStdString();
        f.c.reportUnreadDesign();
        EXPECT_EQ(f.prompter.messages(), QStringList{f.c.SetupFaults.first()});
        QString fault;
        EXPECT_FALSE(f.c.processData(&fault));
        EXPECT_FALSE(QFileInfo::exists(f.setup + ".doc"));
    }

    // A file the suite writes says nothing; a later line of a key holding a number fills the box,
    // and the line before it stays named.
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    EXPECT_TRUE(f.c.SetupFaults.isEmpty());
    Fixture g;
    ASSERT_TRUE(g.start(SmallSetup + "Frequency=abc\r\nFrequency=2500\r\n"));
    EXPECT_EQ(g.c.SetupFaults.size(), 1);
    EXPECT_EQ(g.c.FQc, "2.5");
    EXPECT_TRUE(g.c.CMDEnabled[2]);
}

// Save under another name makes that file the setup: the caption names it, the work path is its
// folder, and the next report goes beside it and names it.
TEST(ZephController, SaveUnderANewNameIsTheSetupFromThen)
{
    Fixture f;
    ASSERT_TRUE(f.c.startUp({f.setup}));
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("other")));
    const QString renamed = f.path("other/Renamed.zeph");
    f.prompter.files.push_back(renamed);
    f.c.CMD_Click(4);
    EXPECT_EQ(readAll(renamed), SmallSetup);
    EXPECT_EQ(f.c.SetupPath, renamed);
    EXPECT_TRUE(f.c.Caption.endsWith(" - Renamed.zeph")) << f.c.Caption.toStdString();
    EXPECT_EQ(f.c.L0, f.path("other") + "/");
    QString fault;
    ASSERT_TRUE(f.c.processData(&fault)) << fault.toStdString();
    EXPECT_TRUE(readAll(renamed + ".doc").startsWith("*Input File: Renamed.zeph\r\n*Output File: Renamed.zeph.doc\r\n"));
    EXPECT_FALSE(QFileInfo::exists(f.setup + ".doc"));

    // A Save that fails leaves the setup where it was.
    f.prompter.files.push_back(f.path("no folder/x.zeph"));
    f.c.CMD_Click(4);
    EXPECT_EQ(f.prompter.messages().size(), 1);
    EXPECT_EQ(f.c.SetupPath, renamed);
    EXPECT_TRUE(f.c.Caption.endsWith(" - Renamed.zeph"));
}
