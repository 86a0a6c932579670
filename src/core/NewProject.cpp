/*
 * Brings the program state back to an empty project. NewProjectCommand asks first if a work folder
 * is set, then hands over to DoNewX and logs the command. DoNewX lets the current tool cancel,
 * resets the data, lets the windows reset, and only then updates the menus and draws, so that what
 * is drawn comes from the emptied state.
 */
#include "core/NewProject.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/ViewHooks.h"

namespace tess {

// Fields are reset one by one, and whatever is not named here keeps its value. A new field that
// belongs to a project has to be added, or it carries over into the next one.
void ResetProjectData(ProgramState &s)
{
    s.DieAttachStyle = QStringLiteral("None");
    s.DieAttachRing = QStringLiteral("None");

    s.DocLinks.clear();
    s.SplitRings.clear();
    s.SplitRingMove = 0;
    s.Stitches.clear();
    s.PickPlaceMode = 0;
    s.PickPlaceStep = 0;
    s.StitchMode = 0;
    s.StitchStep = 0;

    for (int t = 0; t < TierCount; ++t) {
        s.StatMaxLenPin[t].clear();
        s.StatMinLenPin[t].clear();
        s.StatMaxAnglePin[t].clear();
        s.StatMaxLen[t] = 0;
        s.StatMinLen[t] = 0;
        s.StatLenError[t] = 0;
        s.StatMaxAngle[t] = 0;
        s.StatAngleError[t] = 0;
    }
    // The tiers themselves stay in place and take their default values; the container is not
    // emptied.
    for (Tier &tier : s.Tiers)
        tier.setDefaults();

    // Only the inner lists are emptied; their number stays as it is.
    for (auto &list : s.LayoutSideWork)
        list.clear();
    s.TierHasSplit.fill(false);

    s.RenumberDirection.clear();
    s.PickArmed.clear();
    s.PickedPads = {-1, -1};
    // One empty string, not an empty list, so the first token can still be read.
    s.Tokens = QStringList{QString()};

    s.Pads.clear();
    s.PadWork.clear();
    s.LeftPads.clear();
    s.BottomPads.clear();
    s.RightPads.clear();
    s.TopPads.clear();
    s.PinListPins.clear();
    s.DieHandle.clear();

    s.OriginLineX1 = s.OriginLineX2 = s.OriginLineY1 = s.OriginLineY2 = 0;

    s.BMPwidth = s.BMPheight = s.BMPratio = 0;
    s.Bias.clear();
    s.Technology = false;
    s.LastFlip = {};
    s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
    s.DieWidth.clear();
    s.DieHeight.clear();
    s.DieThickness.clear();

    s.SD_Bias.clear();
    s.SD_Flip = false;
    s.SD_DDSX = s.SD_DDSY = s.SD_DDEX = s.SD_DDEY = 0;
    s.SD_Width.clear();
    s.SD_Height.clear();
    s.SD_Thick.clear();
    s.SD_LLx = s.SD_LLy = s.SD_LRx = s.SD_LRy = 0;
    s.SD_URx = s.SD_URy = s.SD_ULx = s.SD_ULy = 0;
    s.SD_Rotation = 0;

    s.DiePicFile.clear();
    // Not every field goes back to empty or zero: this text and Zoom below have starting values of
    // their own.
    s.DieFontSize = QStringLiteral("8");
    s.NetListPath.clear();
    s.Part.clear();
    s.SD_Part.clear();
    s.SD_FileName.clear();
    s.StitchFilePath.clear();
    s.PinOpt = 0;
    s.CurrentProjectFile.clear();
    // NewProjectCommand asks its question only while this is set, so a second reset in a row goes
    // through without asking.
    s.WorkFolder.clear();

    s.ZoomWinScratch = {0, 0};
    s.ZoomWinScratch2 = {0, 0};
    s.DiePicWidth = s.DiePicHeight = 0;
    s.Zoom = 1;
    s.BandX1 = s.BandY1 = s.BandX2 = s.BandY2 = 0;

    s.NetSection = 0;
    s.ComponentParts.clear();
    s.NetWork1.clear();
    s.NetWork2.clear();
    s.NetNodes.clear();
    s.Components.clear();
    s.SingleNodeNets.clear();
    s.Nets.clear();
    s.NetParseState.clear();
    s.CurNet.clear();
    s.NetListName.clear();
    s.NetSortDigits = 0;
    s.LastNet.clear();
    s.ReportColWidths.clear();
    s.ReportColWidth3 = 0;
    s.ReportHeader.clear();
    s.LineBuf.clear();
    s.TextScratch.clear();
    s.TextScratch2.clear();
    s.CurTier = 0;
    s.LoopIndex = 0;
    s.NLFiln.clear();
    s.ProjectPath.clear();
    s.PinList.clear();
    s.NetListDateText.clear();

    s.FilnFileName.clear();
    s.CDBFileName.clear();

    s.DieFileName.clear();
    s.PinListShown.clear();

    // The die picture and the net list tab's values: the view paints from them.
    s.DiePicture = QImage();
    s.NetListTab.Text.clear();
    // These go back together with the text, as places in the old text would lie beyond the end of
    // an empty one.
    s.NetListTab.Caret = s.NetListTab.SelStart = s.NetListTab.SelLength = 0;
    s.NetListTab.View = 0;
    s.NetListTab.PartsList.clear();
    s.NetListTab.PartsText.clear();
}

void DoNewX(Services &services)
{
    ProgramState &s = services.state;
    // The hook is optional. It runs before the reset, so a tool that is being cancelled still
    // finds the data it was working on.
    if (s.Hooks.cancelTool)
        s.Hooks.cancelTool(services);
    ResetProjectData(s);
    // Runs after the reset, so the windows see the emptied state.
    if (s.Hooks.resetWindowsForNew)
        s.Hooks.resetWindowsForNew(services);
    services.view.updateMenus();
    services.view.drawDieData();
}

bool NewProjectCommand(Services &services)
{
    if (!services.state.WorkFolder.isEmpty()) {
        const Answer a = services.prompter.question(
            QStringLiteral("This will clear the current project.  Do you want to continue?"),
            QStringLiteral("Create New Project"), Buttons::YesNo, MsgIcon::Question);
        // Any answer but Yes leaves before anything was changed or logged.
        if (a != Answer::Yes)
            return false;
    }
    DoNewX(services);
    // Logged only once the reset is done, so a declined question leaves no entry.
    LogCommand(services, QStringLiteral("FN>FileNew"));
    return true;
}

} // namespace tess
