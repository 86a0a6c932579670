/*
 * Cuts net list lines into the component and node tables of ProgramState, and turns those tables
 * into sorted and statistical report lines. ReadEdWinXP adds the rows, BuildSortData gives the
 * nodes their comparison keys, and SortedNodes orders node indexes by those keys for the two
 * sorted reports. BuildSortData must therefore run after the nodes change and before a sorted
 * report. SortByNetReport also rebuilds Nets, which NetListStatsReport reads. The functions that
 * quote names mirror the cuts the reader makes, so both sides have to change together.
 */
#include "netlist/NetListTables.h"

#include "core/ProgramState.h"
#include "core/QuotedText.h"
#include "core/TextHelpers.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace tess {

namespace {

int longestDigitRun(const QString &s)
{
    int best = 0;
    int run = 0;
    for (QChar c : s) {
        if (c >= u'0' && c <= u'9') {
            ++run;
            best = std::max(best, run);
        } else {
            run = 0;
        }
    }
    return best;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of a key with every digit run filled to `digits`, at most the largest int.
int filledLength(const QString &name, int digits)
{
    qint64 length = name.size();
    qsizetype run = 0;
    // The loop goes one step past the last character, so that a run at the end of the name is
    // closed too. With digits 3, "U7" has length 2 and gains 3 - 1 = 2, which gives 4.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && isDigit(name[i])) {
            ++run;
        } else if (run > 0) {
            length += std::max<qint64>(0, digits - run);
            run = 0;
        }
    }
    return int(std::min<qint64>(length, std::numeric_limits<int>::max()));
}

// How the rest of a longer key compares with the blanks a shorter one is filled with.
int restAgainstBlanks(const QString &s, qsizetype i)
{
    // Blanks count as equal to the filling, so "A  " and "A" compare as 0, while a control
    // character such as a tab sorts before the shorter key.
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            return 1;
        if (s[i] != u' ')
            return s[i] < u' ' ? -1 : 1;
    }
    return 0;
}

QHash<QString, QString> lastPartByReference(const ProgramState &s)
{
    QHash<QString, QString> parts;
    parts.reserve(int(s.Components.size()));
    for (const NamePair &c : s.Components)
        parts.insert(c.Name1, c.Name2); // later entries win
    return parts;
}

} // namespace

std::optional<std::pair<QString, QString>> NetListLineReference(const QString &line)
{
    if (line.startsWith(u'"')) {
        qsizetype end = 0;
        // The quoted form counts when a comma directly follows the closing quote: "A,B",3 gives
        // A,B and 3. Otherwise the line falls through to the plain cut, and its quotes stay part
        // of the reference.
        if (std::optional<QString> ref = ReadQuotedText(line, 0, &end); ref && end < line.size() && line[end] == u',')
            return std::make_pair(*ref, line.mid(end + 1));
    }
    const int comma = line.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    return std::make_pair(line.left(comma), line.mid(comma + 1));
}

QString NetListHeaderNet(QStringView line)
{
    const QStringView net = line.mid(1);
    const std::optional<QString> quoted = WholeQuotedText(net);
    return quoted ? *quoted : net.toString();
}

QString NetListReference(const QString &ref)
{
    // A reference ")" with an empty pin would make the line "),", which ReadEdWinXP takes as the
    // end of the nodes.
    if (ref.contains(u',') || ref.startsWith(u'(') || ref.startsWith(u'"') || ref == QLatin1String(")"))
        return QuotedText(ref);
    return ref;
}

QString NetListNet(const QString &net)
{
    static const char *const keywords[] = {"COMPONENTS", "VALUES", "NODES"};
    // "PATH," is tested as a beginning and the section words as whole names, just as ReadEdWinXP
    // tests its lines: the net "nodes" would open a section as "(nodes", while "NODES2" stays
    // plain.
    bool quote = net.startsWith(u'"') || net.startsWith(QLatin1String("PATH,"), Qt::CaseInsensitive);
    for (const char *k : keywords)
        quote = quote || net.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    return quote ? QuotedText(net) : net;
}

