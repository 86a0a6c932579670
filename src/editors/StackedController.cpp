/*
 * Runs the window that places a second die on the base die: it loads the die from a KLD file,
 * moves, turns and centres it, and moves or stitches its pads. Button and key presses go through
 * HandleStackedDeviceButton, which changes ProgramState and writes log lines that can be replayed.
 * Two pin lists are built from the pads for the mode in force; SyncPins must find them still
 * matching before Execute uses a pick. Pick and place, stitching and properties switch each other
 * off. Centring is made of ordinary presses, and centreTrace_ recognises these when they return
 * from a log.
 */
#include "editors/StackedController.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editors/StackedDie.h"
#include "language/LanguageFile.h"
#include "tiers/Snap.h"

#include <QFile>

namespace tess {

namespace {

constexpr const char *kTitle = "Stacked Device Editor";

// The move buttons: their direction and their log line.
struct MoveButton {
    // The index is compared with the pressed button. The two letters go to MoveStackedDie, where
    // an empty one means no movement on that axis, and the step is appended to the line.
    int index;
    const char *h;
    const char *v;
    const char *line;
};
constexpr MoveButton kMoves[] = {
    {StackedController::Left, "L", "", "SDML>StackDeviceMoveLeft="},
    {StackedController::Up, "", "U", "SDMU>StackDeviceMoveUp="},
    {StackedController::Right, "R", "", "SDMR>StackDeviceMoveRight="},
    {StackedController::Down, "", "D", "SDMD>StackDeviceMoveDown="},
    {StackedController::UpLeft, "L", "U", "SDMUL>StackDeviceMoveUpLeft="},
    {StackedController::UpRight, "R", "U", "SDMUR>StackDeviceMoveUpRight="},
    {StackedController::DownRight, "R", "D", "SDMDR>StackDeviceDownRight="},
    {StackedController::DownLeft, "L", "D", "SDMDL>StackDeviceDownLeft="},
};

} // namespace

// The text of the box is the only store of the step, so setting Stp is all it takes to change what
// the next press does.
float StackedController::step() const
{
    return TextToNumber(Stp);
}

void StackedController::redraw()
{
    services_.view.drawDieData();
}

// Returns false when the press was refused, cancelled or failed. Moves are handled from the table
// before the switch, which then has no case for them. stepBefore matters only to a
// counter-clockwise turn by zero, where it is kept for a centre that may follow.
bool StackedController::HandleStackedDeviceButton(int index, const QString &stepBefore)
{
    ProgramState &s = services_.state;
    bool ok = true;
    bool focusKeyBox = true;
    bool isMove = false;
    for (const MoveButton &m : kMoves) {
        if (m.index != index)
            continue;
        // Without a die scale a step has no size in the picture.
        isMove = true;
        if (s.ScaleX == 0 || s.ScaleY == 0) {
            services_.prompter.message(QStringLiteral("The die has no size yet: the stacked die cannot be moved."),
                                       QString::fromLatin1(kTitle), MsgIcon::Warning);
            centreTrace_.presses = 0;
            ok = false;
        } else {
            // Must come first, so that the trace, the move and the log line all work with the same
            // step.
            normaliseStep();
            // Judged before the die moves, because it compares the outline with the one left by
            // the previous press; the new outline is recorded after the move.
            traceCentreMove(index);
            MoveStackedDie(QString::fromLatin1(m.h), QString::fromLatin1(m.v));
            if (centreTrace_.presses > 0)
                centreTrace_.outline = centreOutline();
            log(QString::fromLatin1(m.line) + Stp);
        }
    }
    // Any other button breaks the chain of centre presses. Centre itself is spared, as centre()
    // has yet to read the count, and a turn by zero sets it to 1 again below.
    if (!isMove && index != Centre)
        centreTrace_.presses = 0;
    switch (index) {
    case Browse:
        ok = browse();
        break;
    case Centre:
        if (s.ScaleX == 0 || s.ScaleY == 0) {
            services_.prompter.message(QStringLiteral("The die has no size yet: the stacked die cannot be centred."),
                                       QString::fromLatin1(kTitle), MsgIcon::Warning);
            ok = false;
        } else {
            centre();
        }
        break;
    case Remove:
        ClrKLD(s);
        FilnFileName.clear();
        FilePath0.clear();
        redraw();
        log(QStringLiteral("SDR>StackDeviceRemove"));
        break;
    case Execute:
        // Lists that no longer match the pads give no pick: nothing is moved or stitched.
        if (SyncPins()) {
            ok = false;
            break;
        }
        if (PandP)
            MP();
        if (Stch)
            StitchPins();
        log(QStringLiteral("SDX>StackDeviceExecute"));
        break;
    case RotateCCW:
    case RotateCW:
        normaliseStep();
        SDRotateCW(index == RotateCCW);
        // A counter-clockwise turn by zero is how centre() begins, so it starts the trace. The
        // outline is taken after the turn, to be compared at the next press.
        if (index == RotateCCW && step() == 0) {
            centreTrace_.presses = 1;
            centreTrace_.outline = centreOutline();
            centreTrace_.stepBefore = stepBefore;
        }
        redraw();
        log(index == RotateCCW ? QStringLiteral("SDCCW>StackDeviceRotateCCW=") + Stp
                               : QStringLiteral("SDCW>StackDeviceRotateCW=") + Stp);
        break;
    case SaveStitches:
        ok = SaveStch();
        break;
    case LoadStitches:
        ok = LoadStch();
        break;
    case Properties:
        PandP = false;
        Stch = false;
        s.StitchMode = 0;
        s.PickPlaceMode = 0;
        PnPtxt.clear();
        StchTxt.clear();
        CmdEnabled[Execute] = false;
        // The button is a toggle: a second press leaves the mode, and the focus stays off the key
        // box either way.
        if (s.SDPropMode) {
            switchPropertiesOff();
            focusKeyBox = false;
        } else {
            s.SDPropMode = true;
            Cmd16Yellow = true;
            // The mode must already be set here, since LoadPins takes the names from the modes in
            // force.
            LoadPins();
            if (showProperties)
                showProperties();
            for (DiePad &p : s.Pads)
                p.Selected.clear();
            // Only the first stacked pad is marked and shown; with no stacked pad nothing stays
            // selected.
            for (int i = 0; i < int(s.Pads.size()); ++i) {
                if (s.Pads[size_t(i)].SDPad) {
                    s.Pads[size_t(i)].Selected = QStringLiteral("Y");
                    if (showPadGrid)
                        showPadGrid(i);
                    break;
                }
            }
            focusKeyBox = false; // the focus goes to the button itself
            log(QStringLiteral("SDPROP>StackDeviceProperties"));
        }
        break;
    default:
        break;
    }
    // The key box takes the focus so that the keys go on moving the die after a click.
    if (focusKeyBox && visible)
        keyBoxFocus = true;
    Changed();
    return ok;
}

void StackedController::normaliseStep()
{
    // The box may hold a step typed under a finer precision than the present one; its logged
    // line is read back in the precision of the replay, so the press moves by that value and
    // logs it. A step the present precision holds keeps its text.
    const float v = step();
    const QString inPrecision = FormatNumber(v, services_.state.DiePrecision);
    // With one decimal, a step of 1.26 becomes 1.3 before it is used. A step of 2 formats as 2.0,
    // which is the same number, so the typed text stays.
    if (TextToNumber(inPrecision) != v)
        Stp = inPrecision;
}

void StackedController::MoveStackedDie(const QString &h, const QString &v)
{
    ProgramState &s = services_.state;
    const float st = step();
    // Steps are turned into picture units by the scale, with Y growing downwards: step 10 at
    // ScaleX 2 gives -20 for L, and U is negative too. A negative step moves the opposite way.
    const float dx = h == QLatin1String("L") ? -st * s.ScaleX : (h == QLatin1String("R") ? st * s.ScaleX : 0);
    const float dy = v == QLatin1String("U") ? -st * s.ScaleY : (v == QLatin1String("D") ? st * s.ScaleY : 0);
    ShiftStackedDie(s, dx, dy);
    redraw();
}

void StackedController::SDRotateCW(bool counterClockwise)
{
    const float st = step();
    // Counter-clockwise is the same turn with the sign reversed, so zero gives the same result for
    // both buttons.
    TurnStackedDie(services_.state, counterClockwise ? -st : st);
    // A turn drops the kept pin order and edges; the hook, if one is set, lets the owner reset its
    // fan-out options too.
    services_.state.FoKeepPinOrder = false;
    services_.state.FoKeepEdges = false;
    if (resetFanOutOptions)
        resetFanOutOptions();
}

// Holds every coordinate and scale that centreStep reads, and the rotation. Two equal arrays mean
// that nothing relevant to the centre has changed between two presses.
std::array<float, 11> StackedController::centreOutline() const
{
    const ProgramState &s = services_.state;
    return {s.SD_DDSX, s.SD_DDSY,     s.SD_DDEX,      s.SD_DDEY,      s.SD_Rotation, s.ScaleX,
            s.ScaleY,  s.DieOutlineSX, s.DieOutlineSY, s.DieOutlineEX, s.DieOutlineEY};
}

// The distance between the two middles in step units. A base die from 0 to 100 and a stacked die
// from 10 to 50 have middles 50 and 30, so at ScaleY 2 the step down is 10. The result may be
// negative, which moves up or right instead. The scales must not be zero; both callers are reached
// only after that check.
QString StackedController::centreStep(bool down) const
{
    const ProgramState &s = services_.state;
    float u;
    if (down) {
        const float by = (s.DieOutlineSY + s.DieOutlineEY) / 2, sy = (s.SD_DDSY + s.SD_DDEY) / 2;
        u = (by - sy) / s.ScaleY;
    } else {
        const float bx = (s.DieOutlineSX + s.DieOutlineEX) / 2, sx = (s.SD_DDSX + s.SD_DDEX) / 2;
        u = (sx - bx) / s.ScaleX;
    }
    // Rounded as the step box rounds a typed step, which is what a replayed line moves by.
    return PlainNumber(double(TextToNumber(FormatNumber(u, s.DiePrecision))), 7);
}

void StackedController::traceCentreMove(int index)
{
    // A move follows the centre's presses when it is the next of them, nothing changed the
    // outline since the one before, and its step is the one the centre would take now.
    CentreTrace &t = centreTrace_;
    // The count goes 1 after the turn, 2 after Down and 3 after Left. The outline is compared
    // exactly, with no tolerance, and the step is worked out only when the order of the presses
    // already fits.
    const bool next = ((index == Down && t.presses == 1) || (index == Left && t.presses == 2))
                      && t.outline == centreOutline() && step() == TextToNumber(centreStep(index == Down));
    t.presses = next ? t.presses + 1 : 0;
}

void StackedController::centre()
{
    // The centre's own presses, replayed from their lines just now, have centred the die: a
    // second centre would move it again by what the rounding of the steps left over.
    if (centreTrace_.presses == 3 && centreTrace_.outline == centreOutline()) {
        // Cleared so that a further Centre press runs the full centring again.
        centreTrace_.presses = 0;
        // The centre gives the box its step back; its lines replayed put theirs in, so the
        // step from before them goes back (a key's line moving by the box's step after it).
        Stp = centreTrace_.stepBefore;
        redraw();
        log(QStringLiteral("SDMC>StackDeviceMoveCenter"));
        return;
    }
    // Taken before the presses below put their own steps in the box.
    const QString saved = Stp;
    Stp = QStringLiteral("0");
    // The turn by zero and the two moves log their own lines ahead of the centre's. On replay
    // those three lines bring the count to 3, and the centre line then takes the short branch
    // above.
    HandleStackedDeviceButton(RotateCCW);
    // The steps rounded as the box rounds them: the logged lines replay these very moves.
    Stp = centreStep(true);
    HandleStackedDeviceButton(Down);
    // Worked out after the move down, from the same state in which traceCentreMove will check it
    // on replay.
    Stp = centreStep(false);
    HandleStackedDeviceButton(Left);
    // The nested presses have just counted to 3; left so, the next Centre press would be taken for
    // a replay.
    centreTrace_.presses = 0;
    Stp = saved;
    redraw();
    log(QStringLiteral("SDMC>StackDeviceMoveCenter"));
}

// Nothing in the state is changed until the file has been read and parsed in full, so a failure at
// any check leaves the present stacked die in place. When the call comes from a command, the path
// is already in FilnFileName and no dialog opens.
bool StackedController::browse()
{
    ProgramState &s = services_.state;
    QString path = FilnFileName;
    if (!s.FileFromCommand) {
        path = services_.prompter.openFile(QStringLiteral("Load Stacked Device"), QStringLiteral("*.kld"),
                                           QStringLiteral("KLD files|*.kld|All files|*.*"));
        if (path.isEmpty())
            return false; // cancelled: the present stacked die stays
    }
    if (s.Pads.empty()) {
        services_.prompter.message(QStringLiteral("No Database to Update"), QStringLiteral("KLD Import Error"),
                                   MsgIcon::Warning);
        return false;
    }
    if (!ReadyToRead(services_.prompter, {path}))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        services_.prompter.message(QStringLiteral("The KLD file %1 cannot be read.\n%2").arg(path, f.errorString()),
                                   QStringLiteral("KLD Import Error"), MsgIcon::Warning);
        return false;
    }
    StackedDieData die;
    // Parsed into a local die, which CommitStackedDie puts into the state only when every line was
    // good.
    const StackedDieParse r = ParseStackedKldBytes(s, f.readAll(), s.NetListTab.PartsList, die);
    if (!r.ok) {
        services_.prompter.message(
            QStringLiteral("Line %1 of the KLD file %2 could not be read, so the stacked die was not loaded:\n%3")
                .arg(QString::number(r.badLine), path, r.badText),
            QStringLiteral("KLD Import Error"), MsgIcon::Warning);
        return false;
    }
    FilnFileName = path;
    if (!s.FileFromCommand)
        FilePath0 = FileNameOnly(path);
    CommitStackedDie(s, die, path);
    // Follows the commit because the lists are built from the pads, which the new die has changed.
    LoadPins();
    redraw();
    log(QStringLiteral("SDL>StackDeviceLoadKLDFile=") + CommandFileArg(path, QStringLiteral(".kld")));
    return true;
}

