#include "tiers/AssignController.h"

#include "core/CommandLog.h"
#include "core/DiePad.h"
#include "core/FileSetReading.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "tiers/AssignListing.h"
#include "tiers/Snap.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace tess {

std::pair<int, int> AssignController::MovePair(int button)
{
    // Button 5(k - 1) + r - 1 stands left of list k; row r < 5 moves to list r, taking from
    // list k - 1 when r >= k and from list k otherwise; row 5 moves list k back to list 0.
    const int k = button / 5 + 1;
    const int r = button % 5 + 1;
    if (r == 5)
        return {k, 0};
    return {r >= k ? k - 1 : k, r};
}

QString AssignController::ButtonCaption(int button)
{
    switch (button) {
    case Apply:
        return QStringLiteral("Apply");
    case Reset:
        return QStringLiteral("Reset");
    case Split:
        return QStringLiteral(">>");
    case Cancel:
        return QStringLiteral("Cancel");
    default:
        break;
    }
    if (button < 0 || button >= 20)
        return {};
    const int k = button / 5 + 1;
    const int r = button % 5 + 1;
    if (r == 5)
        return QStringLiteral("<<");
    return r >= k ? QString::number(r) + QLatin1Char('>') : QLatin1Char('<') + QString::number(r);
}

const QString &AssignController::PadKey(const DiePad &pad, int option)
{
    if (option == 0)
        return pad.PadName;
    if (option == 1)
        return pad.PckagePin;
    return pad.Net;
}

void AssignController::UpdateTierType(ProgramState &s)
{
    for (DiePad &p : s.Pads) {
        const auto t = PadTierIndex(p);
        p.Typ = t ? s.Tiers[size_t(*t)].Net : QString();
    }
}

void AssignController::HandleTierAssignButton(int index)
{
    if (index >= 0 && index < 20) {
        // A move of nothing changes nothing and logs nothing, as its command fails.
        const auto [from, to] = MovePair(index);
        if (CleanLst(from, to) == 0)
            return;
    } else if (index == Apply) {
        ApplyLists();
    } else if (index == Reset) {
        for (int list : {4, 3, 2, 1})
            CleanLstAll(list, 0);
    } else if (index == Split) {
        // Like a move, a deal of nothing changes nothing.
        if (SplitDistribution() == 0)
            return;
    } else if (index == Cancel) {
        close(true);
        return;
    }
    for (int list = 0; list <= 4; ++list)
        SortLst(list);
    if (Auto && index != Apply && index != 22 && index != Cancel)
        HandleTierAssignButton(Apply);
    UpdateTierType(services_.state);
    Changed();
}

int AssignController::CleanLst(int source, int destination)
{
    if (source < 0 || source > 4 || destination < 0 || destination > 4)
        return 0;
    QStringList names;
    std::vector<AssignEntry> kept;
    std::vector<AssignEntry> &src = Lst[size_t(source)];
    std::vector<AssignEntry> moved;
    // A list holds a net once for every pad of it, and the line names each net once: the
    // rows of a selected net all move, as a replay of the line (which selects them all) does.
    QSet<QString> chosen;
    for (const AssignEntry &e : src)
        if (e.selected && !e.marked && !chosen.contains(e.text)) {
            chosen.insert(e.text);
            names << e.text;
        }
    if (names.isEmpty())
        return 0;
    for (const AssignEntry &e : src) {
        if (!e.marked && chosen.contains(e.text))
            moved.push_back({e.text, false});
        else
            kept.push_back(e);
    }
    log(QStringLiteral("ASM>AssignMove=(%1:%2) ").arg(source).arg(destination) + CommandArgList(names));
    src = std::move(kept);
    // Moving within one list puts the moved entries at its end.
    std::vector<AssignEntry> &dst = Lst[size_t(destination)];
    dst.insert(dst.end(), moved.begin(), moved.end());
    return int(names.size());
}

void AssignController::CleanLstAll(int source, int destination)
{
    std::vector<AssignEntry> &src = Lst[size_t(source)];
    std::vector<AssignEntry> &dst = Lst[size_t(destination)];
    dst.insert(dst.end(), src.begin(), src.end());
    src.clear();
}

