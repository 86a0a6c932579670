#include "editors/BondSiteController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editors/StackedDie.h"
#include "language/LanguageFile.h"
#include "tiers/Snap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tess {

namespace {

struct Extents {
    double along = 0, across = 0;
};

Extents extents(const QString &edge, float x1, float y1, float x2, float y2)
{
    const QChar e = edge.isEmpty() ? QChar() : edge.at(0).toUpper();
    const double w = std::fabs(double(x1) - x2), h = std::fabs(double(y1) - y2);
    if (e == QLatin1Char('T') || e == QLatin1Char('B'))
        return {w, h};
    return {h, w};
}

void add(Extents &sum, const Extents &e)
{
    sum.along += e.along;
    sum.across += e.across;
}

void box(BondSiteSketch &pic, double x1, double y1, double x2, double y2, bool diagonals)
{
    pic.lines.push_back({QLineF(x1, y1, x2, y1), 2});
    pic.lines.push_back({QLineF(x2, y1, x2, y2), 2});
    pic.lines.push_back({QLineF(x2, y2, x1, y2), 2});
    pic.lines.push_back({QLineF(x1, y2, x1, y1), 2});
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, d = (x2 - x1) / 8;
    pic.lines.push_back({QLineF(cx, cy - d, cx, cy + d), 1});
    pic.lines.push_back({QLineF(cx - d, cy, cx + d, cy), 1});
    if (diagonals) {
        pic.lines.push_back({QLineF(x1, y1, x2, y2), 1});
        pic.lines.push_back({QLineF(x2, y1, x1, y2), 1});
    }
}

// The averaged near pad standing on the bottom edge and the far pad hanging from the top edge.
// False, with nothing drawn, when neither has an extent along its edge.
struct Layout {
    double k = 0;
    QPointF nearCentre, farCentre;
};
bool sketch(BondSiteSketch &pic, Extents nearE, int nearCount, Extents farE, int farCount, Layout &out)
{
    pic.clear();
    const double W = BondSiteController::StripWidth, H = BondSiteController::StripHeight;
    const double widest = std::max(nearE.along, farCount > 0 ? farE.along : 0.0);
    if (!(widest > 0) || !std::isfinite(widest))
        return false;
    out.k = W / widest;
    const double k = out.k;
    const double x1 = (W - k * nearE.along) / 2;
    box(pic, x1, H - k * nearE.across, x1 + k * nearE.along, H, false);
    out.nearCentre = QPointF(x1 + k * nearE.along / 2, H - k * nearE.across / 2);
    if (farCount > 0) {
        const double f1 = (W - k * farE.along) / 2;
        box(pic, f1, 0, f1 + k * farE.along, k * farE.across, nearCount != farCount);
        out.farCentre = QPointF(f1 + k * farE.along / 2, k * farE.across / 2);
    }
    return true;
}

} // namespace

void BondSiteController::redraw(bool noClear)
{
    ScopedValue<bool> nc(services_.state.NoClear[0], noClear);
    services_.view.drawDieData();
}

QString BondSiteController::lineText(const DiePad &p) const
{
    if (p.Tier.isEmpty())
        return QStringLiteral("  - ") + p.PadName;
    return GeneralNumber(TextToNumber(p.Tier) + 1) + QStringLiteral(" - ") + p.PadName;
}

void BondSiteController::fillList()
{
    PL.clear();
    for (const DiePad &p : services_.state.Pads)
        PL.push_back({lineText(p), !p.Selected.isEmpty()});
    if (PLCurrent >= int(PL.size()))
        PLCurrent = PL.empty() ? -1 : 0;
}

void BondSiteController::SyncList()
{
    const auto &pads = services_.state.Pads;
    bool same = PL.size() == pads.size();
    for (size_t i = 0; same && i < pads.size(); ++i)
        same = PL[i].text == lineText(pads[i]);
    if (!same)
        fillList();
}

void BondSiteController::SyncSnapEntries()
{
    auto &e = services_.state.BondSiteEditor;
    e.Open = loaded;
    e.CBPOffsetX = Dat[2];
    e.CBPOffsetY = Dat[3];
    e.CBPUseOffset = Chk[1];
}

std::array<QString, 2> BondSiteController::defaultTabs()
{
    return {QStringLiteral("CBP:SBP"), QStringLiteral("BDP:SDP")};
}

std::array<QString, 6> BondSiteController::defaultFrames()
{
    return {QStringLiteral("Component Bond Pad "), QStringLiteral("Substrate Bond Pad"), QStringLiteral("Base Die Pad "),
            QStringLiteral("Stack Die Pad"),       QStringLiteral("Global "),            QStringLiteral("Global ")};
}

std::array<QString, 8> BondSiteController::defaultChecks()
{
    const QString use = QStringLiteral("Use Offset");
    return {use, use, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), use, use};
}