void StackedController::PropertiesClosed()
{
    // switchPropertiesOff and Escape clear the mode before they ask the window to close, so a
    // close reported back here finds nothing left to do.
    if (!services_.state.SDPropMode)
        return;
    services_.state.SDPropMode = false;
    Cmd16Yellow = false;
    SyncPins();
    Changed();
}

void StackedController::switchPropertiesOff()
{
    // The flag has to fall first: SyncPins builds the lists from it, and PropertiesClosed uses it
    // to tell a close by the user from this one.
    services_.state.SDPropMode = false;
    Cmd16Yellow = false;
    SyncPins();
    if (closeProperties)
        closeProperties();
}

// PandP must already hold the new setting when this runs; it is only read here. Stitching is
// switched off whichever way the box went.
void StackedController::PandP_MU()
{
    ProgramState &s = services_.state;
    Stch = false;
    s.StitchMode = 0;
    StchTxt.clear();
    CmdEnabled[SaveStitches] = CmdEnabled[LoadStitches] = false;
    B4Enabled = true;
    CmdEnabled[Execute] = true;
    if (s.SDPropMode)
        switchPropertiesOff();
    // The controls enabled above are disabled again when the mode was switched off.
    if (!PandP) {
        s.PickPlaceMode = 0;
        PnPtxt.clear();
        s.PickPlaceStep = 0;
        B4Enabled = false;
        CmdEnabled[Execute] = false;
        log(QStringLiteral("SDPNP>StackDevicePickAndPlace=No"));
    } else {
        s.PickPlaceMode = -1;
        PnPtxt = QStringLiteral("Select Soruce Bond Pad");
        s.PickPlaceStep = 1;
        log(QStringLiteral("SDPNP>StackDevicePickAndPlace=Yes"));
    }
    // The lists depend on the mode, so they are filled again, which also drops ticks and current
    // lines.
    LoadPins();
    s.SDPropMode = false;
    Cmd16Yellow = false;
    Changed();
}

