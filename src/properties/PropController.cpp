#include "properties/PropController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "fanout/FanOutGeometry.h"
#include "language/LanguageFile.h"
#include "properties/PadValues.h"
#include "tiers/Snap.h"
#include "tiers/TierSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tess {

namespace {

// The fixed nodes of the tree: key, parent, label key, built-in caption.
struct FixedNode {
    const char *key;
    const char *parent;
    const char *label;
    const char *caption;
};
const FixedNode kFixedNodes[] = {
    {"Sys", "P", "PROP.TREE.System.System", "System"},
    {"Pro", "P", "PROP.TREE.Project.Project", "Project"},
    {"NetList", "P", "PROP.TREE.NetList.NetList", "Net List"},
    {"Parts", "NetList", "PROP.TREE.Components.Components", "Components"},
    {"Components", "NetList", "PROP.TREE.Parts.Parts", "Parts"},
    {"NN", "NetList", "PROP.TREE.Nets.Nets", "Nets"},
    {"SNN", "NetList", "PROP.TREE.SingleNodeNets.SingleNodeNets", "Single Node Nets"},
    {"Die", "P", "PROP.TREE.Die.Die", "Die"},
    {"DieDat", "Die", "PROP.TREE.DieData.DieData", "Die Data"},
    {"PadDat", "Die", "PROP.TREE.PadData.PadData", "Pad Data"},
    {"FanOut", "P", "PROP.TREE.FanOut.FanOut", "Fan Out"},
    {"Tier1", "FanOut", "PROP.TREE.Tier1.Tier1", "Tier1"},
    {"Tier1Pad", "Tier1", "PROP.TREE.Tier1.Pad", "Pad"},
    {"Tier1DRC", "Tier1", "PROP.TREE.Tier1.DRC", "DRC"},
    {"Tier2", "FanOut", "PROP.TREE.Tier2.Tier2", "Tier2"},
    {"Tier2Pad", "Tier2", "PROP.TREE.Tier2.Pad", "Pad"},
    {"Tier2DRC", "Tier2", "PROP.TREE.Tier2.DRC", "DRC"},
    {"Tier3", "FanOut", "PROP.TREE.Tier3.Tier3", "Tier3"},
    {"Tier3Pad", "Tier3", "PROP.TREE.Tier3.Pad", "Pad"},
    {"Tier3DRC", "Tier3", "PROP.TREE.Tier3.DRC", "DRC"},
    {"Tier4", "FanOut", "PROP.TREE.Tier4.Tier4", "Tier4"},
    {"Tier4Pad", "Tier4", "PROP.TREE.Tier4.Pad", "Pad"},
    {"Tier4DRC", "Tier4", "PROP.TREE.Tier4.DRC", "DRC"},
    {"FOStats", "FanOut", "PROP.TREE.Stats.Stats", "Stats."},
};

// The option buttons' built-in captions and language items, index by index.
struct OptionGroup {
    int first;
    int count;
    QStringList captions;
};
const std::vector<OptionGroup> &optionGroups()
{
    static const std::vector<OptionGroup> groups = {
        {0, 3, {"Pin", "Pkg Pin", "Net"}},
        {3, 8, {"Yes", "No"}},
        {11, 8, {"Flat", "Arc"}},
        {19, 12, {"Power", "Ground", "Signal"}},
        {31, 8, {"Ring", "Guide"}},
        {39, 8, {"Ortho", "Angle"}},
        {47, 8, {"Flat", "Round"}},
        {55, 2, {"Center", "LLC"}},
        {57, 3, {"0.0", "0.00", "0.000"}},
        {60, 4, {"1", "2", "3", "4"}},
        {64, 2, {"Wire Bond", "Flip Chip"}},
    };
    return groups;
}

// The buttons of the frame that holds button `index`.
std::vector<int> frameOf(int index)
{
    for (const OptionGroup &g : optionGroups()) {
        if (index < g.first || index >= g.first + g.count)
            continue;
        const int size = int(g.captions.size());
        const int start = g.first + (index - g.first) / size * size;
        std::vector<int> out;
        for (int i = start; i < start + size; ++i)
            out.push_back(i);
        return out;
    }
    return {};
}

} // namespace

// ---- Page --------------------------------------------------------------------------------------

