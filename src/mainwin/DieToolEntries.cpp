// The die tools of the Tools menu and the die toolbars, the rotation bar, and the common cancel.

#include "mainwin/MainController.h"

#include "core/CommandLog.h"
#include "core/HeldPreset.h"
#include "core/KeptScales.h"
#include "core/SaveImage.h"
#include "editors/StackedController.h"

#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

// Leading number of a text, "," or "." as decimal point; 0 when there is none.
double leadingNumber(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Takes the longest run of characters that could belong to a number. "12,5 mm" has become
    // "12.5 mm" and the run stops at the blank, leaving "12.5".
    qsizetype n = 0;
    while (n < t.size() && (t[n].isDigit() || t[n] == QLatin1Char('.') || t[n] == QLatin1Char('-')
                            || t[n] == QLatin1Char('+') || t[n] == QLatin1Char('e') || t[n] == QLatin1Char('E')))
        ++n;
    // The run may still not be a number, so it is shortened from the right until it converts: "3e"
    // gives 3 and "1.2.3" gives 1.2.
    while (n > 0) {
        bool ok = false;
        const double v = t.left(n).toDouble(&ok);
        if (ok)
            return v;
        --n;
    }
    return 0;
}

} // namespace

void MainController::UpdateToolsMenu()
{
    // The two groups are exact opposites: with sst0_ at 0 the first five entries are enabled and
    // the second five disabled, and with another value the reverse.
    const bool die = sst0_ == 0;
    for (const char *n : {"DoEdit", "DoRenumberPads", "DoStepAndRepeat", "DoCopy", "DoDelete"})
        menus.item(QString::fromLatin1(n)).enabled = die;
    for (const char *n : {"DoFanOut", "DoTierAssignment", "DoSnap2Tier", "DoMoveToTier", "DoDieAttach"})
        menus.item(QString::fromLatin1(n)).enabled = !die;
    changed();
}

// Puts every tool mode back to rest. Tool commands call this first and set their own mode, buttons
// and sub-toolbar afterwards, since whatever they set earlier would be wiped here.
void MainController::CommonCancel(bool noClear)
{
    ProgramState &s = state_;
    // In these states nothing at all is cancelled, and the caller is not told. Commands therefore
    // cannot take it for granted that the earlier mode is gone and must set their own.
    if (rotationShown || s.Zoom == 0 || sst1_ != 1)
        return;
    // With noClear false the present value is written over itself, so a true set further out is
    // not lowered by this call.
    ScopedValue<bool> nc(s.NoClear[0], noClear ? true : s.NoClear[0]);
    if (renumMan_->visible)
        renumMan_->close();
    // Gaps still being dragged are dropped where they are, their moves logged.
    if (s.SplitRingMove == 1 && splitRing_->loaded)
        splitRing_->DragEnded(true);
    // A selected gap is drawn yellow into the background layer, so the layer is drawn again.
    bool gapSelected = false;
    // The flag is gathered before Sel is cleared, and the layer is drawn only after the whole
    // loop, so the redraw finds no gap selected.
    for (auto &r : s.SplitRings) {
        gapSelected = gapSelected || r.Sel;
        r.Sel = false;
    }
    if (splitRing_->loaded)
        splitRing_->ClearTicks();
    if (gapSelected)
        drawBackgroundLayer();
    // Cleared only now, because the test for a drag in progress above depends on it.
    s.SplitRingMove = 0;
    s.PickPlaceMode = s.PickPlaceStep = s.StitchMode = s.StitchStep = 0;
    stacked_->ModesCancelled();
    s.NavMode.clear();
    s.PickedPads = {-1, -1};
    s.EditMode.clear();
    // A running command's presets stay: the cancel that one of its steps runs on the way (a tab
    // switch, a tool window's close) must not make it ask for the file it was given.
    if (s.PresetsHeld == 0)
        s.FileFromCommand = s.PinListFromCommand = s.DieFileFromCommand = s.KLDFileFromCommand = s.SaveAsPreset = false;
    s.Closing = false;
    // The tab is worked out anew rather than simply switched on: with Technology set it stays
    // disabled.
    wireBondTabEnabled = !s.Technology;
    for (auto &p : s.Pads)
        p.Selected.clear();
    // Runs after the modes and the pad selection have been cleared, so the handler meets the state
    // at rest.
    call(actions.dieToolsCancel);
    // Only the listed buttons go up; 4, 6, 8 and 11 are passed over and keep their state.
    for (int n : {1, 2, 3, 5, 7, 9, 10, 12})
        bars.TB.release(n);
    for (int n = 1; n <= 7; ++n) {
        bars.TB1.release(n);
        bars.TB3.release(n);
    }
    for (int n = 1; n <= 5; ++n)
        bars.TB2.release(n);
    for (int n = 1; n <= 4; ++n)
        bars.TB4.release(n);
    // This is why commands fill the sub-toolbar after cancelling: fillSubToolbar() makes it
    // visible again, while a bar built earlier would vanish here.
    bars.TB2.visible = false;
    bars.TB4.visible = false;
    bars.NavTB.release(7);
    bars.NavTB.release(9);
    // Waiting events are handled before the redraw. Their handlers can run other code of the
    // program, which by now finds no tool in hand.
    processEvents();
    drawDieData();
    view_->clearCommandBox();
    view_->focusCommandBox();
    changed();
}