void StackedController::Stch_MU()
{
    ProgramState &s = services_.state;
    PandP = false;
    s.PickPlaceMode = 0;
    PnPtxt.clear();
    s.PickPlaceStep = 0;
    CmdEnabled[SaveStitches] = CmdEnabled[LoadStitches] = true;
    B4Enabled = false;
    CmdEnabled[Execute] = true;
    if (s.SDPropMode)
        switchPropertiesOff();
    // Both stitch ends go back to none on every change, so a half-made stitch does not survive
    // into the next use of the mode.
    s.StitchEndA = s.StitchEndB = -1;
    if (!Stch) {
        s.StitchMode = 0;
        StchTxt.clear();
        s.StitchStep = 0;
        CmdEnabled[SaveStitches] = CmdEnabled[LoadStitches] = false;
        log(QStringLiteral("SDP2P>StackDeviceStetchPad2Pad=No"));
    } else {
        s.StitchMode = -1;
        StchTxt = QStringLiteral("Select First Die Pad");
        s.StitchStep = 1;
        log(QStringLiteral("SDP2P>StackDeviceStetchPad2Pad=Yes"));
    }
    LoadPins();
    s.SDPropMode = false;
    Cmd16Yellow = false;
    Changed();
}

// Makes the current line the only ticked one. The tick merely allows Execute, while the current
// line supplies the pad name, so the two have to agree.
void StackedController::Pins_MU(int list)
{
    if (list < 0 || list > 1)
        return;
    auto &lines = Pins[size_t(list)];
    const int cur = PinsCurrent[size_t(list)];
    if (lines.empty() || cur < 0 || cur >= int(lines.size()))
        return;
    for (PinLine &l : lines)
        l.ticked = false;
    lines[size_t(cur)].ticked = true;
    log((list == 0 ? QStringLiteral("SDSL1>StackedDevicesSelectList1=") : QStringLiteral("SDSL2>StackedDevicesSelectList2="))
        + CommandArg(lines[size_t(cur)].text));
    Changed();
}