void AssignController::SortLst(int list)
{
    const ProgramState &s = services_.state;
    std::vector<AssignEntry> &entries = Lst[size_t(list)];
    // One entry per pad whose key the list holds, in the order of Pads.
    QSet<QString> held;
    for (const AssignEntry &e : entries)
        if (!e.marked)
            held.insert(e.text);
    std::vector<AssignEntry> result;
    for (const DiePad &p : s.Pads) {
        const QString &key = PadKey(p, Opt);
        if (held.contains(key))
            result.push_back({key, false});
    }
    entries = std::move(result);
}

void AssignController::UpdateCmdEnables()
{
    const ProgramState &s = services_.state;
    auto active = [&](int list) { return list == 0 || s.Tiers[size_t(list - 1)].isActive(); };
    for (int k = 1; k <= 4; ++k)
        LstEnabled[size_t(k)] = false;
    for (int b = 0; b < 20; ++b)
        CmdEnabled[size_t(b)] = false;
    bool any = false;
    for (int k = 1; k <= 4; ++k) {
        if (!active(k))
            continue;
        any = true;
        LstEnabled[size_t(k)] = true;
        for (int r = 0; r < 5; ++r) {
            const int b = 5 * (k - 1) + r;
            const auto [from, to] = MovePair(b);
            CmdEnabled[size_t(b)] = active(from) && active(to);
        }
    }
    CmdEnabled[Split] = any;
    CmdEnabled[Apply] = CmdEnabled[Reset] = CmdEnabled[Cancel] = true;
}

void AssignController::HandleTierKeyOption(int index)
{
    ProgramState &s = services_.state;
    if (s.Closing)
        return;
    s.PinOpt = index;
    LoadTierLists();
    if (showSettingsInProperties)
        showSettingsInProperties();
    services_.view.drawDieData();
}

void AssignController::SelectTierComponent()
{
    ProgramState &s = services_.state;
    s.Part = PartsText;
    if (setMainPartsText)
        setMainPartsText(PartsText);
    if (showTargetReport)
        showTargetReport();
    {
        ScopedValue<bool> byCode(s.CalledByCode, true);
        if (selectComponent)
            selectComponent();
    }
    // The line reads its whole text in capitals, as every command line reads a word: a name it
    // would read otherwise (small letters, blanks at an end, a quote first) goes in double
    // quotes; any other stays as it always was.
    const bool asItIs = CapitalsAsRead(PartsText) == PartsText && !PartsText.startsWith(QLatin1Char(' '))
        && !PartsText.endsWith(QLatin1Char(' ')) && !PartsText.startsWith(QLatin1Char('"'));
    log(QStringLiteral("ASPN>AssignPartName=") + (asItIs ? PartsText : CommandArg(PartsText)));
    HandleTierKeyOption(Opt);
}

void AssignController::LoadTierLists()
{
    show(services_.state.ToolsAlwaysOnTop);
    fillTierLists(false);
}

void AssignController::noteFilled()
{
    const ProgramState &s = services_.state;
    filled_.opt = Opt;
    filled_.netList = s.NetListPath;
    filled_.part = s.Part;
    filled_.parts = mainParts ? mainParts() : QStringList();
    filled_.keys.clear();
    filled_.tiers.clear();
    filled_.keys.reserve(s.Pads.size());
    filled_.tiers.reserve(s.Pads.size());
    for (const DiePad &p : s.Pads) {
        filled_.keys.push_back(PadKey(p, Opt));
        filled_.tiers.push_back(p.Tier);
    }
}

bool AssignController::filledFromDesign() const
{
    const ProgramState &s = services_.state;
    if (filled_.opt != Opt || filled_.netList != s.NetListPath || filled_.part != s.Part
        || filled_.keys.size() != s.Pads.size())
        return false;
    for (size_t i = 0; i < s.Pads.size(); ++i)
        if (PadKey(s.Pads[i], Opt) != filled_.keys[i] || s.Pads[i].Tier != filled_.tiers[i])
            return false;
    return !mainParts || mainParts() == filled_.parts;
}