std::array<QString, BondSiteController::ButtonCount> BondSiteController::defaultButtons()
{
    const QString all = QStringLiteral("Select All"), apply = QStringLiteral("Apply"), reset = QStringLiteral("Reset"),
                  clear = QStringLiteral("Clear");
    return {all,   QStringLiteral("Reset CBP"), QStringLiteral("Apply CBP"), QStringLiteral("Apply SBP"),
            QStringLiteral("Reset SBP"), all, apply, reset, QStringLiteral("Set / Clear"), reset, apply, all,
            QStringLiteral("Apply BDP"), QStringLiteral("Reset BDP"), QStringLiteral("Reset SDP"),
            QStringLiteral("Apply SDP"), all, clear, clear};
}

std::array<QString, 10> BondSiteController::defaultLabels()
{
    return {QStringLiteral("Tier - Pad"),     QStringLiteral("SBP Offset   X"), QStringLiteral("SBP Offset   Y"),
            QStringLiteral("CBP Offset   X"), QStringLiteral("CBP Offset   Y"), QStringLiteral("Select All by Tier"),
            QStringLiteral("BDP Offset   X"), QStringLiteral("BDP Offset   Y"), QStringLiteral("SDP Offset   Y"),
            QStringLiteral("SDP Offset   X")};
}

namespace {
// One key of the window: form word "BSE", the control word, an index and the item that must
// go with that index (an entry whose item belongs to another index sets nothing).
void takeBse(const std::vector<LanguageEntry> &table, const char *control, int index, const char *item,
             QString &target, const QString &suffix = QString())
{
    if (auto t = textByParts(table, QStringLiteral("BSE"), QLatin1String(control), QString::number(index),
                             QLatin1String(item)))
        target = *t + suffix;
}

template <size_t N>
void takeAll(const std::vector<LanguageEntry> &table, const char *control, const char *const (&items)[N],
             std::array<QString, N> &targets, const QString &suffix = QString())
{
    for (size_t k = 0; k < N; ++k)
        takeBse(table, control, int(k), items[k], targets[k], suffix);
}
} // namespace

void BondSiteController::applyLabels()
{
    const std::vector<LanguageEntry> &table = services_.state.LabelTable;
    if (auto t = textByParts(table, QStringLiteral("BSE"), QStringLiteral("FORM"), QStringLiteral("CAPTION"),
                             QStringLiteral("BONDSITEEDITOR")))
        Caption = *t;
    static const char *const tabs[2] = {"CBP:SBP", "BDP:SDP"};
    takeAll(table, "APT", tabs, APTCaption, QStringLiteral(" "));
    static const char *const frames[6] = {"COMPONENTBONDPAD", "SUBSTRATEBONDPAD", "BASEDIEPAD",
                                          "STACKDIEPAD",      "GLOBAL",           "GLOBAL"};
    takeAll(table, "F", frames, FCaption, QStringLiteral(" "));
    static const char *const checks[8] = {"USEOFFSET", "USEOFFSET", "1", "2", "3", "4", "USEOFFSET", "USEOFFSET"};
    takeAll(table, "CHK", checks, ChkCaption);
    static const char *const buttons[ButtonCount] = {
        "SELECTALL", "RESETCBP", "APPLYCBP", "APPLYSBP", "RESETSBP", "SELECTALL", "APPLY",
        "RESET",     "SET/CLEAR", "RESET",   "APPLY",    "SELECTALL", "APPLYDBP", "RESETDBP",
        "RESETSDP",  "APPLYSDP", "SELECTALL", "CLEAR",   "CLEAR"};
    takeAll(table, "CMD", buttons, CmdCaption);
    static const char *const labels[10] = {"TIER-PAD",   "SBPOFFSETX", "SBPOFFSETY", "CBPOFFSETX",
                                           "CBPOFFSETY", "SELECTALLBYTIER", "BDPOFFSETX", "BDPOFFSETY",
                                           "SDPOFFSETY", "SDPOFFSETX"};
    takeAll(table, "L", labels, LCaption);
}

void BondSiteController::onActivate()
{
    const ProgramState &s = services_.state;
    ChkTip = {};
    DatTip = {};
    CmdTip = {};
    LTip = {};
    PicTip.clear();
    PLTip.clear();
    if (s.ToolTip) {
        const std::vector<LanguageEntry> &table = s.ToolTipTable;
        static const char *const checks[8] = {"USEOFFSETSBP", "USEOFFSETCBP", "SELECTALL1", "SELECTALL2",
                                              "SELECTALL3",   "SELECTALL4",   "USEOFFSETBDP", "USEOFFSETSDP"};
        takeAll(table, "CHK", checks, ChkTip);
        static const char *const buttons[ButtonCount] = {
            "SELECTALLSBP", "RESETCBP",     "APPLYCBP", "APPLYSBP", "RESETSBP",     "SELECTALLCBP", "APPLYCBP:SBP",
            "RESETCBP:SBP", "SET/CLEAR",    "RESETBDP:SDP", "APPLYBDP:SDP", "SELECTALLBDP", "APPLYBDP", "RESETBDP",
            "RESETSDP",     "APPLYSDP",     "SELECTALLSDP", "CLEARBDP:SDP", "CLEARCBP:SBP"};
        takeAll(table, "CMD", buttons, CmdTip);
        static const char *const dat[8] = {"SBPOX", "SBPOY", "CBPOX", "CBPOY", "BDPOX", "BDPOY", "SDPOY", "SDPOX"};
        takeAll(table, "DAT", dat, DatTip);
        static const char *const labels[10] = {"PL",    "SBPOX",     "SBPOY", "CBPOX", "CBPOY",
                                               "SELECTALL", "BDPOX", "BDPOY", "SDPOY", "SDPOX"};
        takeAll(table, "L", labels, LTip);
        takeBse(table, "PIC", 0, "PICTUREBOX", PicTip);
        takeBse(table, "PL", 0, "PINLIST", PLTip);
    }
    Changed();
}