void MainController::CancelCommand()
{
    // CommonCancel() writes no CANCEL line itself, as it also runs inside other commands; a cancel
    // that is a command of its own is logged here.
    log(QStringLiteral("CANCEL>Cancel"));
    CommonCancel();
}

void MainController::fillSubToolbar(Toolbar &tb, const std::vector<std::tuple<QString, int, QString>> &entries,
                                    bool group, bool withTips)
{
    // Buttons are numbered from 1 in the order of the entries, and the press and release calls
    // elsewhere rely on those numbers. Buttons beyond the last entry are not touched, so a bar
    // that held a longer set has to be reset first.
    int n = 1;
    for (const auto &[key, image, tipKey] : entries) {
        ToolButton &b = tb.button(n++);
        b.key = key;
        b.image = image;
        b.visible = true;
        b.style = group ? ButtonStyle::ButtonGroup : ButtonStyle::Default;
        if (withTips && state_.ToolTip && !tipKey.isEmpty())
            b.toolTip = GetTT(tipKey);
    }
    tb.visible = true;
}

void MainController::buildEditSet()
{
    // The order is fixed by its users: 1 is the outline tool, 3 the bond pads, 4 crop, 5 rotate
    // and 6 flip. The bar is not reset here; each caller has done so.
    fillSubToolbar(bars.TB2,
                   {{"EditDieOutline", 15, "Main.TB2.1.1.DieOutline"},
                    {"CreateDiePad", 42, "Main.TB2.2.1.CreateNewDiePad"},
                    {"EditBondPads", 16, "Main.TB2.3.1.DiePad"},
                    {"Crop", 95, "Main.TB2.4.1.Crop"},
                    {"Rotate", 109, "Main.TB2.5.1.Rotate"},
                    {"Flip", 110, "Main.TB2.6.1.Flip"}},
                   true, true);
}

void MainController::buildDeleteSet()
{
    // The delete commands also come here straight from the menu, when the bar may still hold
    // another tool's set, so this builder does the reset itself.
    bars.TB2.reset();
    fillSubToolbar(bars.TB2,
                   {{"DeleteDieOutline", 19, "Main.TB2.1.5.DieOutline"}, {"DeleteSelectedPads", 20, "Main.TB2.2.5.DiePads"}},
                   false, true);
}

void MainController::EditDieOutlineCommand()
{
    ProgramState &s = state_;
    {
        // Closing a window and showing the properties can both ask for redraws; they are held back
        // until the tool is set up.
        ScopedValue<bool> sr(s.SuppressRedraw, true);
        CommonCancel();
        // The step-and-repeat window's closing cancels the tool and hides the sub-toolbar, so it
        // closes before the sub-toolbar is built.
        stepRep_->close();
        bars.TB2.reset();
        bars.TB1.press(1);
        buildEditSet();
        bars.TB2.press(1);
        ShowProperties();
    }
    // Set to false outright, not merely back to the value found on entry, so a flag left on by the
    // caller does not hold back the drawing below.
    s.SuppressRedraw = false;
    // Four zeros stand for "no outline", and the tool then starts by drawing one. An outline from
    // 0,0 to 300,200 has a corner at the origin but still counts as present and is edited.
    if (s.DieOutlineSX == 0 && s.DieOutlineSY == 0 && s.DieOutlineEX == 0 && s.DieOutlineEY == 0) {
        s.EditMode = QStringLiteral("DrawDieOutline");
    } else {
        s.EditMode = QStringLiteral("EditDieOutline");
        drawDieData();
    }
    changed();
}

