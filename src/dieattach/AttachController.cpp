/*
 * Holds the state of the die attach dialog as plain values and carries it to and from the
 * program's settings. FillFromSettings copies the settings into the controls; store copies them
 * back on Apply or OK, after which the view is redrawn from the settings. Both take a snapshot in
 * filledFrom_, which follow compares with the present settings to decide on a refill. An edit in a
 * value box runs from VGotFocus through VLostFocus to CommitAttachValue, with TPdat as the text to
 * compare against. User actions are also logged as command lines.
 */
#include "dieattach/AttachController.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "dieattach/DieAttachKld.h"
#include "language/LanguageFile.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// Indexed by the option number, so the order must stay that of Opt: the two None options sit
// apart, ring None at 5 and style None at 6.
const char *const kOptionLines[7] = {"DASS>DieAttachStyleSolid", "DASH>DieAttachStyleHatch",
                                     "DARC>DieAttachRingCorner", "DARS>DieAttachRingSide",
                                     "DARB>DieAttachRingBoth",   "DARN>DieAttachRingNone",
                                     "DASN>DieAttachStyleNone"};
// Indexed by the box number. The box text is appended straight after the "=", so each entry has to
// end with it.
const char *const kValueLines[6] = {"DASR>DieAttachStyleRows=", "DASC>DieAttachStyleCols=",
                                    "DASW>DieAttachStyleWidth=", "DAM>DieAttachMargin=",
                                    "DARW>DieAttachRingWidth=", "DARCNT>DieAttachRingCount="};

// What a negative value in a box is refused with; the margin (box 3) takes any sign.
const char *const kNegativeMessages[6] = {"The number of rows must not be negative.",
                                          "The number of columns must not be negative.",
                                          "The line width must not be negative.", nullptr,
                                          "The ring width must not be negative.",
                                          "The ring count must not be negative."};

// Splits the seven options into two exclusive groups: 0, 1 and 6 are the style, the remaining 2 to
// 5 the ring.
bool styleOption(int i) { return i == 0 || i == 1 || i == 6; }
bool wholeBox(int i) { return i == 0 || i == 1 || i == 5; }

// A whole number of a box, halves to the even number, held within the 16-bit range the
// settings and the files keep (a larger count is clamped rather than wrapped).
int wholeNumber(const QString &text)
{
    // In the default rounding mode "2.5" gives 2 and "3.5" gives 4; "40000" is held at 32767. The
    // clamp runs on the double, before the conversion to int.
    const double v = std::nearbyint(double(TextToNumber(text)));
    return int(std::clamp(v, -32768.0, 32767.0));
}

} // namespace

AttachController::AttachController(Services services)
    : ToolWindowController(services, QStringLiteral("Attach"), QStringLiteral("Die Attach Pad"), false)
{
    // Installed on construction, so the view's drawing of the pad does not depend on anything
    // being chosen in the window.
    InstallDieAttachDrawer(services.state);
    onLoad();
}

void AttachController::onLoad()
{
    // With an empty snapshot follow() does nothing until the controls are filled or applied.
    filledFrom_.clear();
    // One option of each group starts chosen: ring None (5) and style None (6).
    Opt = {false, false, false, false, false, true, true};
    V = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("1"),
         QStringLiteral("1")};
    VEnabled = {false, false, false, true, true, false};
    LEnabled = VEnabled;
    Ortho = false;
    TPdat.clear();
    focus = -1;
    picture = 0;
    frameCaption = {QStringLiteral("Die Attach Style "), QStringLiteral("Die Attach Margin "),
                    QStringLiteral("Inner Ring Attach ")};
    optCaption = {QStringLiteral("Solid"), QStringLiteral("Hatch"), QStringLiteral("Corner"), QStringLiteral("Side"),
                  QStringLiteral("Both"),  QStringLiteral("None"),  QStringLiteral("None")};
    labelCaption = {QStringLiteral("Rows"),   QStringLiteral("Columns"), QStringLiteral("Width"),
                    QStringLiteral("Over / Under size value"), QStringLiteral("Width"), QStringLiteral("Count")};
    cmdCaption = {QStringLiteral("Apply"), QStringLiteral("Cancel"), QStringLiteral("OK")};
    caption = QStringLiteral("Die Attach Pad");
    // Starting from the present place keeps the first FormMouseMove from redrawing when the window
    // has not moved.
    FrmL = float(left);
    FrmT = float(top);
}

