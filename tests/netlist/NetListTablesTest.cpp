/*
 * Checks the net list code from text to report and back. Lines go through ReadEdWinXP into a
 * ProgramState, BuildSortData prepares the sort data there, and SortedNodes and the report
 * functions then work on that same state, so the tests build sort data before they sort or report.
 * One group compares the sorter with a slow reference model kept here. The last test runs the
 * other way: net lists made by the writers are read again and must give the same names.
 */
#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "netlist/NetListExtract.h"
#include "netlist/NetListTables.h"
#include "netlist/PinListFile.h"
#include "netlist/QtPrint.h"

#include <QFile>

#include <array>
#include <random>

#include <gtest/gtest.h>

using namespace tess;

namespace {

QStringList fixtureLines(const char *name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/netlist/") + QLatin1String(name));
    // A fixture that can't be opened yields no lines, so the caller fails at its checks on the
    // content, not here.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return splitLinesAnyEol(f.readAll());
}

QStringList nodeTexts(const ProgramState &s)
{
    // Joined with "|" because a pin may hold commas and blanks: the line "A,B,C" under net N shows
    // as "A|N|B,C", which keeps the field borders visible.
    QStringList out;
    for (const NetNode &n : s.NetNodes)
        out << n.RefDes + "|" + n.Net + "|" + n.Pin;
    return out;
}

// The banner with its folder and time lines masked.
QStringList masked(QStringList lines)
{
    // The indices match the "#" entries in banner(). The size check lets a report that is too
    // short fail as a text mismatch instead of an index out of range.
    for (int i : {3, 6, 9})
        if (i < lines.size())
            lines[i] = "#";
    return lines;
}

QStringList banner(const QString &output)
{
    // Twelve lines, counting the empty last one. Tests that look only at the body skip them with
    // mid(12), so a change in the banner's length must be made in both places.
    return {"********************",
            "* Tessaline - Ver. " TESSALINE_VERSION,
            "*",
            "#",
            "*",
            output,
            "#",
            "*",
            "* Input Net List - board.wrl",
            "#",
            "**********************",
            ""};
}

} // namespace