void BondSiteController::InitBondSiteEditor()
{
    const QString zero = FormatNumber(0, services_.state.DiePrecision);
    for (QString &d : Dat)
        d = zero;
    applyLabels();
    APT = 0;
    fillList();
    PLCurrent = PL.empty() ? -1 : PLCurrent;
    SyncSnapEntries();
    Changed();
}

void BondSiteController::onLoad()
{
    Chk.fill(false);
    FocusedDat = -1;
    InGlobalApply = false;
    Pic.clear();
    PLCurrent = -1;
    InitBondSiteEditor();
}

void BondSiteController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    clearPadSelection();
    redraw(true);
    services_.state.BondSiteEditor.Open = false;
    log(QStringLiteral("BSECANCEL>BondSiteEditorCancel"));
}

bool BondSiteController::stitched(const DiePad &p) const
{
    for (const NamePair &st : services_.state.Stitches)
        if (st.Name1 == p.PadName || st.Name2 == p.PadName)
            return true;
    return false;
}

bool BondSiteController::accepted(int line, int modifiers) const
{
    const DiePad &p = services_.state.Pads[size_t(line)];
    if (APT == 1)
        return p.SDPad || stitched(p);
    return !p.Tier.isEmpty() || (modifiers != 0 && p.SDPad);
}

void BondSiteController::select(int line, bool on)
{
    PL[size_t(line)].checked = on;
    services_.state.Pads[size_t(line)].Selected = on ? QStringLiteral("Y") : QString();
}

void BondSiteController::unselectAll()
{
    for (int i = 0; i < int(PL.size()); ++i)
        select(i, false);
}