void AttachController::onClose(bool)
{
    log(QStringLiteral("DACANCEL>DieAttachCancel"));
}

// Puts the nine settings into text in a fixed order, so that one list comparison finds a change in
// any of them. The floats are compared as QString::number writes them by default, to six
// significant digits.
QStringList AttachController::settingsNow() const
{
    const ProgramState &s = services_.state;
    return {s.DieAttachStyle,
            s.DieAttachRing,
            QString::number(s.DieAttachOrtho),
            QString::number(s.DieAttachGrid[0]),
            QString::number(s.DieAttachGrid[1]),
            QString::number(double(s.DieAttachStyleWidth)),
            QString::number(double(s.DieAttachStyleMargin)),
            QString::number(double(s.DieAttachRingWidth)),
            QString::number(s.DieAttachRingCount)};
}

// Returns true only when the controls were refilled.
bool AttachController::follow()
{
    // What the window holds and has not applied stays while the design keeps the settings it
    // was filled from; other settings (a new design, another opened, a command) fill it again.
    if (filledFrom_.isEmpty() || settingsNow() == filledFrom_)
        return false;
    FillFromSettings();
    return true;
}

void AttachController::FillFromSettings()
{
    // Has to come first: onLoad resets the controls and empties filledFrom_, which would undo what
    // is set below.
    load();
    const ProgramState &s = services_.state;
    filledFrom_ = settingsNow();
    // A style text that matches none of the three names leaves the option chosen before in place;
    // the ring below behaves the same way.
    if (s.DieAttachStyle == QLatin1String("Solid"))
        ChooseOption(0);
    else if (s.DieAttachStyle == QLatin1String("Hatch"))
        ChooseOption(1);
    else if (s.DieAttachStyle == QLatin1String("None"))
        ChooseOption(6);
    const QString &ring = s.DieAttachRing;
    if (ring == QLatin1String("Corner"))
        ChooseOption(2);
    else if (ring == QLatin1String("Side"))
        ChooseOption(3);
    else if (ring == QLatin1String("Both"))
        ChooseOption(4);
    else if (ring == QLatin1String("None"))
        ChooseOption(5);
    Ortho = s.DieAttachOrtho;
    V[0] = QString::number(s.DieAttachGrid[0]);
    V[1] = QString::number(s.DieAttachGrid[1]);
    // Apply reads these texts back, so what it stores is the value as formatted here, not the
    // setting's full precision.
    V[2] = FormatNumber(s.DieAttachStyleWidth, s.DiePrecision);
    V[3] = FormatNumber(s.DieAttachStyleMargin, s.DiePrecision);
    V[4] = FormatNumber(s.DieAttachRingWidth, s.DiePrecision);
    V[5] = QString::number(s.DieAttachRingCount);
    // A refill is no edit: the box that has the focus takes its new text as the one it had.
    if (focus >= 0 && focus <= 5)
        TPdat = displayText(focus, V[size_t(focus)]);
    // Comes last, so that the window is refreshed from controls that are all filled.
    changed();
}

void AttachController::ChooseOption(int index)
{
    load();
    // An option already chosen does not run its Click again, so the enabled states are left as
    // they are.
    if (index < 0 || index > 6 || Opt[size_t(index)])
        return;
    // Clears only the group of the new option: for index 3 that is 2 to 5, while the style in 0, 1
    // and 6 stays chosen.
    for (int i = 0; i < 7; ++i)
        if (styleOption(i) == styleOption(index))
            Opt[size_t(i)] = false;
    Opt[size_t(index)] = true;
    HandleAttachOptionClick(index);
}

