#include "paddialogs/SplitJoinController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "paddialogs/PadSplit.h"
#include "tiers/Snap.h"

#include <QSet>

namespace tess {

SplitJoinController::SplitJoinController(Services services)
    : ToolWindowController(services, QStringLiteral("SplitJoin"), QStringLiteral("CBP Split and Join"), false)
{
    redrawOnDrag = true;
}

void SplitJoinController::notify()
{
    if (changed)
        changed();
}

void SplitJoinController::onLoad()
{
    PinLst.clear();
    PinLstText.clear();
    PinLstIndex = -1;
    SegmentCount.clear();
    Merge = false;
    MergeEnabled = true;
    Indx.clear();
    FillList();
    PinLstText.clear();
    log(QStringLiteral("SJ>SplitJoin"));
}

void SplitJoinController::onClose(bool)
{
    clearPadSelection();
    services_.view.drawDieData();
    log(QStringLiteral("SJCANCEL>SplitJoinCancel"));
}

void SplitJoinController::FillList()
{
    PinLst.clear();
    QSet<QString> listed;
    for (const DiePad &p : services_.state.Pads)
        if (!p.PadName.isEmpty() && !listed.contains(p.PadName)) {
            listed.insert(p.PadName);
            PinLst << p.PadName;
        }
    if (PinLstIndex >= int(PinLst.size()))
        PinLstIndex = -1;
}

bool SplitJoinController::follow()
{
    // The pads' names as the list last followed them: unchanged, nothing to do.
    const auto &pads = services_.state.Pads;
    bool same = followedNames_.size() == pads.size();
    for (size_t i = 0; same && i < pads.size(); ++i)
        same = followedNames_[i] == pads[i].PadName;
    if (same)
        return false;
    followedNames_.clear();
    followedNames_.reserve(pads.size());
    for (const DiePad &p : pads)
        followedNames_.push_back(p.PadName);
    const QStringList names = PinLst;
    FillList();
    if (PinLst == names)
        return false;
    // The entry chosen is the one of its name in the new list, if it is still there.
    PinLstIndex = PinLstText.isEmpty() ? -1 : int(PinLst.indexOf(PinLstText));
    return true;
}

void SplitJoinController::SelectSplitJoinPad()
{
    load();
    ProgramState &s = services_.state;
    int first = -1, count = 0;
    for (int i = 0; i < int(s.Pads.size()); ++i) {
        DiePad &p = s.Pads[size_t(i)];
        if (SameSplitPad(p.PadName, PinLstText)) {
            p.Selected = QStringLiteral("Y");
            if (first < 0)
                first = i;
            ++count;
        } else {
            p.Selected.clear();
        }
    }
    if (first >= 0)
        Indx = QString::number(first);
    const int shown = first >= 0 ? first : 0;
    const bool hasPad = shown < int(s.Pads.size());
    Merge = hasPad && s.Pads[size_t(shown)].MergeSBP;
    SegmentCount = QString::number(count);
    MergeEnabled = hasPad && !s.Pads[size_t(shown)].Tier.isEmpty();
    if (!MergeEnabled)
        Merge = false;
    services_.view.drawDieData();
    notify();
}

void SplitJoinController::SetChosenEntry(int index)
{
    PinLstIndex = index >= 0 && index < int(PinLst.size()) ? index : -1;
    if (PinLstIndex < 0) {
        notify();
        return;
    }
    PinLstText = PinLst[PinLstIndex];
    SelectSplitJoinPad();
}

void SplitJoinController::ListClick(int index)
{
    load();
    SetChosenEntry(index);
    if (PinLstIndex >= 0)
        log(QStringLiteral("SJCBP>SplitJoinCBP=") + CommandArg(PinLstText));
}

void SplitJoinController::ListEnter()
{
    load();
    for (int k = 0; k < int(PinLst.size()); ++k) {
        if (SameSplitPad(PinLst[k], PinLstText)) {
            SetChosenEntry(k);
            log(QStringLiteral("SJCBP>SplitJoinCBP=") + CommandArg(PinLstText));
            return;
        }
    }
    clearPadSelection();
    PinLstText.clear();
    PinLstIndex = -1;
    SegmentCount.clear();
    services_.view.drawDieData();
    notify();
}

QString SplitJoinController::normaliseCount(const QString &text)
{
    float v = TextToNumber(text);
    if (v < 1)
        v = 1;
    return QString::number(RoundHalfEven(v));
}

void SplitJoinController::SegmentCountFocusIn()
{
    SegmentCount = normaliseCount(SegmentCount);
    TD = SegmentCount;
    notify();
}

void SplitJoinController::SegmentCountFocusOut()
{
    SegmentCount = normaliseCount(SegmentCount);
    if (SegmentCount != TD)
        CommitSegmentCount();
    notify();
}

int SplitJoinController::SegmentCountEnter()
{
    return TextToNumber(SegmentCount) > 1 ? 0 : 1;
}

void SplitJoinController::CommitSegmentCount()
{
    TD = SegmentCount;
    log(QStringLiteral("SJSC>SplitJoinSegmentCount=") + SegmentCount);
}

void SplitJoinController::MergeMouseUp()
{
    log(Merge ? QStringLiteral("SJM>SplitJoinMerge=Yes") : QStringLiteral("SJM>SplitJoinMerge=No"));
}

QString SplitJoinController::buttonCount(const QString &text)
{
    const QString t = TextToNumber(text) == 0 ? QStringLiteral("1") : text;
    return PlainNumber(double(TextToNumber(t)), 6);
}

bool SplitJoinController::namesPad(int pad, const QString &listText) const
{
    const ProgramState &s = services_.state;
    return !listText.isEmpty() && pad >= 0 && pad < int(s.Pads.size())
           && SameSplitPad(s.Pads[size_t(pad)].PadName, listText);
}

bool SplitJoinController::SplitCuts(int pad, const QString &listText, const QString &count) const
{
    if (!namesPad(pad, listText))
        return false;
    const int n = RoundHalfEven(TextToNumber(buttonCount(count)));
    return n >= 2 && n <= MaxSegments && QStringLiteral("LBRT").contains(PadSideLetter(services_.state, pad));
}

bool SplitJoinController::JoinJoins(int pad, const QString &listText) const
{
    return namesPad(pad, listText) && !services_.state.Pads[size_t(pad)].SplitSuffix.isEmpty();
}

int SplitJoinController::PadChosenBy(const QString &listText) const
{
    const ProgramState &s = services_.state;
    for (int i = 0; i < int(s.Pads.size()); ++i)
        if (SameSplitPad(s.Pads[size_t(i)].PadName, listText))
            return i;
    return int(TextToNumber(Indx));
}

int SplitJoinController::ButtonPad() const
{
    const int pad = int(TextToNumber(Indx));
    // A join gathers the segments next to the pad it starts from; the logged line, replayed,
    // starts from the first segment, so the button does too.
    if (!namesPad(pad, PinLstText))
        return pad;
    return PadChosenBy(PinLstText);
}

void SplitJoinController::HandleSplitJoinButton(int index)
{
    load();
    ProgramState &s = services_.state;
    if (PinLstText.isEmpty())
        return;
    // The pad Split and Join act on must be the one the list names; an entry without a pad
    // number, or one no pad carries, would otherwise leave an earlier choice in Indx.
    const int pad = ButtonPad();
    if (!namesPad(pad, PinLstText))
        return;
    SegmentCount = buttonCount(SegmentCount);
    // A count is taken to a whole number before it is judged; a side that is none of the
    // four, or more segments than letters, splits nothing and logs nothing.
    const int n = RoundHalfEven(TextToNumber(SegmentCount));
    if (index == 0 && (n > MaxSegments || !QStringLiteral("LBRT").contains(PadSideLetter(s, pad))))
        return;
    // One segment is the pad joined back: the Join button's work, logged as its line, as an
    // unlogged join was lost on replay.
    if (index == 0 && n < 2 && !s.Pads[size_t(pad)].SplitSuffix.isEmpty())
        index = 1;

    if (index == 0) {
        if (n < 2) {
            services_.view.drawDieData();
            notify();
            return;
        }
        int at = pad;
        if (!s.Pads[size_t(pad)].SplitSuffix.isEmpty())
            at = JoinPad(s, pad);
        SplitPad(s, at, n, Merge);
        log(QStringLiteral("SJS>SplitJoinSplit=") + CommandArg(PinLstText) + QLatin1Char(':') + SegmentCount
            + (Merge ? QStringLiteral(":M") : QString()));
    } else if (index == 1) {
        SegmentCount = QStringLiteral("1");
        if (!s.Pads[size_t(pad)].SplitSuffix.isEmpty()) {
            log(QStringLiteral("SJJ>SplitJoinJoin=") + CommandArg(s.Pads[size_t(pad)].PadName));
            JoinPad(s, pad);
        }
    } else {
        return;
    }
    clearPadSelection();
    FillList();
    Merge = false;
    SegmentCount.clear();
    services_.view.drawDieData();
    // The pad cut or joined stays chosen: its first entry in the list refilled now. An index
    // kept from before is no guide, as the list shown may be older than the pads' order (a
    // move since), and the logged line, replayed, finds the entry by its text.
    int b = -1;
    for (int k = 0; k < int(PinLst.size()) && b < 0; ++k)
        if (SameSplitPad(PinLst[k], PinLstText))
            b = k;
    SetChosenEntry(b);
    notify();
}

} // namespace tess
