// The captions and tool tips of the main window from the language file.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"

#include <QHash>

namespace tess {

namespace {

// MENU keys after "MAIN.MENU." and the item each names.
const QHash<QString, QString> &menuLabelKeys()
{
    // Built on the first call and shared afterwards. The lookup text is upper-cased first, so a
    // key written here with a small letter would never match. A key has one to three parts joined
    // by dots: FILES, FILES.SAVE and FILES.SAVE.PINLIST lead to DoFile, DoSaveX and DoSavePinList.
    static const QHash<QString, QString> keys{
        {"FILES", "DoFile"}, {"OPTIONS", "DoOptions"}, {"TOOLS", "DoTools"}, {"VIEW", "DoView"},
        {"PROPERTIES", "DoProperties"},
        {"FILES.OPENPROJECT", "DoOpen"}, {"FILES.LOAD", "DoLoad"}, {"FILES.IMPORT", "DoImport"},
        {"FILES.SAVE", "DoSaveX"}, {"FILES.EXPORT", "DoExport"}, {"FILES.DOCUMENTLINKS", "DoBrowserLinks"},
        {"FILES.PREVIEW", "DoPrview"}, {"FILES.PRINT", "DoPrint"}, {"FILES.PRINTERSETUP", "DoPrinterSetup"},
        {"FILES.EXIT", "DoExit"},
        {"OPTIONS.ORIGINDIECENTER", "DoOriginDieCenter"}, {"OPTIONS.CLICKANDDRAG", "DoClickAndDrag"},
        {"OPTIONS.DODYNAMICSNAPTOTIER", "DoDynamicSnapToTier"}, {"OPTIONS.PRECISION", "DoPrecision"},
        {"OPTIONS.PRECISION0", "Do0_0"}, {"OPTIONS.PRECISION00", "Do0_00"}, {"OPTIONS.PRECISION000", "Do0_000"},
        {"OPTIONS.CLEARHISTORYRESTOREDEFAULTS", "DoClearHistory"},
        {"OPTIONS.LOADLASTPROJECTONSTART", "DoLoadLastProjectOnStart"},
        {"OPTIONS.ENABLETOOLTIPS", "DoEnableToolTips"}, {"OPTIONS.PADCOLORCODE", "DoPadColorCode"},
        {"TOOLS.EDIT", "DoEdit"}, {"TOOLS.RENUMBER", "DoRenumberPads"}, {"TOOLS.STEPANDREPEAT", "DoStepAndRepeat"},
        {"TOOLS.COPY", "DoCopy"}, {"TOOLS.DELETE", "DoDelete"}, {"TOOLS.FANOUT", "DoFanOut"},
        {"TOOLS.RUNKMDFILE", "DoRunVud"}, {"TOOLS.TIERASSIGNMENT", "DoTierAssignment"},
        {"TOOLS.SNAPTOTIER", "DoSnap2Tier"}, {"TOOLS.MOVESELECTEDTOTIER", "DoMoveToTier"},
        {"TOOLS.DIEATTACH", "DoDieAttach"}, {"TOOLS.MEASUREPOINTTOPOINTDISTANCE", "DoMeasure"},
        {"TOOLS.CANCEL", "DoCancel"},
        {"VIEW.ZOOMALL", "DoZoomAll"}, {"VIEW.ZOOMWINDOW", "DoZoomWindow"}, {"VIEW.ZOOMIN", "DoZoomIn"},
        {"VIEW.ZOOMOUT", "DoZoomOut"}, {"VIEW.PAN", "DoPan"}, {"VIEW.PANLEFT", "DoPanLeft"},
        {"VIEW.PANRIGHT", "DoPanRight"}, {"VIEW.PANUP", "DoPanUp"}, {"VIEW.PANDOWN", "DoPanDown"},
        {"VIEW.OBJECTS", "DoViewObjects"},
        {"FILES.LOAD.NETLIST", "DoLoadNetList"}, {"FILES.LOAD.PINLIST", "DoLoadPinList"},
        {"FILES.LOAD.DIEPICTURE", "DoLoadDie"}, {"FILES.IMPORT.CSV", "DoImportDieCSV"},
        {"FILES.IMPORT.KLD", "DoImportKLD"}, {"FILES.SAVE.PROJECT", "DoSave"}, {"FILES.SAVE.PROJECTAS", "DoSaveAS"},
        {"FILES.SAVE.PINLIST", "DoSavePinList"}, {"FILES.EXPORT.CSV", "DoExportDieCSV"},
        {"FILES.EXPORT.KLD", "DoKLD"}, {"FILES.EXPORT.TOEXCEL", "DoExportToExcel"},
        {"FILES.EXPORT.DATASHEET", "DoExportDataSheet"}, {"FILES.EXPORT.DXF", "DoExportDXF"},
        {"TOOLS.EDIT.EDITDIEOUTLINE", "DoEditDieOutline"}, {"TOOLS.EDIT.CROPDIEOUTLINE", "DoCrop"},
        {"TOOLS.EDIT.DIEPAD", "DoEditDiePad"}, {"TOOLS.EDIT.CREATEPAD", "DoCreatePad"},
        {"TOOLS.RENUMBER.AUTO", "DoAutoRenumberPads"}, {"TOOLS.RENUMBER.MANUAL", "DoRemumberManual"},
        {"TOOLS.DELETE.DIEDIEOUTLINE", "DoDeleteDieOutline"}, {"TOOLS.DELETE.SELECTEDPADS", "DoDeletePad"},
        {"TOOLS.SNAPTOTIER.ALL", "DoSnapAll"}, {"TOOLS.SNAPTOTIER.SELECTED", "DoSnapSelected"},
        {"TOOLS.MOVESELECTEDTOTIER.TIER1", "DoMoveToTier1"}, {"TOOLS.MOVESELECTEDTOTIER.TIER2", "DoMoveToTier2"},
        {"TOOLS.MOVESELECTEDTOTIER.TIER3", "DoMoveToTier3"}, {"TOOLS.MOVESELECTEDTOTIER.TIER4", "DoMoveToTier4"},
        {"VIEW.OBJECTS.DIEATTACHPAD", "DoViewDieAttachPad"}, {"VIEW.OBJECTS.PADNUMBERS", "DoViewPinNumbers"},
        {"VIEW.OBJECTS.PADSANDPINS", "DoViewPadsAndPins"}, {"VIEW.OBJECTS.ALL", "DoViewAll"}};
    return keys;
}

// Tool-tip items per toolbar, button n at index n - 1 (empty: no key).
const QHash<QString, QStringList> &toolbarTipItems()
{
    // The bar names are matched with exact case, the item names after upper-casing. Position
    // carries the button number, so an empty string must stay in its place: dropping the one after
    // SAVE would move PRINT from button 5 to button 4, and its entry would no longer match.
    static const QHash<QString, QStringList> items{
        {"TB", {"NEW", "OPEN", "SAVE", "", "PRINT", "", "PROPERTIES", "", "UNDO", "REDO", "", "MEASURE", "RUN",
                "RUNLIST", "ZOOM"}},
        {"TB1", {"EDIT", "RENUMBER", "STEPANDREPEAT", "COPY", "DELETE", "MEASURE", "PROPERTIES", "SPLITJOIN"}},
        {"TB3", {"EDIT", "TIERASSIGNMENT", "SNAPTOTIER", "MOVETOTIER", "MEASURE", "PROPERTIES", "FANOUT",
                 "DIEATTACHPAD", "SPLITJOIN"}},
        {"TB5", {"CENTER", "CLICKNDRAG", "DYNAMICSNAP", "PRECISION", "RESET", "LOADLAST", "ENABLETT", "PADCOLORS",
                 "CANCEL"}},
        {"NAV", {"ZOOMIN", "PANUP", "ZOOMOUT", "PANLEFT", "ZOOMALL", "PANRIGHT", "ZOOMWINDOW", "PANDOWN", "PAN"}}};
    return items;
}

} // namespace

// Walks the label table once and overwrites only the captions it finds an entry for; the rest keep
// their present text. Form, item and indexes are compared without regard to case, but Control must
// be in capitals as written here. If two entries name the same target, the later one wins.
void MainController::ApplyLabels()
{
    // Position is the option's index, and an entry must carry both: SORTBYREFDES is taken only
    // with index 2. The fifth name is COMPONENT here but TARGET in the tool tips, so the two lists
    // cannot be merged.
    static const QStringList nlItems{"NETLIST", "SORTBYNET", "SORTBYREFDES", "STATISTICS", "COMPONENT"};
    for (const LanguageEntry &e : state_.LabelTable) {
        if (e.Form.toUpper() != QLatin1String("MAIN"))
            continue;
        const QString item = e.Item.toUpper();
        const QString i1 = e.Index1.toUpper();
        const QString i2 = e.Index2.toUpper();
        // True when the first index is filled and the second is empty. Controls other than MENU
        // are accepted only in this shape.
        const bool fourPart = !i1.isEmpty() && i2.isEmpty();
        if (e.Control == QLatin1String("MENU")) {
            // The key is put together as first index, second index, item: FILES, LOAD and NETLIST
            // give FILES.LOAD.NETLIST, hence DoLoadNetList. With no index the item stands alone; a
            // second index without a first is skipped.
            QString tail = item;
            if (!i1.isEmpty() && i2.isEmpty())
                tail = i1 + QLatin1Char('.') + item;
            else if (!i1.isEmpty())
                tail = i1 + QLatin1Char('.') + i2 + QLatin1Char('.') + item;
            else if (!i2.isEmpty())
                continue;
            // An unknown key yields an empty name, and the test below keeps such an entry from
            // reaching menus.item.
            const QString control = menuLabelKeys().value(tail);
            if (!control.isEmpty())
                menus.item(control).caption = e.Text;
        } else if (!fourPart) {
            continue;
        } else if (e.Control == QLatin1String("SST1")) {
            if (i1 == QLatin1String("0") && item == QLatin1String("NETLIST"))
                sst1Caption[0] = e.Text;
            else if (i1 == QLatin1String("1") && item == QLatin1String("DIEWIREBOND"))
                sst1Caption[1] = e.Text;
        } else if (e.Control == QLatin1String("F")) {
            if (i1 == QLatin1String("0") && item == QLatin1String("FRAME0"))
                frameCaption[0] = e.Text + QLatin1Char(' ');
            else if (i1 == QLatin1String("1") && item == QLatin1String("FRAME1"))
                frameCaption[1] = e.Text + QLatin1Char(' ');
        } else if (e.Control == QLatin1String("NLOPT")) {
            const int n = nlItems.indexOf(item);
            // Compared as text: for STATISTICS n is 3, and only "3" passes, not "03".
            if (n >= 0 && i1 == QString::number(n))
                nlOptCaption[size_t(n)] = e.Text;
        } else if (e.Control == QLatin1String("ROTBTON")) {
            if (i1 == QLatin1String("0") && item == QLatin1String("KEEPANDEXIT"))
                rotBtonCaption[0] = e.Text;
            else if (i1 == QLatin1String("1") && item == QLatin1String("RESTOREANDEXIT"))
                rotBtonCaption[1] = e.Text;
        }
    }
    changed();
}

// Puts the tips on while state_.ToolTip is set and takes them off otherwise, so it has to run
// again after the switch or the table changes. Old tips are not cleared before new ones are
// written; a target without an entry keeps its text.
void MainController::ApplyToolTips()
{
    if (!state_.ToolTip) {
        ClearToolTips();
        return;
    }
    static const QStringList nlItems{"NETLIST", "SORTBYNET", "SORTBYREFDES", "STATISTICS", "TARGET"};
    for (const LanguageEntry &e : state_.ToolTipTable) {
        if (e.Form.toUpper() != QLatin1String("MAIN"))
            continue;
        const QString item = e.Item.toUpper();
        const QString i1 = e.Index1.toUpper();
        const QString c = e.Control;
        // The table calls the navigation bar NAV, while the bar list knows it as NavTB. The tip
        // items are still looked up under NAV; only byName gets the translated name. Its result is
        // dereferenced at once, so a key added to toolbarTipItems must lead to an existing bar.
        const QString barName = c == QLatin1String("NAV") ? QStringLiteral("NavTB") : c;
        if (toolbarTipItems().contains(c)) {
            if (i1.isEmpty() || !e.Index2.isEmpty())
                continue;
            const QStringList &items = toolbarTipItems()[c];
            bool ok = false;
            // Button numbers start at 1 and the list at 0: TB with index 7 is compared with
            // items[6], PROPERTIES. The range test must come before the lookup, and the empty test
            // stops an entry with a blank item from matching a button that has no key.
            const int n = i1.toInt(&ok);
            if (ok && n >= 1 && n <= items.size() && !items[n - 1].isEmpty() && items[n - 1] == item)
                bars.byName(barName)->button(n).toolTip = e.Text;
        } else if (c == QLatin1String("NLOPT")) {
            const int n = nlItems.indexOf(item);
            if (n >= 0 && i1 == QString::number(n))
                nlOptToolTip[size_t(n)] = e.Text;
        } else if (c == QLatin1String("TLOG") && i1 == QLatin1String("0") && item == QLatin1String("TLOG")) {
            tlogToolTip = e.Text;
        } else if (c == QLatin1String("TCMD") && i1 == QLatin1String("0") && item == QLatin1String("TCMD")) {
            tcmdToolTip = e.Text;
        } else if (c == QLatin1String("ROTBTON")) {
            if (i1 == QLatin1String("0") && item == QLatin1String("KEEPANDEXIT"))
                rotBtonToolTip[0] = e.Text;
            else if (i1 == QLatin1String("1") && item == QLatin1String("RESTOREANDEXIT"))
                rotBtonToolTip[1] = e.Text;
        } else if (c == QLatin1String("ROTVAL") && i1 == QLatin1String("0") && item == QLatin1String("ROTVAL")) {
            rotValToolTip = e.Text;
        }
    }
    changed();
}

// ApplyToolTips comes here when tips are switched off. The tip table itself stays filled, so the
// texts can be put back later without reading the language file again.
void MainController::ClearToolTips()
{
    for (Toolbar *t : bars.all())
        for (auto &b : t->buttons)
            b.toolTip.clear();
    tlogToolTip.clear();
    tcmdToolTip.clear();
    changed();
}

// With no loader set, or one that returns false, captions and tips stay as they are. Both apply
// steps read the state's tables, so they must come after the load.
void MainController::LoadLanguage()
{
    if (!actions.loadLanguage || !actions.loadLanguage())
        return;
    ApplyLabels();
    ApplyToolTips();
}

// Finds a tip by its full key, ignoring case, whatever its form and even while tips are switched
// off. The first match wins, unlike in ApplyToolTips, where a later entry overwrites an earlier
// one. An unknown key gives an empty string.
QString MainController::GetTT(const QString &key) const
{
    const QString k = key.toUpper();
    for (const LanguageEntry &e : state_.ToolTipTable)
        if (e.Key.toUpper() == k)
            return e.Text;
    return {};
}

} // namespace tess