void BondSiteController::PL_MU(int modifiers)
{
    SyncList();
    ProgramState &s = services_.state;
    const int c = PLCurrent;
    if (!PL.empty()) {
        if (c < 0 || c >= int(PL.size())) {
            unselectAll(); // nothing clicked since the list was filled
        } else if (modifiers == 0) {
            unselectAll();
            if (accepted(c, 0))
                select(c, true);
        } else if (modifiers == 1 || (modifiers == 2 && PL[size_t(c)].checked)) {
            if (accepted(c, modifiers))
                select(c, true);
            else if (APT == 1)
                select(c, false);
        } else if (modifiers == 2) {
            select(c, false);
            const QString name = s.Pads[size_t(c)].PadName;
            const auto firstNamed = [&](const QString &n) {
                for (int i = 0; i < int(s.Pads.size()); ++i)
                    if (s.Pads[size_t(i)].PadName == n)
                        return i;
                return -1;
            };
            for (const NamePair &st : s.Stitches) {
                int partner = -1;
                if (st.Name1 == name)
                    partner = firstNamed(st.Name2);
                if (partner < 0 && st.Name2 == name)
                    partner = firstNamed(st.Name1);
                if (partner >= 0) {
                    select(partner, false);
                    break;
                }
            }
        }
    }
    if (APT == 0)
        PlLstUD0();
    else
        PlLstUD1();
    QStringList names;
    for (const DiePad &p : s.Pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    log((APT == 0 ? QStringLiteral("BSECS>BondSiteEditor=L ") : QStringLiteral("BSEBS>BondSiteEditor=L "))
        + CommandArgList(names));
    redraw(true);
    Changed();
}

void BondSiteController::PlLstUD0()
{
    SyncList();
    ProgramState &s = services_.state;
    const QString &prec = s.DiePrecision;
    int n = 0, m = 0, diePad = -1, tieredPad = -1;
    Extents die, bond;
    for (int i = 0; i < int(PL.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (!PL[size_t(i)].checked) {
            p.Selected.clear();
            continue;
        }
        p.Selected = QStringLiteral("Y");
        if (!p.SDPad) {
            ++n;
            diePad = i;
            add(die, extents(p.Edge, p.X1, p.Y1, p.X2, p.Y2));
        }
        if (!p.Tier.isEmpty()) {
            ++m;
            tieredPad = i;
            add(bond, extents(p.Edge, p.WBPX1, p.WBPY1, p.WBPX2, p.WBPY2));
        }
    }
    if (n == 0) {
        Pic.clear();
        return;
    }
    if (PLCurrent < 0) { // no current line: nothing to read out
        Pic.clear();
        for (int i = 0; i < 4; ++i)
            Dat[size_t(i)].clear();
        Chk[0] = Chk[1] = false;
        return;
    }
    Layout at;
    const bool drawn = sketch(Pic, {die.along / n, die.across / n}, n,
                              m > 0 ? Extents{bond.along / m, bond.across / m} : Extents{}, m, at);
    const auto site = [&](QPointF c, float ox, float oy, bool use) {
        return use ? QPointF(c.x() + s.ScaleX * ox * at.k, c.y() - s.ScaleY * oy * at.k) : c;
    };
    const double r = std::round((s.ScaleX + s.ScaleY) / 2.0 * s.Tiers[0].Wire / 2 * at.k);
    if (m == 1 && n == 1) {
        // Each group is read from the pad that owns that end, as Apply writes them: the die pad's
        // CBP, the tiered pad's SBP (one pad, unless a stacked-die pad was added to a pad without tier).
        const DiePad &cp = s.Pads[size_t(diePad)], &sp = s.Pads[size_t(tieredPad)];
        if (drawn) {
            const QPointF a = site(at.nearCentre, cp.CBPOffsetX, cp.CBPOffsetY, cp.CBPUseOffset);
            const QPointF b = site(at.farCentre, sp.SBPOffsetX, sp.SBPOffsetY, sp.SBPUseOffset);
            Pic.lines.push_back({QLineF(a, b), 1});
            Pic.circles.push_back({a, r});
            Pic.circles.push_back({b, r});
        }
        Dat[0] = FormatNumber(sp.SBPOffsetX, prec);
        Dat[1] = FormatNumber(sp.SBPOffsetY, prec);
        Dat[2] = FormatNumber(cp.CBPOffsetX, prec);
        Dat[3] = FormatNumber(cp.CBPOffsetY, prec);
        Chk[0] = sp.SBPUseOffset;
        Chk[1] = cp.CBPUseOffset;
        SyncSnapEntries();
        return;
    }
    const DiePad *sbpRef = nullptr, *cbpRef = nullptr;
    std::array<bool, 6> differs{}; // SBP x, y, use, CBP x, y, use
    for (const DiePad &p : s.Pads) {
        if (p.Selected.isEmpty())
            continue;
        if (!sbpRef) {
            sbpRef = &p;
        } else {
            differs[0] = differs[0] || p.SBPOffsetX != sbpRef->SBPOffsetX;
            differs[1] = differs[1] || p.SBPOffsetY != sbpRef->SBPOffsetY;
            differs[2] = differs[2] || p.SBPUseOffset != sbpRef->SBPUseOffset;
        }
        if (p.SDPad)
            continue;
        if (!cbpRef) {
            cbpRef = &p;
        } else {
            differs[3] = differs[3] || p.CBPOffsetX != cbpRef->CBPOffsetX;
            differs[4] = differs[4] || p.CBPOffsetY != cbpRef->CBPOffsetY;
            differs[5] = differs[5] || p.CBPUseOffset != cbpRef->CBPUseOffset;
        }
    }
    const DiePad none;
    const DiePad &sr = sbpRef ? *sbpRef : none, &cr = cbpRef ? *cbpRef : none;
    Dat[0] = differs[0] ? QString() : FormatNumber(sr.SBPOffsetX, prec);
    Dat[1] = differs[1] ? QString() : FormatNumber(sr.SBPOffsetY, prec);
    Chk[0] = sr.SBPUseOffset && !differs[2];
    Dat[2] = differs[3] ? QString() : FormatNumber(cr.CBPOffsetX, prec);
    Dat[3] = differs[4] ? QString() : FormatNumber(cr.CBPOffsetY, prec);
    Chk[1] = cr.CBPUseOffset && !differs[5];
    const bool agree = std::none_of(differs.begin(), differs.end(), [](bool d) { return d; });
    if (agree && m > 0 && drawn) {
        const QPointF a = site(at.nearCentre, cr.CBPOffsetX, cr.CBPOffsetY, cr.CBPUseOffset);
        const QPointF b = site(at.farCentre, sr.SBPOffsetX, sr.SBPOffsetY, sr.SBPUseOffset);
        Pic.lines.push_back({QLineF(a, b), 1});
    }
    SyncSnapEntries();
}

void BondSiteController::PlLstUD1()
{
    SyncList();
    ProgramState &s = services_.state;
    const QString &prec = s.DiePrecision;
    const auto firstNamed = [&](const QString &n) {
        for (int i = 0; i < int(s.Pads.size()); ++i)
            if (s.Pads[size_t(i)].PadName == n)
                return i;
        return -1;
    };
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        const DiePad &p = s.Pads[size_t(i)];
        for (const NamePair &st : s.Stitches) {
            const int partner = p.SDPad ? (st.Name1 == p.PadName ? firstNamed(st.Name2) : -1)
                                        : (st.Name2 == p.PadName ? firstNamed(st.Name1) : -1);
            if (partner >= 0) {
                select(partner, true);
                break;
            }
        }
    }
    int nb = 0, ns = 0, basePad = -1, stackedPad = -1;
    Extents base, stacked;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        if (!p.SDPad) {
            p.Selected = QStringLiteral("Y");
            ++nb;
            basePad = i;
            add(base, extents(p.Edge, p.X1, p.Y1, p.X2, p.Y2));
        } else {
            ++ns;
            stackedPad = i;
            add(stacked, extents(p.Edge, p.SDBoxX1, p.SDBoxY1, p.SDBoxX2, p.SDBoxY2));
        }
    }
    if (nb == 0 && ns == 0) {
        Pic.clear();
        return;
    }
    if (PLCurrent < 0) {
        Pic.clear();
        for (int i = 4; i < 8; ++i)
            Dat[size_t(i)].clear();
        Chk[6] = Chk[7] = false;
        return;
    }
    Layout at;
    const bool drawn = sketch(Pic, nb > 0 ? Extents{base.along / nb, base.across / nb} : Extents{}, nb,
                              ns > 0 ? Extents{stacked.along / ns, stacked.across / ns} : Extents{}, ns, at);
    const auto site = [&](QPointF c, float ox, float oy, bool use) {
        return use ? QPointF(c.x() + s.ScaleX * ox * at.k, c.y() - s.ScaleY * oy * at.k) : c;
    };
    const double r = (s.ScaleX + s.ScaleY) / 2.0 * s.Tiers[0].Wire / 2 * at.k;
    const auto drawPair = [&](const DiePad &bdp, const DiePad &sdp) {
        if (!drawn)
            return;
        const QPointF a = site(at.nearCentre, bdp.BDPOffsetX, -bdp.BDPOffsetY, bdp.BDPUseOffset);
        const QPointF b = site(at.farCentre, sdp.SDPOffsetX, sdp.SDPOffsetY, sdp.SDPUseOffset);
        Pic.lines.push_back({QLineF(a, b), 1});
        Pic.circles.push_back({a, r});
        Pic.circles.push_back({b, r});
    };
    const auto show = [&](const DiePad &bdp, const DiePad &sdp) {
        Dat[7] = FormatNumber(sdp.SDPOffsetX, prec);
        Dat[6] = FormatNumber(sdp.SDPOffsetY, prec);
        Dat[4] = FormatNumber(bdp.BDPOffsetX, prec);
        Dat[5] = FormatNumber(-bdp.BDPOffsetY, prec);
        Chk[7] = sdp.SDPUseOffset;
        Chk[6] = bdp.BDPUseOffset;
    };
    if (ns == 1 && nb == 1) {
        // The stitch end on each die is read from the pad it lies on: the base-die pad's BDP and
        // the stacked-die pad's SDP, whichever of the two was clicked.
        const DiePad &bp = s.Pads[size_t(basePad)], &sp = s.Pads[size_t(stackedPad)];
        drawPair(bp, sp);
        show(bp, sp);
        return;
    }
    const DiePad *sdRef = nullptr, *bdRef = nullptr;
    std::array<bool, 6> differs{}; // SDP x, y, use, BDP x, y, use
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        const DiePad &p = s.Pads[size_t(i)];
        if (p.SDPad) {
            if (!sdRef) {
                sdRef = &p;
                continue;
            }
            differs[0] = differs[0] || p.SDPOffsetX != sdRef->SDPOffsetX;
            differs[1] = differs[1] || p.SDPOffsetY != sdRef->SDPOffsetY;
            differs[2] = differs[2] || p.SDPUseOffset != sdRef->SDPUseOffset;
        } else {
            if (!bdRef) {
                bdRef = &p;
                continue;
            }
            differs[3] = differs[3] || p.BDPOffsetX != bdRef->BDPOffsetX;
            differs[4] = differs[4] || p.BDPOffsetY != bdRef->BDPOffsetY;
            differs[5] = differs[5] || p.BDPUseOffset != bdRef->BDPUseOffset;
        }
    }
    const DiePad none;
    const DiePad &sr = sdRef ? *sdRef : none, &br = bdRef ? *bdRef : none;
    show(br, sr);
    if (differs[0] || ns != nb)
        Dat[7].clear();
    if (differs[1] || ns != nb)
        Dat[6].clear();
    if (differs[3])
        Dat[4].clear();
    if (differs[4])
        Dat[5].clear();
    Chk[7] = sr.SDPUseOffset && !differs[2];
    Chk[6] = br.BDPUseOffset && !differs[5];
    const bool agree = std::none_of(differs.begin(), differs.end(), [](bool d) { return d; });
    if (agree && ns == nb && ns > 0)
        drawPair(br, sr);
}

