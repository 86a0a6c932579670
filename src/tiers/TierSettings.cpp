/*
 * Applies changes to the fan-out tiers and logs each as a command line that can be replayed. Two
 * tables tie every field and option to its short code and log text; the lookups by code and the
 * setters read the same tables. A setter checks its input, stores the value, writes the log line
 * and then re-places the bond pads or redraws. MoveToTier puts the selected pads on another tier,
 * and FanOutCommand opens the fan-out window once CheckDRC0 finds the active tiers filled in.
 */
#include "tiers/TierSettings.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "tiers/AssignController.h"
#include "tiers/Snap.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace tess {

namespace {

// The log line is the text here, the tier counted from 1, a blank and the value: 250 for the first
// tier's distance gives FOTD>FanOutTierDistance=1 250. The flag at the end marks the fields that
// refuse 0; the others accept it.
const std::array<TierFieldInfo, 10> kFields{{
    {TierField::Dist, "FOTD", "FOTD>FanOutTierDistance=", false},
    {TierField::Bulge, "FOTB", "FOTB>FanOutTierBulge=", false},
    {TierField::BPW, "FOPW", "FOPW>FanOutPadWidth=", true},
    {TierField::BPH, "FOPH", "FOPH>FanOutPadHeight=", true},
    {TierField::Wire, "FOWW", "FOWW>FanOutWireWidth=", true},
    {TierField::W2W, "FOW2W", "FOW2W>FanOutWire2Wire=", false},
    {TierField::W2P, "FOW2P", "FOW2P>FanOutWireToPad=", false},
    {TierField::P2P, "FOP2P", "FOP2P>FanOutPadToPad=", false},
    {TierField::MaxLen, "FOMWL", "FOMWL>FanOutMaxWireLength=", false},
    {TierField::MaxAngle, "FOMWA", "FOMWA>FanOutMaxWireAngle=", false},
}};

const char *const kYesNo[] = {"Yes", "No"};
const char *const kFlatArc[] = {"Flat", "Arc"};
const char *const kTypes[] = {"Power", "Ground", "Signal"};
const char *const kStyles[] = {"Ring", "Guide"};
const char *const kOrient[] = {"Ortho", "Angle"};
const char *const kEnds[] = {"Flat", "Round"};

// Letters and words run in parallel: choice 1 of Type is the letter G and the word Ground.
// SetTierOption checks a choice against the number of letters alone, so a word list must be at
// least as long.
const std::array<TierOptionInfo, 6> kOptions{{
    {TierOption::Active, "FOTA", "FOTA>FanOutTierActive=", "YN", kYesNo},
    {TierOption::Shape, "FOTSH", "FOTSH>FanOutTierShape=", "FA", kFlatArc},
    {TierOption::Type, "FOTT", "FOTT>FanOutTierType=", "PGS", kTypes},
    {TierOption::Style, "FOTST", "FOTST>FanOutTierStyle=", "RG", kStyles},
    {TierOption::Orient, "FOPO", "FOPO>FanOutPadOrient=", "OA", kOrient},
    {TierOption::Ends, "FOPE", "FOPE>FanOutPadEnds=", "FR", kEnds},
}};

// The field itself, for reading (const Tier) and for writing alike.
template <typename T>
auto &fieldOf(T &t, TierField f)
{
    switch (f) {
    case TierField::Dist: return t.Dist;
    case TierField::Bulge: return t.Bulge;
    case TierField::BPW: return t.BPW;
    case TierField::BPH: return t.BPH;
    case TierField::Wire: return t.Wire;
    case TierField::W2W: return t.W2W;
    case TierField::W2P: return t.W2P;
    case TierField::P2P: return t.P2P;
    case TierField::MaxLen: return t.MaxLen;
    // Leaves the switch for the return below it, so that every path hands back a reference.
    case TierField::MaxAngle: break;
    }
    return t.MaxAngle;
}

} // namespace

float TierFieldValue(const Tier &t, TierField f)
{
    return fieldOf(t, f);
}

std::optional<TierFieldInfo> TierFieldForCode(const QString &code)
{
    // Codes must match whole and in capitals.
    for (const TierFieldInfo &f : kFields)
        if (code == QLatin1String(f.code))
            return f;
    return std::nullopt;
}

