// The read-out of the pads chosen in the Bond Site Editor's list: the value boxes and the
// sketch of the average pad pair with its bond sites.

#include "editors/BondSiteController.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// Sizes measured relative to the pad's edge, so that pads from different sides can be summed and
// averaged. The same type holds one pad, a running sum and the average.
struct Extents {
    double along = 0, across = 0;
};

// A box 60 wide and 20 high is 60 along and 20 across on edge T or B, but 20 along and 60 across
// on another edge. A pad with no edge falls in the second case.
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
    // The centre cross reaches an eighth of the box width to each side, and uses that same length
    // vertically, so its arms stay equal on a flat box.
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
    // One factor serves both pads, which keeps their relative sizes true; the site points and wire
    // circles must be multiplied by it as well.
    double k = 0;
    QPointF nearCentre, farCentre;
};
bool sketch(BondSiteSketch &pic, Extents nearE, int nearCount, Extents farE, int farCount, Layout &out)
{
    pic.clear();
    const double W = BondSiteController::StripWidth, H = BondSiteController::StripHeight;
    // Far pads count towards the scale only when there are some, as their average means nothing
    // otherwise.
    const double widest = std::max(nearE.along, farCount > 0 ? farE.along : 0.0);
    // Written as a negated test so that a NaN is refused together with zero; the second half stops
    // an infinite extent, which would give a scale of zero.
    if (!(widest > 0) || !std::isfinite(widest))
        return false;
    // The wider pad fills the strip. On a strip 200 wide with a widest extent of 50, k is 4, so a
    // near pad 40 along is drawn 160 wide and starts at 20.
    out.k = W / widest;
    const double k = out.k;
    const double x1 = (W - k * nearE.along) / 2;
    box(pic, x1, H - k * nearE.across, x1 + k * nearE.along, H, false);
    out.nearCentre = QPointF(x1 + k * nearE.along / 2, H - k * nearE.across / 2);
    if (farCount > 0) {
        const double f1 = (W - k * farE.along) / 2;
        // Diagonals cross out the far box when the two counts differ, which shows that the chosen
        // pads do not pair up one to one.
        box(pic, f1, 0, f1 + k * farE.along, k * farE.across, nearCount != farCount);
        out.farCentre = QPointF(f1 + k * farE.along / 2, k * farE.across / 2);
    }
    return true;
}

} // namespace

// Two kinds of pad are averaged: those on the base die give the near box, those with a tier give
// the far box. One pair fills the boxes directly; a larger choice is compared value by value, and
// only what all agree on is shown.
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
            // Selected is rewritten for every line because the comparison further down walks
            // s.Pads by this mark and not by the list.
            p.Selected.clear();
            continue;
        }
        p.Selected = QStringLiteral("Y");
        if (!p.SDPad) {
            ++n;
            diePad = i;
            add(die, extents(p.Edge, p.X1, p.Y1, p.X2, p.Y2));
        }
        // A base-die pad with a tier is counted in both n and m, so choosing that single pad
        // already gives the one-to-one case.
        if (!p.Tier.isEmpty()) {
            ++m;
            tieredPad = i;
            add(bond, extents(p.Edge, p.WBPX1, p.WBPY1, p.WBPX2, p.WBPY2));
        }
    }
    // Leaving here also guarantees that the averages below are not divided by zero.
    if (n == 0) {
        Pic.clear();
        return;
    }
    if (PLCurrent < 0) { // no current line: nothing to read out
        Pic.clear();
        // Only the first four boxes and two ticks belong to this read-out; boxes 4 to 7 are filled
        // by PlLstUD1.
        for (int i = 0; i < 4; ++i)
            Dat[size_t(i)].clear();
        Chk[0] = Chk[1] = false;
        return;
    }
    Layout at;
    const bool drawn = sketch(Pic, {die.along / n, die.across / n}, n,
                              m > 0 ? Extents{bond.along / m, bond.across / m} : Extents{}, m, at);
    // Y is subtracted because the sketch's Y grows downwards, so a positive offset goes up. With
    // ScaleX 2, an offset of 3 and k 4, the point moves 24 to the right; an offset not in use
    // leaves it at the centre.
    const auto site = [&](QPointF c, float ox, float oy, bool use) {
        return use ? QPointF(c.x() + s.ScaleX * ox * at.k, c.y() - s.ScaleY * oy * at.k) : c;
    };
    // Half the first tier's wire, brought to sketch size with the mean of the two scales: scales
    // of 2, wire 1 and k 4 give a radius of 4.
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
        // The first chosen pad becomes the reference and later ones are compared with it alone.
        // That is enough, since values that all equal the first also equal each other. Stacked-die
        // pads take part for SBP but not for CBP, so the two references can be different pads.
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
    // Stands in when no pad could serve as a reference. It has to be declared before sr and cr,
    // which may refer to it until the end of the method.
    const DiePad none;
    const DiePad &sr = sbpRef ? *sbpRef : none, &cr = cbpRef ? *cbpRef : none;
    // An empty box means that the pads differ, and Apply then leaves each pad's own value alone.
    Dat[0] = differs[0] ? QString() : FormatNumber(sr.SBPOffsetX, prec);
    Dat[1] = differs[1] ? QString() : FormatNumber(sr.SBPOffsetY, prec);
    // The tick is shown only when every chosen pad has it; a mixed choice reads as off.
    Chk[0] = sr.SBPUseOffset && !differs[2];
    Dat[2] = differs[3] ? QString() : FormatNumber(cr.CBPOffsetX, prec);
    Dat[3] = differs[4] ? QString() : FormatNumber(cr.CBPOffsetY, prec);
    Chk[1] = cr.CBPUseOffset && !differs[5];
    const bool agree = std::none_of(differs.begin(), differs.end(), [](bool d) { return d; });
    // With several pads the line stands for all of them, so it is drawn only when no value
    // differs, and without the wire circles of the single pair.
    if (agree && m > 0 && drawn) {
        const QPointF a = site(at.nearCentre, cr.CBPOffsetX, cr.CBPOffsetY, cr.CBPUseOffset);
        const QPointF b = site(at.farCentre, sr.SBPOffsetX, sr.SBPOffsetY, sr.SBPUseOffset);
        Pic.lines.push_back({QLineF(a, b), 1});
    }
    SyncSnapEntries();
}