namespace {

// One axis of a value box into an offset: an empty box keeps the offset.
void takeOffset(float &offset, const QString &text, float half, float wire, bool negate = false)
{
    if (text.isEmpty())
        return;
    const float v = ClampBondSiteOffset(TextToNumber(text), half, wire);
    offset = negate ? -v : v;
}

// Half of a box side in microns; with no die scale there is nothing to hold the offset to.
float half(float a, float b, float scale)
{
    return scale != 0 ? std::fabs(a - b) / 2 / scale : std::numeric_limits<float>::infinity();
}

} // namespace

void BondSiteController::ApplyCBP()
{
    ProgramState &s = services_.state;
    SyncSnapEntries();
    for (int i = 0; i < int(PL.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (PL[size_t(i)].checked) {
            if (p.SDPad)
                continue;
            const float wire = s.Tiers[size_t(PadTierIndex(p).value_or(0))].Wire;
            takeOffset(p.CBPOffsetX, Dat[2], half(p.X2, p.X1, s.ScaleX), wire);
            takeOffset(p.CBPOffsetY, Dat[3], half(p.Y2, p.Y1, s.ScaleY), wire);
            p.CBPUseOffset = Chk[1];
        }
        SnapToTier(s, i);
    }
}

void BondSiteController::ApplySBP()
{
    ProgramState &s = services_.state;
    SyncSnapEntries();
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        const Tier &t = s.Tiers[size_t(PadTierIndex(p).value_or(0))];
        takeOffset(p.SBPOffsetX, Dat[0], t.BPW / 2, t.Wire);
        takeOffset(p.SBPOffsetY, Dat[1], t.BPH / 2, t.Wire);
        p.SBPUseOffset = Chk[0];
        SnapToTier(s, i);
    }
}