NetListReadResult ReadEdWinXP(ProgramState &s, const QStringList &lines)
{
    // NetParseState holds the open section: C for components, V for values, N for nodes, empty for
    // none. Rows are added behind what Components and NetNodes already hold, so a caller who wants
    // this text's rows alone must empty both first.
    NetListReadResult result;
    s.NetParseState.clear();
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (line.left(6).compare(QLatin1String("(PATH,"), Qt::CaseInsensitive) == 0) {
            const int open = line.indexOf(u'(', 6);
            if (open < 0) {
                result = {false, i + 1, line};
                break;
            }
            // The name lies between the comma and the next "(": in "(PATH,DEMO(MAINHIER)" that is
            // at 10, so four characters from 6 give DEMO.
            s.NetListName = line.mid(6, open - 6);
        }
        if (line.compare(QLatin1String("(COMPONENTS"), Qt::CaseInsensitive) == 0) {
            s.NetParseState = QStringLiteral("C");
            continue;
        }
        // Lines in state V match no branch below and are passed over, and the ")" that closes the
        // values does not count in NetSection.
        if (line.compare(QLatin1String("(VALUES"), Qt::CaseInsensitive) == 0) {
            s.NetParseState = QStringLiteral("V");
            continue;
        }
        if (line.compare(QLatin1String("(NODES"), Qt::CaseInsensitive) == 0) {
            s.NetParseState = QStringLiteral("N");
            continue;
        }
        if (s.NetParseState == QLatin1String("C")) {
            if (line == QLatin1String(")")) {
                s.NetParseState.clear();
                ++s.NetSection;
            } else if (const auto ref = NetListLineReference(line)) {
                s.Components.push_back({ref->first, ref->second, false});
            }
        } else if (s.NetParseState == QLatin1String("N")) {
            if (line == QLatin1String(")")) {
                // A net header sets NetSection to 0, the ")" that closes the net makes it 1, and a
                // second ")" with no header between makes it 2 and ends the reading.
                ++s.NetSection;
                if (s.NetSection > 1)
                    break;
            } else if (line == QLatin1String("),")) {
                s.NetParseState.clear();
            } else if (line.startsWith(u'(')) {
                s.CurNet = NetListHeaderNet(line);
                s.NetSection = 0;
            } else {
                const auto ref = NetListLineReference(line);
                if (!ref) {
                    result = {false, i + 1, line};
                    break;
                }
                NetNode node;
                node.RefDes = ref->first;
                node.Net = s.CurNet;
                node.Pin = ref->second;
                s.NetNodes.push_back(std::move(node));
            }
        }
    }
    // Rows that were in the tables before the call go too; NetListName keeps what was read.
    if (!result.ok) {
        s.Components.clear();
        s.NetNodes.clear();
    }
    return result;
}

int CompareNaturalKeys(const QString &a, const QString &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Each key has its own index, since equal numbers may differ in length: "A007B" and "A7B" go
    // on comparing at B with i = 4 and j = 2.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n && j < m) {
        const bool da = isDigit(a[i]);
        const bool db = isDigit(b[j]);
        if (da && db) {
            // Filled to the same width, two runs compare as their values do.
            qsizetype ie = i;
            while (ie < n && isDigit(a[ie]))
                ++ie;
            qsizetype je = j;
            while (je < m && isDigit(b[je]))
                ++je;
            // Zeros in front carry no value. A run of zeros alone shrinks to length 0, so "000"
            // and "0" are equal.
            while (i < ie && a[i] == u'0')
                ++i;
            while (j < je && b[j] == u'0')
                ++j;
            // Without leading zeros the longer run is the larger number: for 12 and 9 the lengths
            // are 2 and 1. No run is converted to an integer, so a long one cannot overflow.
            if (ie - i != je - j)
                return ie - i < je - j ? -1 : 1;
            for (; i < ie; ++i, ++j)
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            i = ie;
            j = je;
        } else if (da) {
            // A filled run starts with a digit, whichever it is.
            return b[j] < u'0' ? 1 : -1;
        } else if (db) {
            // A character that is no digit lies below '0' or above '9', so the test against '0'
            // settles it for the whole run: "A-1" comes before "A1", and "AB" after it.
            return a[i] < u'0' ? -1 : 1;
        } else {
            if (a[i] != b[j])
                return a[i].unicode() < b[j].unicode() ? -1 : 1;
            ++i;
            ++j;
        }
    }
    if (i < n)
        return restAgainstBlanks(a, i);
    if (j < m)
        return -restAgainstBlanks(b, j);
    return 0;
}