bool AssignController::follow()
{
    const auto commands = CmdEnabled;
    const auto lists = LstEnabled;
    // Tiers made active or not elsewhere (the Properties window, a command) enable their lists
    // and buttons at once.
    UpdateCmdEnables();
    bool changed = CmdEnabled != commands || LstEnabled != lists;
    // The pads' names, keys or tiers changed, or the net list or its component: the lists are
    // those of the design now (moves not yet applied go; they belonged to the pads before).
    if (!filledFromDesign()) {
        fillTierLists(true);
        changed = true;
    }
    return changed;
}

void AssignController::fillTierLists(bool quiet)
{
    ProgramState &s = services_.state;
    for (int l = 0; l <= 4; ++l)
        Lst[size_t(l)].clear();
    Parts = mainParts ? mainParts() : QStringList();
    Parts.sort();
    PartsText = mainPartsText ? mainPartsText() : QString();
    for (const DiePad &p : s.Pads) {
        // A tier text outside 0..3 counts as no tier.
        const auto t = PadTierIndex(p);
        Lst[size_t(t ? *t + 1 : 0)].push_back({PadKey(p, Opt), false});
    }
    UpdateCmdEnables();
    noteFilled();
    if (s.NetListPath.isEmpty()) {
        Lst[5].clear();
        if (quiet)
            return;
        services_.prompter.message(QStringLiteral("No Netlist Loaded"), QStringLiteral("Missing Net List"),
                                   MsgIcon::Warning);
        Changed();
        if (loadNetList)
            loadNetList();
        return;
    }
    Lst[5].clear();
    const QString report = s.NetListPath + QStringLiteral("_SBT");
    QFile file(report);
    if (!ReadyToRead(services_.prompter, {report}) || !FileExists(report) || !file.open(QIODevice::ReadOnly)) {
        Changed();
        return;
    }
    qsizetype firstLine = 0;
    const QStringList listing = ListingLines(file.readAll(), &firstLine);
    file.close();
    for (const QString &line : listing)
        Lst[5].push_back({line, false});
    // Every listing line the report's writer makes is a pin and a net: one that is not (an
    // edit by hand) is listed but gives no key, and is named.
    for (qsizetype i = 0; i < listing.size() && !quiet; ++i) {
        if (ListingPinAndNet(listing[i]))
            continue;
        services_.prompter.message(QStringLiteral("Line %1 of the net list report %2 is no pin and net, and "
                                                  "gives no key:\n%3")
                                       .arg(firstLine + i)
                                       .arg(report, listing[i]),
                                   QStringLiteral("Tier Assignment"), MsgIcon::Warning);
        break;
    }
    const QSet<QString> keys = ListingKeys(listing, Opt == 2);
    for (AssignEntry &e : Lst[0]) {
        const bool found = !e.text.isEmpty() && keys.contains(e.text);
        if (!found && e.text.left(2).toUpper() != QLatin1String("SD")) {
            e.text.prepend(QLatin1Char('*'));
            e.marked = true;
        }
    }
    PartsText = s.Part;
    Changed();
}

QString AssignController::GetSide(int entry) const
{
    const std::vector<AssignEntry> &l = Lst[0];
    if (entry < 0 || size_t(entry) >= l.size())
        return {};
    for (const DiePad &p : services_.state.Pads)
        if (PadKey(p, Opt) == l[size_t(entry)].text)
            return p.Edge;
    return {};
}