void BondSiteController::ApplyBDP()
{
    ProgramState &s = services_.state;
    const float wire = s.Tiers[0].Wire;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        takeOffset(p.BDPOffsetX, Dat[4], half(p.X2, p.X1, s.ScaleX), wire);
        takeOffset(p.BDPOffsetY, Dat[5], half(p.Y2, p.Y1, s.ScaleY), wire, true);
        p.BDPUseOffset = Chk[6];
        if (!p.BDPUseOffset)
            continue;
        const QChar e = p.Edge.isEmpty() ? QChar() : p.Edge.at(0).toUpper();
        const float ox = p.BDPOffsetX, oy = p.BDPOffsetY;
        if (e == QLatin1Char('T')) {
            p.BDPSiteX = p.X - s.ScaleX * ox;
            p.BDPSiteY = p.Y - s.ScaleY * oy;
        } else if (e == QLatin1Char('L')) {
            p.BDPSiteX = p.X - s.ScaleY * oy;
            p.BDPSiteY = p.Y + s.ScaleX * ox;
        } else if (e == QLatin1Char('B')) {
            p.BDPSiteX = p.X + s.ScaleX * ox;
            p.BDPSiteY = p.Y + s.ScaleY * oy;
        } else if (e == QLatin1Char('R')) {
            p.BDPSiteX = p.X + s.ScaleY * oy;
            p.BDPSiteY = p.Y - s.ScaleX * ox;
        }
    }
    redraw(false);
}

void BondSiteController::ApplySDP()
{
    ProgramState &s = services_.state;
    const float wire = s.Tiers[0].Wire;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        takeOffset(p.SDPOffsetX, Dat[7], half(p.X2, p.X1, s.ScaleX), wire);
        takeOffset(p.SDPOffsetY, Dat[6], half(p.Y2, p.Y1, s.ScaleY), wire);
        p.SDPUseOffset = Chk[7];
        if (p.SDPUseOffset)
            SetSDPSite(s, p);
    }
    redraw(false);
}

void BondSiteController::snapAll()
{
    SyncSnapEntries();
    for (int i = 0; i < int(PL.size()); ++i)
        SnapToTier(services_.state, i);
}

void BondSiteController::ResetGroup(int group)
{
    ProgramState &s = services_.state;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        switch (group) {
        case 0: p.SBPOffsetX = p.SBPOffsetY = 0; break;
        case 1: p.CBPOffsetX = p.CBPOffsetY = 0; break;
        case 2:
            p.BDPOffsetX = p.BDPOffsetY = 0;
            p.BDPSiteX = p.X;
            p.BDPSiteY = p.Y;
            break;
        default:
            p.SDPOffsetX = p.SDPOffsetY = 0;
            p.SDPSiteX = p.SDX;
            p.SDPSiteY = p.SDY;
            break;
        }
    }
    if (group <= 1)
        snapAll();
    static constexpr int useBox[] = {0, 1, 6, 7};
    Chk[size_t(useBox[group])] = false;
    SyncSnapEntries();
}

void BondSiteController::ResetTab(int tab)
{
    ProgramState &s = services_.state;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        DiePad &p = s.Pads[size_t(i)];
        if (tab == 0) {
            p.SBPOffsetX = p.SBPOffsetY = p.CBPOffsetX = p.CBPOffsetY = 0;
            p.SBPUseOffset = p.CBPUseOffset = false;
        } else {
            p.SDPOffsetX = p.SDPOffsetY = 0;
            p.SDPSiteX = p.SDX;
            p.SDPSiteY = p.SDY;
            p.BDPOffsetX = p.BDPOffsetY = 0;
            p.BDPSiteX = p.X;
            p.BDPSiteY = p.Y;
            p.SDPUseOffset = p.BDPUseOffset = false;
        }
    }
    if (tab == 0)
        snapAll();
}