// Picks a line by its name instead of its position. The lists are synced first so that the name is
// sought among the present pads; the first match is taken, and false means that no line has the
// name.
bool StackedController::TickPin(int list, const QString &name)
{
    if (list < 0 || list > 1)
        return false;
    SyncPins();
    auto &lines = Pins[size_t(list)];
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[size_t(i)].text != name)
            continue;
        lines[size_t(i)].ticked = true;
        // Set together with the tick, because currentLine reads this index and ignores ticks.
        PinsCurrent[size_t(list)] = i;
        Changed();
        return true;
    }
    return false;
}

// Both picks are logged ahead of Execute, so a replay has them in place when it reaches the
// Execute line. Without a current line in either list nothing is logged or moved.
void StackedController::PlacePickedPads()
{
    const QString source = currentLine(0), target = currentLine(1);
    if (source.isEmpty() || target.isEmpty())
        return;
    log(QStringLiteral("SDSL1>StackedDevicesSelectList1=") + CommandArg(source));
    log(QStringLiteral("SDSL2>StackedDevicesSelectList2=") + CommandArg(target));
    HandleStackedDeviceButton(Execute);
}

void StackedController::StitchModeOff()
{
    Stch = false;
    StchTxt.clear();
    CmdEnabled[SaveStitches] = CmdEnabled[LoadStitches] = false;
    Changed();
}