void AssignController::ApplyLists()
{
    ProgramState &s = services_.state;
    if (getEdges)
        getEdges();
    // Which tier list first holds each key: one look-up per pad instead of a list search.
    // A pad without a side letter is searched to the end, so the last list holding it wins.
    QHash<QString, int> firstTier, lastTier;
    for (int t = 3; t >= 0; --t)
        for (const AssignEntry &e : Lst[size_t(t + 1)]) {
            firstTier.insert(e.text, t);
            if (!lastTier.contains(e.text))
                lastTier.insert(e.text, t);
        }
    for (DiePad &p : s.Pads) {
        p.Tier.clear();
        p.Typ.clear();
        const QChar side = PadSide(p);
        const bool hasSide = side == QLatin1Char('L') || side == QLatin1Char('R') || side == QLatin1Char('B')
                             || side == QLatin1Char('T');
        const QHash<QString, int> &lookup = hasSide ? firstTier : lastTier;
        const auto it = lookup.constFind(PadKey(p, Opt));
        if (it == lookup.constEnd())
            continue;
        const int t = *it;
        p.Tier = QString::number(t);
        p.Typ = s.Tiers[size_t(t)].Net;
        if (side == QLatin1Char('L') || side == QLatin1Char('R'))
            p.WBPY = (p.Y1 + p.Y2) / 2;
        else if (side == QLatin1Char('B'))
            p.WBPX = (p.X1 + p.X2) / 2;
        else if (side == QLatin1Char('T'))
            p.WBPX = p.SDPad ? (p.SDBoxX1 + p.SDBoxX2) / 2 : (p.X1 + p.X2) / 2;
    }
    SnapBondPadsToTier(s, services_.view, QStringLiteral("A"));
    s.Part = mainPartsText ? mainPartsText() : s.Part;
    s.PinOpt = Opt;
    // The lists and the pads agree again.
    noteFilled();
    services_.view.drawDieData();
}

std::vector<int> AssignController::checkedSplitTiers() const
{
    std::vector<int> tiers;
    for (int t = 0; t < 4; ++t)
        if (SplitBox[size_t(t)] && services_.state.Tiers[size_t(t)].isActive())
            tiers.push_back(t);
    return tiers;
}

int AssignController::SplitDistribution()
{
    const std::vector<int> tiers = checkedSplitTiers();
    if (tiers.empty())
        return 0;
    // The side of each key, found once.
    QHash<QString, QString> sideOfKey;
    for (const DiePad &p : services_.state.Pads) {
        const QString &key = PadKey(p, Opt);
        if (!sideOfKey.contains(key))
            sideOfKey.insert(key, p.Edge);
    }
    // A net held on several rows is dealt once, all its rows to one tier, as the replay of its
    // line (which selects every row of the name) moves them.
    QHash<QString, int> tierOfKey;
    std::array<QStringList, 4> names;
    size_t deal = 0;
    QString previousSide;
    for (const AssignEntry &e : Lst[0]) {
        if (!e.selected || e.marked || tierOfKey.contains(e.text))
            continue;
        const QString side = sideOfKey.value(e.text);
        if (side != previousSide) {
            deal = 0;
            previousSide = side;
        }
        const int t = tiers[deal];
        tierOfKey.insert(e.text, t);
        names[size_t(t)] << e.text;
        if (++deal == tiers.size())
            deal = 0;
    }
    std::vector<AssignEntry> kept;
    for (const AssignEntry &e : Lst[0]) {
        const auto it = e.marked ? tierOfKey.constEnd() : tierOfKey.constFind(e.text);
        if (it == tierOfKey.constEnd())
            kept.push_back(e);
        else
            Lst[size_t(*it + 1)].push_back({e.text, false});
    }
    for (int t = 0; t < 4; ++t)
        if (!names[size_t(t)].isEmpty())
            log(QStringLiteral("ASM>AssignMove=(0:%1) ").arg(t + 1) + CommandArgList(names[size_t(t)]));
    Lst[0] = std::move(kept);
    return int(tierOfKey.size());
}