void BondSiteController::HandleBondSiteButton(int index)
{
    if (index < 0 || index >= ButtonCount)
        return;
    SyncList();
    ProgramState &s = services_.state;
    const auto listAllOfTab1 = [&](auto &&wanted) {
        for (int i = 0; i < int(s.Pads.size()) && i < int(PL.size()); ++i)
            select(i, wanted(s.Pads[size_t(i)]));
        PlLstUD1();
        PLCurrent = PL.empty() ? -1 : 0;
        redraw(true);
        log(QStringLiteral("BSEBS>BondSiteEditorListAll="));
    };
    const auto namedBy = [&](const QString &name, bool first, Qt::CaseSensitivity cs) {
        for (const NamePair &st : s.Stitches)
            if ((first ? st.Name1 : st.Name2).compare(name, cs) == 0)
                return true;
        return false;
    };
    switch (index) {
    case 0:
        for (int i = 0; i < int(PL.size()); ++i) {
            const auto t = PadTierIndex(s.Pads[size_t(i)]);
            select(i, !s.Pads[size_t(i)].Tier.isEmpty() && t && Chk[size_t(*t + 2)]);
        }
        break;
    case 1: ResetGroup(1); break;
    case 2: ApplyCBP(); break;
    case 3: ApplySBP(); break;
    case 4: ResetGroup(0); break;
    case 5:
        for (int i = 0; i < int(PL.size()); ++i)
            select(i, !s.Pads[size_t(i)].SDPad);
        break;
    case 6:
    case 10:
        InGlobalApply = true;
        HandleBondSiteButton(index == 6 ? 2 : 15);
        HandleBondSiteButton(index == 6 ? 3 : 12);
        Changed();
        return;
    case 7: ResetTab(0); break;
    case 8: {
        const bool any = Chk[2] || Chk[3] || Chk[4] || Chk[5];
        for (int i = 2; i <= 5; ++i)
            Chk[size_t(i)] = !any;
        break;
    }
    case 9: ResetTab(1); break;
    case 11:
        listAllOfTab1([&](const DiePad &p) { return p.SDPad && namedBy(p.PadName, true, Qt::CaseSensitive); });
        break;
    case 12: ApplyBDP(); break;
    case 13: ResetGroup(2); break;
    case 14: ResetGroup(3); break;
    case 15: ApplySDP(); break;
    case 16:
        listAllOfTab1([&](const DiePad &p) {
            return p.SDPad ? !p.Tier.isEmpty() : namedBy(p.PadName, false, Qt::CaseInsensitive);
        });
        break;
    default: // 17, 18
        unselectAll();
        break;
    }
    if (InGlobalApply) {
        InGlobalApply = false;
        return;
    }
    if (APT == 0)
        PlLstUD0();
    else
        PlLstUD1();
    static constexpr bool toLineZero[ButtonCount] = {true, true, false, false, true, true, false, true, false, true,
                                                     false, true, false, true, true, false, true, true, true};
    if (toLineZero[index])
        PLCurrent = PL.empty() ? -1 : 0;
    redraw(false);
    SyncSnapEntries();
    Changed();
}

QString BondSiteController::TierList() const
{
    QStringList tiers;
    for (int i = 2; i <= 5; ++i)
        if (Chk[size_t(i)])
            tiers << QString::number(i - 1);
    return tiers.join(QLatin1Char(':'));
}

void BondSiteController::Chk_MU(int index)
{
    const auto yesNo = [this](int box) { return Chk[size_t(box)] ? QStringLiteral(" Yes") : QStringLiteral(" No"); };
    switch (index) {
    case 0:
        HandleBondSiteButton(3);
        log(QStringLiteral("BSECS>BondSiteEditorUse=SU") + yesNo(0));
        break;
    case 1:
        HandleBondSiteButton(2);
        log(QStringLiteral("BSECS>BondSiteEditorUse=CU") + yesNo(1));
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        log(QStringLiteral("BSECS>BondSiteEditorTier=ST ") + TierList());
        break;
    case 6:
        HandleBondSiteButton(12);
        log(QStringLiteral("BSEBS>BondSiteEditorUse=BU") + yesNo(6));
        break;
    case 7:
        HandleBondSiteButton(15);
        log(QStringLiteral("BSEBS>BondSiteEditorUse=SU") + yesNo(7));
        break;
    default:
        break;
    }
    SyncSnapEntries();
    Changed();
}

void BondSiteController::APT_MU()
{
    SyncList();
    if (APT == 1 && services_.state.SD_FileName.isEmpty()) {
        APT = 0;
    } else if (APT == 0) {
        log(QStringLiteral("BSECS>BondSiteEditorCBP:SBP"));
        FocusDat(0);
    } else {
        log(QStringLiteral("BSEBS>BondSiteEditorBDP:SDP"));
        FocusDat(7);
    }
    unselectAll();
    PLCurrent = PL.empty() ? -1 : 0;
    Pic.clear();
    redraw(true);
    Changed();
}

