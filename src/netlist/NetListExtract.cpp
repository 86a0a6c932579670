/*
 * Turns a design's pads, tiers and stitches into the text lines of a net list. One pass over the
 * pads in their stored order derives a net for each and turns it into nodes of U1, U2 or U3; the
 * nodes are then grouped by net and written out as nested blocks. Pad order matters, because a
 * stitched pad may read the net that an earlier pad was just given. The state is read through
 * const references, so the derived nets come back in the result beside the lines. The two lookups
 * for a single pad scan the lists directly, while the full build uses hashed indexes that give the
 * same answers.
 */
#include "netlist/NetListExtract.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "netlist/NetListTables.h"

#include <QHash>

#include <cmath>

namespace tess {

namespace {

struct Node {
    QString net;
    QString ref;
    QString pin;
};

// Adds the prefix at most once: "GND" gives "_GND", "_GND" stays as it is, and an empty net
// becomes "_".
QString underscored(const QString &n)
{
    return n.startsWith(u'_') ? n : QStringLiteral("_") + n;
}

} // namespace

QString StitchPartner(const ProgramState &s, const QString &padName)
{
    // Names match without regard to case and the first matching stitch wins. An empty result means
    // there is no partner, which callers test for.
    const QString name = padName.toUpper();
    for (const NamePair &st : s.Stitches)
        if (st.Name1.toUpper() == name)
            return st.Name2.toUpper();
    return QString();
}

namespace {

// The net of the base-die pad stitched to a stacked-die pad, upper-cased; `nets` holds the
// pads' nets as they stand (with the update, pads handled before carry their derived nets).
QString stitchedNet(const ProgramState &s, const QString &padName, const std::vector<QString> *nets)
{
    const QString name = padName.toUpper();
    const NamePair *stitch = nullptr;
    for (const NamePair &st : s.Stitches)
        if (st.Name1.toUpper() == name) {
            stitch = &st;
            break;
        }
    // The first matching stitch decides alone: if its base pad is not found, later stitches of the
    // same name are not tried.
    if (!stitch)
        return QString();
    const QString base = stitch->Name2.toUpper();
    for (std::size_t i = 0; i < s.Pads.size(); ++i) {
        const DiePad &p = s.Pads[i];
        // Stacked-die pads are passed over, so one that shares the base pad's name cannot be taken
        // for it.
        if (!p.SDPad && p.PadName.toUpper() == base)
            return (nets ? (*nets)[i] : p.Net).toUpper();
    }
    return QString();
}

} // namespace

QString StitchedNet(const ProgramState &s, const QString &padName)
{
    return stitchedNet(s, padName, nullptr);
}

namespace {

// StitchPartner and stitchedNet for every pad of a design at once: the first stitch of each
// upper-cased stacked-die name and the first base-die pad of each upper-cased name, found
// without a scan of the stitches and the pads for every pad.
class StitchLookup {
public:
    explicit StitchLookup(const ProgramState &s) : s_(s)
    {
        // Runs backwards because insert replaces an earlier value: with the same name at 2 and 5,
        // index 2 is written last and stays, as a forward scan would find it.
        for (qsizetype i = qsizetype(s.Stitches.size()) - 1; i >= 0; --i)
            stitchOf_.insert(s.Stitches[size_t(i)].Name1.toUpper(), i);
        for (qsizetype i = qsizetype(s.Pads.size()) - 1; i >= 0; --i)
            if (!s.Pads[size_t(i)].SDPad)
                basePadOf_.insert(s.Pads[size_t(i)].PadName.toUpper(), i);
    }

    QString partner(const QString &padName) const
    {
        // -1 marks a miss, since 0 is a valid index.
        const qsizetype st = stitchOf_.value(padName.toUpper(), -1);
        return st >= 0 ? s_.Stitches[size_t(st)].Name2.toUpper() : QString();
    }