void MainController::EditDiePadCommand()
{
    CommonCancel();
    // The step-and-repeat window ends its tool when it closes, so it closes before the tool starts.
    stepRep_->close();
    bars.TB2.reset();
    bars.TB1.press(1);
    buildEditSet();
    // Button 3 is the bond pad tool in the order buildEditSet() lays down.
    bars.TB2.press(3);
    // The mode has to come after CommonCancel(), which empties it, and it is in place before the
    // properties are shown.
    state_.EditMode = QStringLiteral("EditBondPads");
    ShowProperties();
    // The handles go before the redraw, so that the picture is drawn without them.
    call(actions.clrHandles);
    drawDieData();
    changed();
}

void MainController::MeasureCommand()
{
    processEvents();
    // Passing true sets NoClear[0] for the length of the cancel; the other tool commands here
    // leave it as it is.
    CommonCancel(true);
    bars.TB4.reset();
    // The three measure buttons sit on different bars and are pressed together. CommonCancel()
    // releases all three, so this cannot be done before it.
    bars.TB.button(12).value = true;
    bars.TB1.press(6);
    bars.TB3.press(5);
    state_.EditMode = QStringLiteral("Measure");
    log(QStringLiteral("M>Measure"));
    changed();
}

void MainController::RenumberManualCommand()
{
    // This also closes the renumber window if it is still open, so starting the command again
    // begins afresh at pad 1.
    CommonCancel();
    bars.TB2.reset();
    // The tip keys are empty because withTips is false here; the toolbar click on Renumber builds
    // the same two buttons with tips.
    fillSubToolbar(bars.TB2, {{"RenumberAuto", 17, ""}, {"RenumberManual", 18, ""}}, true, false);
    bars.TB2.press(2);
    // The fields are filled before the window is shown, so it opens with the current number of
    // pads.
    renumMan_->totalPads = QString::number(state_.Pads.size());
    renumMan_->padNumber = QStringLiteral("1");
    renumMan_->show(toolsOwned());
    log(QStringLiteral("RM>RenumberManual"));
    // Set once the window is up: the cancel above has cleared the mode, and picking starts with
    // nothing armed.
    state_.EditMode = QStringLiteral("RenumberManual");
    state_.PickArmed.clear();
    view_->focusDieView();
    changed();
}

void MainController::CopyDiePadCommand()
{
    // A handler that is set replaces the whole command, including the closing changed().
    if (actions.copyDiePad) {
        actions.copyDiePad();
        return;
    }
    // Nothing is drawn while the tool is set up (the pad page redraws); the keys go to the view.
    {
        // No CommonCancel() runs on this path, so the pads' Selected marks are not cleared by it.
        ScopedValue<bool> sr(state_.SuppressRedraw, true);
        bars.TB2.reset();
        bars.TB1.press(4);
        ShowProperties();
        if (actions.loadForm)
            actions.loadForm(QStringLiteral("Pad"));
        state_.EditMode = QStringLiteral("Copy");
        view_->giveDieViewTheKeys();
    }
    changed();
}

void MainController::CreatePadCommand()
{
    // As with copying, a handler that is set takes over the command entirely, cancel and toolbar
    // included.
    if (actions.createPad) {
        actions.createPad();
        return;
    }
    CommonCancel();
    // Its closing cancels the tool and hides the sub-toolbar: first, before the tool is set up.
    stepRep_->close();
    bars.TB2.reset();
    bars.TB1.press(1);
    // A shorter set with the same first three tools in the same order as buildEditSet(), so
    // numbers 1 to 3 mean the same tool in both.
    fillSubToolbar(bars.TB2,
                   {{"EditDieOutline", 15, "Main.TB2.1.1.DieOutline"},
                    {"CreateDiePad", 42, "Main.TB2.2.1.CreateNewDiePad"},
                    {"EditBondPads", 16, "Main.TB2.3.1.DiePad"}},
                   true, true);
    bars.TB2.press(2);
    state_.EditMode = QStringLiteral("CreateDiePad");
    ShowProperties();
    if (actions.loadForm)
        actions.loadForm(QStringLiteral("Pad"));
    call(actions.clrHandles);
    drawDieData();
    changed();
}