QString PropPage::cell(int row, int col) const
{
    if (row < 0 || row >= int(cells.size()) || col < 0 || col >= int(cells[size_t(row)].size()))
        return {};
    return cells[size_t(row)][size_t(col)];
}

PropCellColour PropPage::colour(int row, int col) const
{
    if (row < 0 || row >= int(colours.size()) || col < 0 || col >= int(colours[size_t(row)].size()))
        return PropCellColour::Plain;
    return colours[size_t(row)][size_t(col)];
}

const PropEditor *PropPage::editorAt(int row, int col) const
{
    for (const PropEditor &e : editors)
        if (e.row == row && e.col == col)
            return &e;
    return nullptr;
}

PropController::PropController(Services services)
    : ToolWindowController(services, QStringLiteral("Prop"), QStringLiteral("Properties"), true)
{
    for (const OptionGroup &g : optionGroups())
        for (int i = 0; i < g.count; ++i)
            Opt0Caption[size_t(g.first + i)] = g.captions[i % g.captions.size()];
    // The buttons chosen when the window is created.
    for (int i : {3, 5, 7, 9, 11, 13, 16, 18, 21, 24, 27, 30, 31, 33, 36, 38, 39, 41, 44, 46, 47, 49, 52, 54, 55,
                  59, 60, 65})
        Opt0[size_t(i)] = true;
    TierCk1.fill(true);
    // Where the buttons sit in their frames when the window is created.
    for (const OptionGroup &g : optionGroups())
        for (int i = 0; i < g.count; ++i)
            optLeft[size_t(g.first + i)] = std::array{60, 1020, 2040, 3000}[size_t(i) % g.captions.size()];
    optWidth.fill(975);
    for (int b = 60; b <= 63; ++b)
        optWidth[size_t(b)] = 495;
    optWidth[64] = 1875;
    optWidth[65] = 1755;
    optLeft[65] = 2040;
}

QString &PropController::boxText(PropBox box, int index)
{
    static QString none;
    none.clear();
    switch (box) {
    case PropBox::Tin:
        return index >= 0 && index < 45 ? Tin[size_t(index)] : none;
    case PropBox::DD:
        return index >= 0 && index < 4 ? DD[size_t(index)] : none;
    case PropBox::PD:
        break;
    }
    return index >= 0 && index < 17 ? PD[size_t(index)] : none;
}

void PropController::onLoad()
{
    LoadForm(QString());
}

// Closing only stores the place (the window does) and logs: the tiers keep their types, so a
// later New starts from the defaults and not from the buttons of the last project.
void PropController::onClose(bool)
{
    log(QStringLiteral("PROPCANCEL>PropertiesCancel"));
    if (actions.closed)
        actions.closed();
}

void PropController::choose(int index)
{
    for (int i : frameOf(index))
        Opt0[size_t(i)] = i == index;
}

void PropController::redraw()
{
    services_.view.drawDieData();
}

// ---- Tree ----------------------------------------------------------------------------------------

int PropController::nodeIndex(const QString &key) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].key == key)
            return int(i);
    return -1;
}

QString PropController::projectNodeCaption() const
{
    const QString &project = st().CurrentProjectFile;
    return project.isEmpty() ? QStringLiteral("Top") : FileNameOnly(project);
}

void PropController::TreeInit()
{
    ProgramState &s = st();
    nodes.clear();
    nodes.push_back({QStringLiteral("P"), projectNodeCaption(), QString()});
    for (const FixedNode &n : kFixedNodes) {
        const QString label = GetLT(s, QLatin1String(n.label));
        const QString key = QLatin1String(n.key);
        nodes.push_back({key, label.isEmpty() ? QLatin1String(n.caption) : label, QLatin1String(n.parent)});
        auto items = [&](const QString &prefix, int count, auto captionOf) {
            for (int i = 0; i < count; ++i)
                nodes.push_back({prefix + QString::number(i), captionOf(i), key});
        };
        if (key == QLatin1String("Parts"))
            items(QStringLiteral("Part"), int(s.Components.size()),
                  [&](int i) { return s.Components[size_t(i)].Name1; });
        else if (key == QLatin1String("Components"))
            items(QStringLiteral("RD"), int(s.ComponentParts.size()),
                  [&](int i) { return s.ComponentParts[size_t(i)]; });
        else if (key == QLatin1String("NN"))
            items(QStringLiteral("NNN"), int(s.Nets.size()), [&](int i) { return s.Nets[size_t(i)].Net; });
        else if (key == QLatin1String("SNN"))
            items(QStringLiteral("SN"), int(s.SingleNodeNets.size()),
                  [&](int i) { return s.SingleNodeNets[size_t(i)].Net; });
        else if (key == QLatin1String("PadDat"))
            for (size_t i = 0; i < s.Pads.size(); ++i) {
                nodes.push_back({QStringLiteral("Pad") + QString::number(i),
                                 QLatin1Char('#') + s.Pads[i].PadName, key});
                s.Pads[i].TreeNode = int(nodes.size());
            }
    }
    ++treeRevision;
    resetPage(2, 2);
    page.headings = {QStringLiteral("Property"), QStringLiteral("Value")};
    PProp();
}

