/*
 * Runs the pad list, value boxes, check boxes and buttons of the bond site window. Line i of PL
 * stands for pad i of the shared state, and select writes both sides, so handlers that index pads
 * by line rely on SyncList having matched the two. A list release or a button changes the
 * selection or the offsets, then runs the read-out of the current tab, redraws and calls Changed.
 * User actions are also logged as command lines, prefixed BSECS for the CBP:SBP tab and BSEBS for
 * BDP:SDP. SyncSnapEntries passes the CBP entries on to the snapping.
 */
#include "editors/BondSiteController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "tiers/Snap.h"

namespace tess {

// The flag has to sit in a named local: an unnamed temporary would end before drawDieData runs.
void BondSiteController::redraw(bool noClear)
{
    ScopedValue<bool> nc(services_.state.NoClear[0], noClear);
    services_.view.drawDieData();
}

// Tiers are stored from zero and shown from one: Tier "0" of pad 7 reads "1 - 7". A pad without a
// tier gets a blank in place of the number.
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

bool BondSiteController::lineShows(const QString &text, const DiePad &p) const
{
    // Without building the line, for the usual tiers: "  - 7", "2 - 7".
    const QString &name = p.PadName;
    // The size test comes first, so the slices below cannot run past the text. A text that does
    // not have the one-character form is compared with the fully built line.
    if (text.size() != name.size() + 4 || !QStringView(text).sliced(4).startsWith(name)
        || QStringView(text).sliced(1, 3) != QLatin1String(" - "))
        return text == lineText(p);
    if (p.Tier.isEmpty())
        return text.front() == u' ';
    // Stops at tier "8", which shows as "9". Tier "9" shows as "10", two characters, and needs the
    // full comparison.
    if (p.Tier.size() == 1 && p.Tier.front() >= u'0' && p.Tier.front() <= u'8')
        return text.front() == QChar(p.Tier.front().unicode() + 1);
    return text == lineText(p);
}

// Compares the texts only. A changed selection does not rebuild the list; follow corrects the
// check marks line by line.
bool BondSiteController::SyncList()
{
    const auto &pads = services_.state.Pads;
    bool same = PL.size() == pads.size();
    for (size_t i = 0; same && i < pads.size(); ++i)
        same = lineShows(PL[i].text, pads[i]);
    if (!same)
        fillList();
    return !same;
}

bool BondSiteController::follow()
{
    bool changed = SyncList();
    // A line is checked while its pad is selected, however the selection changed.
    const auto &pads = services_.state.Pads;
    // Equality means disagreement here: checked while Selected is empty, or unchecked while it is
    // set. Flipping the mark therefore brings the line back in step with its pad.
    for (size_t i = 0; i < PL.size() && i < pads.size(); ++i)
        if (PL[i].checked == pads[i].Selected.isEmpty()) {
            PL[i].checked = !PL[i].checked;
            changed = true;
        }
    return changed;
}

// Copies rather than links, so each handler that changes Dat[2], Dat[3] or Chk[1] has to call this
// afterwards, or the snapping goes on with the old values.
void BondSiteController::SyncSnapEntries()
{
    auto &e = services_.state.BondSiteEditor;
    e.Open = loaded;
    e.CBPOffsetX = Dat[2];
    e.CBPOffsetY = Dat[3];
    e.CBPUseOffset = Chk[1];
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

// The fields are reset before InitBondSiteEditor, because that ends by handing Chk[1] to the
// snapping and telling the window to refresh.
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

// A pad counts as stitched when its name stands at either end of a stitch.
bool BondSiteController::stitched(const DiePad &p) const
{
    for (const NamePair &st : services_.state.Stitches)
        if (st.Name1 == p.PadName || st.Name2 == p.PadName)
            return true;
    return false;
}

// On the BDP:SDP tab the modifiers make no difference. On CBP:SBP a plain click takes only pads
// with a tier, while Shift or Ctrl also lets in a stacked-die pad that has none.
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

// Indexes Pads by the length of PL, so the list must not be longer than the pads.
void BondSiteController::unselectAll()
{
    for (int i = 0; i < int(PL.size()); ++i)
        select(i, false);
}

// Applies the click rules to the current line, then runs the read-out, logs and redraws. A plain
// click leaves at most that line selected before the read-out; with a modifier, the other lines
// keep their state.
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
            // A refused line stays unselected, so a plain click on it empties the selection.
            if (accepted(c, 0))
                select(c, true);
        } else if (modifiers == 1 || (modifiers == 2 && PL[size_t(c)].checked)) {
            // A refused line is unchecked on the BDP:SDP tab but left as it is on CBP:SBP.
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
            // The stitch partner goes too, because the BDP:SDP read-out checks the partners of
            // checked lines and would bring this line back. Only the first stitch whose other end
            // is a known pad counts: with a stitch A to B, clearing B also clears A.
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
    // Collected after the read-out, so the logged names include the stitch partners it added.
    QStringList names;
    for (const DiePad &p : s.Pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    log((APT == 0 ? QStringLiteral("BSECS>BondSiteEditor=L ") : QStringLiteral("BSEBS>BondSiteEditor=L "))
        + CommandArgList(names));
    redraw(true);
    Changed();
}

// Runs one button's action, then the shared tail: read-out, current line, redraw and snapping
// entries. The global Apply buttons call this method again for their two halves.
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
    switch (index) {
    case 0:
        for (int i = 0; i < int(PL.size()); ++i) {
            const auto t = PadTierIndex(s.Pads[size_t(i)]);
            // Tier index 0 is governed by box 2, index 1 by box 3 and so on. Pads without a tier,
            // or whose tier gives no index, are unselected.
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
        // The first nested call sees the flag, clears it and returns before the read-out, which
        // would otherwise refill the value boxes before the second Apply has used them. The second
        // call finds the flag cleared and runs the tail once for both.
        InGlobalApply = true;
        HandleBondSiteButton(index == 6 ? 2 : 15);
        HandleBondSiteButton(index == 6 ? 3 : 12);
        Changed();
        return;
    case 7: ResetTab(0); break;
    case 8: {
        // Any ticked tier box clears all four, and only when none is ticked are all set. With
        // tiers 1 and 3 ticked, the first press clears them and the second ticks 1 to 4.
        const bool any = Chk[2] || Chk[3] || Chk[4] || Chk[5];
        for (int i = 2; i <= 5; ++i)
            Chk[size_t(i)] = !any;
        break;
    }
    case 9: ResetTab(1); break;
    case 11:
        // The name set is built once, when the lambda is made, and not again for each pad.
        listAllOfTab1([stitched = StitchedPadNames(s, true)](const DiePad &p) {
            return p.SDPad && stitched.contains(p.PadName);
        });
        break;
    case 12: ApplyBDP(); break;
    case 13: ResetGroup(2); break;
    case 14: ResetGroup(3); break;
    case 15: ApplySDP(); break;
    case 16:
        listAllOfTab1([stitched = StitchedPadNames(s, false)](const DiePad &p) {
            return p.SDPad ? !p.Tier.isEmpty() : stitched.contains(p.PadName);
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
    // False for the Apply buttons and the tier toggle, which keep the current line. The others go
    // back to the first line, or to -1 when the list is empty.
    static constexpr bool toLineZero[ButtonCount] = {true, true, false, false, true, true, false, true, false, true,
                                                     false, true, false, true, true, false, true, true, true};
    if (toLineZero[index])
        PLCurrent = PL.empty() ? -1 : 0;
    redraw(false);
    SyncSnapEntries();
    Changed();
}

// Box i stands for tier i - 1, so box 4 alone gives "3". With no box ticked the result is empty,
// and the logged line ends after its key.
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
    // The line says the state the box was set to: the read-out after the Apply may show another
    // (a stitch partner joins the selection), and the line replays as an Apply with its word.
    const bool ticked = index >= 0 && index < int(Chk.size()) && Chk[size_t(index)];
    const auto yesNo = [ticked](int) { return ticked ? QStringLiteral(" Yes") : QStringLiteral(" No"); };
    // The BDP and SDP Apply work on the stitch pairs the read-out after them shows: a selection
    // that read-out would still grow makes the line, which a command logs twice, reach more pads
    // on its replay.
    if (index == 6 || index == 7)
        while (checkStitchPartners()) {
        }
    // A Use Offset box runs the Apply of its own group, whatever its new state: box 0 runs button
    // 3 (SBP), 1 runs 2 (CBP), 6 runs 12 (BDP) and 7 runs 15 (SDP). Tier boxes select nothing by
    // themselves; they only log the list that button 0 works from.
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

// Expects APT to hold the new tab already. The tabs accept different pads, so a completed switch
// also drops the selection, the sketch and the current line.
void BondSiteController::APT_MU()
{
    SyncList();
    if (APT == 1 && services_.state.SD_FileName.isEmpty()) {
        // The tab refused without a stacked die changes nothing, the selection included: nothing
        // is logged that could replay a change.
        APT = 0;
        Changed();
        return;
    }
    if (APT == 0) {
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

// Pressing an Apply ticks the Use Offset box of its group, and a global Apply ticks both boxes of
// its tab. Boxes are only ever set here, not cleared.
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

// SAPPLY and SRESET occur on both tabs, for SBP and for SDP, so only the BSECS or BSEBS prefix
// tells those lines apart. An unknown index gives an empty string, which ButtonReleased does not
// log.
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
    // Boxes 0 and 7 are the entry boxes of the two tabs, so a request for the one on the hidden
    // tab goes to its counterpart.
    if (index == 0 && APT == 1)
        index = 7;
    else if (index == 7 && APT == 0)
        index = 0;
    // The old box must be committed before TD is overwritten below, since TD still holds the text
    // its edit is compared with.
    if (FocusedDat >= 0 && FocusedDat != index)
        DatLostFocus();
    FocusedDat = index;
    QString &box = Dat[size_t(index)];
    box = FormatNumber(TextToNumber(box), services_.state.DiePrecision);
    TD = box;
    Changed();
}

// Commits the focused box. Its text is formatted before the comparison with TD, which was
// formatted on entry, so that both sides have the same form.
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
    // FocusDat commits the box being left. The SDP pair is stored Y first, so its X box 7 leads to
    // 6.
    if (next[index] >= 0)
        FocusDat(next[index]);
    else
        DatLostFocus();
}

// TD takes the logged text, so a second call with the same value logs nothing.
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

// A closed window needs no update, because InitBondSiteEditor formats the boxes with the current
// precision on the next load.
void BondSiteController::PrecisionChanged()
{
    if (!loaded)
        return;
    const QString &precision = services_.state.DiePrecision;
    for (QString &box : Dat)
        if (!box.isEmpty())
            box = FormatNumber(TextToNumber(box), precision);
    if (FocusedDat >= 0)
        TD = FormatNumber(TextToNumber(TD), precision);
    SyncSnapEntries();
    Changed();
}

// Empties value boxes 0 to 3 and their two Use Offset boxes; the BDP and SDP boxes and the tier
// ticks stay. The snapping is then handed empty CBP offsets with Use Offset off.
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
