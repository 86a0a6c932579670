/*
 * Holds the fixed list of command codes and pairs those codes with the functions that run them. A
 * lookup by code goes through a hash that is built from the list once and points back into it;
 * group headings are read from the order of the rows. Registration is checked against the same
 * list, so a registry cannot hold a code the list lacks. A registry has two layers: a read-only
 * map shared by the registries that standard() returns, and its own map, which lookups consult
 * first. The shared map is filled once, by running the registration functions of the groups in
 * sequence.
 */
#include "commands/CommandTable.h"

#include <QHash>

namespace tess {

namespace {

// Two rules hold for the rows. Rows of one group stand next to each other, because groups()
// notices only a change from one row to the next. Codes are written in upper case, because lookups
// compare them exactly. Long names cannot serve as a key: the FKEY rows all share "FunctionKey",
// AS1 and ASS1 share "AssignSplit1", and PREVIEW or WAIT have an empty one. Lookups hand out
// pointers to these rows, so the vector is const and never grows or moves.
const std::vector<CommandInfo> kCommands = {
    {"AS", "Assign", CommandGroup::Inline},
    {"ASP", "AssignPin", CommandGroup::Inline},
    {"ASPP", "AssignPkgPin", CommandGroup::Inline},
    {"ASN", "AssignNet", CommandGroup::Inline},
    {"ASAPPLY", "AssignApply", CommandGroup::Inline},
    {"ASRESET", "AssignReset", CommandGroup::Inline},
    {"ASCANCEL", "AssignCancel", CommandGroup::Inline},
    {"CANCEL", "Cancel", CommandGroup::Inline},
    {"DASS", "DieAttachStyleSolid", CommandGroup::Inline},
    {"DASH", "DieAttachStyleHatch", CommandGroup::Inline},
    {"DASN", "DieAttachStyleNone", CommandGroup::Inline},
    {"DARC", "DieAttachRingCorner", CommandGroup::Inline},
    {"DARS", "DieAttachRingSide", CommandGroup::Inline},
    {"DARB", "DieAttachRingBoth", CommandGroup::Inline},
    {"DARN", "DieAttachRingNone", CommandGroup::Inline},
    {"DAAPPLY", "DieAttachApply", CommandGroup::Inline},
    {"DACANCEL", "DieAttachCancel", CommandGroup::Inline},
    {"DAOK", "DieAttachOK", CommandGroup::Inline},
    {"FO", "FanOut", CommandGroup::Inline},
    {"FOA", "FanOutAll", CommandGroup::Inline},
    {"FOS", "FanOutSelected", CommandGroup::Inline},
    {"FOCLEAR", "FanOutClear", CommandGroup::Inline},
    {"FOEXE", "FanOutExecute", CommandGroup::Inline},
    {"FOCANCEL", "FanOutCancel", CommandGroup::Inline},
    {"FN", "FileNew", CommandGroup::Inline},
    {"FSP", "FileSaveProject", CommandGroup::Inline},
    {"FSPL", "FileSavePinListAs", CommandGroup::Inline},
    {"FECSV", "FileExportCSVAs", CommandGroup::Inline},
    {"FEKLD", "FileExportKLDAs", CommandGroup::Inline},
    {"FE2XL", "FileExportToExcel", CommandGroup::Inline},
    {"ROT", "RotateDie", CommandGroup::Inline},
    {"FEDXF", "FileExportDXFAs", CommandGroup::Inline},
    {"FEDS", "FileExportDataSheetAs", CommandGroup::Inline},
    {"EXIT", "Exit", CommandGroup::Inline},
    {"ID", "InputData", CommandGroup::Inline},
    {"IDOK", "InputDataOK", CommandGroup::Inline},
    {"IDCANCEL", "InputDataCancel", CommandGroup::Inline},
    {"M", "Measure", CommandGroup::Inline},
    {"OCHNR", "OptionClearHistoryReset", CommandGroup::Inline},
    {"PROP", "Properties", CommandGroup::Inline},
    {"PROPCANCEL", "PropertiesCancel", CommandGroup::Inline},
    {"PREVIEW", "", CommandGroup::Inline},
    {"PRINT", "", CommandGroup::Inline},
    {"PRINTL", "", CommandGroup::Inline},
    {"RA", "RenumberAuto", CommandGroup::Inline},
    {"RACCW", "RenumberAutoCCW", CommandGroup::Inline},
    {"RACW", "RenumberAutoCW", CommandGroup::Inline},
    {"RACANCEL", "RenumberAutoCancel", CommandGroup::Inline},
    {"RMCANCEL", "RenumberManualCance", CommandGroup::Inline},
    {"RM", "RenumberManual", CommandGroup::Inline},
    {"SRAPPLY", "StepRepApply", CommandGroup::Inline},
    {"SRCANCEL", "StepRepCancel", CommandGroup::Inline},
    {"SROK", "StepRepOK", CommandGroup::Inline},
    {"T1", "NetlistTab", CommandGroup::Inline},
    {"T2", "DieTab", CommandGroup::Inline},
    {"T3", "WBTab", CommandGroup::Inline},
    {"3D", "Vantrel", CommandGroup::Inline},
    {"RSH", "Rimshaper", CommandGroup::Inline},
    {"WAIT", "", CommandGroup::Inline},
    {"STOP", "", CommandGroup::Inline},
    {"FKEY2", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY3", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY4", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY5", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY6", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY7", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY8", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY9", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY10", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY11", "FunctionKey", CommandGroup::FunctionKeys},
    {"FKEY12", "FunctionKey", CommandGroup::FunctionKeys},
    {"RD", "Redo", CommandGroup::FunctionKeys},
    {"UD", "Undo", CommandGroup::FunctionKeys},
    {"RUN", "", CommandGroup::FunctionKeys},
    {"PAN", "Pan", CommandGroup::View},
    {"PANX", "PanX", CommandGroup::View},
    {"PANY", "PanY", CommandGroup::View},
    {"PL", "PanLeft", CommandGroup::View},
    {"PR", "PanRight", CommandGroup::View},
    {"PU", "PanUp", CommandGroup::View},
    {"PD", "PanDown", CommandGroup::View},
    {"VDAP", "ViewDieAttachPad", CommandGroup::View},
    {"VPN", "ViewPinNumbers", CommandGroup::View},
    {"VPNP", "DoViewPadsAndPins", CommandGroup::View},
    {"VALL", "ViewAll", CommandGroup::View},
    {"VSN", "ViewSBPNumbers", CommandGroup::View},
    {"ZA", "ZoomAll", CommandGroup::View},
    {"ZW", "ZoomWindow", CommandGroup::View},
    {"ZI", "ZoomIn", CommandGroup::View},
    {"ZO", "ZoomOut", CommandGroup::View},
    {"WBPM", "WireBondPadMove", CommandGroup::BondPadMove},
    {"WBPMXY", "WireBondPadMoveRelativeXY", CommandGroup::BondPadMove},
    {"WBPMX", "WireBondPadMoveRelativeX", CommandGroup::BondPadMove},
    {"WBPMY", "WireBondPadMoveRelativeY", CommandGroup::BondPadMove},
    {"WBPSA", "WBPSnapToTierAll", CommandGroup::BondPadMove},
    {"WBPSS", "SnapToTierSelected", CommandGroup::BondPadMove},
    {"WBPMT", "MoveToTier", CommandGroup::BondPadMove},
    {"SJS", "SplitJoinSplit", CommandGroup::StepRepeatSplitJoin},
    {"SJJ", "SplitJoinJoin", CommandGroup::StepRepeatSplitJoin},
    {"SJ", "SplitJoin", CommandGroup::StepRepeatSplitJoin},
    {"SJCBP", "SplitJoinCBP", CommandGroup::StepRepeatSplitJoin},
    {"SJSC", "SplitJoinSegmentCount", CommandGroup::StepRepeatSplitJoin},
    {"SJM", "SplitJoinMerge", CommandGroup::StepRepeatSplitJoin},
    {"SR", "StepRepeat", CommandGroup::StepRepeatSplitJoin},
    {"SRXY", "StepAndRepeatXY", CommandGroup::StepRepeatSplitJoin},
    {"SRX", "StepRepXOffset / StepAndRepeatX", CommandGroup::StepRepeatSplitJoin},
    {"SRY", "StepRepYOffset / StepAndRepeatY", CommandGroup::StepRepeatSplitJoin},
    {"SRS", "StepRepSteps / StepAndRepeatStep", CommandGroup::StepRepeatSplitJoin},
    // The close lines of the two windows, so a session that closed them replays.
    {"SREND", "StepRepeatEnd", CommandGroup::StepRepeatSplitJoin},
    {"SJCANCEL", "SplitJoinCancel", CommandGroup::StepRepeatSplitJoin},
    {"RAPP", "RenumberAutoPkgPin", CommandGroup::Renumber},
    {"RASP1", "RenumberAutoPin1", CommandGroup::Renumber},
    // The manual renumbering's click, logged without a short code: its line replays as it stands.
    {"RENUMBERMANUALPIN", "RenumberManualPin", CommandGroup::Renumber},
    {"FCNP", "", CommandGroup::NetListDocLinks},
    {"NLX", "NetListExtract", CommandGroup::NetListDocLinks},
    {"NLXU", "NetListExtractUpdate", CommandGroup::NetListDocLinks},
    {"URL", "URLDocumentLinks", CommandGroup::NetListDocLinks},
    {"URLCANCEL", "URLDocumentLinksCancel", CommandGroup::NetListDocLinks},
    {"URLADD", "URLDocumentLinkAdd", CommandGroup::NetListDocLinks},
    {"URLEDIT", "URLDocumentLinkEdit", CommandGroup::NetListDocLinks},
    {"URLREMOVE", "URLDocumentLinkRemove", CommandGroup::NetListDocLinks},
    {"BSE", "BondSiteEditor", CommandGroup::BondSite},
    {"BSECS", "BondSiteEditorCBP:SBP / BondSiteEditor", CommandGroup::BondSite},
    {"BSEBS", "BondSiteEditorBDP:SDP / BondSiteEditor", CommandGroup::BondSite},
    {"BSECANCEL", "BondSiteEditorCancel", CommandGroup::BondSite},
    {"SRE", "SplitRingEditor", CommandGroup::SplitRing},
    {"SRET", "SplitRingEditorTier", CommandGroup::SplitRing},
    {"SRES", "SplitRingEditorStep", CommandGroup::SplitRing},
    {"SREE", "SplitRingEditorEdge", CommandGroup::SplitRing},
    {"SREG", "SplitRingEditorGap", CommandGroup::SplitRing},
    {"SREML", "SplitRingEditorMoveLeft", CommandGroup::SplitRing},
    {"SREMR", "SplitRingEditorMoveRight", CommandGroup::SplitRing},
    {"SREMU", "SplitRingEditorMoveUp", CommandGroup::SplitRing},
    {"SREMD", "SplitRingEditorMoveDown", CommandGroup::SplitRing},
    {"SREA", "SplitRingEditorAdd", CommandGroup::SplitRing},
    {"SRER", "SplitRingEditorListSelect / SplitRingEditorRemove", CommandGroup::SplitRing},
    {"SRELS", "SplitRingEditorListSelect / SplitRingEditorSeleceList / SplitRingEditorSelectList", CommandGroup::SplitRing},
    {"SREMC", "SplitRingEditorMoveCenter", CommandGroup::SplitRing},
    {"SRECANCEL", "SplitRingEditorCancel", CommandGroup::SplitRing},
    {"SDE", "StackDeviceEditor / StackedDeviceEditor", CommandGroup::Stacked},
    {"SDL", "StackDeviceLoadKLDFile", CommandGroup::Stacked},
    {"SDR", "StackDeviceRemove", CommandGroup::Stacked},
    {"SDS", "StackDeviceStep", CommandGroup::Stacked},
    {"SDCW", "StackDeviceRotateCW", CommandGroup::Stacked},
    {"SDCCW", "StackDeviceRotateCCW", CommandGroup::Stacked},
    {"SDIB", "StackDeviceInsertBefore", CommandGroup::Stacked},
    {"SDIA", "StackDeviceInsertAfter", CommandGroup::Stacked},
    {"SDX", "StackDeviceExecute", CommandGroup::Stacked},
    {"SDPNP", "StackDevicePickAndPlace", CommandGroup::Stacked},
    {"SDP2P", "StackDeviceStetchPad2Pad", CommandGroup::Stacked},
    {"SDSSF", "StackDeviceSaveStitchFile", CommandGroup::Stacked},
    {"SDLSF", "StackDeviceLoadStitchFile", CommandGroup::Stacked},
    {"SDPROP", "StackDeviceProperties", CommandGroup::Stacked},
    {"SDSL1", "StackedDevicesSelectList1", CommandGroup::Stacked},
    {"SDSL2", "StackedDevicesSelectList2", CommandGroup::Stacked},
    {"SDML", "StackDeviceMoveLeft", CommandGroup::Stacked},
    {"SDMR", "StackDeviceMoveRight", CommandGroup::Stacked},
    {"SDMD", "StackDeviceMoveDown", CommandGroup::Stacked},
    {"SDMU", "StackDeviceMoveUp", CommandGroup::Stacked},
    {"SDMUR", "StackDeviceMoveUpRight", CommandGroup::Stacked},
    {"SDMUL", "StackDeviceMoveUpLeft", CommandGroup::Stacked},
    {"SDMDR", "StackDeviceDownRight", CommandGroup::Stacked},
    {"SDMDL", "StackDeviceDownLeft", CommandGroup::Stacked},
    {"SDMC", "StackDeviceMoveCenter", CommandGroup::Stacked},
    {"SDDS", "StackDeviceDeleteStitch", CommandGroup::Stacked},
    {"SDMS", "StackDieMoveStich / StackDeviceMoveStitch", CommandGroup::Stacked},
    {"SDSTCH", "StackDeviceStitch", CommandGroup::Stacked},
    {"SDCANCEL", "StackdeviceCancel", CommandGroup::Stacked},
    {"QE", "QuickEdit", CommandGroup::QuickEdit},
    {"QES", "QuickEditSelect", CommandGroup::QuickEdit},
    {"QEF", "QuickEditFirst", CommandGroup::QuickEdit},
    {"QEN", "QuickEditNext", CommandGroup::QuickEdit},
    {"QEP", "QuickEditPrevious", CommandGroup::QuickEdit},
    {"QEL", "QuickEditLast", CommandGroup::QuickEdit},
    {"QEE", "QuickEditEdge", CommandGroup::QuickEdit},
    {"QET", "QuickEditTier", CommandGroup::QuickEdit},
    {"QEV", "QuickEditValue", CommandGroup::QuickEdit},
    {"QESP", "QuickEditSwapPins", CommandGroup::QuickEdit},
    {"QECANCEL", "QuickEditCancel", CommandGroup::QuickEdit},
    {"PROPADOBE", "PropertiesAdobePath", CommandGroup::Properties},
    {"PROPXP", "PropertiesExcelPath", CommandGroup::Properties},
    {"PROPWP", "WordPath / PropertiesWordPath", CommandGroup::Properties},
    {"PROPCOMP", "PropertiesComponent", CommandGroup::Properties},
    {"PROPFS", "PropertiesFontSize", CommandGroup::Properties},
    // Lines the Properties window logs for a bond pad's place, a tier's net name and the System
    // page's program paths: they replay.
    {"WBPX", "WBPX", CommandGroup::Properties},
    {"WBPY", "WBPY", CommandGroup::Properties},
    {"FOTN", "FanOutTierNet", CommandGroup::Properties},
    {"PROPBROWSER", "PropertiesBrowserPath", CommandGroup::Properties},
    {"PROPPICTURE", "PropertiesPicturePath", CommandGroup::Properties},
    {"PROPPOWERPOINT", "PropertiesPowerPointPath", CommandGroup::Properties},
    {"PROPDXF", "PropertiesDXFPath / PropertiesDXF", CommandGroup::Properties},
    {"BS", "BlockSelect", CommandGroup::BlockSelect},
    {"BDPM", "BlockDiePadMove", CommandGroup::BlockSelect},
    {"BDPMX", "BlockDiePadMoveX", CommandGroup::BlockSelect},
    {"BDPMY", "BlockDiePadMoveY", CommandGroup::BlockSelect},
    {"BDPD", "BlockDiePadDelete", CommandGroup::BlockSelect},
    {"BWBPM", "BlockWBPMove", CommandGroup::BlockSelect},
    {"BWBPMX", "BlockWBPMoveX", CommandGroup::BlockSelect},
    {"BWBPMY", "BlockWBPMoveY", CommandGroup::BlockSelect},
    {"ASPN", "AssignPartName", CommandGroup::TierAssign},
    {"ASS1", "AssignSplit1", CommandGroup::TierAssign},
    {"ASS2", "AssignSplit2", CommandGroup::TierAssign},
    {"ASS3", "AssignSplit3", CommandGroup::TierAssign},
    {"ASS4", "AssignSplit4", CommandGroup::TierAssign},
    {"AS1", "AssignSplit1", CommandGroup::TierAssign},
    {"AS2", "AssignSplit2", CommandGroup::TierAssign},
    {"AS3", "AssignSplit3", CommandGroup::TierAssign},
    {"AS4", "AssignSplit4", CommandGroup::TierAssign},
    {"ASA", "AssignAuto", CommandGroup::TierAssign},
    {"ASM", "AssignMove", CommandGroup::TierAssign},
    {"IDO", "InputDataOrigin / DieOrigin", CommandGroup::Options},
    {"OO", "OptionOrigin", CommandGroup::Options},
    {"OCND", "OptionClickAndDrag", CommandGroup::Options},
    {"ODS", "DynamicSnapToTier", CommandGroup::Options},
    {"OP", "OptionPrecision", CommandGroup::Options},
    {"OLL", "LoadLastOnStart", CommandGroup::Options},
    {"OTT", "EnableToolTips", CommandGroup::Options},
    {"OPCC", "OptionPadColorCode", CommandGroup::Options},
    {"OTAT", "OptionToolsAlwaysOnTop", CommandGroup::Options},
    {"SFC", "SupportFileCheck", CommandGroup::Options},
    {"FLP", "FileLoadProject", CommandGroup::Files},
    {"FLNL", "FileLoadNetList", CommandGroup::Files},
    {"FLPL", "FileLoadPinList", CommandGroup::Files},
    {"FLPLA", "FileLoadPinListAuto", CommandGroup::Files},
    {"FLDP", "FileLoadDiePicture", CommandGroup::Files},
    {"FICSV", "FileImportCSV", CommandGroup::Files},
    {"FIKLD", "FileImportKLD", CommandGroup::Files},
    {"FIKLDAPL", "FileImportKLDasPinList", CommandGroup::Files},
    {"FIKLDAPLA", "FileImportKLDasPinListAuto", CommandGroup::Files},
    {"FSPA", "FileSaveProjectAs", CommandGroup::Files},
    {"FSPLA", "FileSavePinListAs", CommandGroup::Files},
    {"FECSVA", "FileExportCSVAs", CommandGroup::Files},
    {"FEKLDA", "FileExportKLDAs", CommandGroup::Files},
    {"FEDXFA", "FileExportDXFAs", CommandGroup::Files},
    {"FEDSA", "FileExportDataSheetAs", CommandGroup::Files},
    {"FOCB", "FanOutClearBefore", CommandGroup::FanOut},
    {"FOCG", "FanOutCenterGroup", CommandGroup::FanOut},
    {"FOCA", "FanOutCenterAngle", CommandGroup::FanOut},
    {"FOL", "FanOutLeft", CommandGroup::FanOut},
    {"FOB", "FanOutBottom", CommandGroup::FanOut},
    {"FOR", "FanOutRight", CommandGroup::FanOut},
    {"FOT", "FanOutTop", CommandGroup::FanOut},
    {"FOAC", "FanOutAccelerate", CommandGroup::FanOut},
    {"FOKP", "FanOutKeepPinOrder", CommandGroup::FanOut},
    {"FOKE", "FanOutKeepEdges", CommandGroup::FanOut},
    {"FOE", "FanOutEffort", CommandGroup::FanOut},
    {"FOTO", "FanOutTierOverRun", CommandGroup::FanOut},
    {"FOTA", "FanOutTierActive", CommandGroup::FanOut},
    {"FOTST", "FanOutTierStyle", CommandGroup::FanOut},
    {"FOTT", "FanOutTierType", CommandGroup::FanOut},
    {"FOTSH", "FanOutTierShape", CommandGroup::FanOut},
    {"FOPO", "FanOutPadOrient", CommandGroup::FanOut},
    {"FOPE", "FanOutPadEnds", CommandGroup::FanOut},
    {"FOTD", "FanOutTierDistance", CommandGroup::FanOut},
    {"FOTB", "FanOutTierBulge", CommandGroup::FanOut},
    {"FOPW", "FanOutPadWidth", CommandGroup::FanOut},
    {"FOPH", "FanOutPadHeight", CommandGroup::FanOut},
    {"FOWW", "FanOutWireWidth", CommandGroup::FanOut},
    {"FOW2W", "FanOutWire2Wire", CommandGroup::FanOut},
    {"FOW2P", "FanOutWireToPad", CommandGroup::FanOut},
    {"FOP2P", "FanOutPadToPad", CommandGroup::FanOut},
    {"FOMWL", "FanOutMaxWireLength", CommandGroup::FanOut},
    {"FOMWA", "FanOutMaxWireAngle", CommandGroup::FanOut},
    {"DPE", "DiePadEdit", CommandGroup::DiePads},
    {"DPMR", "DiePadMoveRelative", CommandGroup::DiePads},
    {"DPMRX", "DiePadMoveRelativeX", CommandGroup::DiePads},
    {"DPMRY", "DiePadMoveRelativeY", CommandGroup::DiePads},
    {"DPCR", "DiePadCreate", CommandGroup::DiePads},
    {"DPCO", "DiePadCopy", CommandGroup::DiePads},
    {"DPCORX", "DiePadCopyRelativeX", CommandGroup::DiePads},
    {"DPCORY", "DiePadCopyRelativeY", CommandGroup::DiePads},
    {"DPD", "DiePadDelete", CommandGroup::DiePads},
    {"DPPP", "DiePadPkgPin / DiePadPackagePin", CommandGroup::DiePads},
    {"DPN", "DiePadNet", CommandGroup::DiePads},
    {"DPH", "DiePadHeight", CommandGroup::DiePads},
    {"DPW", "DiePadWidth", CommandGroup::DiePads},
    {"DPX", "DiePadX", CommandGroup::DiePads},
    {"DPY", "DiePadY", CommandGroup::DiePads},
    {"DPT", "DiePadType", CommandGroup::DiePads},
    {"FLIP", "FlipDie", CommandGroup::DiePads},
    {"DOC", "DieOutlineCreate", CommandGroup::DieOutline},
    {"DOE", "DieOutlineEdit", CommandGroup::DieOutline},
    {"DOD", "DieOutlineDelete", CommandGroup::DieOutline},
    {"DA", "DieAttach", CommandGroup::DieSizeAttach},
    {"DASR", "DieAttachStyleRows", CommandGroup::DieSizeAttach},
    {"DASC", "DieAttachStyleCols", CommandGroup::DieSizeAttach},
    {"DASW", "DieAttachStyleWidth", CommandGroup::DieSizeAttach},
    {"DAM", "DieAttachMargin", CommandGroup::DieSizeAttach},
    {"DARW", "DieAttachRingWidth", CommandGroup::DieSizeAttach},
    {"DARCNT", "DieAttachRingCount", CommandGroup::DieSizeAttach},
    {"DAO", "DieAttachOrtho", CommandGroup::DieSizeAttach},
    {"DIW", "DieWidth", CommandGroup::DieSizeAttach},
    {"DIH", "DieHeight", CommandGroup::DieSizeAttach},
    {"DIT", "DieThickness", CommandGroup::DieSizeAttach},
    {"DIBB", "DieBackBias", CommandGroup::DieSizeAttach},
    {"IDW", "InputDataWidth", CommandGroup::DieSizeAttach},
    {"IDH", "InputDataHeight", CommandGroup::DieSizeAttach},
    {"DXFDO", "DXFDieOutline", CommandGroup::DxfOptions},
    {"DXFAP", "DXFAttachPad", CommandGroup::DxfOptions},
    {"DXFDP", "DXFDiePad", CommandGroup::DxfOptions},
    {"DXFWBP", "DXFWireBondPad", CommandGroup::DxfOptions},
    {"DXFW", "DXFWires", CommandGroup::DxfOptions},
    {"DXFR", "DXFRing", CommandGroup::DxfOptions},
    {"DXFG", "DXFGuide", CommandGroup::DxfOptions},
    {"DXFT", "DXFText", CommandGroup::DxfOptions},
    {"DXF2D", "DXFExport2DView", CommandGroup::DxfOptions},
    {"DXF3D", "DXFExport3DView", CommandGroup::DxfOptions},
    {"DXFBDLH", "DXFBaseDieLoopHeight", CommandGroup::DxfOptions},
    {"DXFBDE", "DXFBaseDieExtension", CommandGroup::DxfOptions},
    {"DXFSDLH", "DXFStackDieLoopHeight", CommandGroup::DxfOptions},
    {"DXFSDE", "DXFStackDieExtension", CommandGroup::DxfOptions},
    {"DXFSE", "DXFStitchExtension", CommandGroup::DxfOptions},
    {"DXFBSF", "DXFBrowseSetupFile", CommandGroup::DxfOptions},
    {"DXFDV", "DXFDV>DXFDefaultValues", CommandGroup::DxfOptions},
    {"DXFSSF", "DXFSaveSetupFile", CommandGroup::DxfOptions},
    {"DXFOK", "DXFOK", CommandGroup::DxfOptions},
    {"DXFCANCEL", "DXFCancel", CommandGroup::DxfOptions},
    {"DXFSU", "DXFSetUp", CommandGroup::DxfOptions},
    {"DXFTH", "DXFTextHeight", CommandGroup::DxfOptions},
};

} // namespace

// Cuts the list of alternatives at its first separator, so the order inside a row's text matters:
// the name put first is the one returned. A row with an empty text gives an empty string, which
// callers must expect for codes such as RUN or STOP.
QString CommandInfo::longName() const
{
    const QString all = QString::fromLatin1(longNames);
    // The blanks belong to the separator; a "/" without them would stay part of the name. Only the
    // first match counts, so the three names of SRELS still give "SplitRingEditorListSelect".
    const qsizetype slash = all.indexOf(QLatin1String(" / "));
    // For SDE the text is "StackDeviceEditor / StackedDeviceEditor": the separator is found at 17,
    // and the first 17 characters are "StackDeviceEditor". For ZA nothing is found (-1), and the
    // whole text "ZoomAll" is the name.
    return slash < 0 ? all : all.left(slash);
}

// Returns the table itself, not a copy. A pointer from find() points to an element of this same
// vector, so the two can be compared by address.
const std::vector<CommandInfo> &CommandTable::all()
{
    return kCommands;
}

// Looks the code up by exact, case-sensitive match: "ZA" is found, "za" is not, and neither is a
// long name such as "ZoomAll". The caller gets a pointer to a table row that it does not own and
// must not delete, or null for an unknown code.
const CommandInfo *CommandTable::find(const QString &code)
{
    // Built on the first call and kept, and the language guarantees that this happens once even if
    // several threads arrive together. That first call needs kCommands to be constructed already,
    // so find() must not be called while static objects of other source files are being
    // initialised: an index built from an empty table would stay empty.
    static const QHash<QString, const CommandInfo *> index = [] {
        QHash<QString, const CommandInfo *> h;
        // The loop variable has to be a reference. Its address is stored, and with a copy the
        // index would point to a local that is gone after each pass. A code listed twice would
        // keep only its later row here, while all() would still show both.
        for (const CommandInfo &c : kCommands)
            h.insert(QString::fromLatin1(c.code), &c);
        return h;
    }();
    // Reading with value() leaves the index unchanged when the code is unknown; the null default
    // is what registerExecutor() tests for.
    return index.value(code, nullptr);
}

// Maps a group to its fixed heading. A new enumerator needs a case here as well as its rows in the
// table; until it has one, its heading is empty.
QString CommandTable::groupTitle(CommandGroup group)
{
    // There is no default case, so a compiler with switch warnings enabled can point out an
    // enumerator that has no title.
    switch (group) {
    case CommandGroup::Inline: return QStringLiteral("Commands of the interpreter");
    case CommandGroup::FunctionKeys: return QStringLiteral("Function keys, scripts, undo and redo");
    case CommandGroup::View: return QStringLiteral("View, zoom and pan");
    case CommandGroup::BondPadMove: return QStringLiteral("Bond pad move, snap and move to tier");
    case CommandGroup::StepRepeatSplitJoin: return QStringLiteral("Step and repeat, split and join");
    case CommandGroup::Renumber: return QStringLiteral("Automatic renumbering");
    case CommandGroup::NetListDocLinks: return QStringLiteral("Net list and document links");
    case CommandGroup::BondSite: return QStringLiteral("Bond site editor");
    case CommandGroup::SplitRing: return QStringLiteral("Split ring editor");
    case CommandGroup::Stacked: return QStringLiteral("Stacked device editor");
    case CommandGroup::QuickEdit: return QStringLiteral("Quick edit");
    case CommandGroup::Properties: return QStringLiteral("Properties");
    case CommandGroup::BlockSelect: return QStringLiteral("Block select, move and delete");
    case CommandGroup::TierAssign: return QStringLiteral("Tier assignment");
    case CommandGroup::Options: return QStringLiteral("Options");
    case CommandGroup::Files: return QStringLiteral("Files");
    case CommandGroup::FanOut: return QStringLiteral("Fan-out values and options");
    case CommandGroup::DiePads: return QStringLiteral("Die pads");
    case CommandGroup::DieOutline: return QStringLiteral("Die outline");
    case CommandGroup::DieSizeAttach: return QStringLiteral("Die size, die info and die attach pad");
    case CommandGroup::DxfOptions: return QStringLiteral("DXF options");
    }
    // Reached only when the value matches none of the cases, for example a number cast to the
    // enum. The result is then an empty string, not an error.
    return {};
}

// Derives the list of groups from the rows, so it follows the table and not the order of the enum.
// A group without rows does not appear.
std::vector<CommandGroup> CommandTable::groups()
{
    std::vector<CommandGroup> out;
    // Adds a group when it differs from the last one added. Going from RUN to PAN the group
    // changes from FunctionKeys to View, so View is added; PANX repeats View and is skipped. A
    // View row placed after the Files rows would list View a second time. The empty() test must
    // come first, since back() on an empty vector is undefined.
    for (const CommandInfo &c : kCommands)
        if (out.empty() || out.back() != c.group)
            out.push_back(c.group);
    return out;
}

// Writes to this registry's own layer only, so registries that share the common map do not see the
// change. The group of the code is not checked, which lets one group's file register a code listed
// under another group. An empty function is accepted too and returns true; find() then reports the
// code as having no executor.
bool ExecutorRegistry::registerExecutor(const char *code, Executor fn)
{
    // The text is copied into the key, so the caller's character array need not outlive the call.
    // No case conversion takes place: the code must be spelled as in the table.
    const QString key = QString::fromLatin1(code);
    // The test comes before the map is touched, so a refused code leaves the registry unchanged
    // and any earlier executor in place.
    if (!CommandTable::find(key))
        return false;
    // Indexing creates the slot or reuses the existing one, so the last registration of a code
    // wins. The function is moved in, which saves copying whatever it has captured.
    executors_[key] = std::move(fn);
    return true;
}

// Returns a light registry: its own layer starts empty and it holds one more reference to the
// shared map. Registering something in the result therefore overrides the shared executor for that
// registry, and for copies made of it afterwards, but for no other.
ExecutorRegistry ExecutorRegistry::standard()
{
    // Runs once, on the first call. Code reached from registerAllExecutors() must not call
    // standard(), because entering this initialisation again before it has finished is undefined.
    static const std::shared_ptr<const Table> all = [] {
        // This temporary registry has no shared layer, so everything registered through it lands
        // in executors_, which is then moved out to become the shared map. The map is const from
        // there on, so the registries can read it together without one altering it for the rest.
        ExecutorRegistry reg;
        registerAllExecutors(reg);
        return std::make_shared<const Table>(std::move(reg.executors_));
    }();
    ExecutorRegistry reg;
    reg.shared_ = all;
    return reg;
}

// Searches the own layer, then the shared one. The result belongs to the registry and must not be
// kept beyond it. Registering other codes does not move it, as map nodes stay in place, but
// registering the same code in the own layer again changes the function it points to.
const Executor *ExecutorRegistry::find(const QString &code) const
{
    // An entry here settles the matter, even an empty one: it gives null without a look at the
    // shared layer. Registering an empty function for "ZA" thus switches ZA off in this registry,
    // although the shared map still has it.
    if (auto it = executors_.find(code); it != executors_.end())
        return it->second ? &it->second : nullptr;
    // The pointer is null in a registry that was not made from standard(), and such a registry
    // knows only its own entries.
    if (shared_)
        if (auto it = shared_->find(code); it != shared_->end() && it->second)
            return &it->second;
    return nullptr;
}

// Lists the codes for which find() would return an executor, each once, even when both layers hold
// it. The order is that of the map's string comparison, not of the table: "3D" comes before "AS",
// and "FKEY10" before "FKEY2".
QStringList ExecutorRegistry::registeredCodes() const
{
    // Holds pointers to the functions so that merging does not copy them. They point into the two
    // layers, which do not change during this call.
    std::map<QString, const Executor *> all;
    if (shared_)
        for (const auto &[code, fn] : *shared_)
            all[code] = &fn;
    // Must run after the shared layer, so that an own entry replaces the shared one of the same
    // code, the same precedence as in find().
    for (const auto &[code, fn] : executors_)
        all[code] = &fn;
    QStringList out;
    // Empty functions are dropped only after merging. Skipping them earlier would let a shared
    // executor reappear in the list although an empty own entry hides it from find().
    for (const auto &[code, fn] : all)
        if (*fn)
            out << code;
    return out;
}

// Fills the own layer of the registry it is given. A new group's registration function has to be
// called here, otherwise its codes stay in the table without an executor in the shared map.
void registerAllExecutors(ExecutorRegistry &reg)
{
    // The order of the calls matters only when two groups register the same code: the later call
    // then replaces the executor of the earlier one without any notice.
    registerInlineExecutors(reg);
    registerFunctionKeyExecutors(reg);
    registerViewExecutors(reg);
    registerBondPadMoveExecutors(reg);
    registerStepRepeatSplitJoinExecutors(reg);
    registerRenumberExecutors(reg);
    registerNetListDocLinkExecutors(reg);
    registerBondSiteExecutors(reg);
    registerSplitRingExecutors(reg);
    registerStackedExecutors(reg);
    registerQuickEditExecutors(reg);
    registerPropertiesExecutors(reg);
    registerBlockSelectExecutors(reg);
    registerTierAssignExecutors(reg);
    registerOptionExecutors(reg);
    registerFileExecutors(reg);
    registerFanOutExecutors(reg);
    registerDiePadExecutors(reg);
    registerDieOutlineExecutors(reg);
    registerDieSizeAttachExecutors(reg);
    registerDxfOptionExecutors(reg);
}

} // namespace tess