// The die view tools and the fan-out reorder Pads: pad node i must show pad i again.
void PropController::rebuildPadNodesIfStale()
{
    const ProgramState &s = st();
    int at = nodeIndex(QStringLiteral("PadDat"));
    if (at < 0)
        return;
    bool stale = false;
    size_t i = 0;
    for (size_t n = size_t(at) + 1; n < nodes.size() && nodes[n].parent == QLatin1String("PadDat"); ++n, ++i)
        if (i >= s.Pads.size() || nodes[n].caption != QLatin1Char('#') + s.Pads[i].PadName
            || s.Pads[i].TreeNode != int(n) + 1)
            stale = true;
    if (!stale && i == s.Pads.size())
        return;
    rebuildTreeKeepingPage();
}

// Whether the nodes are those the design gives now: the project's name, the components, parts,
// nets and single-node nets of the net list and the pads (renumbered, added, removed, reordered;
// another design opened or read back). Compared in place, without building a tree.
bool PropController::treeStale() const
{
    const ProgramState &s = st();
    if (nodes.empty())
        return false;
    if (nodes.front().caption != projectNodeCaption())
        return true;
    size_t n = 1;
    // The item nodes of one fixed node: `count` of them, each captioned as `caption` gives it
    // (after a prefix character, for the pads).
    auto items = [&](const QString &parent, size_t count, auto caption, QChar prefix) {
        for (size_t i = 0; i < count; ++i, ++n) {
            if (n >= nodes.size() || nodes[n].parent != parent)
                return false;
            const QString &now = nodes[n].caption;
            const QString &name = caption(i);
            if (prefix.isNull() ? now != name
                                : now.size() != name.size() + 1 || now.front() != prefix
                                      || QStringView(now).mid(1) != name)
                return false;
        }
        return n >= nodes.size() || nodes[n].parent != parent;
    };
    for (const FixedNode &f : kFixedNodes) {
        if (n >= nodes.size() || nodes[n].key != QLatin1String(f.key))
            return true;
        const QString key = nodes[n].key;
        ++n;
        bool same = true;
        if (key == QLatin1String("Parts"))
            same = items(key, s.Components.size(), [&](size_t i) -> const QString & { return s.Components[i].Name1; }, {});
        else if (key == QLatin1String("Components"))
            same = items(key, s.ComponentParts.size(), [&](size_t i) -> const QString & { return s.ComponentParts[i]; }, {});
        else if (key == QLatin1String("NN"))
            same = items(key, s.Nets.size(), [&](size_t i) -> const QString & { return s.Nets[i].Net; }, {});
        else if (key == QLatin1String("SNN"))
            same = items(key, s.SingleNodeNets.size(), [&](size_t i) -> const QString & { return s.SingleNodeNets[i].Net; }, {});
        else if (key == QLatin1String("PadDat")) {
            const size_t first = n;
            same = items(key, s.Pads.size(), [&](size_t i) -> const QString & { return s.Pads[i].PadName; }, QChar(u'#'));
            for (size_t i = 0; same && i < s.Pads.size(); ++i)
                same = s.Pads[i].TreeNode == int(first + i) + 1;
        }
        if (!same)
            return true;
    }
    return n != nodes.size();
}