// Follows the stitches from each chosen pad to its other end and chooses that too. A stacked-die
// pad is looked for as Name1 and a base-die pad as Name2, the order in which StitchPins stores
// them. Returns true when a partner was not yet chosen.
bool BondSiteController::checkStitchPartners()
{
    SyncList();
    ProgramState &s = services_.state;
    // With duplicate names the first pad wins; -1 means that no pad has the name.
    const auto firstNamed = [&](const QString &n) {
        for (int i = 0; i < int(s.Pads.size()); ++i)
            if (s.Pads[size_t(i)].PadName == n)
                return i;
        return -1;
    };
    bool added = false;
    for (int i = 0; i < int(PL.size()); ++i) {
        if (!PL[size_t(i)].checked)
            continue;
        const DiePad &p = s.Pads[size_t(i)];
        for (const NamePair &st : s.Stitches) {
            const int partner = p.SDPad ? (st.Name1 == p.PadName ? firstNamed(st.Name2) : -1)
                                        : (st.Name2 == p.PadName ? firstNamed(st.Name1) : -1);
            if (partner >= 0) {
                // The tick has to be read before select is called, or a newly added partner could
                // look as if it had been chosen already.
                added = added || !PL[size_t(partner)].checked;
                select(partner, true);
                // One partner per pad: the first stitch whose other end exists. A stitch naming an
                // absent pad does not stop the search.
                break;
            }
        }
    }
    return added;
}

// Partners are added before anything is counted, so clicking either end of a stitch gives a base
// pad and a stacked pad and can reach the one-to-one case below.
void BondSiteController::PlLstUD1()
{
    checkStitchPartners();
    ProgramState &s = services_.state;
    const QString &prec = s.DiePrecision;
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
            // Stacked pads are measured by their SDBox corners, base pads by X1 to Y2.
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
    // Each average is taken only if its count is above zero, as here either kind may be missing.
    const bool drawn = sketch(Pic, nb > 0 ? Extents{base.along / nb, base.across / nb} : Extents{}, nb,
                              ns > 0 ? Extents{stacked.along / ns, stacked.across / ns} : Extents{}, ns, at);
    const auto site = [&](QPointF c, float ox, float oy, bool use) {
        return use ? QPointF(c.x() + s.ScaleX * ox * at.k, c.y() - s.ScaleY * oy * at.k) : c;
    };
    const double r = (s.ScaleX + s.ScaleY) / 2.0 * s.Tiers[0].Wire / 2 * at.k;
    const auto drawPair = [&](const DiePad &bdp, const DiePad &sdp) {
        if (!drawn)
            return;
        // The stored BDP Y has its sign turned, so it is turned back before site subtracts it:
        // stored -5 is drawn 5 up, just as the box reads.
        const QPointF a = site(at.nearCentre, bdp.BDPOffsetX, -bdp.BDPOffsetY, bdp.BDPUseOffset);
        const QPointF b = site(at.farCentre, sdp.SDPOffsetX, sdp.SDPOffsetY, sdp.SDPUseOffset);
        Pic.lines.push_back({QLineF(a, b), 1});
        Pic.circles.push_back({a, r});
        Pic.circles.push_back({b, r});
    };
    // The box numbers must match those that ApplyBDP and ApplySDP read, including X in 7 and Y in
    // 6 for SDP.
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
    // All boxes are filled from the references first and those that differ are emptied afterwards;
    // the other way round the blanks would be overwritten.
    show(br, sr);
    // Unequal counts also empty the SDP boxes, even when the stacked pads agree among themselves.
    if (differs[0] || ns != nb)
        Dat[7].clear();
    if (differs[1] || ns != nb)
        Dat[6].clear();
    if (differs[3])
        Dat[4].clear();
    if (differs[4])
        Dat[5].clear();
    // Replaces the ticks set by show, which knows only the two reference pads.
    Chk[7] = sr.SDPUseOffset && !differs[2];
    Chk[6] = br.BDPUseOffset && !differs[5];
    const bool agree = std::none_of(differs.begin(), differs.end(), [](bool d) { return d; });
    // A common line needs equal counts, at least one pair and no differing value.
    if (agree && ns == nb && ns > 0)
        drawPair(br, sr);
}

} // namespace tess