// Sets which boxes can be edited for the chosen option. The margin, box 3, appears in no case and
// so keeps the enabled state it got in onLoad.
void AttachController::HandleAttachOptionClick(int index)
{
    // A box and its label are switched together, so the two arrays stay equal.
    auto set = [this](std::initializer_list<int> boxes, bool on) {
        for (int b : boxes) {
            VEnabled[size_t(b)] = on;
            LEnabled[size_t(b)] = on;
        }
    };
    switch (index) {
    case 0:
    case 6: set({0, 1, 2}, false); break;
    case 1: set({0, 1, 2}, true); break;
    // Corner connections are a fixed four lines, one for each corner, so they take a width but no
    // count.
    case 2:
        set({4}, true);
        set({5}, false);
        break;
    case 3:
    case 4: set({4, 5}, true); break;
    case 5: set({4, 5}, false); break;
    default: break;
    }
}

// The line is logged from the mouse, not from ChooseOption, so that filling the controls from the
// settings writes no commands to the log.
void AttachController::HandleAttachOptionMouseUp(int index)
{
    if (index >= 0 && index < 7)
        log(QString::fromLatin1(kOptionLines[index]));
}

// Reports Ortho as it stands, so the new state must be set before the mouse-up is handled.
QString AttachController::orthoLine() const
{
    return Ortho ? QStringLiteral("DAO>DieAttachOrtho=Yes") : QStringLiteral("DAO>DieAttachOrtho=No");
}

void AttachController::OrthoMouseUp() { log(orthoLine()); }

// Writes the controls to the settings, reading the numbers from the box texts. A group with no
// option chosen would leave its setting untouched.
void AttachController::store()
{
    ProgramState &s = services_.state;
    if (Opt[0])
        s.DieAttachStyle = QStringLiteral("Solid");
    else if (Opt[1])
        s.DieAttachStyle = QStringLiteral("Hatch");
    else if (Opt[6])
        s.DieAttachStyle = QStringLiteral("None");
    s.DieAttachOrtho = Ortho;
    s.DieAttachGrid[0] = wholeNumber(V[0]);
    s.DieAttachGrid[1] = wholeNumber(V[1]);
    s.DieAttachStyleWidth = TextToNumber(V[2]);
    s.DieAttachStyleMargin = TextToNumber(V[3]);
    if (Opt[2])
        s.DieAttachRing = QStringLiteral("Corner");
    else if (Opt[3])
        s.DieAttachRing = QStringLiteral("Side");
    else if (Opt[4])
        s.DieAttachRing = QStringLiteral("Both");
    else if (Opt[5])
        s.DieAttachRing = QStringLiteral("None");
    s.DieAttachRingWidth = TextToNumber(V[4]);
    s.DieAttachRingCount = wholeNumber(V[5]);
    // Taken after the writes, so that follow() does not mistake the window's own Apply for a
    // change made elsewhere.
    filledFrom_ = settingsNow();
}

void AttachController::HandleDieAttachButton(int index)
{
    load();
    // Cancel leaves before store(), so the settings keep their values.
    if (index == 1) {
        close(true);
        return;
    }
    if (index != 0 && index != 2)
        return;
    // The settings must be written before the redraw, because the pad is drawn from them and not
    // from the controls.
    store();
    log(QStringLiteral("DAAPPLY>DieAttachApply"));
    services_.view.drawBackgroundLayer();
    services_.view.drawDieData();
    // OK is an Apply followed by closing, so it logs the Apply line as well as its own.
    if (index == 2) {
        log(QStringLiteral("DAOK>DieAttachOK"));
        close(true);
    }
}