// The tree built again from the design, the page and the nodes expanded and marked kept (by
// their keys: an item node is its place in its list).
void PropController::rebuildTreeKeepingPage()
{
    const QStringList keepExpanded = expandedKeys;
    const QString keepSelected = selectedKey;
    const PropPage keepPage = page;
    const QString keepKey = PropNodeKey;
    const QString keepPageKey = pageKey_;
    const bool keepPadPage = padPage_;
    TreeInit();
    page = keepPage;
    PropNodeKey = keepKey;
    pageKey_ = keepPageKey;
    padPage_ = keepPadPage;
    expandedKeys = keepExpanded;
    selectedKey = keepSelected;
    // The pads' nodes may stand elsewhere now.
    if (!selectedPadNodes.empty())
        markSelectedPadNodes();
    ++pageRevision;
}

namespace {

bool sameEditors(const std::vector<PropEditor> &a, const std::vector<PropEditor> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PropEditor &x, const PropEditor &y) {
        return x.kind == y.kind && x.row == y.row && x.col == y.col && x.box == y.box && x.index == y.index
               && x.buttons == y.buttons && x.readOnly == y.readOnly;
    });
}

bool samePage(const PropPage &a, const PropPage &b)
{
    return a.corner == b.corner && a.headings == b.headings && a.labels == b.labels && a.rows == b.rows
           && a.cols == b.cols && a.cells == b.cells && a.colours == b.colours && sameEditors(a.editors, b.editors);
}

} // namespace

bool PropController::follow()
{
    if (treeStale())
        rebuildTreeKeepingPage();
    refreshValues();
    followPage();
    // What the window shows, whoever changed it since it last showed it: this follow, or a
    // command or tool that chose a node, a page or a value.
    Shown now{treeRevision, pageRevision, Tin, DD, PD, Opt0, TierCk1, Combo1List, Combo1Text,
              selectedPadNodes, expandedKeys, selectedKey, nodes.empty() ? QString() : nodes.front().caption};
    if (now == shown_)
        return false;
    shown_ = std::move(now);
    return true;
}

bool PropController::followPage()
{
    if (padPage_)
        return followPadPage();
    const QString key = pageKey_;
    // Statistics are measured when their page is chosen, not on every command.
    if (key.isEmpty() || key == QLatin1String("FOStats"))
        return false;
    const bool netItem = (key.startsWith(QLatin1String("NNN")) || key.startsWith(QLatin1String("SN")))
                         && key != QLatin1String("SNN");
    const bool componentItem = (key.startsWith(QLatin1String("Part")) && key != QLatin1String("Parts"))
                               || key.startsWith(QLatin1String("RD"));
    bool fixed = key == QLatin1String("P");
    for (const FixedNode &n : kFixedNodes)
        fixed = fixed || key == QLatin1String(n.key);
    if (!fixed && !netItem && !componentItem)
        return false;
    const PropPage before = page;
    const int revision = pageRevision;
    const std::vector<PropEditor> editors = page.editors;
    resetPage(1, 2);
    if (fixed) {
        showPageOfKey(key, true);
    } else if (const int at = nodeIndex(key); at >= 0) {
        // The node at that place of its list, whatever it names now; none left: an empty page.
        const QString &caption = nodes[size_t(at)].caption;
        if (netItem)
            netPage(caption, key.startsWith(QLatin1String("SN")), false);
        else
            componentRows(caption, key.startsWith(QLatin1String("RD")));
    }
    if (samePage(before, page)) {
        page = before;
        pageRevision = revision;
        return false;
    }
    return true;
}

bool PropController::followPadPage()
{
    const ProgramState &s = st();
    if (valuesPad_ < 0 || s.ScaleX == 0 || s.ScaleY == 0)
        return false;
    const int pad = shownPad();
    if (pad < 0) {
        // The pad is gone (removed, another design): its page with it.
        resetPage(1, 2);
        return true;
    }
    const PropPage before = page;
    const int revision = pageRevision;
    // A pad that got or lost its tier, or a stacked-die pad: other boxes.
    padGrid(pad);
    bool changed = true;
    if (samePage(before, page)) {
        page = before;
        pageRevision = revision;
        changed = false;
    }
    const bool sd = actions.sdPropMode && actions.sdPropMode();
    const std::array<QString, 17> values = ComputePadValues(s, pad, sd);
    if (values != PD) {
        PD = values;
        ++pageRevision;
        changed = true;
    }
    if (changed && !selectedPadNodes.empty())
        markSelectedPadNodes();
    return changed;
}