void BondSiteController::ButtonPressed(int index)
{
    const auto check = [this](int box) {
        if (!Chk[size_t(box)])
            Chk[size_t(box)] = true;
    };
    switch (index) {
    case 2: check(1); break;
    case 3: check(0); break;
    case 6: check(1); check(0); break;
    case 10: check(6); check(7); break;
    case 12: check(6); break;
    case 15: check(7); break;
    default: break;
    }
    SyncSnapEntries();
    Changed();
}

QString BondSiteController::ButtonLine(int index) const
{
    switch (index) {
    case 0: return QStringLiteral("BSECS>BondSiteEditorListTier=SLT ") + TierList();
    case 1: return QStringLiteral("BSECS>BondSiteEditorReset=CRESET");
    case 2: return QStringLiteral("BSECS>BondSiteEditorApply=CAPPLY");
    case 3: return QStringLiteral("BSECS>BondSiteEditorApply=SAPPLY");
    case 4: return QStringLiteral("BSECS>BondSiteEditorReset=SRESET");
    case 5: return QStringLiteral("BSECS>BondSiteEditorListAll=CLA");
    case 6: return QStringLiteral("BSECS>BondSiteEditorApply=APPLY");
    case 7: return QStringLiteral("BSECS>BondSiteEditorReset=RESET");
    case 8: return QStringLiteral("BSECS>BondSiteEditorTier=ST ") + TierList();
    case 9: return QStringLiteral("BSEBS>BondSiteEditorReset=RESET");
    case 10: return QStringLiteral("BSEBS>BondSiteEditorApply=APPLY");
    case 11: return QStringLiteral("BSEBS>BondSiteEditorListAll=BLA");
    case 12: return QStringLiteral("BSEBS>BondSiteEditorApply=BAPPLY");
    case 13: return QStringLiteral("BSEBS>BondSiteEditorReset=BRESET");
    case 14: return QStringLiteral("BSEBS>BondSiteEditorReset=SRESET");
    case 15: return QStringLiteral("BSEBS>BondSiteEditorApply=SAPPLY");
    case 16: return QStringLiteral("BSEBS>BondSiteEditorListAll=SLA");
    case 17: return QStringLiteral("BSEBS>BondSiteEditorClear=CLEAR");
    case 18: return QStringLiteral("BSECS>BondSiteEditorClear=CLEAR");
    default: return QString();
    }
}

void BondSiteController::ButtonReleased(int index)
{
    redraw(true);
    const QString line = ButtonLine(index);
    if (!line.isEmpty())
        log(line);
}

void BondSiteController::FocusDat(int index)
{
    if (index == 0 && APT == 1)
        index = 7;
    else if (index == 7 && APT == 0)
        index = 0;
    if (FocusedDat >= 0 && FocusedDat != index)
        DatLostFocus();
    FocusedDat = index;
    QString &box = Dat[size_t(index)];
    box = FormatNumber(TextToNumber(box), services_.state.DiePrecision);
    TD = box;
    Changed();
}

void BondSiteController::DatLostFocus()
{
    if (FocusedDat < 0)
        return;
    const int index = FocusedDat;
    FocusedDat = -1;
    QString &box = Dat[size_t(index)];
    box = FormatNumber(TextToNumber(box), services_.state.DiePrecision);
    if (box != TD)
        LogBondSiteValue(index);
    SyncSnapEntries();
}

void BondSiteController::DatEnter(int index)
{
    // Enter moves on: X to Y, Y to its frame's Apply (a button: the box just loses the focus).
    static constexpr int next[8] = {1, -1, 3, -1, 5, -1, -1, 6};
    if (next[index] >= 0)
        FocusDat(next[index]);
    else
        DatLostFocus();
}

void BondSiteController::LogBondSiteValue(int index)
{
    static const char *const prefix[8] = {
        "BSECS>BondSiteEditorSBP_X=SX ", "BSECS>BondSiteEditorSBP_Y=SY ", "BSECS>BondSiteEditorCBP_X=CX ",
        "BSECS>BondSiteEditorCBP_Y=CY ", "BSEBS>BondSiteEditorBDP_X=BX ", "BSEBS>BondSiteEditorBDP_Y=BY ",
        "BSEBS>BondSiteEditorSDP_Y=SY ", "BSEBS>BondSiteEditorSDP_X=SX ",
    };
    if (Dat[size_t(index)] == TD)
        return;
    TD = Dat[size_t(index)];
    log(QString::fromLatin1(prefix[index]) + TD);
}

void BondSiteController::Escape()
{
    unselectAll();
    PLCurrent = PL.empty() ? -1 : 0;
    redraw(true);
    for (int i = 0; i < 4; ++i)
        Dat[size_t(i)].clear();
    Chk[0] = Chk[1] = false;
    Pic.clear();
    SyncSnapEntries();
    Changed();
}

} // namespace tess
