#include "netlist/NetListTables.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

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

int keyWidth(const ProgramState &s, int which)
{
    return which < int(s.ReportColWidths.size()) ? s.ReportColWidths[which] : 0;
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

NetListReadResult ReadEdWinXP(ProgramState &s, const QStringList &lines)
{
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
            s.NetListName = line.mid(6, open - 6);
        }
        if (line.compare(QLatin1String("(COMPONENTS"), Qt::CaseInsensitive) == 0) {
            s.NetParseState = QStringLiteral("C");
            continue;
        }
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
            } else if (const int comma = line.indexOf(u','); comma >= 0) {
                s.Components.push_back({line.left(comma), line.mid(comma + 1), false});
            }
        } else if (s.NetParseState == QLatin1String("N")) {
            if (line == QLatin1String(")")) {
                ++s.NetSection;
                if (s.NetSection > 1)
                    break;
            } else if (line == QLatin1String("),")) {
                s.NetParseState.clear();
            } else if (line.startsWith(u'(')) {
                s.CurNet = line.mid(1);
                s.NetSection = 0;
            } else {
                const int comma = line.indexOf(u',');
                if (comma < 0) {
                    result = {false, i + 1, line};
                    break;
                }
                NetNode node;
                node.RefDes = line.left(comma);
                node.Net = s.CurNet;
                node.Pin = line.mid(comma + 1);
                s.NetNodes.push_back(std::move(node));
            }
        }
    }
    if (!result.ok) {
        s.Components.clear();
        s.NetNodes.clear();
    }
    return result;
}

QString NaturalKey(const QString &name, int digits)
{
    QString key;
    key.reserve(name.size() + digits);
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) {
            if (run.size() < digits)
                key.append(QString(digits - run.size(), u'0'));
            key.append(run);
            run.clear();
        }
    };
    for (QChar c : name) {
        if (c >= u'0' && c <= u'9') {
            run.append(c);
        } else {
            flush();
            key.append(c);
        }
    }
    flush();
    return key;
}

void BuildSortData(ProgramState &s)
{
    int digits = 0;
    for (const NetNode &n : s.NetNodes)
        digits = std::max({digits, longestDigitRun(n.Net), longestDigitRun(n.RefDes),
                           longestDigitRun(n.Pin)});
    s.NetSortDigits = digits;
    if (s.ReportColWidths.size() < 3)
        s.ReportColWidths.resize(3, 0);
    for (NetNode &n : s.NetNodes) {
        n.NetKey = NaturalKey(n.Net, digits);
        n.RefDesKey = NaturalKey(n.RefDes, digits);
        n.PinKey = NaturalKey(n.Pin, digits);
        s.ReportColWidths[0] = std::max(s.ReportColWidths[0], int(n.RefDesKey.size()));
        s.ReportColWidths[1] = std::max(s.ReportColWidths[1], int(n.NetKey.size()));
        s.ReportColWidths[2] = std::max(s.ReportColWidths[2], int(n.PinKey.size()));
    }
}

std::vector<int> SortedNodes(const ProgramState &s, NodeSort order, const QString *onlyRef)
{
    const int wRef = keyWidth(s, 0);
    const int wNet = keyWidth(s, 1);
    const int wPin = keyWidth(s, 2);
    struct Entry {
        QString folded;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(s.NetNodes.size());
    for (int i = 0; i < int(s.NetNodes.size()); ++i) {
        const NetNode &n = s.NetNodes[std::size_t(i)];
        if (onlyRef && n.RefDes != *onlyRef)
            continue;
        QString text;
        if (order == NodeSort::ByNet)
            text = n.NetKey.leftJustified(wNet) + n.RefDesKey.leftJustified(wRef)
                + n.PinKey.leftJustified(wPin);
        else
            text = n.RefDesKey.leftJustified(wRef) + n.PinKey.leftJustified(wPin)
                + n.NetKey.leftJustified(wNet);
        entries.push_back({text.toCaseFolded(), i});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = QString::compare(a.folded, b.folded, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<int> result;
    result.reserve(entries.size());
    for (const Entry &e : entries)
        result.push_back(e.index);
    return result;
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
    for (int i = int(s.NetNodes.size()) - 1; i >= 0; --i)
        firstNodeOfNet.insert(s.NetNodes[std::size_t(i)].Net, i);
    s.SingleNodeNets.clear();
    QStringList single;
    for (const NetSummary &n : s.Nets) {
        if (n.Nodes != 1)
            continue;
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
    for (auto it = s.Components.rbegin(); it != s.Components.rend(); ++it)
        if (it->Name1 == ref)
            return it->Name2;
    return QString();
}

void SortComponentList(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

} // namespace tess