void MainController::DeleteDieOutlineCommand()
{
    // The handler is asked before the delete set is built, so with a handler the sub-toolbar is
    // left to it.
    if (actions.deleteDieOutline) {
        actions.deleteDieOutline();
        return;
    }
    buildDeleteSet();
    ProgramState &s = state_;
    // Four zeros are what EditDieOutlineCommand() reads as "no outline", so the next edit starts
    // by drawing a new one.
    s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
    log(QStringLiteral("DOD>DieOutlineDelete"));
    {
        // The outline goes, the ring scales stay: the line replays without this redraw, which
        // would store them from no outline.
        KeptScales scales(s);
        drawBackgroundLayer();
    }
    drawDieData();
    changed();
}

void MainController::DeleteSelectedPadsCommand()
{
    // Here the delete set is built even when a handler does the deleting, unlike in
    // DeleteDieOutlineCommand().
    buildDeleteSet();
    if (actions.deleteSelectedPads) {
        actions.deleteSelectedPads();
        changed();
        return;
    }
    QStringList names;
    auto &pads = state_.Pads;
    // The names are collected before the pads are erased, because the log line needs them
    // afterwards.
    for (const auto &p : pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    // The pads that remain keep their order; their indexes move down to close the gaps, so an
    // index held from before no longer fits.
    pads.erase(std::remove_if(pads.begin(), pads.end(), [](const DiePad &p) { return !p.Selected.isEmpty(); }),
               pads.end());
    // Two or more names are logged as one block line and a single name as a plain delete. With
    // nothing selected, the plain line is still written, with an empty argument.
    if (names.size() >= 2)
        log(QStringLiteral("BDPD>BlockDiePadDelete=") + CommandArgList(names));
    else
        log(QStringLiteral("DPD>DiePadDelete=") + (names.isEmpty() ? QString() : CommandArg(names[0])));
    drawDieData();
    changed();
}

void MainController::StepAndRepeatCommand()
{
    CommonCancel();
    bars.TB2.reset();
    bars.TB1.press(3);
    // Called before the question, because the question waits for an answer and the pressed button
    // should show meanwhile.
    changed();
    const Answer a = prompter_.question(QStringLiteral("Select Source Die Pad"), QStringLiteral("Step and Repeat"),
                                        Buttons::OkCancel, MsgIcon::Warning);
    // The cancel of the tool in hand clears the selection: logged, so that a replay clears it
    // too, as the bare step and repeat line or, when the person declined, as the cancel.
    if (a == Answer::Ok) {
        state_.EditMode = QStringLiteral("StepRepeat");
        log(QStringLiteral("SR>StepRepeat"));
        view_->focusDieView();
    } else {
        // Declining undoes the setup: the cancel releases button 3 of TB1, pressed above.
        CommonCancel();
        log(QStringLiteral("CANCEL>Cancel"));
    }
    changed();
}

// Cuts the die picture down to the outline, saves it and loads the result. It returns false, with
// names and outline unchanged, when there is no picture or outline area, the file choice is
// cancelled or the write fails.
bool MainController::CropDieCommand()
{
    ProgramState &s = state_;
    // The scales are used as divisors below, so a value of 0 is raised to 1.
    const int tpx = std::max(1, s.TwipsPerPixelX);
    const int tpy = std::max(1, s.TwipsPerPixelY);
    // The outline's end may lie before its start, so the size is taken without its sign.
    const float w = std::abs(s.DieOutlineEX - s.DieOutlineSX);
    const float h = std::abs(s.DieOutlineEY - s.DieOutlineSY);
    const QImage picture(s.DiePicFile);
    if (picture.isNull() || w <= 0 || h <= 0)
        return false;
    // The outline is in twips and the picture in pixels. At 15 twips per pixel, an outline from
    // 300 to 1500 starts at pixel 20 and is 80 pixels wide.
    const QImage cut = picture.copy(int(std::lround(s.DieOutlineSX / tpx)), int(std::lround(s.DieOutlineSY / tpy)),
                                    int(std::lround(w / tpx)), int(std::lround(h / tpy)));
    QString path;
    // A command has already named the file, so nobody is asked and the name is used exactly as
    // given.
    if (s.DieFileFromCommand) {
        path = s.FilnFileName;
    } else {
        const QString start = !s.DieFileName.isEmpty() ? s.DieFileName : s.WorkFolder + QStringLiteral("*.bmp");
        path = prompter_.saveFile(QStringLiteral("Save Cropped Die Picture"), start,
                                  QStringLiteral("Die bmp|*.bmp|All Files|*.*"));
        if (path.isEmpty())
            return false;
        // A chosen name without a suffix gets one: "die7" becomes "die7.bmp".
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".bmp");
    }
    QString why;
    // The file is written before any state changes, so a failed write leaves the old picture and
    // outline in force.
    if (!SaveImageFile(path, cut, "BMP", &why)) {
        prompter_.message(QStringLiteral("The die picture %1 cannot be written: %2").arg(path, why),
                          QStringLiteral("Crop Die Outline"), MsgIcon::Warning);
        return false;
    }
    // Only a file chosen in the dialog becomes the die's file here; a name given by a command is
    // not entered at this point.
    if (!s.DieFileFromCommand) {
        s.DieFileName = path;
        s.DiePicFile = path;
    }
    // Read after the write, so the time is that of the cropped file.
    s.DieDateTime = QFileInfo(path).lastModified();
    {
        HeldPreset df(s, &ProgramState::DieFileFromCommand);
        ScopedValue<bool> sr(s.ScriptRunning, true);
        // Hands the new file to the loader through the same field that a command's file name
        // arrives in. The flags set above it last only for this block.
        s.FilnFileName = path;
        run(actions.loadDiePicture);
    }
    // The ends are worked out first because they need the old starts, which are zeroed next. An
    // outline from 300 to 1500 becomes 0 to 1200 and so frames the whole cropped picture.
    s.DieOutlineEX = std::abs(s.DieOutlineEX - s.DieOutlineSX);
    s.DieOutlineEY = std::abs(s.DieOutlineEY - s.DieOutlineSY);
    s.DieOutlineSX = 0;
    s.DieOutlineSY = 0;
    changed();
    return true;
}