void BuildSortData(ProgramState &s)
{
    // One longest run is taken over all three fields, and it has to be known before the second
    // pass can work out a filled length.
    int digits = 0;
    for (const NetNode &n : s.NetNodes)
        digits = std::max({digits, longestDigitRun(n.Net), longestDigitRun(n.RefDes),
                           longestDigitRun(n.Pin)});
    s.NetSortDigits = digits;
    if (s.ReportColWidths.size() < 3)
        s.ReportColWidths.resize(3, 0);
    for (NetNode &n : s.NetNodes) {
        n.NetKey = n.Net.toCaseFolded();
        n.RefDesKey = n.RefDes.toCaseFolded();
        n.PinKey = n.Pin.toCaseFolded();
        // Column 0 is the reference, 1 the net and 2 the pin. The width already stored takes part
        // in each maximum, so a call never narrows a column.
        s.ReportColWidths[0] = std::max(s.ReportColWidths[0], filledLength(n.RefDes, digits));
        s.ReportColWidths[1] = std::max(s.ReportColWidths[1], filledLength(n.Net, digits));
        s.ReportColWidths[2] = std::max(s.ReportColWidths[2], filledLength(n.Pin, digits));
    }
}

std::vector<int> SortedNodes(const ProgramState &s, NodeSort order, const QString *onlyRef)
{
    std::vector<int> entries;
    entries.reserve(s.NetNodes.size());
    // The filter compares references with regard to case, although the sort ignores it. The
    // results index NetNodes and hold until that table changes.
    for (int i = 0; i < int(s.NetNodes.size()); ++i)
        if (!onlyRef || s.NetNodes[std::size_t(i)].RefDes == *onlyRef)
            entries.push_back(i);
    auto compare = [&](const NetNode &a, const NetNode &b) {
        const QString NetNode::*fields[3] = {&NetNode::NetKey, &NetNode::RefDesKey, &NetNode::PinKey};
        // Moves the first field to the end: net, reference, pin becomes reference, pin, net.
        if (order == NodeSort::ByRef)
            std::rotate(fields, fields + 1, fields + 3);
        for (auto f : fields)
            if (const int c = CompareNaturalKeys(a.*f, b.*f))
                return c;
        return 0;
    };
    std::sort(entries.begin(), entries.end(), [&](int a, int b) {
        // Equal keys fall back on the index, because std::sort alone does not keep the order of
        // equal entries.
        const int c = compare(s.NetNodes[std::size_t(a)], s.NetNodes[std::size_t(b)]);
        return c != 0 ? c < 0 : a < b;
    });
    return entries;
}

QString NetListDateText(const QDateTime &fileTime)
{
    return QLocale::c().toString(fileTime, QStringLiteral("ddMMMyyyy - hh:mm:ss AP"));
}

QStringList ReportBanner(const ProgramState &s, const QString &outputLine, const QString &suffix,
                         const QDateTime &now)
{
    const QString fileName = FileNameOnly(s.NetListPath);
    return {
        QStringLiteral("********************"),
        QStringLiteral("* Tessaline - Ver. ") + QStringLiteral(TESSALINE_VERSION),
        QStringLiteral("*"),
        QStringLiteral("* Work Path - ") + PathOnly(s.NetListPath),
        QStringLiteral("*"),
        outputLine + fileName + suffix,
        QStringLiteral("* Created - ")
            + QLocale::c().toString(now, QStringLiteral("dd,MMM,yyyy - hh:mm:ss AP")),
        QStringLiteral("*"),
        QStringLiteral("* Input Net List - ") + fileName,
        QStringLiteral("* Created - ") + s.NetListDateText,
        QStringLiteral("**********************"),
        QString(),
    };
}

QStringList SortByNetReport(ProgramState &s, const QDateTime &now)
{
    QStringList out = ReportBanner(s, QStringLiteral("* Output - Sorted By Net - "),
                                   QStringLiteral("_SBN"), now);
    out << QStringLiteral("Net List Name - ") + s.NetListName;
    s.LastNet.clear();
    s.Nets.clear();
    // A net may have an empty name, which equals the cleared LastNet; this mark still opens its
    // group, so that Nets.back() below exists.
    bool first = true;
    for (int i : SortedNodes(s, NodeSort::ByNet)) {
        const NetNode &n = s.NetNodes[std::size_t(i)];
        if (first || n.Net != s.LastNet) {
            out << QString() << QStringLiteral("(") + n.Net + QStringLiteral(")");
            s.LastNet = n.Net;
            s.Nets.push_back({n.Net, 0});
            first = false;
        }
        out << n.RefDes + QStringLiteral(",  ") + n.Pin;
        ++s.Nets.back().Nodes;
    }
    return out;
}

