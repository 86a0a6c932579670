// The File menu: its items, the import and export captions, the recent projects.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"
#include "mainwin/MainControllerShared.h"

#include <algorithm>

namespace tess {

using namespace mainctl;

// Pending events run first, then CommonCancel, and the enabled flags are set after both, so the
// menu reflects whatever state those two calls leave behind.
void MainController::PrepareFileMenu()
{
    processEvents();
    CommonCancel(true);
    for (const char *n : {"DoVantrel", "DoExportDataSheet", "DoBrowserLinks", "DoPrview", "DoPrint"})
        menus.item(QString::fromLatin1(n)).enabled = true;
    // Unlike the five items above, the Excel export is conditional: it is enabled when ExcelPath
    // passes helperSet.
    menus.item(QStringLiteral("DoExportToExcel")).enabled = helperSet(state_.ExcelPath);
    RefreshRecent();
    changed();
}

void MainController::UpdateImportExportMenu()
{
    // Any separator other than a single comma, an empty one included, selects the TSV caption.
    // Import and export share the one text, so they cannot disagree.
    const QString caption = state_.FieldSeparator == QLatin1String(",") ? QStringLiteral("CSV ...")
                                                                          : QStringLiteral("TSV ...");
    menus.item(QStringLiteral("DoImportDieCSV")).caption = caption;
    menus.item(QStringLiteral("DoExportDieCSV")).caption = caption;
    changed();
}

void MainController::RefreshRecent()
{
    bool any = false;
    // Walks the four menu slots and not the list, so slots beyond a shorter list are cleared too.
    // With two projects, DoLoad2 and DoLoad3 lose caption and picture and are hidden.
    for (int i = 0; i < 4; ++i) {
        const QString c = i < state_.recentProjects.size() ? state_.recentProjects[i] : QString();
        MenuItem &it = menus.item(QStringLiteral("DoLoad%1").arg(i));
        it.caption = c;
        it.visible = !c.isEmpty();
        // In the toolbarPicture numbering, 119 is the page with a clock face.
        it.picture = c.isEmpty() ? 0 : 119;
        any = any || !c.isEmpty();
        // Drops the last four characters, a dot and a three-letter extension: "board.abc" becomes
        // "board". std::min keeps the count within the length, as chopped requires.
        quickPick[size_t(i)] = c.isEmpty() ? QString() : fileNameOnly(c).chopped(std::min<qsizetype>(4, fileNameOnly(c).size()));
    }
    Q_UNUSED(any)
    menus.item(QStringLiteral("Do1")).visible = !state_.recentProjects.value(0).isEmpty();
    changed();
}

// The index is zero-based and matches both the DoLoad numbers and the order of recentProjects.
void MainController::OpenQuickPick(int index)
{
    // openRecent may be unset; the beep then tells the user that nothing was opened.
    if (actions.openRecent)
        actions.openRecent(index);
    else
        beep();
}

// The File menu's items.
void MainController::addFileMenuItems(MenuHandlers &h)
{
    // The lambdas hold a plain this pointer, so the controller must outlive the table.
    h.insert({
        {"DoNew", runs(actions.newProject)},
        {"DoOpen", runs(actions.openProject)},
        {"DoLoadNetList", runs(actions.loadNetList)},
        {"DoLoadPinList", runs(actions.loadPinList)},
        {"DoLoadDie", runs(actions.loadDiePicture)},
        {"DoImportDieCSV", runs(actions.importDieCSV)},
        {"DoImportKLD", runs(actions.importKLD)},
        {"DoImportKLDasPinList", runs(actions.importKLDAsPinList)},
        {"DoSave", runs(actions.saveProject)},
        {"DoSaveAS", runs(actions.saveProjectAs)},
        {"DoSavePinList", runs(actions.savePinList)},
        {"DoExtractNetlist", runs(actions.extractNetlist)},
        {"DoExtractNetlistUpdate", runs(actions.extractNetlistUpdate)},
        {"DoExportDieCSV", runs(actions.exportDieCSV)},
        {"DoKLD", runs(actions.exportKLD)},
        {"DoExportToExcel", runs(actions.exportToExcel)},
        {"DoExportDataSheet", runs(actions.exportDataSheet)},
        {"DoExportDXF", runs(actions.exportDXF)},
        {"DoExportToLayout", runs(actions.exportToLayout)},
        {"DoBrowserLinks", [this] { DoBrowserLinks_Click(); }},
        {"DoPrview", [this] { PreviewCommand(); }},
        {"DoPrint", [this] { PrintCommand(); }},
        {"DoPrinterSetup", [this] { PrinterSetupCommand(); }},
        {"DoExit", [this] { ExitCommand(true); }},
        {"DoLoad0", [this] { OpenQuickPick(0); }},
        {"DoLoad1", [this] { OpenQuickPick(1); }},
        {"DoLoad2", [this] { OpenQuickPick(2); }},
        {"DoLoad3", [this] { OpenQuickPick(3); }},
    });
}

} // namespace tess