void MainController::RotationAngleEntry(QString &text)
{
    double a = leadingNumber(text);
    // lround() below has no defined result for infinity or NaN.
    if (!std::isfinite(a))
        a = 0;
    const bool folded = a > 180 || a < -180;
    if (folded) {
        // fmod() keeps the sign and leaves a value between -360 and 360, so one more turn is
        // enough: 270 becomes -90, -450 becomes -90, and 540 becomes 180 and stays.
        a = std::fmod(a, 360.0);
        if (a > 180)
            a -= 360;
        else if (a < -180)
            a += 360;
        // The angle is read back from the two-decimal text so that slider and text agree: 725.456
        // folds to 5.456, is written as "5.46" and gives the slider 546.
        text = QString::number(a, 'f', 2);
        a = leadingNumber(text);
    }
    // Stored before the slider call, because RotationSliderChanged() returns at once when the
    // value is the same and would leave the old text standing.
    rotValText = text;
    // The slider counts hundredths of a degree, so 12.5 becomes 1250.
    RotationSliderChanged(int(std::lround(a * 100)));
    // The slider's change shows its own value; a folded angle stays as it was written back.
    if (folded && rotValText != text) {
        // For example, 365.4 is written back as "5.40", while the slider's change puts "5.4" in
        // its place.
        rotValText = text;
        changed();
    }
}

void MainController::RotationSliderChanged(int value)
{
    // Stops a slider that reports the value it was just given from running the preview again, and
    // leaves a typed text such as "12.50" as it was entered.
    if (value == rotValue)
        return;
    rotValue = value;
    rotValText = QString::number(value / 100.0);
    if (actions.rotationPreview)
        actions.rotationPreview(value);
    changed();
}