void StackedController::B4_Click(int index)
{
    B4 = index == 0 ? 0 : 1;
    log(index == 0 ? QStringLiteral("SDIB>StackDeviceInsertBefore") : QStringLiteral("SDIA>StackDeviceInsertAfter"));
    Changed();
}

// Names keep the order of the pads. Take a stacked pad S1 and a base pad B1, both with a tier, and
// a base pad B2 without one. Pick and place gives S1 on the left and S1, B1 on the right;
// stitching gives S1 and B1, B2; properties gives S1 and nothing. With no mode on, both lists are
// empty.
std::array<QStringList, 2> StackedController::pinsForModes() const
{
    const ProgramState &s = services_.state;
    std::array<QStringList, 2> out;
    if (PandP) {
        for (const DiePad &p : s.Pads) {
            if (p.Tier.isEmpty())
                continue;
            if (p.SDPad)
                out[0] << p.PadName;
            out[1] << p.PadName;
        }
    }
    if (Stch)
        for (const DiePad &p : s.Pads)
            out[p.SDPad ? 0 : 1] << p.PadName;
    if (s.SDPropMode)
        for (const DiePad &p : s.Pads)
            if (p.SDPad)
                out[0] << p.PadName;
    return out;
}

// Starts the lists afresh: ticks and current lines are lost, so callers that want to keep a pick
// use SyncPins instead. With no mode on, the captions stay as they were.
void StackedController::LoadPins()
{
    const ProgramState &s = services_.state;
    const std::array<QStringList, 2> lines = pinsForModes();
    for (int k = 0; k < 2; ++k) {
        Pins[size_t(k)].clear();
        for (const QString &name : lines[size_t(k)])
            Pins[size_t(k)].push_back({name, false});
        PinsCurrent[size_t(k)] = -1;
    }
    if (PandP) {
        LCaption[2] = QStringLiteral("Stacked Pins");
        LCaption[3] = QStringLiteral("All Pins");
        CmdCaption[Execute] = QStringLiteral("Move");
    }
    if (Stch) {
        LCaption[2] = QStringLiteral("Stacked Pins");
        LCaption[3] = QStringLiteral("Base Die Pins");
        CmdCaption[Execute] = QStringLiteral("Stitch");
    }
    if (s.SDPropMode) {
        LCaption[2] = QStringLiteral("Stacked Pins");
        LCaption[3].clear();
    }
    Changed();
}

// Returns true only when the lists had to be filled again, which tells Execute that the picks are
// gone. Names are compared in order, so pads that merely changed places count as a difference too.
// Before the window is loaded it does nothing.
bool StackedController::SyncPins()
{
    if (!loaded)
        return false;
    const std::array<QStringList, 2> lines = pinsForModes();
    bool same = true;
    for (int k = 0; k < 2 && same; ++k) {
        const auto &have = Pins[size_t(k)];
        // The sizes are compared first, so the loop below does not index past the shorter list.
        same = int(have.size()) == lines[size_t(k)].size();
        for (int i = 0; same && i < int(have.size()); ++i)
            same = have[size_t(i)].text == lines[size_t(k)][i];
    }
    if (same)
        return false;
    LoadPins();
    return true;
}

bool StackedController::anyTicked(int list) const
{
    for (const PinLine &l : Pins[size_t(list)])
        if (l.ticked)
            return true;
    return false;
}

