/*
 * Turns entries of the label and tool-tip tables into control/text pairs for the main window. Two
 * fixed tables say which keys are known and which control each one names. Both lookups run alike:
 * an entry is filtered by form, control group and shape, its parts are joined again into a dotted
 * key, and that key is sought in a hash built from the fixed table on first use. An entry that
 * matches nothing is dropped without a message, and the output keeps the order of the input. Tips
 * of the sub-toolbars go another way: here only their keys are listed.
 */
#include "language/MainLanguage.h"

#include <QHash>

namespace tess {

// Built on the first call and kept until the program ends, so the reference stays valid.
// mainWindowLabels relies on this, because its hash stores pointers to these rows.
const QVector<MainLabelKey> &mainLabelKeys()
{
    // Keys must be unique, because inserting a repeated key into the hash replaces the earlier
    // row. They must be upper case, because partsKey upper-cases the form, index and item parts. A
    // new control group (the second part, such as NLOPT) also has to be let through by the filter
    // in mainWindowLabels, or its rows are never reached. The item word counts as well: NLopt(4)
    // is keyed with COMPONENT here but with TARGET among the tool tips.
    static const QVector<MainLabelKey> keys = {
        {"MAIN.NLOPT.0.NETLIST", "NLopt(0)", "Net List"},
        {"MAIN.NLOPT.1.SORTBYNET", "NLopt(1)", "Sort by Net"},
        {"MAIN.NLOPT.2.SORTBYREFDES", "NLopt(2)", "Sort by RefDes"},
        {"MAIN.NLOPT.3.STATISTICS", "NLopt(3)", "Statistics"},
        {"MAIN.NLOPT.4.COMPONENT", "NLopt(4)", "Target"},
        {"MAIN.ROTBTON.0.KEEPANDEXIT", "RotBton(0)", "Keep and Exit"},
        {"MAIN.ROTBTON.1.RESTOREANDEXIT", "RotBton(1)", "Restore and Exit"},
        {"MAIN.F.0.FRAME0", "F(0)", "View "},
        {"MAIN.F.1.FRAME1", "F(1)", "Component "},
        {"MAIN.SST1.0.NETLIST", "SST1(0)", ""},
        {"MAIN.SST1.1.DIEWIREBOND", "SST1(1)", ""},
        {"MAIN.MENU.FILES", "DoFile", "File"},
        {"MAIN.MENU.OPTIONS", "DoOptions", "Options"},
        {"MAIN.MENU.TOOLS", "DoTools", "Tools"},
        {"MAIN.MENU.VIEW", "DoView", "View"},
        {"MAIN.MENU.PROPERTIES", "DoProperties", "Properties ..."},
        {"MAIN.MENU.FILES.OPENPROJECT", "DoOpen", "Open Project ..."},
        {"MAIN.MENU.FILES.LOAD", "DoLoad", "Load"},
        {"MAIN.MENU.FILES.IMPORT", "DoImport", "Import"},
        {"MAIN.MENU.FILES.SAVE", "DoSaveX", "Save"},
        {"MAIN.MENU.FILES.EXPORT", "DoExport", "Export"},
        {"MAIN.MENU.FILES.DOCUMENTLINKS", "DoBrowserLinks", "Document Links ..."},
        {"MAIN.MENU.FILES.PREVIEW", "DoPrview", "Preview ..."},
        {"MAIN.MENU.FILES.PRINT", "DoPrint", "Print ..."},
        {"MAIN.MENU.FILES.PRINTERSETUP", "DoPrinterSetup", "Printer Setup ..."},
        {"MAIN.MENU.FILES.EXIT", "DoExit", "Exit"},
        {"MAIN.MENU.OPTIONS.ORIGINDIECENTER", "DoOriginDieCenter", "Origin Die Center"},
        {"MAIN.MENU.OPTIONS.CLICKANDDRAG", "DoClickAndDrag", "Click and Drag"},
        {"MAIN.MENU.OPTIONS.DODYNAMICSNAPTOTIER", "DoDynamicSnapToTier", "Dynamic Snap to Tier"},
        {"MAIN.MENU.OPTIONS.PRECISION", "DoPrecision", "Precision"},
        {"MAIN.MENU.OPTIONS.PRECISION0", "Do0_0", "0.0"},
        {"MAIN.MENU.OPTIONS.PRECISION00", "Do0_00", "0.00"},
        {"MAIN.MENU.OPTIONS.PRECISION000", "Do0_000", "0.000"},
        {"MAIN.MENU.OPTIONS.CLEARHISTORYRESTOREDEFAULTS", "DoClearHistory", "Clear History / Restore Defaults"},
        {"MAIN.MENU.OPTIONS.LOADLASTPROJECTONSTART", "DoLoadLastProjectOnStart", "Load Last Project on Start"},
        {"MAIN.MENU.OPTIONS.ENABLETOOLTIPS", "DoEnableToolTips", "Enable Tool Tips"},
        {"MAIN.MENU.OPTIONS.PADCOLORCODE", "DoPadColorCode", "Pad Color Code"},
        {"MAIN.MENU.TOOLS.EDIT", "DoEdit", "Edit"},
        {"MAIN.MENU.TOOLS.RENUMBER", "DoRenumberPads", "Renumber Pads"},
        {"MAIN.MENU.TOOLS.STEPANDREPEAT", "DoStepAndRepeat", "Step and Repeat ..."},
        {"MAIN.MENU.TOOLS.COPY", "DoCopy", "Copy"},
        {"MAIN.MENU.TOOLS.DELETE", "DoDelete", "Delete"},
        {"MAIN.MENU.TOOLS.FANOUT", "DoFanOut", "Fan Out"},
        {"MAIN.MENU.TOOLS.RUNKMDFILE", "DoRunVud", "Run .vud File ..."},
        {"MAIN.MENU.TOOLS.TIERASSIGNMENT", "DoTierAssignment", "Tier Assignment ..."},
        {"MAIN.MENU.TOOLS.SNAPTOTIER", "DoSnap2Tier", "Snap to Tier"},
        {"MAIN.MENU.TOOLS.MOVESELECTEDTOTIER", "DoMoveToTier", "Move Selected to Tier"},
        {"MAIN.MENU.TOOLS.DIEATTACH", "DoDieAttach", "Die Attach ..."},
        {"MAIN.MENU.TOOLS.MEASUREPOINTTOPOINTDISTANCE", "DoMeasure", "Measure"},
        {"MAIN.MENU.TOOLS.CANCEL", "DoCancel", "Cancel"},
        {"MAIN.MENU.VIEW.ZOOMALL", "DoZoomAll", "Zoom All"},
        {"MAIN.MENU.VIEW.ZOOMWINDOW", "DoZoomWindow", "Zoom Window"},
        {"MAIN.MENU.VIEW.ZOOMIN", "DoZoomIn", "Zoom In"},
        {"MAIN.MENU.VIEW.ZOOMOUT", "DoZoomOut", "Zoom Out"},
        {"MAIN.MENU.VIEW.PAN", "DoPan", "Pan"},
        {"MAIN.MENU.VIEW.PANLEFT", "DoPanLeft", "Pan Left"},
        {"MAIN.MENU.VIEW.PANRIGHT", "DoPanRight", "Pan Right"},
        {"MAIN.MENU.VIEW.PANUP", "DoPanUp", "Pan Up"},
        {"MAIN.MENU.VIEW.PANDOWN", "DoPanDown", "Pan Down"},
        {"MAIN.MENU.VIEW.OBJECTS", "DoViewObjects", "Objects"},
        {"MAIN.MENU.FILES.LOAD.NETLIST", "DoLoadNetList", "Net List ..."},
        {"MAIN.MENU.FILES.LOAD.PINLIST", "DoLoadPinList", "Pin List  ..."},
        {"MAIN.MENU.FILES.LOAD.DIEPICTURE", "DoLoadDie", "Die Picture ..."},
        {"MAIN.MENU.FILES.IMPORT.CSV", "DoImportDieCSV", "CSV ..."},
        {"MAIN.MENU.FILES.IMPORT.KLD", "DoImportKLD", "KLD ..."},
        {"MAIN.MENU.FILES.SAVE.PROJECT", "DoSave", "Save Project"},
        {"MAIN.MENU.FILES.SAVE.PROJECTAS", "DoSaveAS", "Save Project as ..."},
        {"MAIN.MENU.FILES.SAVE.PINLIST", "DoSavePinList", "Save Pin List ..."},
        {"MAIN.MENU.FILES.EXPORT.CSV", "DoExportDieCSV", "CSV ..."},
        {"MAIN.MENU.FILES.EXPORT.KLD", "DoKLD", "KLD ..."},
        {"MAIN.MENU.FILES.EXPORT.TOEXCEL", "DoExportToExcel", "to Excel ..."},
        {"MAIN.MENU.FILES.EXPORT.DATASHEET", "DoExportDataSheet", "Data Sheet ..."},
        {"MAIN.MENU.FILES.EXPORT.DXF", "DoExportDXF", "DXF ..."},
        {"MAIN.MENU.TOOLS.EDIT.EDITDIEOUTLINE", "DoEditDieOutline", "Die Outline"},
        {"MAIN.MENU.TOOLS.EDIT.CROPDIEOUTLINE", "DoCrop", "Crop Die Outline ..."},
        {"MAIN.MENU.TOOLS.EDIT.DIEPAD", "DoEditDiePad", "Die Pad"},
        {"MAIN.MENU.TOOLS.EDIT.CREATEPAD", "DoCreatePad", "Create Pad"},
        {"MAIN.MENU.TOOLS.RENUMBER.AUTO", "DoAutoRenumberPads", "Auto ..."},
        {"MAIN.MENU.TOOLS.RENUMBER.MANUAL", "DoRemumberManual", "Manual ..."},
        {"MAIN.MENU.TOOLS.DELETE.DIEDIEOUTLINE", "DoDeleteDieOutline", "Die Outline"},
        {"MAIN.MENU.TOOLS.DELETE.SELECTEDPADS", "DoDeletePad", "Selected Pads"},
        {"MAIN.MENU.TOOLS.SNAPTOTIER.ALL", "DoSnapAll", "All"},
        {"MAIN.MENU.TOOLS.SNAPTOTIER.SELECTED", "DoSnapSelected", "Selected"},
        {"MAIN.MENU.TOOLS.MOVESELECTEDTOTIER.TIER1", "DoMoveToTier1", "Tier 1"},
        {"MAIN.MENU.TOOLS.MOVESELECTEDTOTIER.TIER2", "DoMoveToTier2", "Tier 2"},
        {"MAIN.MENU.TOOLS.MOVESELECTEDTOTIER.TIER3", "DoMoveToTier3", "Tier 3"},
        {"MAIN.MENU.TOOLS.MOVESELECTEDTOTIER.TIER4", "DoMoveToTier4", "Tier 4"},
        {"MAIN.MENU.VIEW.OBJECTS.DIEATTACHPAD", "DoViewDieAttachPad", "Die Attach Pad"},
        {"MAIN.MENU.VIEW.OBJECTS.PADNUMBERS", "DoViewPinNumbers", "CBP Numbers"},
        {"MAIN.MENU.VIEW.OBJECTS.PADSANDPINS", "DoViewPadsAndPins", "Pads and Pins"},
        {"MAIN.MENU.VIEW.OBJECTS.ALL", "DoViewAll", "All"},
    };
    return keys;
}

// Has the same lifetime as mainLabelKeys: one static table, whose rows the hash in
// mainWindowToolTips points into.
const QVector<MainToolTipKey> &mainToolTipKeys()
{
    // The number in brackets is the control's own index and need not run on: TB goes from 3 to 5
    // and from 10 to 12. The control cannot be derived from the key, since NAV keys belong to
    // NavTB and TLOG to Tlog, so a row spells out both. The second part of a key must be one of
    // the groups that mainWindowToolTips lets through.
    static const QVector<MainToolTipKey> keys = {
        {"MAIN.TB.1.NEW", "TB(1)"},
        {"MAIN.TB.2.OPEN", "TB(2)"},
        {"MAIN.TB.3.SAVE", "TB(3)"},
        {"MAIN.TB.5.PRINT", "TB(5)"},
        {"MAIN.TB.7.PROPERTIES", "TB(7)"},
        {"MAIN.TB.9.UNDO", "TB(9)"},
        {"MAIN.TB.10.REDO", "TB(10)"},
        {"MAIN.TB.12.MEASURE", "TB(12)"},
        {"MAIN.TB.13.RUN", "TB(13)"},
        {"MAIN.TB.14.RUNLIST", "TB(14)"},
        {"MAIN.TB.15.ZOOM", "TB(15)"},
        {"MAIN.TB1.1.EDIT", "TB1(1)"},
        {"MAIN.TB1.2.RENUMBER", "TB1(2)"},
        {"MAIN.TB1.3.STEPANDREPEAT", "TB1(3)"},
        {"MAIN.TB1.4.COPY", "TB1(4)"},
        {"MAIN.TB1.5.DELETE", "TB1(5)"},
        {"MAIN.TB1.6.MEASURE", "TB1(6)"},
        {"MAIN.TB1.7.PROPERTIES", "TB1(7)"},
        {"MAIN.TB1.8.SPLITJOIN", "TB1(8)"},
        {"MAIN.TB3.1.EDIT", "TB3(1)"},
        {"MAIN.TB3.2.TIERASSIGNMENT", "TB3(2)"},
        {"MAIN.TB3.3.SNAPTOTIER", "TB3(3)"},
        {"MAIN.TB3.4.MOVETOTIER", "TB3(4)"},
        {"MAIN.TB3.5.MEASURE", "TB3(5)"},
        {"MAIN.TB3.6.PROPERTIES", "TB3(6)"},
        {"MAIN.TB3.7.FANOUT", "TB3(7)"},
        {"MAIN.TB3.8.DIEATTACHPAD", "TB3(8)"},
        {"MAIN.TB3.9.SPLITJOIN", "TB3(9)"},
        {"MAIN.TB5.1.CENTER", "TB5(1)"},
        {"MAIN.TB5.2.CLICKNDRAG", "TB5(2)"},
        {"MAIN.TB5.3.DYNAMICSNAP", "TB5(3)"},
        {"MAIN.TB5.4.PRECISION", "TB5(4)"},
        {"MAIN.TB5.5.RESET", "TB5(5)"},
        {"MAIN.TB5.6.LOADLAST", "TB5(6)"},
        {"MAIN.TB5.7.ENABLETT", "TB5(7)"},
        {"MAIN.TB5.8.PADCOLORS", "TB5(8)"},
        {"MAIN.TB5.9.CANCEL", "TB5(9)"},
        {"MAIN.NAV.1.ZOOMIN", "NavTB(1)"},
        {"MAIN.NAV.2.PANUP", "NavTB(2)"},
        {"MAIN.NAV.3.ZOOMOUT", "NavTB(3)"},
        {"MAIN.NAV.4.PANLEFT", "NavTB(4)"},
        {"MAIN.NAV.5.ZOOMALL", "NavTB(5)"},
        {"MAIN.NAV.6.PANRIGHT", "NavTB(6)"},
        {"MAIN.NAV.7.ZOOMWINDOW", "NavTB(7)"},
        {"MAIN.NAV.8.PANDOWN", "NavTB(8)"},
        {"MAIN.NAV.9.PAN", "NavTB(9)"},
        {"MAIN.NLOPT.0.NETLIST", "NLopt(0)"},
        {"MAIN.NLOPT.1.SORTBYNET", "NLopt(1)"},
        {"MAIN.NLOPT.2.SORTBYREFDES", "NLopt(2)"},
        {"MAIN.NLOPT.3.STATISTICS", "NLopt(3)"},
        {"MAIN.NLOPT.4.TARGET", "NLopt(4)"},
        {"MAIN.TLOG.0.TLOG", "Tlog"},
        {"MAIN.TCMD.0.TCMD", "Tcmd"},
        {"MAIN.ROTBTON.0.KEEPANDEXIT", "RotBton(0)"},
        {"MAIN.ROTBTON.1.RESTOREANDEXIT", "RotBton(1)"},
        {"MAIN.ROTVAL.0.ROTVAL", "RotVal"},
    };
    return keys;
}

QStringList subToolbarToolTipKeys()
{
    // Unlike the keys of the two tables above, these are in mixed case and carry two numbers. The
    // second number groups them: TB2 has six keys in group 1 and two each in groups 2 and 5, TB4
    // has two in group 3 and four in group 4. The list is built anew on each call, so a caller may
    // change its copy.
    return {QStringLiteral("Main.TB2.1.1.DieOutline"), QStringLiteral("Main.TB2.2.1.CreateNewDiePad"),
            QStringLiteral("Main.TB2.3.1.DiePad"),     QStringLiteral("Main.TB2.4.1.Crop"),
            QStringLiteral("Main.TB2.5.1.Rotate"),     QStringLiteral("Main.TB2.6.1.Flip"),
            QStringLiteral("Main.TB2.1.2.Auto"),       QStringLiteral("Main.TB2.2.2.Manual"),
            QStringLiteral("Main.TB2.1.5.DieOutline"), QStringLiteral("Main.TB2.2.5.DiePads"),
            QStringLiteral("Main.TB4.1.3.All"),        QStringLiteral("Main.TB4.2.3.Selected"),
            QStringLiteral("Main.TB4.1.4.MoveTo1"),    QStringLiteral("Main.TB4.2.4.MoveTo2"),
            QStringLiteral("Main.TB4.3.4.MoveTo3"),    QStringLiteral("Main.TB4.4.4.MoveTo4")};
}

namespace {

// The entry's key rebuilt from its trimmed parts, optionally without the fourth part.
QString partsKey(const LanguageEntry &e, bool withIndex2)
{
    // The control is joined as it stands while the other parts are upper-cased, so an entry whose
    // control is not already in upper case finds no key. Form "Main", control "MENU" and item
    // "Files" with no index give "MAIN.MENU.FILES".
    QString key = e.Form.toUpper() + QLatin1Char('.') + e.Control;
    // A fourth part without a third still adds its dot, which keeps the parts in their places.
    // Item "CSV" with only Index2 "LOAD" gives "MAIN.MENU..LOAD.CSV", which cannot be mistaken for
    // the four-part "MAIN.MENU.LOAD.CSV".
    if (!e.Index1.isEmpty() || !e.Index2.isEmpty())
        key += QLatin1Char('.') + e.Index1.toUpper();
    // Indexes "Files" and "Load" with item "NetList" give "MAIN.MENU.FILES.LOAD.NETLIST"; without
    // the fourth part the same entry gives "MAIN.MENU.FILES.NETLIST".
    if (withIndex2 && !e.Index2.isEmpty())
        key += QLatin1Char('.') + e.Index2.toUpper();
    return key + QLatin1Char('.') + e.Item.toUpper();
}

// The four parts are form, control, one index and item, as in "MAIN.TB.1.NEW". An entry with no
// index has three parts and one with two indexes has five; both fail.
bool isFourPart(const LanguageEntry &e)
{
    return !e.Index1.isEmpty() && e.Index2.isEmpty();
}

} // namespace

// Controls without a matching entry are absent from the result and are not given their built-in
// caption here. Nothing is merged either: two entries for one control give two pairs.
QVector<ControlText> mainWindowLabels(const std::vector<LanguageEntry> &labelTable)
{
    // Filled once, even when first calls run at the same time, as the language guarantees for a
    // function's static. It holds pointers into the static key table, not copies of the rows.
    static const QHash<QString, const MainLabelKey *> byKey = [] {
        QHash<QString, const MainLabelKey *> h;
        for (const MainLabelKey &k : mainLabelKeys())
            h.insert(QLatin1String(k.key), &k);
        return h;
    }();

    QVector<ControlText> out;
    for (const LanguageEntry &e : labelTable) {
        // The keys in the table begin with MAIN, so the lookup would refuse other forms anyway;
        // this test spares building a key for them.
        if (e.Form.toUpper() != QLatin1String("MAIN"))
            continue;
        const QString &c = e.Control;
        // Compared without upper-casing, in step with partsKey, which also takes the control as it
        // stands.
        const bool menu = c == QLatin1String("MENU");
        // The control groups that have an index in brackets. A group that is neither here nor MENU
        // never reaches the lookup.
        const bool array = c == QLatin1String("SST1") || c == QLatin1String("F") || c == QLatin1String("NLOPT")
                           || c == QLatin1String("ROTBTON");
        // Menu keys have three to five parts, from "MAIN.MENU.VIEW" to
        // "MAIN.MENU.VIEW.OBJECTS.ALL", so their shape is left to the lookup. The array groups
        // need exactly one index: "MAIN.F.FRAME0" and "MAIN.F.0.1.FRAME0" both stop here.
        if (!menu && !(array && isFourPart(e)))
            continue;
        // A key with an empty third part but a fourth one cannot name a menu item either.
        if (e.Index1.isEmpty() && !e.Index2.isEmpty())
            continue;
        // The match is exact over the whole key: index "01" does not find "1", and a right index
        // with another item word finds nothing.
        const auto it = byKey.constFind(partsKey(e, true));
        if (it == byKey.cend())
            continue;
        // A copy, because the entry belongs to the caller's table and a frame caption is
        // lengthened below.
        QString text = e.Text;
        // Matches the built-in "View " and "Component ", which end in a blank. It is added
        // whatever the entry holds, so "Parts" becomes "Parts ".
        if (c == QLatin1String("F"))
            text += QLatin1Char(' ');
        // The control name comes from the fixed table and not from the entry, so the caller gets
        // the window's own spelling: "MAIN.NLOPT.0.NETLIST" yields "NLopt(0)".
        out.push_back({QLatin1String((*it)->control), text});
    }
    return out;
}

// Differs from mainWindowLabels in its groups and in how it treats a fourth part. Texts are passed
// on unchanged.
QVector<ControlText> mainWindowToolTips(const std::vector<LanguageEntry> &toolTipTable)
{
    // Kept apart from the label hash because a key can stand in both tables, as
    // "MAIN.NLOPT.0.NETLIST" does, with rows of different types.
    static const QHash<QString, const MainToolTipKey *> byKey = [] {
        QHash<QString, const MainToolTipKey *> h;
        for (const MainToolTipKey &k : mainToolTipKeys())
            h.insert(QLatin1String(k.key), &k);
        return h;
    }();

    QVector<ControlText> out;
    for (const LanguageEntry &e : toolTipTable) {
        if (e.Form.toUpper() != QLatin1String("MAIN"))
            continue;
        const QString &c = e.Control;
        // TB2 and TB4 are not among these, so entries for the keys of subToolbarToolTipKeys yield
        // no pair here.
        const bool toolbar = c == QLatin1String("TB") || c == QLatin1String("TB1") || c == QLatin1String("TB3")
                             || c == QLatin1String("TB5") || c == QLatin1String("NAV");
        const bool other = c == QLatin1String("NLOPT") || c == QLatin1String("TLOG") || c == QLatin1String("TCMD")
                           || c == QLatin1String("ROTBTON") || c == QLatin1String("ROTVAL");
        // "MAIN.TB.1.2.NEW" is refused here, while the same shape in the other groups goes on:
        // "MAIN.TLOG.0.2.TLOG" is read as "MAIN.TLOG.0.TLOG".
        if (toolbar && !isFourPart(e))
            continue;
        // Drops groups that take labels but have no tool-tip row, such as MENU and F.
        if (!toolbar && !other)
            continue;
        // The toolbars need the four-part shape; the others ignore a fourth part.
        LanguageEntry shaped = e;
        // Cleared on the copy, so the caller's table stays as it was. An entry that had only a
        // fourth part now has no index at all and falls out at the next test.
        shaped.Index2.clear();
        if (shaped.Index1.isEmpty())
            continue;
        // Index2 is already empty, so the flag only restates that the fourth part stays out of the
        // key.
        const auto it = byKey.constFind(partsKey(shaped, false));
        if (it == byKey.cend())
            continue;
        out.push_back({QLatin1String((*it)->control), e.Text});
    }
    return out;
}

} // namespace tess
