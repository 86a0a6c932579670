/*
 * Holds the options window of the DXF export and runs the export itself. Loading the window fills
 * it with defaults taken from the program state; edits stay in the window's own fields until OK
 * copies them into that state, where the file writer picks them up. Window actions are also logged
 * as command lines, so a recorded session can be replayed. ExportDXF ties it together: it shows
 * the window, stops if DialogCancelled is set, checks the template, asks for a file name and
 * writes, while a replayed command skips the window and the file question.
 */
#include "dxf/DXFselectController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfSetupFile.h"
#include "language/LanguageFile.h"

#include <QFile>

namespace tess {

namespace {

// Indexed like Chk, so both must keep the same order. With Chk[0] set, chkLine(0) gives
// "DXFDO>DXFDieOutline=Yes".
const char *const kChkLines[8] = {"DXFDO>DXFDieOutline=", "DXFAP>DXFAttachPad=",   "DXFDP>DXFDiePad=",
                                  "DXFWBP>DXFWireBondPad=", "DXFW>DXFWires=",      "DXFR>DXFRing=",
                                  "DXFG>DXFGuide=",         "DXFT>DXFText="};
// Indexed by box number: 0 is the text height TH, and 1 to 5 stand for WBsu[0] to WBsu[4].
const char *const kBoxLines[6] = {"DXFTH>DXFTextHeight=",          "DXFBDLH>DXFBaseDieLoopHeight=",
                                  "DXFBDE>DXFBaseDieExtension=",   "DXFSDLH>DXFStackDieLoopHeight=",
                                  "DXFSDE>DXFStackDieExtension=",  "DXFSE>DXFStitchExtension="};
const char *const kSetupFilter = "DXF Setup|*.DXFsu|Zeph file|*.zeph|All files|*.*";
const QString kTitle = QStringLiteral("DXF Export");

} // namespace

DXFselectController::DXFselectController(Services services)
    : ToolWindowController(services, QStringLiteral("DXFselect"), QStringLiteral("DXF Select"), false)
{
    // These captions are fallbacks: Activate replaces only those for which the label table has an
    // entry.
    chkCaption = {QStringLiteral("Die Outline"), QStringLiteral("Attach Pad"), QStringLiteral("Die Pad"),
                  QStringLiteral("Wire Bond Pad"), QStringLiteral("Wires"), QStringLiteral("Rings"),
                  QStringLiteral("Guides"), QStringLiteral("Text")};
    labelCaption = {QStringLiteral("Height"), QStringLiteral("Base Die Loop Height"),
                    QStringLiteral("Base Die Extension"), QStringLiteral("Stack Die Loop Height"),
                    QStringLiteral("Stack Die Extension"), QStringLiteral("Stitch Extension")};
    cmdCaption = {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Browse"), QStringLiteral("Default"),
                  QStringLiteral("Save")};
    Chk.fill(true);
    TH = QStringLiteral("10");
    LayOutDXFselect();
}

// Button 3 does the bulk of the reset, including the 3D view and the ticks, and writes its log
// line, so a load is recorded just like a press of Default.
void DXFselectController::onLoad()
{
    R12 = true;
    focus = -1;
    TD.clear();
    optionsConfirmed = false;
    HandleDXFOptionsButton(3);
}

void DXFselectController::onClose(bool byUser)
{
    // The close box counts as Cancel: the export that showed the window must not go on with
    // options the person turned away from.
    if (byUser && !buttonClose_) {
        log(QStringLiteral("DXFCANCEL>DXFCancel"));
        services_.state.DialogCancelled = true;
    }
}

// Going through a number gives differently typed forms of the same value one spelling, so
// BoxLostFocus compares values rather than keystrokes.
QString DXFselectController::formatted(const QString &text) const
{
    return FormatNumber(TextToNumber(text), services_.state.DiePrecision);
}

// Returns a reference so that callers can rewrite the box in place. It does no range check:
// callers must pass 0 to 5, where box 3, for example, is WBsu[2].
QString &DXFselectController::boxText(int box) { return box == 0 ? TH : WBsu[size_t(box - 1)]; }

void DXFselectController::ChooseView(bool threeD)
{
    View3D = threeD;
    LayOutDXFselect();
}

// The wire setup frame is shown only for the 3D view, and the height follows it: 3540 + 2595 + 500
// = 6635 with the frame, 780 + 2655 + 500 = 3935 without. Call it after every change of View3D.
void DXFselectController::LayOutDXFselect()
{
    frame3DVisible = View3D;
    height = View3D ? 3540 + 2595 + 500 : 780 + 2655 + 500;
}

// Only logs the choice; ChooseView is what changes the view. Kept apart, the defaults can switch
// the view without writing a view line.
void DXFselectController::ViewMouseUp(bool threeD)
{
    log(threeD ? QStringLiteral("DXF3D>DXFExport3DView") : QStringLiteral("DXF2D>DXFExport2DView"));
}

QString DXFselectController::chkLine(int index) const
{
    return QString::fromLatin1(kChkLines[index]) + (Chk[size_t(index)] ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Logs the tick as it stands now, so Chk must already hold the new state when this is called.
void DXFselectController::ChkMouseUp(int index)
{
    if (index >= 0 && index < 8)
        log(chkLine(index));
}

QString DXFselectController::boxLine(int box) const
{
    return QString::fromLatin1(kBoxLines[box]) + (box == 0 ? TH : WBsu[size_t(box - 1)]);
}

void DXFselectController::BoxGotFocus(int box)
{
    if (box < 0 || box > 5)
        return;
    focus = box;
    // The box is reformatted as it takes the focus, and the new text is what Save and OK take:
    // kept as the text before, so that leaving the box logs the change and a replay takes it too.
    TD = boxText(box);
    boxText(box) = formatted(boxText(box));
}

void DXFselectController::BoxLostFocus(int box)
{
    // Focus can also rest on no box (-1 after a load), and setFocus passes that value on here, so
    // numbers outside 0 to 5 must be ignored.
    if (box < 0 || box > 5)
        return;
    boxText(box) = formatted(boxText(box));
    // TD is brought up to date before logging, so a second call for the same box with unchanged
    // text logs nothing.
    if (boxText(box) != TD) {
        TD = boxText(box);
        log(boxLine(box));
    }
}

// The old box must be finished before the new one starts, because both share TD. The other way
// round, the old box's text would be compared with the new box's and a false change logged.
void DXFselectController::setFocus(int box)
{
    if (box == focus)
        return;
    const int was = focus;
    focus = box;
    BoxLostFocus(was);
    BoxGotFocus(box);
}

void DXFselectController::BoxKeyUp(int box, int key)
{
    // 13 is the key code of Enter; other keys do not move the focus.
    if (key != 13 || box < 0 || box > 5)
        return;
    if (box == 0) {
        setFocus(kOkFocus);
        return;
    }
    // The next wire box that can take the focus; Save after the last.
    int next = box + 1;
    // Without a stack die only WBsu[0] and WBsu[1] are enabled, so Enter in box 2 steps over 3, 4
    // and 5, next becomes 6, and the focus goes to Save. The bound is tested first, which keeps
    // the index inside the array.
    while (next <= 5 && !WBsuEnabled[size_t(next - 1)])
        ++next;
    setFocus(next <= 5 ? next : kSaveFocus);
}

// Values found in the file replace their boxes, and a box without a value keeps its text. The
// result tells whether the setup was complete; values are stored either way, so a caller that
// wants all or nothing has to check before, as Browse does.
bool DXFselectController::ReadSetup(const QByteArray &bytes)
{
    const DxfSetupValues v = ReadDxfSetup(bytes);
    for (int k = 0; k < 5; ++k)
        if (v.values[size_t(k)])
            WBsu[size_t(k)] = FormatNumber(*v.values[size_t(k)], services_.state.DiePrecision);
    return v.complete;
}

bool DXFselectController::DefaultWireValues()
{
    // Every load of the window and its Default button write this same line, so its replay has
    // to do what they did: a load where the window is not loaded, else the Default button. No
    // project is needed: the window loads after a New too.
    if (!loaded) {
        load();
        return true;
    }
    HandleDXFOptionsButton(3);
    return true;
}

void DXFselectController::HandleDXFOptionsButton(int index)
{
    ProgramState &s = services_.state;
    switch (index) {
    case 0:
        s.DXFVersion = R12 ? QStringLiteral("R12") : QStringLiteral("R2007");
        s.DXFOutDieOutline = Chk[0];
        s.DXFOutAttachPad = Chk[1];
        s.DXFOutDiePads = Chk[2];
        s.DXFOutWireBondPads = Chk[3];
        s.DXFOutWires = Chk[4];
        s.DXFOutRings = Chk[5];
        s.DXFOutGuides = Chk[6];
        s.DXFOutText = Chk[7];
        s.DXFTextHeight = TH;
        s.DXF3DView = View3D;
        s.DXFBaseDieLoopHeight = TextToNumber(WBsu[0]);
        s.DXFBaseDieExtension = TextToNumber(WBsu[1]);
        s.DXFStackDieLoopHeight = TextToNumber(WBsu[2]);
        s.DXFStackDieExtension = TextToNumber(WBsu[3]);
        s.DXFStitchExtension = TextToNumber(WBsu[4]);
        log(QStringLiteral("DXFOK>DXFOK"));
        optionsConfirmed = true;
        s.DialogCancelled = false;
        // Marks the close as coming from a button. Without it onClose would take it for the close
        // box, log a cancel and set DialogCancelled again, and the export would stop after OK.
        buttonClose_ = true;
        close(true);
        buttonClose_ = false;
        break;
    case 1:
        log(QStringLiteral("DXFCANCEL>DXFCancel"));
        s.DialogCancelled = true;
        buttonClose_ = true;
        close(true);
        buttonClose_ = false;
        break;
    case 2: {
        // Cleared before the question, so the title stays blank if the choice is cancelled or the
        // file is refused.
        FileTitle.clear();
        const QString path = services_.prompter.openFile(QStringLiteral("Load DXF/Zeph Setup File"),
                                                         QStringLiteral("*.DXFsu"), QLatin1String(kSetupFilter));
        if (path.isEmpty())
            return;
        // A file that cannot be read, or one with a key line without "=", changes nothing and
        // is not logged: the command of the line refuses it, so it would not replay.
        QFile f(path);
        // The file stays open after reading, so isOpen below still tells a failed open from a file
        // that was read but is incomplete, and picks the matching message.
        const DxfSetupValues v = f.open(QIODevice::ReadOnly) ? ReadDxfSetup(f.readAll()) : DxfSetupValues{};
        if (!f.isOpen() || !v.complete) {
            services_.prompter.message(f.isOpen() ? DxfSetupUnreadMessage(v, path)
                                                  : QStringLiteral("The setup file %1 cannot be read.").arg(path),
                                       QStringLiteral("Load DXF/Zeph Setup File"), MsgIcon::Warning);
            return;
        }
        FileTitle = FileNameOnly(path);
        log(QStringLiteral("DXFBSF>DXFBrowseSetupFile=") + CommandFileArg(path, QStringLiteral(".DXFsu")));
        for (int k = 0; k < 5; ++k)
            if (v.values[size_t(k)])
                WBsu[size_t(k)] = FormatNumber(*v.values[size_t(k)], s.DiePrecision);
        break;
    }
    case 3:
        // A font size of 100 gives a text height of 7.2, written with the DiePrecision setting.
        TH = FormatNumber(TextToNumber(s.DieFontSize) * 0.072f, s.DiePrecision);
        Chk.fill(true);
        ChooseView(true);
        FileTitle.clear();
        // Emptied and disabled first, so values from an earlier load or setup file do not survive
        // in boxes this design does not use.
        WBsu.fill(QString());
        WBsuEnabled.fill(false);
        WBsuEnabled[0] = WBsuEnabled[1] = true;
        WBsu[0] = WBsu[1] = s.DieThickness;
        // The stack die boxes open only when a stack die file is set, and the stitch box only when
        // there are stitches as well. All three start from the stack die's thickness, the base die
        // boxes from DieThickness.
        if (!s.SD_FileName.isEmpty()) {
            WBsuEnabled[2] = WBsuEnabled[3] = true;
            WBsu[2] = WBsu[3] = s.SD_Thick;
            if (!s.Stitches.empty()) {
                WBsuEnabled[4] = true;
                WBsu[4] = s.SD_Thick;
            }
        }
        log(QStringLiteral("DXFDV>DXFDV>DXFDefaultValues"));
        break;
    case 4: {
        if (s.CurrentProjectFile.size() < 3)
            return;
        // Swaps the last three characters for the new extension, keeping the dot: "chip.abc"
        // becomes "chip.DXFsu". The size check above makes sure there are three to remove.
        const QString proposal = s.CurrentProjectFile.left(s.CurrentProjectFile.size() - 3) + QStringLiteral("DXFsu");
        const QString path = services_.prompter.saveFile(QStringLiteral("Save DXF Setup File"), proposal,
                                                         QLatin1String(kSetupFilter));
        if (path.isEmpty())
            return;
        QString why;
        if (!SaveWholeFile(path, DxfSetupBytes(WBsu), &why)) {
            services_.prompter.message(QStringLiteral("The setup file %1 cannot be written: %2").arg(path, why),
                                       QStringLiteral("Save DXF Setup File"), MsgIcon::Warning);
            return;
        }
        // Title and log line come only after a successful write, so a failed save is not replayed.
        FileTitle = FileNameOnly(path);
        log(QStringLiteral("DXFSSF>DXFSaveSetupFile=") + CommandFileArg(path, QStringLiteral(".DXFsu")));
        break;
    }
    default: break;
    }
}

// Puts the language tables' texts on the window. An item with no entry keeps the text it has, so
// the function can be run again after the tables change.
void DXFselectController::Activate()
{
    const ProgramState &s = services_.state;
    auto text = [](const std::vector<LanguageEntry> &table, const char *control, const QString &index,
                   const char *item) {
        return textByParts(table, QStringLiteral("DXF"), QLatin1String(control), index, QLatin1String(item));
    };
    static const char *const chkItems[8] = {"DIEOUTLINE", "ATTACHPAD", "DIEPAD", "WIREBONDPAD",
                                            "WIRES",      "RINGS",     "GUIDES", "TEXT"};
    static const char *const labelItems[6] = {"HEIGHT", "BASEDIELOOPHEIGHT", "BASEDIEEXTENSION",
                                              "STACKDIELOOPHEIGHT", "STACKDIEEXTENSION", "STITCHEXTENSION"};
    static const char *const cmdItems[5] = {"OK", "CANCEL", "BROWSE", "DEFAULT", "SAVE"};
    if (auto t = text(s.LabelTable, "FORM", QStringLiteral("CAPTION"), "DXFSELECT"))
        caption = *t + QLatin1Char(' ');
    if (auto t = text(s.LabelTable, "F", QStringLiteral("0"), "OUTPUTSELECT"))
        frameCaption[0] = *t + QLatin1Char(' ');
    if (auto t = text(s.LabelTable, "F", QStringLiteral("1"), "3DBONDWIRESETUP"))
        frameCaption[1] = *t + QLatin1Char(' ');
    for (int i = 0; i < 8; ++i)
        if (auto t = text(s.LabelTable, "CHK", QString::number(i), chkItems[i]))
            chkCaption[size_t(i)] = *t;
    for (int i = 0; i < 6; ++i)
        if (auto t = text(s.LabelTable, "L", QString::number(i), labelItems[i]))
            labelCaption[size_t(i)] = *t;
    for (int i = 0; i < 5; ++i)
        if (auto t = text(s.LabelTable, "CMD", QString::number(i), cmdItems[i]))
            cmdCaption[size_t(i)] = *t;
    // Captions are already set by now, so they are translated whether tool tips are on or off.
    if (!s.ToolTip) {
        chkToolTip.fill(QString());
        labelToolTip.fill(QString());
        cmdToolTip.fill(QString());
        optToolTip.clear();
        return;
    }
    for (int i = 0; i < 8; ++i)
        if (auto t = text(s.ToolTipTable, "CHK", QString::number(i), chkItems[i]))
            chkToolTip[size_t(i)] = *t;
    for (int i = 0; i < 6; ++i)
        if (auto t = text(s.ToolTipTable, "L", QString::number(i), labelItems[i])) {
            labelToolTip[size_t(i)] = *t;
            // A label's tip also serves its box: label 0 goes to the text height box, labels 1 to
            // 5 to boxToolTip[0] to boxToolTip[4].
            if (i == 0)
                thToolTip = *t;
            else
                boxToolTip[size_t(i - 1)] = *t;
        }
    for (int i = 0; i < 5; ++i)
        if (auto t = text(s.ToolTipTable, "CMD", QString::number(i), cmdItems[i])) {
            cmdToolTip[size_t(i)] = *t;
            // The file title shares the tip of the Browse button.
            if (i == 2)
                fileTitleToolTip = *t;
        }
    if (auto t = text(s.ToolTipTable, "OPT", QStringLiteral("0"), "R12"))
        optToolTip = *t;
}

// A non-empty commandFile means a replayed command, which names its target and uses the options
// already in the state. Returns true only when the file was written.
bool ExportDXF(Services sv, DXFselectController &dialog, const QString &commandFile)
{
    ProgramState &s = sv.state;
    const bool command = !commandFile.isEmpty();
    auto fail = [&](const QString &why) {
        sv.prompter.message(why, kTitle, MsgIcon::Warning);
        return false;
    };
    // The scales must be non-zero and a project must be open. A command explains the refusal in a
    // message, while the interactive call just returns.
    if (s.CurrentProjectFile.isEmpty() || s.ScaleX == 0 || s.ScaleY == 0)
        return command ? fail(DxfExportProblem(s)) : false;
    if (!command) {
        dialog.load();
        dialog.TH = FormatNumber(TextToNumber(s.DieFontSize) * 0.072f, s.DiePrecision);
        // Logged before the window is shown, so the lines written by the window's own buttons
        // follow it in the log.
        LogCommand(sv, QStringLiteral("DXFSU>DXFSetUp"));
        if (dialog.showModal)
            dialog.showModal();
    }
    if (s.DialogCancelled)
        return false;
    // Looked up after the window closes, because OK is what stores the chosen version in the
    // state.
    const QString templ = DxfTemplatePath(dialog.programFolder, s.DXFVersion);
    if (templ.isEmpty())
        return fail(QStringLiteral("The DXF version \"%1\" is unknown: choose R12 or R2007.").arg(s.DXFVersion));
    if (!FileExists(templ))
        return fail(QStringLiteral("The DXF template %1 is missing.").arg(FileNameOnly(templ)));
    QString path = commandFile;
    if (!command) {
        const QString proposal = s.CurrentProjectFile.left(s.CurrentProjectFile.size() - 3) + QStringLiteral("dxf");
        path = sv.prompter.saveFile(kTitle, proposal, QStringLiteral("DXF Files|*.dxf|All Files|*.*"));
        if (path.isEmpty())
            return false;
    }
    QString why;
    if (!WriteDxfFile(s, dialog.programFolder, path, &why)) {
        // The die is redrawn after a failed write as well as after a successful one.
        sv.view.drawDieData();
        return fail(QStringLiteral("The DXF file %1 was not written.\n%2").arg(path, why));
    }
    // Logged only once the file exists, and not for a replayed command, which came from such a
    // line itself.
    if (!command)
        LogCommand(sv, QStringLiteral("FEDXFA>FileExportDXFAs=") + CommandFileArg(path, QStringLiteral(".dxf")));
    sv.view.drawDieData();
    return true;
}

} // namespace tess