// Picks the preview for the chosen style and ring, for example Hatch with Side gives 12.
void AttachController::UpdatePic()
{
    const bool solid = Opt[0], hatch = Opt[1];
    const bool corner = Opt[2], side = Opt[3], both = Opt[4], none = Opt[5];
    if (solid && corner) picture = 7;
    if (solid && side) picture = 8;
    if (solid && both) picture = 0;
    if (solid && none) picture = 10;
    if (hatch && corner) picture = 11;
    if (hatch && side) picture = 12;
    if (hatch && both) picture = 14;
    if (hatch && none) picture = 13;
    // Without a pad the ring choice makes no difference, so this test comes last and picture 15
    // stands for every ring.
    if (Opt[6])
        picture = 15;
}

// The text is read as a number and written again, so different spellings of one value end up as
// the same text and can be compared as strings.
QString AttachController::displayText(int index, const QString &text) const
{
    const float v = TextToNumber(text);
    if (wholeBox(index))
        return FormatNumber(v, QStringLiteral("0"));
    return FormatNumber(v, services_.state.DiePrecision);
}

void AttachController::PrecisionChanged()
{
    // Before loading there are no box texts to reformat.
    if (!loaded)
        return;
    for (int i = 0; i < int(V.size()); ++i)
        V[size_t(i)] = displayText(i, V[size_t(i)]);
    // The remembered text is converted with the boxes; otherwise the new format alone would look
    // like an edit.
    if (focus >= 0 && focus <= 5)
        TPdat = displayText(focus, TPdat);
    changed();
}

void AttachController::VGotFocus(int index)
{
    // Also turns away -1 and kApplyFocus, which are valid values of focus but not boxes.
    if (index < 0 || index > 5)
        return;
    focus = index;
    // Formatted before it is remembered, so that leaving the box untouched finds two equal texts
    // and commits nothing.
    V[size_t(index)] = displayText(index, V[size_t(index)]);
    TPdat = V[size_t(index)];
}

void AttachController::VLostFocus(int index)
{
    if (index < 0 || index > 5)
        return;
    V[size_t(index)] = displayText(index, V[size_t(index)]);
    // The text it had is read in the present precision too: a precision changed while the box
    // held the focus reformats its text, which is no edit.
    TPdat = displayText(index, TPdat);
    if (V[size_t(index)] == TPdat)
        return;
    // The commands take no negative count or width, so the box takes none either: its line
    // would not replay.
    if (kNegativeMessages[index] && TextToNumber(V[size_t(index)]) < 0) {
        services_.prompter.message(QString::fromLatin1(kNegativeMessages[index]), caption, MsgIcon::Warning);
        V[size_t(index)] = TPdat;
        return;
    }
    CommitAttachValue(index);
}

void AttachController::CommitAttachValue(int index)
{
    if (index < 0 || index > 5 || V[size_t(index)] == TPdat)
        return;
    // The committed text becomes the new reference, so a second commit of the same text logs
    // nothing.
    TPdat = V[size_t(index)];
    log(QString::fromLatin1(kValueLines[index]) + V[size_t(index)]);
}

void AttachController::setFocus(int index)
{
    if (index == focus)
        return;
    const int was = focus;
    // Set here because VGotFocus records only boxes 0 to 5 and would leave out kApplyFocus. Both
    // handlers ignore other indexes, so moves from -1 or to Apply need no special case.
    focus = index;
    VLostFocus(was);
    VGotFocus(index);
}

void AttachController::HandleAttachValueKeyUp(int index, int key)
{
    if (key != 13 || index < 0 || index > 5)
        return;
    // The next box in the Enter order that can take the focus; Apply after the last. A
    // disabled box is passed over, so the value left is committed all the same.
    int next = index + 1;
    // With Corner chosen, Enter in box 4 passes the disabled box 5, next becomes 6 and the focus
    // goes to Apply.
    while (next <= 5 && !VEnabled[size_t(next)])
        ++next;
    if (focus != index) {
        // A value written while another control held the focus: leaving it commits it.
        focus = index;
    }
    setFocus(next <= 5 ? next : kApplyFocus);
}

void AttachController::OptionMouseMove(int index)
{
    // The hint picture for each option, by option number. Ring None shows 9, with only the ring in
    // black; style None shows 16, the whole scheme in grey.
    static const int pictures[7] = {1, 2, 4, 5, 6, 9, 16};
    if (index >= 0 && index < 7)
        picture = pictures[index];
}