std::optional<TierOptionInfo> TierOptionForCode(const QString &code)
{
    for (const TierOptionInfo &o : kOptions)
        if (code == QLatin1String(o.code))
            return o;
    return std::nullopt;
}

void UpdateTierRing(ProgramState &s, int tier)
{
    // The ring is the die outline widened by the distance on all four sides: an outline from 100
    // to 500 with scale 2 and Dist 30 gives 40 to 560. The index is not checked here, so callers
    // pass one already in range.
    Tier &t = s.Tiers[size_t(tier)];
    t.RingX1 = s.DieOutlineSX - s.ScaleX * t.Dist;
    t.RingX2 = s.DieOutlineEX + s.ScaleX * t.Dist;
    t.RingY1 = s.DieOutlineSY - s.ScaleY * t.Dist;
    t.RingY2 = s.DieOutlineEY + s.ScaleY * t.Dist;
}

TierCommitResult CommitTierValue(const Services &sv, int tier, TierField field, const QString &text)
{
    ProgramState &s = sv.state;
    if (tier < 0 || tier >= TierCount)
        return {};
    const TierFieldInfo *info = nullptr;
    for (const TierFieldInfo &f : kFields)
        if (f.field == field)
            info = &f;
    // The comparisons below are written as negations so that a NaN is refused as well.
    const float typed = TextToNumber(text);
    // A number too large for a float reads 0: refused rather than stored as 0.
    if (!info || NumberTextBeyondFloat(text) || (info->mustBePositive ? !(typed > 0) : !(typed >= 0)))
        return {};
    // A new distance recomputes the scales from the die size, so a missing size is refused before
    // anything is stored.
    const float width = TextToNumber(s.DieWidth), height = TextToNumber(s.DieHeight);
    if (field == TierField::Dist && (width == 0 || height == 0))
        return {};
    Tier &t = s.Tiers[size_t(tier)];
    // The value as the tier page shows it: in the project's precision; that is what is logged,
    // so that is what is stored.
    const QString shown = FormatNumber(typed, s.DiePrecision);
    // The texts are compared, not the numbers: at two decimals, 1.204 typed over 1.2 counts as
    // unchanged and is neither stored nor logged.
    if (shown == FormatNumber(fieldOf(t, field), s.DiePrecision))
        return {TierCommit::Unchanged, shown};
    const float value = TextToNumber(shown);
    // Rounding can turn a small positive entry into 0: at two decimals 0.004 passes the first
    // check and is refused here.
    if (info->mustBePositive && !(value > 0))
        return {};
    fieldOf(t, field) = value;
    LogCommand(sv, QLatin1String(info->line) + QString::number(tier + 1) + QLatin1Char(' ') + shown);
    if (field == TierField::Dist) {
        // The scales come before the ring, which is computed from them, and before the snap below.
        s.ScaleX = (s.DieOutlineEX - s.DieOutlineSX) / width;
        s.ScaleY = (s.DieOutlineEY - s.DieOutlineSY) / height;
        UpdateTierRing(s, tier);
    }
    // A new distance or bulge moves every ring: the snap buttons come up, as for Snap to Tier.
    if (field == TierField::Dist || field == TierField::Bulge)
        sv.view.showSnapSet();
    // All pads are placed again, not just those on this tier.
    SnapBondPadsToTier(s, sv.view, QStringLiteral("A"));
    return {TierCommit::Stored, shown};
}