namespace {

// The control of the window that a language entry names, or nullptr. Labels know no list
// and no component box; tool tips know no window caption.
QString *textFor(AssignController::Texts &t, const LanguageEntry &e, bool toolTips)
{
    const QString control = e.Control.toUpper(), index = e.Index1.toUpper(), item = e.Item.toUpper();
    if (!e.Index2.isEmpty())
        return nullptr;
    if (control == QLatin1String("FORM"))
        return !toolTips && index == QLatin1String("CAPTION") && item == QLatin1String("TIERASSIGNMENT") ? &t.form
                                                                                                         : nullptr;
    if (control == QLatin1String("AUTO"))
        return index.isEmpty() && item == QLatin1String("AUTO") ? &t.autoBox : nullptr;
    bool ok = false;
    const int i = index.toInt(&ok);
    if (!ok || index != QString::number(i))
        return nullptr;
    static const char *const opts[] = {"PIN", "PKGPIN", "NET"};
    static const char *const lists[] = {"PINLIST", "TIER1", "TIER2", "TIER3", "TIER4", "NETLIST"};
    if (control == QLatin1String("OPT"))
        return i >= 0 && i < 3 && item == QLatin1String(opts[i]) ? &t.opt[size_t(i)] : nullptr;
    if (control == QLatin1String("SPLIT"))
        return i >= 0 && i < 4 && item == QStringLiteral("TIER%1").arg(i + 1) ? &t.split[size_t(i)] : nullptr;
    if (control == QLatin1String("CMD"))
        return i >= 0 && i < AssignController::ButtonCount && i != 22
                       && item == AssignController::ButtonCaption(i).toUpper()
                   ? &t.cmd[size_t(i)]
                   : nullptr;
    if (control == QLatin1String("L"))
        return (i == 0 && item == QLatin1String("PINLIST")) || (i == 5 && item == QLatin1String("NETLIST"))
                   ? &t.label[i == 0 ? 0 : 1]
                   : nullptr;
    if (!toolTips)
        return nullptr;
    if (control == QLatin1String("LST"))
        return i >= 0 && i < 6 && item == QLatin1String(lists[i]) ? &t.lst[size_t(i)] : nullptr;
    if (control == QLatin1String("PARTS"))
        return i == 0 && item == QLatin1String("PARTS") ? &t.parts : nullptr;
    return nullptr;
}

} // namespace

void AssignController::Activated()
{
    const ProgramState &s = services_.state;
    auto apply = [](Texts &texts, const std::vector<LanguageEntry> &table, bool toolTips) {
        for (const LanguageEntry &e : table)
            if (e.Form.toUpper() == QLatin1String("ASSIGN"))
                if (QString *t = textFor(texts, e, toolTips))
                    *t = e.Text;
    };
    apply(Captions, s.LabelTable, false);
    ToolTips = {};
    if (s.ToolTip)
        apply(ToolTips, s.ToolTipTable, true);
    Changed();
}

void AssignController::OptMouseUp(int index)
{
    static const char *const lines[] = {"ASP>AssignPin", "ASPP>AssignPkgPin", "ASN>AssignNet"};
    if (index >= 0 && index < 3)
        log(QString::fromLatin1(lines[index]));
}

void AssignController::AutoMouseUp()
{
    log(Auto ? QStringLiteral("ASA>AssignAuto=Yes") : QStringLiteral("ASA>AssignAuto=No"));
}

void AssignController::SplitMouseUp(int index)
{
    if (index < 0 || index > 3)
        return;
    const QString n = QString::number(index + 1);
    log(QStringLiteral("ASS") + n + QStringLiteral(">AssignSplit") + n
        + (SplitBox[size_t(index)] ? QStringLiteral("=Yes") : QStringLiteral("=No")));
}

void AssignController::CmdMouseUp(int index)
{
    if (index == Apply)
        log(QStringLiteral("ASAPPLY>AssignApply"));
    else if (index == Reset)
        log(QStringLiteral("ASRESET>AssignReset"));
}

void AssignController::NetListMouseUp()
{
    for (AssignEntry &e : Lst[5])
        e.selected = false;
}

void AssignController::onLoad()
{
    ProgramState &s = services_.state;
    Lst = {};
    Opt = std::clamp(s.PinOpt, 0, 2);
    Parts.clear();
    PartsText.clear();
    Auto = true;
    SplitBox = {false, false, true, true};
    CmdEnabled.fill(true);
    LstEnabled.fill(true);
    UpdateCmdEnables();
    ScopedValue<bool> noClear(s.NoClear[0], true);
    HandleTierKeyOption(s.PinOpt);
}

void AssignController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    {
        ScopedValue<bool> noClear(services_.state.NoClear[0], true);
        cancelTool(true);
    }
    log(QStringLiteral("ASCANCEL>AssignCancel"));
}

} // namespace tess