    QString net(const QString &padName, const std::vector<QString> *nets) const
    {
        const qsizetype st = stitchOf_.value(padName.toUpper(), -1);
        if (st < 0)
            return QString();
        const qsizetype i = basePadOf_.value(s_.Stitches[size_t(st)].Name2.toUpper(), -1);
        if (i < 0)
            return QString();
        return (nets ? (*nets)[size_t(i)] : s_.Pads[size_t(i)].Net).toUpper();
    }

private:
    // Held by reference with indexes into its lists, so the state must outlive the lookup and its
    // stitches and pads must not change meanwhile.
    const ProgramState &s_;
    QHash<QString, qsizetype> stitchOf_, basePadOf_;
};

} // namespace

ExtractedNetList BuildExtractedNetList(const ProgramState &s, bool update)
{
    ExtractedNetList out;
    const QString fileName = FileNameOnly(s.CurrentProjectFile);
    // The last dot counts: "a.b.ext" gives "a.b", and a name without a dot is kept whole.
    const int dot = fileName.lastIndexOf(u'.');
    out.designName = dot >= 0 ? fileName.left(dot) : fileName;
    const QString &n = out.designName;

    // Nets as the nodes are made: with the update each made node's net is the pad's net for
    // the nodes that follow, so the work copy carries it.
    out.padNets.reserve(s.Pads.size());
    for (const DiePad &p : s.Pads)
        out.padNets.push_back(p.Net);

    QHash<QString, int> firstPadByName;
    for (int i = int(s.Pads.size()) - 1; i >= 0; --i)
        firstPadByName.insert(s.Pads[std::size_t(i)].PadName, i);
    const StitchLookup stitches(s);

    auto ringNet = [&](int padIndex, QString *net) -> int {
        // 0: no ring net, 1: ring net found, -1: bad tier index
        const DiePad &p = s.Pads[std::size_t(padIndex)];
        if (p.Tier.isEmpty())
            return 0;
        // The tier text is rounded to the nearest whole number, halves to the even one, so "2.5"
        // selects tier 2 and "4" is refused.
        const double t = std::nearbyint(double(TextToNumber(p.Tier)));
        if (t < 0 || t > 3)
            return -1;
        const Tier &tier = s.Tiers[std::size_t(t)];
        // A tier gives its net to the pad when its ring name starts with R in either case and it
        // has a net name.
        if (!tier.PadRing.startsWith(u'R', Qt::CaseInsensitive) || tier.NetName.isEmpty())
            return 0;
        *net = tier.NetName;
        return 1;
    };

    std::vector<Node> die, substrate, stackedNodes;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        const DiePad &p = s.Pads[std::size_t(i)];
        QString &padNet = out.padNets[std::size_t(i)];
        QString ring;
        const int hasRing = ringNet(i, &ring);
        // Stops the whole build: lines stays empty and padNets is derived only for the pads before
        // this one, so check ok first.
        if (hasRing < 0) {
            out.ok = false;
            out.error = QStringLiteral("Pad %1 has the tier %2, which is not a tier of the design.")
                            .arg(p.PadName, p.Tier);
            return out;
        }
        const bool hasTier = !p.Tier.isEmpty();
        if (!p.SDPad) {
            // A ring net replaces the pad's own net, and the U2 node below takes the same net,
            // which ties both together.
            const QString net = hasRing ? ring : padNet;
            die.push_back({net, QStringLiteral("U1"), p.PadName});
            padNet = net;
            if (hasTier) {
                substrate.push_back({net, QStringLiteral("U2"), p.PadName});
                padNet = net;
            }
            continue;
        }
        // Tier and partner choose the case for a stacked-die pad. One that has both makes no node
        // and keeps its net.
        const QString partner = stitches.partner(p.PadName);
        if (!hasTier && partner.isEmpty()) {
            const QString net = underscored(padNet);
            stackedNodes.push_back({net, QStringLiteral("U3"), p.PadName});
            padNet = net;
        } else if (!hasTier) {
            QString net;
            QString bRing;
            const int b = firstPadByName.value(partner, -1);
            // The partner's ring net comes first, as it does not depend on pad order. A bad tier
            // there falls through, but the loop fails on that pad itself.
            if (b >= 0 && ringNet(b, &bRing) == 1)
                net = bRing;
            else if (padNet.startsWith(u'_'))
                net = padNet;
            else
                net = stitches.net(p.PadName, update ? &out.padNets : nullptr);
            stackedNodes.push_back({net, QStringLiteral("U3"), p.PadName});
            padNet = net;
        } else if (partner.isEmpty()) {
            const QString net = hasRing ? ring : underscored(padNet);
            stackedNodes.push_back({net, QStringLiteral("U3"), p.PadName});
            substrate.push_back({net, QStringLiteral("U2"), p.PadName});
            padNet = net;
        }
    }
    out.substrate = !substrate.empty();
    out.stacked = !stackedNodes.empty();

    // Nets in the order of their first node; U1 nodes first, then U2, then U3.
    std::vector<std::pair<QString, QStringList>> nets;
    QHash<QString, int> netIndex;
    for (const auto *list : {&die, &substrate, &stackedNodes}) {
        for (const Node &node : *list) {
            // Names are compared exactly, so nets that differ in case stay apart.
            auto it = netIndex.find(node.net);
            if (it == netIndex.end()) {
                // The size before the push is the new net's index. The iterator is then looked up
                // again, as it was the end one.
                netIndex.insert(node.net, int(nets.size()));
                nets.push_back({node.net, {}});
                it = netIndex.find(node.net);
            }
            nets[std::size_t(it.value())].second << node.ref + QStringLiteral(",") + node.pin;
        }
    }

    // U3 is listed when a stacked-die file is named, whether or not U3 nodes were made; U2 depends
    // on its nodes.
    const bool stackedComponent = !s.SD_FileName.isEmpty();
    QStringList &f = out.lines;
    f << QStringLiteral("PATH,") + n + QStringLiteral("(MAINHIER)") << QStringLiteral("(COMPONENTS")
      << QStringLiteral("U1,") + n;
    if (out.substrate)
        f << QStringLiteral("U2,SBP");
    if (stackedComponent)
        f << QStringLiteral("U3,") + n;
    f << QStringLiteral(")") << QStringLiteral("(VALUES") << QStringLiteral("U1,NONE");
    if (out.substrate)
        f << QStringLiteral("U2,NONE");
    if (stackedComponent)
        f << QStringLiteral("U3,NONE");
    f << QStringLiteral(")") << QStringLiteral("(NODES");
    // Each net is a block: its name after an opening bracket, one line per node such as "U1,A1",
    // then a closing bracket.
    for (const auto &net : nets)
        f << QStringLiteral("(") + NetListNet(net.first) << net.second << QStringLiteral(")");
    f << QStringLiteral(")") << QStringLiteral("),") + n;
    return out;
}

} // namespace tess