// Gives an empty string when there is no current line or the index has run past the list.
QString StackedController::currentLine(int list) const
{
    const int cur = PinsCurrent[size_t(list)];
    const auto &lines = Pins[size_t(list)];
    return cur >= 0 && cur < int(lines.size()) ? lines[size_t(cur)].text : QString();
}

void StackedController::MP()
{
    if (!anyTicked(0) || !anyTicked(1))
        return;
    ProgramState &s = services_.state;
    // B4 decides on which side of the target pad the source goes: 0 is before, 1 is after. The
    // result is the index of the placed pad.
    const int at = PlaceStackedPad(s, currentLine(0), currentLine(1), B4 == 0);
    if (at < 0)
        return; // the source names no pad (a line left over from an earlier state)
    SnapToTier(s, at);
    SnapBondPadsToTier(s, services_.view, QStringLiteral("A"));
    FillEdgeLists(s);
    // The move can change the order of the pads, so the lists are filled again and the pick is
    // used up.
    LoadPins();
}

void StackedController::StitchPins()
{
    if (!anyTicked(0) || !anyTicked(1))
        return;
    // The stacked pad comes first and the base-die pad second. The Bond Site Editor relies on this
    // order when it looks for stitch partners.
    services_.state.Stitches.push_back({currentLine(0), currentLine(1), false});
    redraw();
    for (auto &lines : Pins)
        for (PinLine &l : lines)
            l.ticked = false;
    LoadPins();
}

bool StackedController::SaveStch()
{
    ProgramState &s = services_.state;
    // With no stitches the save ends quietly, before a file name is asked for.
    if (s.Stitches.empty())
        return false;
    QString path = FilnFileName;
    if (!s.FileFromCommand) {
        path = services_.prompter.saveFile(QStringLiteral("Save Stitch File"),
                                           DefaultStitchFileName(s.CurrentProjectFile),
                                           QStringLiteral("Stitch Files|*.stch|All Files|*.*"));
        if (path.isEmpty())
            return false;
    }
    QString why;
    if (!SaveWholeFile(path, joinLinesCrLf(StitchFileLines(s.Stitches, path, QDateTime::currentDateTime())), &why)) {
        services_.prompter.message(QStringLiteral("The stitch file %1 cannot be written.\n%2").arg(path, why),
                                   QStringLiteral("Save Stitch File"), MsgIcon::Warning);
        return false;
    }
    // The new path is remembered only after the file was written.
    FilnFileName = path;
    log(QStringLiteral("SDSSF>StackDeviceSaveStitchFile=") + CommandFileArg(path, QStringLiteral(".stch")));
    return true;
}

bool StackedController::LoadStch()
{
    ProgramState &s = services_.state;
    QString path = FilnFileName;
    if (!s.FileFromCommand) {
        path = services_.prompter.openFile(QStringLiteral("Load Stitch File"),
                                           DefaultStitchFileName(s.CurrentProjectFile),
                                           QStringLiteral("Stitch Files|*.stch|All Files|*.*"));
        if (path.isEmpty())
            return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        services_.prompter.message(QStringLiteral("The stitch file %1 cannot be read.\n%2").arg(path, f.errorString()),
                                   QStringLiteral("Load Stitch File"), MsgIcon::Warning);
        return false;
    }
    // The whole file is parsed before the present stitches are touched, so one bad line leaves
    // them as they were.
    StitchFileParse r = ParseStitchFile(s, f.readAll());
    if (!r.ok) {
        services_.prompter.message(
            QStringLiteral("Line %1 of the stitch file %2 has fewer than four words; the stitches were not loaded.\n%3")
                .arg(r.badLine)
                .arg(path, r.badText),
            QStringLiteral("Load Stitch File"), MsgIcon::Warning);
        return false;
    }
    // Built while r is still whole; the next line moves the stitches out of it.
    const QString skipped = StitchFileSkipMessage(r, path);
    s.Stitches = std::move(r.stitches);
    FilnFileName = path;
    log(QStringLiteral("SDLSF>StackDeviceLoadStitchFile=") + CommandFileArg(path, QStringLiteral(".stch")));
    redraw();
    // Shown last, when the stitches that could be used are already in place, logged and drawn.
    if (!skipped.isEmpty())
        services_.prompter.message(skipped, QStringLiteral("Load Stitch File"), MsgIcon::Warning);
    return true;
}

void StackedController::StpGotFocus()
{
    // Formatted before it is copied to TD, and formatted again on leaving, so 2 turning into 2.0
    // does not count as a change.
    Stp = FormatNumber(TextToNumber(Stp), services_.state.DiePrecision);
    TD = Stp;
    keyBoxFocus = false;
    stpFocus = true;
}