// Shows the hint for the current choice in the frame. The style frame falls back to the hatch hint
// (2) for None, and the ring frame to the hint with both connections (6).
void AttachController::FrameMouseMove(int index)
{
    if (index == 0)
        picture = Opt[0] ? 1 : 2;
    else if (index == 1)
        picture = 3;
    else if (index == 2)
        picture = Opt[2] ? 4 : Opt[3] ? 5 : 6;
}

void AttachController::FormMouseMove(float newLeft, float newTop)
{
    // Over the background the hint gives way to the picture of the chosen combination.
    UpdatePic();
    // The die view is redrawn only when the window has left the place it was last drawn for.
    if (newLeft == FrmL && newTop == FrmT)
        return;
    services_.view.processEvents();
    {
        // NoClear[0] is set for this one draw only; the braces end the scope of the value right
        // after it.
        ScopedValue<bool> noClear(services_.state.NoClear[0], true);
        services_.view.drawDieData();
    }
    FrmL = newLeft;
    FrmT = newTop;
}

void AttachController::KeyDown(int key)
{
    if (key == 27)
        cancelTool();
}

void AttachController::Activate()
{
    const ProgramState &s = services_.state;
    auto text = [](const std::vector<LanguageEntry> &table, const char *control, const QString &index,
                   const char *item, QString &target) {
        // An entry missing from the table leaves the target as it is, so the captions set in
        // onLoad serve as the fallback.
        if (auto t = textByParts(table, QStringLiteral("ATTACH"), QLatin1String(control), index, QLatin1String(item)))
            target = *t;
    };
    // NONE and WIDTH occur twice in these lists; the index passed with them tells the entries
    // apart.
    static const char *const optItems[7] = {"SOLID", "HATCH", "CORNER", "SIDE", "BOTH", "NONE", "NONE"};
    static const char *const labelItems[6] = {"ROWS", "COLUMNS", "WIDTH", "MARGIN", "WIDTH", "COUNT"};
    static const char *const cmdItems[3] = {"APPLY", "CANCEL", "OK"};
    static const char *const frameItems[3] = {"FRAME0", "FRAME1", "FRAME2"};
    text(s.LabelTable, "FORM", QStringLiteral("CAPTION"), "DIEATTACHPAD", caption);
    for (int i = 0; i < 3; ++i) {
        // Looked up without the helper because a frame caption gets a trailing space, as its
        // default in onLoad has.
        if (auto f = textByParts(s.LabelTable, QStringLiteral("ATTACH"), QStringLiteral("F"), QString::number(i),
                                 QLatin1String(frameItems[i])))
            frameCaption[size_t(i)] = *f + QLatin1Char(' ');
        text(s.LabelTable, "CMD", QString::number(i), cmdItems[i], cmdCaption[size_t(i)]);
    }
    for (int i = 0; i < 7; ++i)
        text(s.LabelTable, "OPT", QString::number(i), optItems[i], optCaption[size_t(i)]);
    for (int i = 0; i < 6; ++i)
        text(s.LabelTable, "L", QString::number(i), labelItems[i], labelCaption[size_t(i)]);
    // Switched off, the tool tips are emptied rather than left, so texts from an earlier call
    // disappear.
    if (!s.ToolTip) {
        optToolTip.fill(QString());
        labelToolTip.fill(QString());
        cmdToolTip.fill(QString());
        return;
    }
    for (int i = 0; i < 7; ++i)
        text(s.ToolTipTable, "OPT", QString::number(i), optItems[i], optToolTip[size_t(i)]);
    for (int i = 0; i < 6; ++i)
        text(s.ToolTipTable, "L", QString::number(i), labelItems[i], labelToolTip[size_t(i)]);
    for (int i = 0; i < 3; ++i)
        text(s.ToolTipTable, "CMD", QString::number(i), cmdItems[i], cmdToolTip[size_t(i)]);
}

} // namespace tess