void MainController::RotateDieFinish(int index)
{
    // Index 0 reaches the handler as true and any other index as false. The handler runs while the
    // rotation bar still counts as shown.
    if (actions.rotationFinish)
        actions.rotationFinish(index == 0);
    // From here on CommonCancel() works again; it returns at once as long as this is set.
    rotationShown = false;
    // The tab strip comes back; a flip-chip die keeps its bond pad tab disabled.
    sst0Enabled = true;
    bars.TB.enabled = true;
    // Button 5 is Rotate in the edit set. The toolbar click leaves it down for as long as the
    // rotation lasts.
    bars.TB2.button(5).value = false;
    drawDieData();
    changed();
}

// The die tools of the Tools menu and of the die view's pop-up menu.
void MainController::addDieToolItems(MenuHandlers &h)
{
    // Names that differ only by an added X or A lead to the same command, so an entry behaves
    // alike in whichever menu it was chosen. Entries made with runs() go to a handler in actions
    // instead of a method here.
    h.insert({
        {"DoEditDieOutlineX", [this] { EditDieOutlineCommand(); }},
        {"DoEditDieOutline", [this] { EditDieOutlineCommand(); }},
        {"DoCropA", [this] { CropDieCommand(); }},
        {"DoCrop", [this] { CropDieCommand(); }},
        {"DoRotateDie", runs(actions.rotateDie)},
        {"DoRotateDieA", runs(actions.rotateDie)},
        {"DoFlipDie", runs(actions.flipDie)},
        {"DoFlipDieA", runs(actions.flipDie)},
        {"DoEditDiePadX", [this] { EditDiePadCommand(); }},
        {"DoEditDiePad", [this] { EditDiePadCommand(); }},
        {"DoCreatePad", [this] { CreatePadCommand(); }},
        {"DoCreatePadX", [this] { CreatePadCommand(); }},
        {"DoAutoRenumberPads", runs(actions.autoRenumber)},
        {"DoAutoRenumberPadsX", runs(actions.autoRenumber)},
        {"DoRemumberManual", [this] { RenumberManualCommand(); }},
        {"DoRemumberManualX", [this] { RenumberManualCommand(); }},
        {"DoStepAndRepeat", [this] { StepAndRepeatCommand(); }},
        {"DoStepAndRepeatX", [this] { StepAndRepeatCommand(); }},
        {"DoCopy", [this] { CopyDiePadCommand(); }},
        {"DoCopyX", [this] { CopyDiePadCommand(); }},
        {"DoDeleteDieOutline", [this] { DeleteDieOutlineCommand(); }},
        {"DoDeleteDieOutlineX", [this] { DeleteDieOutlineCommand(); }},
        {"DoDeletePad", [this] { DeleteSelectedPadsCommand(); }},
        {"DoDeletePadX", [this] { DeleteSelectedPadsCommand(); }},
        {"DoMeasure", [this] { MeasureCommand(); }},
        {"DoMeasureX", [this] { MeasureCommand(); }},
        {"DoMeasureXX", [this] { MeasureCommand(); }},
        {"DoCancel", [this] { CancelCommand(); }},
        {"DoCancelX", [this] { CancelCommand(); }},
        {"DoCancelXX", [this] { CancelCommand(); }},
        {"DoDeleteStch", runs(actions.deleteStitch)},
        {"DoMoveStchEnd", runs(actions.moveStitchEnd)},
        {"DoStchAbort", runs(actions.stitchAbort)},
        {"DoStchCancel", runs(actions.stitchCancel)},
    });
}