void PropController::LoadForm(const QString &key)
{
    load();
    if (key.isEmpty()) {
        expandedKeys.clear();
        selectedKey.clear();
        TreeInit();
        ShowSettingsInProperties();
        NodeExpand(QStringLiteral("P"));
    } else if (key == QLatin1String("DieDat")) {
        if (nodeIndex(key) < 0)
            return;
        selectedKey = key;
        resetPage(1, 2);
        PropNodeKey = key;
        pageKey_ = key;
        DieDatProp();
    } else if (key == QLatin1String("Pad")) {
        rebuildPadNodesIfStale();
        if (nodeIndex(QStringLiteral("Die")) >= 0)
            NodeExpand(QStringLiteral("Die"));
        if (nodeIndex(QStringLiteral("PadDat")) >= 0) {
            NodeExpand(QStringLiteral("PadDat"));
            ShowPadGrid(0);
        }
    }
}

bool PropController::ShowNetConnections(const QString &net)
{
    if (!loaded)
        return false;
    for (const PropNode &n : nodes)
        if (n.key.startsWith(QLatin1String("NNN")) && n.caption == net) {
            NodeClick(n.key);
            PropNodeKey = QStringLiteral("NNN");
            return true;
        }
    return false;
}

void PropController::expandOrCollapse(const QString &key, bool expand)
{
    ClearPropertiesForm();
    resetPage(1, 2);
    PropNodeKey = key;
    pageKey_ = key;
    selectedKey = key; // the tree marks the node whose page is shown
    if (expand && !expandedKeys.contains(key))
        expandedKeys << key;
    if (!expand)
        expandedKeys.removeAll(key);
    if (key == QLatin1String("PadDat")) {
        if (expand) {
            ShowPadGrid(0);
            ShowPadValues(0);
        }
    } else {
        showPageOfKey(key, false);
    }
    ShowSettingsInProperties();
}

void PropController::showPageOfKey(const QString &key, bool click)
{
    if (key == QLatin1String("P"))
        PProp();
    else if (key == QLatin1String("NetList"))
        NetListProp();
    else if (key == QLatin1String("Parts"))
        PartsProp();
    else if (key == QLatin1String("Components"))
        ComponentsProp();
    else if (key == QLatin1String("NN"))
        NNProp();
    else if (key == QLatin1String("SNN"))
        SNNProp();
    else if (key == QLatin1String("Die"))
        DieProp();
    else if (key == QLatin1String("FanOut"))
        FanOutProp();
    else if (key.size() == 5 && key.startsWith(QLatin1String("Tier")) && key[4] >= u'1' && key[4] <= u'4')
        TierProp(key[4].unicode() - u'1');
    else if (!click)
        return;
    else if (key == QLatin1String("FOStats"))
        FOstat();
    else if (key == QLatin1String("Sys"))
        SysProp();
    else if (key == QLatin1String("Pro"))
        ProProp();
    else if (key == QLatin1String("DieDat"))
        DieDatProp();
    else if (key.size() == 8 && key.startsWith(QLatin1String("Tier")) && key.endsWith(QLatin1String("Pad")))
        TierPadProp(key[4].unicode() - u'1');
    else if (key.size() == 8 && key.startsWith(QLatin1String("Tier")) && key.endsWith(QLatin1String("DRC")))
        TierDRCProp(key[4].unicode() - u'1');
}

void PropController::NodeClick(const QString &key)
{
    load();
    {
        ScopedValue<bool> quiet(st().SuppressRedraw, true);
        ClearPropertiesForm();
    }
    resetPage(1, 2);
    PropNodeKey = key;
    pageKey_ = key;
    selectedKey = key;
    bool fixed = key == QLatin1String("P");
    for (const FixedNode &n : kFixedNodes)
        fixed = fixed || key == QLatin1String(n.key);
    if (key == QLatin1String("PadDat")) {
        ShowPadGrid(0);
        ShowPadValues(0);
    } else if (fixed) {
        showPageOfKey(key, true);
    } else if (nodeIndex(key) >= 0) {
        itemPage(key, nodes[size_t(nodeIndex(key))].caption);
        if (key.startsWith(QLatin1String("Pad")))
            return;
    }
    ShowSettingsInProperties();
    redraw();
}

} // namespace tess