void StackedController::StpLostFocus()
{
    stpFocus = false;
    Stp = FormatNumber(TextToNumber(Stp), services_.state.DiePrecision);
    if (Stp != TD)
        CommitStackedStep();
}

void StackedController::PrecisionChanged()
{
    if (!loaded)
        return;
    const QString &precision = services_.state.DiePrecision;
    if (!Stp.isEmpty())
        Stp = FormatNumber(TextToNumber(Stp), precision);
    // TD has to follow the new precision while the box is being edited; otherwise leaving it would
    // log a step that nobody typed.
    if (stpFocus && !TD.isEmpty())
        TD = FormatNumber(TextToNumber(TD), precision);
    Changed();
}

void StackedController::CommitStackedStep()
{
    // TD holds the last step logged or found on entry, so calling this twice for one edit writes a
    // single line.
    if (Stp == TD)
        return;
    TD = Stp;
    log(QStringLiteral("SDS>StackDeviceStep=") + Stp);
}

void StackedController::KeyBoxKeyDown(int key)
{
    // Each key stands for a button press and is checked, traced and logged like one; other keys
    // are ignored.
    switch (key) {
    case 36: HandleStackedDeviceButton(Centre); break;
    case 37: HandleStackedDeviceButton(Left); break;
    case 38: HandleStackedDeviceButton(Up); break;
    case 39: HandleStackedDeviceButton(Right); break;
    case 40: HandleStackedDeviceButton(Down); break;
    default: break;
    }
}

// Leaves the properties mode alone and neither refills the lists nor reports a change; the callers
// do what they need of that afterwards.
void StackedController::modesOff()
{
    ProgramState &s = services_.state;
    PandP = false;
    PnPtxt.clear();
    s.PickPlaceMode = s.PickPlaceStep = 0;
    Stch = false;
    StchTxt.clear();
    s.StitchMode = s.StitchStep = 0;
    CmdEnabled[SaveStitches] = CmdEnabled[LoadStitches] = false;
    B4Enabled = false;
    CmdEnabled[Execute] = false;
}

void StackedController::ModesCancelled()
{
    if (!loaded)
        return;
    modesOff();
    SyncPins();
    Changed();
}

void StackedController::Escape()
{
    modesOff();
    // Cleared before the window is asked to close, so that PropertiesClosed returns at once if the
    // close is reported back.
    services_.state.SDPropMode = false;
    Cmd16Yellow = false;
    SyncPins();
    if (closeProperties)
        closeProperties();
    // The die view's own escape takes over when one is connected; the tool is cancelled from here
    // only without it.
    if (escapeDieView)
        escapeDieView();
    else
        cancelTool(false);
    Changed();
}

namespace {
// The text of one control's key of the window's form word; nothing when the file has none.
void take(const std::vector<LanguageEntry> &table, const char *control, int index, const char *item, QString &target)
{
    // A missing entry leaves the target untouched, so whatever the caller put there beforehand
    // serves as the default.
    if (auto t = textByParts(table, QStringLiteral("STACKED"), QLatin1String(control), QString::number(index),
                             QLatin1String(item)))
        target = *t;
}

// The position is the label's number, used for captions and tips alike, so the order must follow
// LCaption.
constexpr const char *kLabelItems[5] = {"STEP", "INSERT", "STACKEDPINS", "ALLPINS", "ROTATE"};
} // namespace

void StackedController::applyLabels()
{
    const std::vector<LanguageEntry> &table = services_.state.LabelTable;
    // All defaults are set again first, so a text missing from a new language falls back to the
    // default and not to the former language.
    Caption = QString::fromLatin1(kTitle);
    LCaption = defaultLabels();
    CmdCaption = defaultButtons();
    B4Caption = {QStringLiteral("Before"), QStringLiteral("After")};
    PandPCaption = QStringLiteral("Pick and Place");
    StchCaption = QStringLiteral("Stitch Pad to Pad");
    if (auto t = textByParts(table, QStringLiteral("STACKED"), QStringLiteral("FORM"), QStringLiteral("CAPTION"),
                             QStringLiteral("STACKEDDEVICEEDITOR")))
        Caption = *t;
    take(table, "B4", 0, "BEFORE", B4Caption[0]);
    take(table, "B4", 1, "AFTER", B4Caption[1]);
    static const std::pair<int, const char *> buttons[] = {{Browse, "BROWSE"},
                                                           {Remove, "REMOVE"},
                                                           {Execute, "MOVE"},
                                                           {SaveStitches, "SAVESTITCHFILE"},
                                                           {LoadStitches, "LOADSTITCHFILE"},
                                                           {Properties, "PROPERTIES"}};
    for (const auto &b : buttons)
        take(table, "CMD", b.first, b.second, CmdCaption[size_t(b.first)]);
    take(table, "PANDP", 0, "PICKANDPLACE", PandPCaption);
    take(table, "STCH", 0, "STITCHPADTOPAD", StchCaption);
    for (int k = 0; k < 5; ++k)
        take(table, "L", k, kLabelItems[k], LCaption[size_t(k)]);
}