void SetTierOption(const Services &sv, int tier, TierOption option, int choice)
{
    ProgramState &s = sv.state;
    if (tier < 0 || tier >= TierCount)
        return;
    Tier &t = s.Tiers[size_t(tier)];
    const TierOptionInfo *info = nullptr;
    for (const TierOptionInfo &o : kOptions)
        if (o.option == option)
            info = &o;
    if (!info || choice < 0 || choice >= int(qstrlen(info->letters)))
        return;
    const QString word = QLatin1String(info->words[choice]);
    bool snap = false;
    switch (option) {
    case TierOption::Active:
        // Off is stored as an empty text. Switching a tier off leaves its type and ring as they
        // were.
        t.Active = choice == 0 ? QStringLiteral("Y") : QString();
        if (choice == 0) {
            // The tier page shows Signal for a type that is none of the three: the tier made
            // active holds what its page shows, so that the pads put on it get that type.
            if (t.Net != QLatin1String("Power") && t.Net != QLatin1String("Ground") && t.Net != QLatin1String("Signal"))
                t.Net = QStringLiteral("Signal");
            UpdateTierRing(s, tier);
        }
        break;
    case TierOption::Shape:
        t.FlatArc = word;
        snap = true;
        break;
    case TierOption::Type:
        t.Net = word;
        break;
    case TierOption::Style:
        // A ring also forces round ends, which the log line does not mention; replaying the choice
        // through here sets them again. Going back to Guide clears the ring but leaves the ends
        // round.
        if (choice == 0) {
            t.PadRing = word;
            t.BPEnds = QStringLiteral("Round");
        } else {
            t.PadRing.clear();
        }
        break;
    case TierOption::Orient:
        // Angle is stored as an empty text, not as its word.
        t.OrthoAngle = choice == 0 ? word : QString();
        break;
    case TierOption::Ends:
        t.BPEnds = word;
        break;
    }
    LogCommand(sv, QLatin1String(info->line) + QString::number(tier + 1) + QLatin1Char(' ') + word);
    // Shape alone moves bond pads; the other options need no more than a redraw.
    if (snap) {
        sv.view.showSnapSet();
        SnapBondPadsToTier(s, sv.view, QStringLiteral("A"));
    } else {
        sv.view.drawBackgroundLayer();
        sv.view.drawDieData();
    }
}

void MoveToTier(const Services &sv, int n)
{
    ProgramState &s = sv.state;
    // Tiers count from 1 in the command and from 0 in the pad: moving to tier 2 stores the text 1.
    const QString tier = QString::number(n - 1);
    QStringList names;
    QSet<QString> unmoved;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (p.Selected.isEmpty()) {
            // Names are gathered over the whole list and compared after the loop, since a namesake
            // may stand before or after the moved pad.
            unmoved.insert(p.PadName);
            continue;
        }
        p.Tier = tier;
        SnapToTier(s, i);
        names << p.PadName;
    }
    // A moved pad's name that an unmoved pad bears too (a manual renumbering may give one)
    // would move that pad as well on replay: the line then names none and moves the selection,
    // which the lines before it rebuilt.
    const bool shared = std::any_of(names.cbegin(), names.cend(),
                                    [&unmoved](const QString &name) { return unmoved.contains(name); });
    LogCommand(sv, QStringLiteral("WBPMT>MoveToTier=") + QString::number(n) + QLatin1Char(' ')
                       + (shared ? QString() : CommandArgList(names)));
    AssignController::UpdateTierType(s);
    // SnapToTier above placed the pads across their side only; this pass also gives their boxes
    // the new tier's width along it.
    SnapBondPadsToTier(s, sv.view, QStringLiteral("S"));
}

bool CheckDRC0(const Services &sv)
{
    bool ok = true;
    // The loop runs through all tiers without stopping, so several bad values still bring up a
    // single message. With no active tier the check passes.
    for (const Tier &t : sv.state.Tiers) {
        if (!t.isActive())
            continue;
        // Zero and below both mean "not set": the message asks for values above 0.
        for (float v : {t.W2P, t.P2P, t.BPW, t.BPH})
            if (!(v > 0))
                ok = false;
    }
    if (!ok)
        sv.prompter.message(QString::fromLatin1(kDrcMessage), QStringLiteral("Fanout Error"), MsgIcon::Information);
    return ok;
}

bool FanOutCommand(const Services &sv, const std::function<bool()> &windowAvailable,
                   const std::function<void()> &showWindow)
{
    if (!CheckDRC0(sv))
        return false;
    // Checked before logging, so a command that could not open the window leaves no line in the
    // log. An empty function counts as no window, while an empty showWindow is merely skipped.
    if (!windowAvailable || !windowAvailable())
        return false;
    LogCommand(sv, QStringLiteral("FO>FanOut"));
    if (showWindow)
        showWindow();
    return true;
}

} // namespace tess