QStringList SortByRefReport(ProgramState &s, const QDateTime &now)
{
    QStringList out = ReportBanner(s, QStringLiteral("* Output - Sorted By Ref - "),
                                   QStringLiteral("_SBR"), now);
    out << QStringLiteral("Net List Name - ") + s.NetListName;
    const QHash<QString, QString> parts = lastPartByReference(s);
    // LastNet holds the last reference here, not a net.
    s.LastNet.clear();
    bool first = true;
    for (int i : SortedNodes(s, NodeSort::ByRef)) {
        const NetNode &n = s.NetNodes[std::size_t(i)];
        if (first || n.RefDes != s.LastNet) {
            out << QString()
                << QStringLiteral("(") + n.RefDes + QStringLiteral(",  ") + parts.value(n.RefDes)
                       + QStringLiteral(")");
            s.LastNet = n.RefDes;
            first = false;
        }
        out << n.Pin + QStringLiteral(",  ") + n.Net;
    }
    return out;
}

QStringList NetListStatsReport(ProgramState &s, const QDateTime &now)
{
    QStringList out = ReportBanner(s, QStringLiteral("* Output - Net List Stastics - "),
                                   QStringLiteral("_NLS"), now);
    // Each distinct part once, at its first appearance, with its number of components.
    s.ComponentParts.clear();
    QHash<QString, int> partCount;
    for (NamePair &c : s.Components) {
        c.Flag = true;
        auto it = partCount.find(c.Name2);
        if (it == partCount.end()) {
            partCount.insert(c.Name2, 1);
            s.ComponentParts.push_back(c.Name2);
        } else {
            ++it.value();
        }
    }
    out << QStringLiteral("Total Parts - ") + QString::number(s.ComponentParts.size());
    for (const QString &part : s.ComponentParts)
        out << QStringLiteral("    ") + part + QStringLiteral(",  ")
                   + QString::number(partCount.value(part));
    out << QString();
    out << QStringLiteral("Total Components - ") + QString::number(s.Components.size());
    for (const NamePair &c : s.Components)
        out << QStringLiteral("    ") + c.Name1 + QStringLiteral(",  ") + c.Name2;
    out << QStringLiteral("Total Nets - ") + QString::number(s.Nets.size());
    for (const NetSummary &n : s.Nets)
        out << QStringLiteral("    ") + n.Net;
    out << QStringLiteral("Total Nodes - ") + QString::number(s.NetNodes.size()) << QString();

    QHash<QString, int> firstNodeOfNet;
    // Going backwards lets the lowest index overwrite the later ones, so each net ends up with its
    // first node in file order.
    for (int i = int(s.NetNodes.size()) - 1; i >= 0; --i)
        firstNodeOfNet.insert(s.NetNodes[std::size_t(i)].Net, i);
    s.SingleNodeNets.clear();
    QStringList single;
    for (const NetSummary &n : s.Nets) {
        if (n.Nodes != 1)
            continue;
        // Nets may be older than NetNodes; a net that has no node now is passed over.
        const int i = firstNodeOfNet.value(n.Net, -1);
        if (i < 0)
            continue;
        const NetNode &node = s.NetNodes[std::size_t(i)];
        s.SingleNodeNets.push_back(node);
        single << QStringLiteral("    ") + n.Net + QStringLiteral(" - ") + node.RefDes
                      + QStringLiteral(",  ") + node.Pin;
    }
    out << QStringLiteral("Single Node Nets - ") + QString::number(single.size());
    out << single;
    out << QString();
    return out;
}

QString PartOfReference(const ProgramState &s, const QString &ref)
{
    // Searches from the back so that the last entry wins, as in lastPartByReference; names must
    // match in case.
    for (auto it = s.Components.rbegin(); it != s.Components.rend(); ++it)
        if (it->Name1 == ref)
            return it->Name2;
    return QString();
}

void SortComponentList(QStringList &list)
{
    // Digits get no special order here, so U10 comes before U2; entries that differ in case alone
    // keep their order.
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace tess