void StackedController::applyToolTips()
{
    const ProgramState &s = services_.state;
    // Cleared before the setting is tested: with tips switched off, the empty texts are the
    // result.
    LTip = {};
    CmdTip = {};
    B4Tip = {};
    FilePathTip.clear();
    PandPTip.clear();
    StchTip.clear();
    TxtTip = {};
    if (!s.ToolTip)
        return; // the pin lists keep their tips
    const std::vector<LanguageEntry> &table = s.ToolTipTable;
    take(table, "B4", 0, "BEFORE", B4Tip[0]);
    take(table, "B4", 1, "AFTER", B4Tip[1]);
    // The order must follow the button numbers, since k is both the place in this table and the
    // index of the tip.
    static const char *const cmdItems[ButtonCount] = {
        "BROWSE", "LEFT",    "UP",        "RIGHT", "DOWN", "CENTER",         "REMOVE",         "UPLEFT",    "UPRIGHT",
        "DOWNRIGHT", "DOWNLEFT", "MOVE", "CCW", "CW",  "SAVESTITCHFILE", "LOADSTITCHFILE", "PROPERTIES"};
    for (int k = 0; k < ButtonCount; ++k)
        take(table, "CMD", k, cmdItems[k], CmdTip[size_t(k)]);
    take(table, "FILEPATH", 0, "FILEPATH", FilePathTip);
    for (int k = 0; k < 5; ++k)
        take(table, "L", k, kLabelItems[k], LTip[size_t(k)]);
    take(table, "PINS", 0, "STACKEDPINS", PinsTip[0]);
    take(table, "PINS", 1, "ALLPINS", PinsTip[1]);
    take(table, "PANDP", 0, "PANDP", PandPTip);
    take(table, "STITCH", 0, "STITCH", StchTip);
    static const char *const txtItems[3] = {"PANDPTEXT", "STITCHTEXT", "STPTEXT"};
    for (int k = 0; k < 3; ++k)
        take(table, "TXT", k, txtItems[k], TxtTip[size_t(k)]);
}

// Brings the window in line with a state changed elsewhere. The result says whether the lists or
// the file name changed here.
bool StackedController::follow()
{
    bool changed = SyncPins();
    const QString &file = services_.state.SD_FileName;
    // Compared with the last name seen and not with FilnFileName, because saving or loading
    // stitches puts the stitch file's path there. That path stays until the state names another
    // die file.
    if (file != followedFile_) {
        followedFile_ = file;
        if (FilePath0 != FileNameOnly(file)) {
            FilePath0 = FileNameOnly(file);
            FilnFileName = file;
            changed = true;
        }
    }
    return changed;
}

void StackedController::Activated()
{
    FilePath0 = FileNameOnly(services_.state.SD_FileName);
    FilnFileName = services_.state.SD_FileName;
    // Only lists that no longer match the pads are filled again: when the window becomes active
    // depends on when the window system delivers it, and a refill would untick the lines.
    SyncPins();
    keyBoxFocus = true;
    // Read again at each activation, so a changed tip setting or table shows when the window is
    // next used.
    applyToolTips();
    Changed();
}

void StackedController::onLoad()
{
    // A fresh window: both modes off, "Before", the step 10 and empty pin lists.
    Stp = QStringLiteral("10");
    B4 = 0;
    PandP = Stch = false;
    PnPtxt.clear();
    StchTxt.clear();
    for (auto &l : Pins)
        l.clear();
    PinsCurrent = {-1, -1};
    CmdEnabled = allButtonsBut({SaveStitches, LoadStitches});
    B4Enabled = true;
    applyLabels();
    Cmd16Yellow = false;
    FilnFileName = services_.state.SD_FileName;
    FilePath0 = FileNameOnly(FilnFileName);
    // Marks the present file as seen, so the first follow does not take it for a new one.
    followedFile_ = FilnFileName;
}

void StackedController::onClose(bool byUser)
{
    Q_UNUSED(byUser)
    modesOff();
    // modesOff does not end the properties mode, so its window is closed separately.
    if (services_.state.SDPropMode)
        switchPropertiesOff();
    log(QStringLiteral("SDCANCEL>StackdeviceCancel"));
}

} // namespace tess
