/*
 * Keeps the entries of the die size dialog apart from the program state until OK, except for the
 * origin, which a click applies at once. Edits run through SetText, which marks a value that reads
 * 0, and CheckDieSizeEntries then decides whether OK is enabled. FocusIn keeps the old text in TD,
 * and FocusOut logs a command only when the text has come to differ from it. OK and Cancel both
 * end in Close, which decides whether Center goes back to its value before the clicks.
 */
#include "paddialogs/InputDatController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "language/LanguageFile.h"

namespace tess {

InputDatController::InputDatController(Services services) : sv_(services) {}

void InputDatController::notify()
{
    if (changed)
        changed();
}

void InputDatController::Load()
{
    T = {QString(), QString()};
    LabelRed = {false, false, false};
    Org = 1;
    TD.clear();
    Loaded = true;
    // Forgets the clicks of the last session, so that a later Close cannot restore a Center from
    // before this load.
    centerBeforeClick_.reset();
    accepted_ = false;
    CheckDieSizeEntries();
}

InputDatController::Kept InputDatController::kept() const
{
    // The values match Kept by position, so a field added or moved there must follow here;
    // neighbours of one type, such as OkEnabled and Loaded, would swap without a compile error.
    return {T, LabelRed, Org, TD, FocusedBox, OkEnabled, Loaded, centerBeforeClick_, centerByClick_, accepted_};
}

void InputDatController::putBack(const Kept &k)
{
    T = k.T;
    LabelRed = k.LabelRed;
    Org = k.Org;
    TD = k.TD;
    FocusedBox = k.FocusedBox;
    OkEnabled = k.OkEnabled;
    Loaded = k.Loaded;
    centerBeforeClick_ = k.centerBeforeClick;
    centerByClick_ = k.centerByClick;
    accepted_ = k.accepted;
    notify();
}

void InputDatController::EnsureLoaded()
{
    if (!Loaded)
        Load();
}

void InputDatController::Activate()
{
    const ProgramState &s = sv_.state;
    auto text = [](const std::vector<LanguageEntry> &table, const char *control, const char *index,
                   const char *item, QString &target) {
        if (auto t = textByParts(table, QStringLiteral("INPUTDAT"), QLatin1String(control),
                                 QLatin1String(index), QLatin1String(item)))
            target = *t;
    };
    text(s.LabelTable, "FORM", "CAPTION", "DIEDATA", Caption);
    text(s.LabelTable, "L", "0", "HEIGHT", LabelCaption[0]);
    text(s.LabelTable, "L", "1", "WIDTH", LabelCaption[1]);
    text(s.LabelTable, "L", "2", "ORIGIN", LabelCaption[2]);
    text(s.LabelTable, "ORG", "0", "LLC", OrgCaption[0]);
    text(s.LabelTable, "ORG", "1", "CENTER", OrgCaption[1]);
    text(s.LabelTable, "CMD", "0", "OK", CmdCaption[0]);
    text(s.LabelTable, "CMD", "1", "CANCEL", CmdCaption[1]);
    if (s.ToolTip) {
        text(s.ToolTipTable, "L", "0", "HEIGHT", LabelTip[0]);
        text(s.ToolTipTable, "L", "0", "HEIGHT", BoxTip[0]);
        text(s.ToolTipTable, "L", "1", "WIDTH", LabelTip[1]);
        text(s.ToolTipTable, "L", "1", "WIDTH", BoxTip[1]);
        text(s.ToolTipTable, "ORG", "0", "LLC", OrgTip[0]);
        text(s.ToolTipTable, "ORG", "1", "CENTER", OrgTip[1]);
        text(s.ToolTipTable, "CMD", "0", "OK", CmdTip[0]);
        text(s.ToolTipTable, "CMD", "1", "CANCEL", CmdTip[1]);
    } else {
        LabelTip = {};
        OrgTip = {};
        CmdTip = {};
    }
    notify();
}

// Raises marks but clears none; SetText does that for a size and ChooseOrigin for the origin. With
// "500" in box 0 and box 1 empty, LabelRed is {false, true, false} and OK stays disabled.
void InputDatController::CheckDieSizeEntries()
{
    for (int i = 0; i < 2; ++i)
        if (T[std::size_t(i)].isEmpty())
            LabelRed[std::size_t(i)] = true;
    OkEnabled = !(LabelRed[0] || LabelRed[1] || LabelRed[2]);
    notify();
}

void InputDatController::SetText(int box, const QString &text)
{
    EnsureLoaded();
    T[std::size_t(box)] = text;
    LabelRed[std::size_t(box)] = TextToNumber(text) == 0;
    CheckDieSizeEntries();
}

void InputDatController::FocusIn(int box)
{
    EnsureLoaded();
    // The box is reformatted as it takes the focus, and the new text is what OK stores: kept
    // as the text before, so that leaving the box logs the change and a replay stores it too.
    TD = T[std::size_t(box)];
    SetText(box, FormatNumber(TextToNumber(T[std::size_t(box)]), sv_.state.DiePrecision));
    FocusedBox = box;
}

void InputDatController::FocusOut(int box)
{
    EnsureLoaded();
    FocusedBox = -1;
    SetText(box, FormatNumber(TextToNumber(T[std::size_t(box)]), sv_.state.DiePrecision));
    if (T[std::size_t(box)] != TD)
        CommitDieSizeValue(box);
}

void InputDatController::PrecisionChanged()
{
    if (!Loaded)
        return;
    const QString &precision = sv_.state.DiePrecision;
    for (int box = 0; box < 2; ++box)
        if (!T[std::size_t(box)].isEmpty())
            SetText(box, FormatNumber(TextToNumber(T[std::size_t(box)]), precision));
    if (FocusedBox >= 0 && !TD.isEmpty())
        TD = FormatNumber(TextToNumber(TD), precision);
}

int InputDatController::EnterReleased(int box)
{
    if (box == 0)
        return 1;
    // From the width box the focus goes to OK when nothing is marked, else back to a height that
    // still reads 0, else it stays.
    if (OkEnabled)
        return 2;
    if (TextToNumber(T[0]) == 0)
        return 0;
    return box;
}

void InputDatController::ChooseOrigin(int org)
{
    EnsureLoaded();
    if (Org == org)
        return;
    Org = org;
    LabelRed[2] = false;
    // Only the first click records Center, so after LLC, Center, LLC a Cancel still goes back to
    // the value from before all three.
    if (!centerBeforeClick_)
        centerBeforeClick_ = sv_.state.Center;
    centerByClick_ = org == 1;
    sv_.state.Center = centerByClick_;
    LogCommand(sv_, org == 1 ? QStringLiteral("IDO>InputDataOrigin=Center")
                             : QStringLiteral("IDO>InputDataOrigin=LLC"));
    CheckDieSizeEntries();
}

void InputDatController::ClearOrigin()
{
    EnsureLoaded();
    Org = -1;
    notify();
}

void InputDatController::CommitDieSizeValue(int box)
{
    const QString &text = T[std::size_t(box)];
    if (text == TD)
        return;
    TD = text;
    // The height box logs under IDW and the width box under IDH; the replay writes them back
    // into the same boxes, so a logged run replays to the same die size.
    LogCommand(sv_, box == 0 ? QStringLiteral("IDW>InputDataWidth=") + text
                             : QStringLiteral("IDH>InputDataHeight=") + text);
}

void InputDatController::HandleDieSizeButton(int index)
{
    EnsureLoaded();
    ProgramState &s = sv_.state;
    if (index == 1) {
        s.DialogCancelled = true;
        Close();
        return;
    }
    // A size that reads 0 ends the press here, whatever OkEnabled says: nothing is stored and the
    // dialog stays open.
    if (TextToNumber(T[0]) == 0 || TextToNumber(T[1]) == 0)
        return;
    s.PinListDieHeight = T[0];
    s.PinListDieWidth = T[1];
    s.DieHeight = T[0];
    s.DieWidth = T[1];
    s.Center = Org != 0;
    // Must be set before Close, which would otherwise take the dialog as cancelled and could undo
    // the origin just stored.
    accepted_ = true;
    LogCommand(sv_, QStringLiteral("IDOK>InputDataOK"));
    if (s.Hooks.showSettingsInProperties)
        s.Hooks.showSettingsInProperties(sv_);
    sv_.view.updateMenus(); // the origin menu item and toolbar button follow Center
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
    Close();
}

void InputDatController::Close()
{
    if (!Loaded)
        return;
    // Cleared before closeWindow runs, so a window that calls Close again while closing returns at
    // the top and nothing is logged twice.
    Loaded = false;
    bool &center = sv_.state.Center;
    // Takes back only what the clicks did. If Center was true and LLC was clicked,
    // centerBeforeClick_ is true and centerByClick_ false; Cancel finds Center still false and
    // sets it to true. Had the last click chosen Center and another command then set it to false,
    // the two would differ and Center would be left alone.
    if (!accepted_ && centerBeforeClick_ && center == centerByClick_ && center != *centerBeforeClick_) {
        center = *centerBeforeClick_;
        sv_.view.updateMenus();
        sv_.view.drawDieData();
    }
    // Runs after OK as well, so an accepted dialog logs IDOK and then IDCANCEL.
    LogCommand(sv_, QStringLiteral("IDCANCEL>InputDataCancel"));
    if (closeWindow)
        closeWindow();
}

} // namespace tess