TEST(NetListReader, ReadsComponentsNodesAndNameUpToTheClosingLines)
{
    ProgramState s;
    NetListReadResult r = ReadEdWinXP(s, fixtureLines("board.wrl"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(S(s.NetListName), S("board"));
    // Must be an ASSERT, since the next checks index entry 3.
    ASSERT_EQ(s.Components.size(), 4u);
    EXPECT_EQ(S(s.Components[3].Name1), S("U2"));
    // The part text holds a comma itself: only the first comma of a component line separates the
    // two names.
    EXPECT_EQ(S(s.Components[3].Name2), S("DIE,A"));
    // Values lines add nothing; nothing after the final ")" is read.
    EXPECT_EQ(S(nodeTexts(s)), S(QStringList({"U1|GND|3", "R7|GND|2", "U10|GND|1", "U1|VDD|1",
                                         "U2|VDD|10", "U2|VDD|9", "U1|CLK|01"})));
}

TEST(NetListReader, LineRules)
{
    struct Case {
        const char *name;
        QStringList lines;
        QStringList nodes;
        int components;
    };
    // The cases pin down how state carries over between lines. In the first, the blank in "A, 5"
    // stays in the pin. In the fourth, the components section is already closed, so the ")" after
    // "(NODES" ends the reading and "(N1" is never seen; in the fifth no components section came
    // before, and it takes a second ")" to get there. In the sixth, the ")" doesn't close the
    // values section, so "Z,1" is still swallowed and only "(NODES" leaves it.
    const Case cases[] = {
        {"keywords in any case", {"(components", "A,B", ")", "(Nodes", "(N1", "A, 5", ")", ")"},
         {"A|N1| 5"}, 1},
        {"blank after keyword: section not entered", {"(NODES ", "(N1", "A,1", ")"}, {}, 0},
        {"node before the first header takes CurNet", {"(NODES", "A,1", "(N2", "B,2", ")", ")"},
         {"A||1", "B|N2|2"}, 0},
        {"')' right after (NODES ends reading when components closed",
         {"(COMPONENTS", "A,B", ")", "(NODES", ")", "(N1", "A,1"}, {}, 1},
        {"without components it takes two", {"(NODES", ")", ")", "(N1", "A,1"}, {}, 0},
        {"values section lasts to the next keyword",
         {"(VALUES", "X,Y", ")", "Z,1", "(NODES", "(N", "A,B,C", ")", ")"}, {"A|N|B,C"}, 0},
        {"path line without leading ( is ignored", {"PATH,x(y)"}, {}, 0},
    };
    for (const Case &c : cases) {
        ProgramState s;
        NetListReadResult r = ReadEdWinXP(s, c.lines);
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(S(nodeTexts(s)), S(c.nodes)) << c.name;
        EXPECT_EQ(int(s.Components.size()), c.components) << c.name;
        // None of the cases has a valid path line, so the name must stay as it was, here empty.
        EXPECT_TRUE(s.NetListName.isEmpty()) << c.name;
    }
}

TEST(NetListReader, FormatErrorNamesTheLineAndLeavesNoHalfTables)
{
    ProgramState s;
    NetListReadResult r =
        ReadEdWinXP(s, {"(COMPONENTS", "U1,DIE", ")", "(NODES", "(GND", "U1,1", "U1 2", ")", ")"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 7);
    EXPECT_EQ(S(r.errorText), S("U1 2"));
    EXPECT_TRUE(s.Components.empty());
    EXPECT_TRUE(s.NetNodes.empty());

    ProgramState p;
    // A path line with the leading "(" is checked for its form, unlike the one without it, which
    // LineRules expects to be skipped.
    r = ReadEdWinXP(p, {"(PATH,nameonly", "(COMPONENTS", "U1,DIE", ")"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 1);
}

TEST(NaturalSort, DigitRunsCompareByValue)
{
    ProgramState s;
    for (const char *ref : {"U10", "U2", "U100", "U1", "P1Q22", "P01Q3"})
        s.NetNodes.push_back({ref, "N", "1", {}, {}, {}});
    BuildSortData(s);
    // The longest digit run is the "100" of U100, and it sets one width for all three columns: the
    // pin "1" counts as "001", hence the 3 for pins below.
    EXPECT_EQ(s.NetSortDigits, 3);
    // The keys' widths are those of the filled keys ("P001Q022").
    EXPECT_EQ(s.ReportColWidths, (std::vector<int>{8, 1, 3}));
    QStringList order;
    for (int i : SortedNodes(s, NodeSort::ByRef))
        order << s.NetNodes[std::size_t(i)].RefDes;
    // P01Q3 comes before P1Q22 because the runs 01 and 1 are equal in value, which leaves 3
    // against 22 to decide.
    EXPECT_EQ(S(order), S(QStringList({"P01Q3", "P1Q22", "U1", "U2", "U10", "U100"})));
}

namespace {
// The sorter's order as it was first defined: keys filled with "0" and blanks to the longest,
// folded, compared as plain texts.
std::vector<int> filledKeyOrder(const ProgramState &s, NodeSort order)
{
    // One digit width serves nets, references and pins together, so the longest run has to be
    // known before the first key is filled.
    int digits = 0;
    auto runs = [&](const QString &t) {
        int run = 0;
        for (QChar c : t) {
            // Only ASCII digits extend a run, to agree with the test for "0" to "9" in fill();
            // another script's digit ends the run.
            run = c.isDigit() && c.unicode() < 128 ? run + 1 : 0;
            digits = std::max(digits, run);
        }
    };
    for (const NetNode &n : s.NetNodes) {
        runs(n.RefDes);
        runs(n.Net);
        runs(n.Pin);
    }
    auto fill = [&](const QString &t) {
        QString key, run;
        // The extra end character pushes out a digit run that closes the name; without it the run
        // would be lost. It is cut off again after the loop. With digits = 3, "P1Q22" becomes
        // "P001Q022".
        for (QChar c : t + QChar(u'\x1')) {
            if (c >= u'0' && c <= u'9') {
                run += c;
                continue;
            }
            if (!run.isEmpty())
                key += run.rightJustified(digits, u'0');
            run.clear();
            key += c;
        }
        key.chop(1);
        return key;
    };
    std::vector<std::array<QString, 3>> keys;
    std::array<int, 3> width{};
    for (const NetNode &n : s.NetNodes) {
        std::array<QString, 3> k{fill(n.Net), fill(n.RefDes), fill(n.Pin)};
        for (int f = 0; f < 3; ++f)
            width[f] = std::max(width[f], int(k[f].size()));
        keys.push_back(k);
    }
    // Indices into the keys built above: 0 is the net, 1 the reference, 2 the pin. By reference
    // the pin therefore counts before the net.
    const std::array<int, 3> fields = order == NodeSort::ByNet ? std::array<int, 3>{0, 1, 2}
                                                                : std::array<int, 3>{1, 2, 0};
    std::vector<std::pair<QString, int>> texts;
    for (int i = 0; i < int(keys.size()); ++i) {
        QString t;
        // Padding each field to its column width keeps the borders aligned, so the end of one name
        // can't be compared with the start of the next field.
        for (int f : fields)
            t += keys[i][f].leftJustified(width[f]);
        texts.push_back({t.toCaseFolded(), i});
    }
    // Stable, so nodes with equal keys keep their file order, which the exact comparison of index
    // lists relies on.
    std::stable_sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> result;
    for (const auto &t : texts)
        result.push_back(t.second);
    return result;
}
} // namespace

// Names as net lists hold them (letters of both cases, digit runs with and without leading
// zeros, blanks, "_", "-", ".", "/") sort exactly as the filled keys sorted them.
TEST(NaturalSort, OrdinaryNamesKeepTheFilledKeyOrder)
{
    const QString alphabet = QStringLiteral("aAbBzZ0012345789 _-./\xe9");
    // A fixed seed gives the same names on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    auto name = [&] {
        QString t;
        // Lengths run from 0 to 6, so empty names are covered too.
        const int length = int(random() % 7);
        for (int i = 0; i < length; ++i)
            t += alphabet[int(random() % alphabet.size())];
        return t;
    };
    for (int round = 0; round < 20; ++round) {
        ProgramState s;
        for (int i = 0; i < 200; ++i)
            s.NetNodes.push_back({name(), name(), name(), {}, {}, {}});
        BuildSortData(s);
        for (NodeSort order : {NodeSort::ByNet, NodeSort::ByRef})
            ASSERT_EQ(SortedNodes(s, order), filledKeyOrder(s, order)) << "round " << round;
    }
}

// One name of 100,000 digits once made every key that long: the sort stays quick and small.
TEST(NaturalSort, AHugeDigitRunFillsNoKey)
{
    ProgramState s;
    // This node has index 0 and the largest reference value, so it must end up last when sorted by
    // reference.
    s.NetNodes.push_back({"U" + QString(100000, u'9'), "N", "1", {}, {}, {}});
    for (int i = 0; i < 2000; ++i)
        s.NetNodes.push_back({"U" + QString::number(i % 50), "N" + QString::number(i), "1", {}, {}, {}});
    BuildSortData(s);
    EXPECT_EQ(s.NetSortDigits, 100000);
    // The width is still that of a filled key, "N" plus 100,000 digits, though no such key is
    // stored. Filling the net column alone would take about 200 million characters for the 2,001
    // nodes.
    EXPECT_EQ(s.ReportColWidths[1], 100001);
    // A stored key may be no longer than its name, which rules out filling with zeros.
    for (const NetNode &n : s.NetNodes)
        EXPECT_LE(n.NetKey.size(), n.Net.size());
    const std::vector<int> order = SortedNodes(s, NodeSort::ByRef);
    EXPECT_EQ(order.back(), 0);
    EXPECT_EQ(s.NetNodes[std::size_t(order.front())].RefDes, "U0");
}

TEST(NaturalSort, CaseIgnoredAndEqualKeysKeepFileOrder)
{
    ProgramState s;
    s.NetNodes = {{"U1", "gnd", "2", {}, {}, {}}, {"U1", "GND", "1", {}, {}, {}},
                  {"U1", "gnd", "1", {}, {}, {}}};
    BuildSortData(s);
    std::vector<int> order = SortedNodes(s, NodeSort::ByNet);
    // Net and reference tie once case is ignored, so the pin decides: nodes 1 and 2 both have pin
    // 1 and stay in file order, then node 0 with pin 2. That puts GND first and both gnd nodes
    // after it, hence two headers.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    // A header at every change of the exact net name: gnd and GND interleave.
    QStringList rep = SortByNetReport(s, QDateTime::currentDateTime());
    EXPECT_EQ(S(rep.mid(12)), S(QStringList({"Net List Name - ", "", "(GND)", "U1,  1", "", "(gnd)",
                                        "U1,  1", "U1,  2"})));
    EXPECT_EQ(s.Nets.size(), 2u);
}

TEST(NetListReports, SortedAndStatisticsReports)
{
    ProgramState s;
    s.NetListPath = "/w/board.wrl";
    ASSERT_TRUE(ReadEdWinXP(s, fixtureLines("board.wrl")).ok);
    BuildSortData(s);
    const QDateTime now = QDateTime::currentDateTime();

    EXPECT_EQ(S(masked(SortByNetReport(s, now))), S(banner("* Output - Sorted By Net - board.wrl_SBN")
                  + QStringList({"Net List Name - board", "", "(CLK)", "U1,  01", "", "(GND)",
                                 "R7,  2", "U1,  3", "U10,  1", "", "(VDD)", "U1,  1", "U2,  9",
                                 "U2,  10"})));
    // The net table is checked after SortByNetReport has run, in the sorted order of the report,
    // with the node count of each net.
    ASSERT_EQ(s.Nets.size(), 3u);
    EXPECT_EQ(S(s.Nets[1].Net), S("GND"));
    EXPECT_EQ(s.Nets[1].Nodes, 3);

    // Under U1, pins 01 and 1 are equal in value, so the net breaks the tie and CLK comes before
    // VDD.
    EXPECT_EQ(S(masked(SortByRefReport(s, now))), S(banner("* Output - Sorted By Ref - board.wrl_SBR")
                  + QStringList({"Net List Name - board", "", "(R7,  RES)", "2,  GND", "",
                                 "(U1,  DIE)", "01,  CLK", "1,  VDD", "3,  GND", "",
                                 "(U2,  DIE,A)", "9,  VDD", "10,  VDD", "", "(U10,  DIE)",
                                 "1,  GND"})));

    // Unlike the sorted reports, parts and components stay in file order: DIE comes first because
    // U1 does, and its count of 2 takes in U10.
    EXPECT_EQ(S(masked(NetListStatsReport(s, now))), S(banner("* Output - Net List Stastics - board.wrl_NLS")
                  + QStringList({"Total Parts - 3", "    DIE,  2", "    RES,  1", "    DIE,A,  1",
                                 "", "Total Components - 4", "    U1,  DIE", "    R7,  RES",
                                 "    U10,  DIE", "    U2,  DIE,A", "Total Nets - 3", "    CLK",
                                 "    GND", "    VDD", "Total Nodes - 7", "",
                                 "Single Node Nets - 1", "    CLK - U1,  01", ""})));
    EXPECT_EQ(s.ComponentParts, (std::vector<QString>{"DIE", "RES", "DIE,A"}));
    ASSERT_EQ(s.SingleNodeNets.size(), 1u);
    EXPECT_EQ(S(s.SingleNodeNets[0].Pin), "01");
}

TEST(NetListReports, EmptyNetListStillReports)
{
    ProgramState s;
    s.NetListPath = "/w/board.wrl";
    // Run on empty tables on purpose: with no nodes there is no longest run and no widest key to
    // find.
    BuildSortData(s);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(S(SortByNetReport(s, now).mid(12)), S(QStringList({"Net List Name - "})));
    EXPECT_EQ(S(NetListStatsReport(s, now).mid(12)), S(QStringList({"Total Parts - 0", "", "Total Components - 0", "Total Nets - 0",
                           "Total Nodes - 0", "", "Single Node Nets - 0", ""})));
}

TEST(NetListReports, BannerDateFormats)
{
    ProgramState s;
    s.NetListPath = "/w/sub/board.wrl";
    const QDateTime t(QDate(2026, 12, 3), QTime(18, 38, 6));
    s.NetListDateText = NetListDateText(t);
    EXPECT_EQ(S(s.NetListDateText), S("03Dec2026 - 06:38:06 PM"));
    // Two times appear in the banner: the report's own, passed in and written with commas, and the
    // net list's, taken from NetListDateText as stored. 18:38 shows as 06:38 PM.
    QStringList b = ReportBanner(s, "* Output - Sorted By Net - ", "_SBN", t);
    EXPECT_EQ(S(b[3]), S("* Work Path - /w/sub/"));
    EXPECT_EQ(S(b[6]), S("* Created - 03,Dec,2026 - 06:38:06 PM"));
    EXPECT_EQ(S(b[9]), S("* Created - 03Dec2026 - 06:38:06 PM"));
}

TEST(NetListReports, ComponentBoxOrderIsPlainText)
{
    QStringList parts{"U2", "u10", "R1"};
    SortComponentList(parts);
    // Case is ignored but digits compare one by one, so "u10" precedes "U2" because 1 is less than
    // 2. The natural sort would put them the other way round.
    EXPECT_EQ(S(parts), S(QStringList({"R1", "u10", "U2"})));
}

// The two net lists the suite writes (made from a pin list, extracted from the pads) read back
// as written whatever their names hold: a net that reads as a section keyword or a path line, a
// component with a comma or a leading "(", a leading double quote, blanks.
TEST(NetListReader, NamesTheWritersPutInReadBackAsWritten)
{
    // Each name could be misread in its place: a header made by putting "(" before "PATH,x" would
    // look like a path line, and ")" alone like the end of a section.
    const QString nets[] = {"VDD CORE", "A B C", "NODES", "components", "Values", "PATH,x", "path,y(z", "\"q7",
                            "(paren", ")", "x,y", " lead", "say \"hi\""};
    for (const QString &comp : {QString("U1"), QString("U 1"), QString("A,B"), QString("(PATH"), QString("\"U"),
                                QString(")")}) {
        ProgramState s;
        s.PinListComponent = comp;
        s.PinListPart = "DIE, rev (2)";
        int pin = 1;
        for (const QString &net : nets)
            s.PinListPins.push_back({pin++, 0, 0, 0, 0, "", net, "", ""});
        const QStringList lines = NetListFromPins(s);

        ProgramState back;
        // Preset so that a net or component taken for a path line shows up as a changed name.
        back.NetListName = "kept";
        const NetListReadResult r = ReadEdWinXP(back, lines);
        ASSERT_TRUE(r.ok) << comp.toStdString() << ": line " << r.errorLine << " " << r.errorText.toStdString();
        ASSERT_EQ(back.Components.size(), 1u) << comp.toStdString();
        EXPECT_EQ(back.Components[0].Name1, comp);
        EXPECT_EQ(back.Components[0].Name2, "DIE, rev (2)");
        EXPECT_EQ(back.NetListName, "kept");
        ASSERT_EQ(back.NetNodes.size(), std::size(nets)) << comp.toStdString();
        for (size_t i = 0; i < std::size(nets); ++i) {
            EXPECT_EQ(back.NetNodes[i].RefDes, comp);
            EXPECT_EQ(back.NetNodes[i].Net, nets[i]);
            // Pins were numbered from 1 in the order of the nets, so this also proves that no node
            // was dropped or moved.
            EXPECT_EQ(back.NetNodes[i].Pin, QString::number(i + 1));
        }
    }

    ProgramState d;
    d.CurrentProjectFile = "/w/chip.prj";
    for (const QString &net : nets) {
        DiePad p;
        // The pad name becomes the pin, so the awkward characters are tried in the pin field as
        // well.
        p.PadName = net + "pad";
        p.Net = net;
        d.Pads.push_back(p);
    }
    const ExtractedNetList x = BuildExtractedNetList(d);
    ASSERT_TRUE(x.ok);
    ProgramState back;
    ASSERT_TRUE(ReadEdWinXP(back, x.lines).ok);
    ASSERT_EQ(back.NetNodes.size(), std::size(nets));
    for (size_t i = 0; i < std::size(nets); ++i) {
        EXPECT_EQ(back.NetNodes[i].Net, nets[i]);
        EXPECT_EQ(back.NetNodes[i].Pin, nets[i] + "pad");
    }
    // Plain names keep the lines they always had.
    EXPECT_EQ(NetListNet("VDD CORE"), "VDD CORE");
    EXPECT_EQ(NetListReference("U1"), "U1");
}