// A click on the die toolbar (TB1) or its sub-toolbar (TB2).
void MainController::dieToolbarClick(const QString &toolbar, const QString &key)
{
    if (toolbar == QLatin1String("TB1")) {
        navigationReset();
        // The old set goes before the key is looked at. Edit, Renumber and Delete only lay out
        // their buttons here, and the tool itself starts with a click on the sub-toolbar; the
        // other keys run a command at once.
        bars.TB2.reset();
        if (key == QLatin1String("Edit")) {
            buildEditSet();
        } else if (key == QLatin1String("Renumber")) {
            fillSubToolbar(bars.TB2,
                           {{"RenumberAuto", 17, "Main.TB2.1.2.Auto"}, {"RenumberManual", 18, "Main.TB2.2.2.Manual"}},
                           false, true);
        } else if (key == QLatin1String("Delete")) {
            buildDeleteSet();
        } else if (key == QLatin1String("StepRepeat")) {
            StepAndRepeatCommand();
        } else if (key == QLatin1String("Copy")) {
            CopyDiePadCommand();
        } else if (key == QLatin1String("Measure")) {
            MeasureCommand();
        } else if (key == QLatin1String("Properties")) {
            PropertiesCommand();
        } else if (key == QLatin1String("SplitJoin")) {
            ShowSplitJoinCommand();
        }
    } else if (toolbar == QLatin1String("TB2")) {
        navigationReset();
        ProgramState &s = state_;
        // The step-and-repeat window's closing cancels the tool and hides this sub-toolbar, so
        // it closes first and the edit set comes back with the clicked tool pressed.
        const bool editTool = key == QLatin1String("EditDieOutline") || key == QLatin1String("EditBondPads")
            || key == QLatin1String("CreateDiePad");
        if (editTool && stepRep_->loaded) {
            // The position has to be read before the reset empties the bar. It still fits after
            // the rebuild, because the create-pad set and the edit set begin with the same three
            // tools.
            const int clicked = bars.TB2.find(key);
            stepRep_->close();
            bars.TB2.reset();
            bars.TB1.press(1);
            buildEditSet();
            bars.TB2.press(clicked);
        }
        if (key == QLatin1String("EditDieOutline")) {
            {
                ScopedValue<bool> sr(s.SuppressRedraw, true);
                stepRep_->close();
                ShowProperties();
                if (actions.loadForm)
                    actions.loadForm(QStringLiteral("DieDat"));
            }
            // As in EditDieOutlineCommand(), drawing is switched on outright before the redraw.
            // Unlike there, this click does not itself call CommonCancel().
            s.SuppressRedraw = false;
            if (s.DieOutlineSX == 0 && s.DieOutlineSY == 0 && s.DieOutlineEX == 0 && s.DieOutlineEY == 0) {
                s.EditMode = QStringLiteral("DrawDieOutline");
            } else {
                s.EditMode = QStringLiteral("EditDieOutline");
                drawDieData();
            }
        } else if (key == QLatin1String("EditBondPads") || key == QLatin1String("CreateDiePad")) {
            {
                ScopedValue<bool> sr(s.SuppressRedraw, true);
                stepRep_->close();
                // The two button keys are also the names of their edit modes, so the key is stored
                // as it is. It is set before the properties and the pad form are brought up.
                s.EditMode = key;
                ShowProperties();
                if (actions.loadForm)
                    actions.loadForm(QStringLiteral("Pad"));
            }
            s.SuppressRedraw = false;
            // Comes after the redraw flag is lifted, because the pads are to be drawn now.
            call(actions.drawAllDiePads);
        } else if (key == QLatin1String("Crop")) {
            CropDieCommand();
            // The button goes up whether or not anything was cropped, since Crop is a single
            // action and not a mode that stays on.
            bars.TB2.release(4);
            if (actions.executeCommand)
                actions.executeCommand(QStringLiteral("ZA"));
        } else if (key == QLatin1String("Rotate")) {
            // The button is not released here; RotateDieFinish() does that when the rotation ends.
            run(actions.rotateDie);
        } else if (key == QLatin1String("Flip")) {
            run(actions.flipDie);
            bars.TB2.release(6);
        } else if (key == QLatin1String("RenumberAuto")) {
            run(actions.autoRenumber);
        } else if (key == QLatin1String("RenumberManual")) {
            RenumberManualCommand();
        } else if (key == QLatin1String("DeleteDieOutline")) {
            DeleteDieOutlineCommand();
            // The command may have rebuilt the bar, so the release comes last. The delete is done
            // at once and its button must not stay pressed.
            bars.TB2.release(1);
        } else if (key == QLatin1String("DeleteSelectedPads")) {
            DeleteSelectedPadsCommand();
            bars.TB2.release(2);
        }
    }
}

} // namespace tess
