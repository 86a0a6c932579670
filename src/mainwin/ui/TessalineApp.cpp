/*
 * Joins the program's state, controllers and windows into one running application. The constructor
 * makes the members and then fills their callbacks in wire(), through which the controllers reach
 * one another and the windows; they have to be in place before start() loads the main window.
 * Settings pass to the state and the controllers through settingsToState() and come back through
 * stateToSettings(), which runs before the settings file is written. A run without a person uses
 * the same wiring, but the hooks for the splash and the die size and DXF dialogs then show
 * nothing.
 */
#include "mainwin/ui/TessalineApp.h"

#include "commands/ScriptRunner.h"
#include "commands/ui/CommandBox.h"
#include "commands/ui/QtDocumentPrinter.h"
#include "core/NewProject.h"
#include "core/ProjectOpen.h"
#include "core/ProjectSave.h"
#include "dieview/Navigation.h"
#include "dieview/ui/DieViewWidget.h"
#include "mainwin/ui/DieToolWiring.h"
#include "mainwin/ui/DieViewWiring.h"
#include "editing/DieTools.h"
#include "mainwin/ToolbarPictures.h"
#include "mainwin/SplashController.h"
#include "mainwin/ui/AboutWindow.h"
#include "mainwin/ui/SplashWindow.h"
#include "core/CommandLog.h"
#include "core/ProgramFolder.h"
#include "dieattach/AttachController.h"
#include "dieattach/ui/AttachWindow.h"
#include "dxf/ui/DXFselectWindow.h"
#include "exchange/KldWriter.h"
#include "editors/BondSiteController.h"
#include "editors/StackedController.h"
#include "editors/StackedDie.h"
#include "editors/ui/BondSiteWindow.h"
#include "editors/ui/StackedWindow.h"
#include "fanout/FanOutController.h"
#include "fanout/ui/FanOutWindow.h"
#include "language/TTmpController.h"
#include "language/URLController.h"
#include "language/ui/TTmpWindow.h"
#include "language/LanguageFile.h"
#include "mainwin/InputDatTool.h"
#include "paddialogs/ui/InputDatWindow.h"
#include "paddialogs/ui/PadDialogWindows.h"
#include "paddialogs/QedController.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"
#include "properties/Flip.h"
#include "properties/PropController.h"
#include "properties/ui/PropWindow.h"
#include "editing/PadEdges.h"
#include "tiers/AssignController.h"
#include "tiers/Snap.h"
#include "tiers/TierSettings.h"
#include "tiers/ui/AssignWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstdio>

namespace tess {

namespace {

// A tool window's remembered place in the settings (size only for the windows that keep it).
struct ToolGeometry {
    ToolWindowController *tool;
    // Pointers into the Settings handed to toolGeometry(), so that one table serves for reading
    // and for writing. width and height are null together.
    qint32 *left, *top, *width, *height;
};

// Built anew at each call and usable only while c and s live. A tool window needs a row here to
// have its place carried both ways; the DXF options window has none, because its controller
// belongs to TessalineApp, and is copied by hand next to both uses of the table.
std::vector<ToolGeometry> toolGeometry(MainController &c, Settings &s)
{
    return {{&c.assign(), &s.assignLeft, &s.assignTop, &s.assignWidth, &s.assignHeight},
            {&c.attach(), &s.attachLeft, &s.attachTop, nullptr, nullptr},
            {&c.bondSite(), &s.bondSiteLeft, &s.bondSiteTop, nullptr, nullptr},
            {&c.fanOut(), &s.fanOutLeft, &s.fanOutTop, nullptr, nullptr},
            {&c.inputDat(), &s.inputDatLeft, &s.inputDatTop, nullptr, nullptr},
            {&c.prop(), &s.propLeft, &s.propTop, &s.propWidth, &s.propHeight},
            {&c.qed(), &s.qedLeft, &s.qedTop, nullptr, nullptr},
            {&c.renum(), &s.renumLeft, &s.renumTop, nullptr, nullptr},
            {&c.renumMan(), &s.renumManLeft, &s.renumManTop, nullptr, nullptr},
            {&c.splitRing(), &s.splitRingLeft, &s.splitRingTop, nullptr, nullptr},
            {&c.stacked(), &s.stackedLeft, &s.stackedTop, nullptr, nullptr},
            {&c.stepRep(), &s.stepRepLeft, &s.stepRepTop, nullptr, nullptr},
            {&c.splitJoin(), &s.splitJoinLeft, &s.splitJoinTop, nullptr, nullptr},
            {&c.ttmp(), &s.ttmpLeft, &s.ttmpTop, &s.ttmpWidth, &s.ttmpHeight},
            {&c.url(), &s.urlLeft, &s.urlTop, &s.urlWidth, &s.urlHeight}};
}

} // namespace

// The prompter exists before the window, so it gets its parent only in the body. wire() comes last
// because it reads folder_ and hands out addresses of the members, which must all be made by then.
// An empty programFolder option means the folder that programFolder() finds.
TessalineApp::TessalineApp(const Options &options)
    : prompter(&state),
      controller(state, prompter),
      interpreter(state, prompter, controller),
      commandBox(interpreter),
      window(controller),
      services{state, prompter, controller},
      netList(services),
      exchange(services, options.programFolder),
      starts(services, starter, viewerStartHooks(), options.programFolder),
      folder_(options.programFolder.isEmpty() ? programFolder() : options.programFolder)
{
    prompter.setParent(&window);
    prompter.setInteractive(options.interactive);
    interactive_ = options.interactive;
    wire();
}

TessalineApp::~TessalineApp()
{
    // The windows go before the controllers they show (some are members after the window).
    window.deleteToolWindows();
    // The modeless die size window is kept here and not registered with the main window, so it is
    // deleted separately. The pointer is null if the window was never opened, and deleting null
    // does nothing.
    delete inputDatWindow_.data();
    // Carries out the deletions still queued by deleteLater(). Left in the queue, they would run
    // after the controllers those windows refer to are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Called from the constructor's initializer list, while later members are not made yet. It may
// therefore only capture this; the interpreter is not touched until a hook runs.
ProgramStartHooks TessalineApp::viewerStartHooks()
{
    ProgramStartHooks h;
    h.exportKld = [](const Services &sv, const QString &path, QString *errorText) {
        const bool ok = WriteKldFile(sv.state, path, true, errorText);
        // The view is drawn again after a failed export too, and ok carries the export's result
        // past the drawing.
        sv.view.drawBackgroundLayer();
        sv.view.drawDieData();
        return ok;
    };
    // A viewer that ended at once fails the script that started it, as its line would have.
    h.endedAtOnce = [this](const QString &line) {
        // The callback is tested at the time of the call, since it may be unset.
        if (interpreter.scriptLineFailed)
            interpreter.scriptLineFailed(line);
    };
    return h;
}

// Spreads the settings over the main window's controller, the tool windows, the state and the DXF
// options. It must mirror stateToSettings(): a value copied out here but not copied back there
// would go into the file as it was read, losing what changed during the run.
void TessalineApp::settingsToState()
{
    controller.mainLeft = settings.mainLeft;
    controller.mainTop = settings.mainTop;
    controller.mainWidth = settings.mainWidth;
    controller.mainHeight = settings.mainHeight;
    for (const ToolGeometry &g : toolGeometry(controller, settings)) {
        g.tool->left = *g.left;
        g.tool->top = *g.top;
        // Without a stored size the controller keeps the width and height it already has.
        if (g.width) {
            g.tool->width = *g.width;
            g.tool->height = *g.height;
        }
    }
    copySettingsToState(settings, state);
    dxfSelect.left = settings.dxfSelectLeft;
    dxfSelect.top = settings.dxfSelectTop;
}

// Gathers the present values into the settings record. It has to run before each write of the
// settings file, and also before settingsToState() wherever the running values are to survive,
// because that call overwrites them with the record.
void TessalineApp::stateToSettings()
{
    settings.mainLeft = controller.mainLeft;
    settings.mainTop = controller.mainTop;
    settings.mainWidth = controller.mainWidth;
    settings.mainHeight = controller.mainHeight;
    for (const ToolGeometry &g : toolGeometry(controller, settings)) {
        *g.left = g.tool->left;
        *g.top = g.tool->top;
        if (g.width) {
            *g.width = g.tool->width;
            *g.height = g.tool->height;
        }
    }
    copyStateToSettings(state, settings);
    settings.dxfSelectLeft = dxfSelect.left;
    settings.dxfSelectTop = dxfSelect.top;
}

// Returns false only when the file could not be loaded at all. A file with a line that could not
// be read still counts as loaded: the person gets a warning naming the trouble, and the caller
// goes on with the texts that were taken in.
bool TessalineApp::readLanguageFile()
{
    const QString path = languageFilePath(folder_);
    LanguageUnread unread;
    if (!loadLanguageFile(path, state, &unread))
        return false;
    if (unread.line > 0)
        services.prompter.message(LanguageUnreadMessage(unread, path), QStringLiteral("Language File"),
                                  MsgIcon::Warning);
    return true;
}

// Returns false, with nothing changed, unless the person says yes. Otherwise it empties the recent
// projects, puts the default settings in force, writes them and closes the tool windows. The
// result is then true even when the file could not be written, because the reset holds for the
// running program.
bool TessalineApp::clearHistory()
{
    if (prompter.question(QString::fromLatin1(kClearHistoryQuestion), QString::fromLatin1(kClearHistoryTitle),
                          Buttons::YesNo, MsgIcon::Question)
        != Answer::Yes)
        return false;
    // Logged only after the yes, so a refused question leaves no line in the log.
    LogCommand(controller.services(), QString::fromLatin1(kClearHistoryLogLine));
    for (QString &r : state.recentProjects)
        r.clear();
    state.LoadLast = false;
    controller.RefreshRecent();
    // Brings the record up to date before the defaults go over it, so a field that
    // restoreDefaultSettings() leaves alone keeps its running value and not the one read at the
    // start.
    stateToSettings();
    restoreDefaultSettings(settings);
    // These four replace the defaults for the main window and must agree with the call to
    // setMainGeometryTwips() below, which moves the real window.
    settings.mainLeft = 0;
    settings.mainTop = 0;
    settings.mainWidth = 6000;
    settings.mainHeight = 6500;
    settingsToState();
    window.setMainGeometryTwips(0, 0, 6000, 6500);
    // The window may not take the size exactly: at 15 twips per pixel a height of 6500 would be
    // 433.3 pixels. What it did take is read back, so the controller and the file hold the true
    // size. An invalid rectangle leaves the requested one in place.
    const QRect g = window.mainGeometryTwips();
    if (g.isValid()) {
        controller.mainWidth = g.width();
        controller.mainHeight = g.height();
    }
    for (ToolWindowController *w : controller.toolWindows())
        w->load();
    // Runs a second time so that the size read back above, and anything load() changed in the tool
    // windows' places, reaches the file.
    stateToSettings();
    QString error;
    if (!writeSettingsFile(settingsFilePath(folder_), settings, &error))
        prompter.message(QStringLiteral("The settings file %1 cannot be written: %2").arg(settingsFilePath(folder_), error),
                         QStringLiteral("Settings"), MsgIcon::Warning);
    // Closed only after the file is written, so nothing that closing changes gets into it. The
    // casts give the braced list a single element type, which the loop needs.
    for (ToolWindowController *w : {static_cast<ToolWindowController *>(&controller.assign()),
                                    static_cast<ToolWindowController *>(&controller.attach()),
                                    static_cast<ToolWindowController *>(&dxfSelect),
                                    static_cast<ToolWindowController *>(&controller.bondSite()),
                                    static_cast<ToolWindowController *>(&controller.fanOut()),
                                    static_cast<ToolWindowController *>(&controller.inputDat()),
                                    static_cast<ToolWindowController *>(&controller.prop()),
                                    static_cast<ToolWindowController *>(&controller.qed()),
                                    static_cast<ToolWindowController *>(&controller.renum()),
                                    static_cast<ToolWindowController *>(&controller.renumMan()),
                                    static_cast<ToolWindowController *>(&controller.splitRing()),
                                    static_cast<ToolWindowController *>(&controller.stacked()),
                                    static_cast<ToolWindowController *>(&controller.stepRep()),
                                    static_cast<ToolWindowController *>(&controller.ttmp()),
                                    static_cast<ToolWindowController *>(&controller.url())})
        w->close();
    return true;
}

// Takes a first-run question that is still open as answered with yes. supportFileCheck clears
// firstRunOpen_, so further calls do nothing. It is called before commands and before the settings
// are saved, so neither goes ahead with the question unanswered.
void TessalineApp::answerOpenFirstRun()
{
    if (firstRunOpen_ && controller.actions.supportFileCheck)
        controller.actions.supportFileCheck(true);
}

// Runs once, from the constructor. The callbacks capture this, so the object must stay where it is
// for as long as they can be called. Most of the work here is storing functions for later, and
// many of them test an action when they run, because it may be set further down or not at all. The
// order counts where a hook builds on one installed earlier, as with the project hooks.
void TessalineApp::wire()
{
    MainActions &a = controller.actions;
    a.loadSys = [this] {
        LoadSysOptions o;
        o.folder = folder_;
        // With nobody to ask, the question is left open so that a script can answer it with its
        // SFC line.
        o.deferFirstRun = !interactive_;
        FirstRun asked = FirstRun::NotAsked;
        loadSys(settings, prompter, o, &asked);
        firstRunOpen_ = asked == FirstRun::Open;
        // Comes after loadSys() so that the state and the controllers receive the values just
        // loaded, including whatever the first-run answer changed in them.
        settingsToState();
        // The person's answer is the log's first line: its replay answers as the person did,
        // and writes the support files of the program folder as this start did.
        if (asked == FirstRun::Yes || asked == FirstRun::No)
            LogCommand(services, QStringLiteral("SFC>SupportFileCheck=") + (asked == FirstRun::Yes ? "Yes" : "No"));
    };
    a.supportFileCheck = [this](bool yes) {
        // Cleared before the work, so that the checks before later commands and at the save find
        // nothing left to answer.
        firstRunOpen_ = false;
        // Commands may have changed the state since the settings were loaded. Without this copy,
        // the settingsToState() below would put the old values back over those changes.
        stateToSettings();
        LoadSysOptions o;
        o.folder = folder_;
        const bool written = answerFirstRun(settings, prompter, o, yes);
        settingsToState();
        return written;
    };
    // SFC brings its own answer, so it must not be preceded by the automatic yes. A different
    // command arriving first settles the open question: a script starting with ZOOM, say, runs as
    // though yes had been answered.
    interpreter.beforeCommand = [this](const QString &code) {
        if (code != QLatin1String("SFC"))
            answerOpenFirstRun();
    };
    a.saveSys = [this] {
        // Has to come before stateToSettings(), because answering changes the settings and copies
        // them back into the state.
        answerOpenFirstRun();
        stateToSettings();
        QString error;
        if (!writeSettingsFile(settingsFilePath(folder_), settings, &error))
            prompter.message(QStringLiteral("The settings file %1 cannot be written: %2").arg(settingsFilePath(folder_), error),
                             QStringLiteral("Settings"), MsgIcon::Warning);
    };
    a.clearHistory = [this] { return clearHistory(); };
    a.loadLanguage = [this] { return readLanguageFile(); };
    a.executeCommand = [this](const QString &line) { return interpreter.ExecuteCommand(line); };
    a.runScriptMenu = [this] { RunScriptCommand(interpreter); };
    // The context is given addresses, filed by type, through which commands find the controllers
    // they need. What is provided must therefore stay alive while commands can run.
    interpreter.context().provide<MainController>(&controller);
    interpreter.context().provide<NetListController>(&netList);
    // One printer for the whole process. Being static, it outlives the interpreter whose context
    // holds its address.
    static QtDocumentPrinter documentPrinter; // PRINT and PRINTL
    interpreter.context().provide<DocumentPrinter>(&documentPrinter);
    interpreter.context().provide<ProcessStarter>(&starter); // PREVIEW's word processor
    interpreter.context().provide<InputDatController>(&controller.inputDatDialog());
    interpreter.context().provide<FanOutController>(&controller.fanOut());
    interpreter.setCommandBox(&commandBox);

    // Design data and project files.
    a.doNewX = [this] { DoNewX(services); };
    a.newProject = [this] { NewProjectCommand(services); };
    a.openProject = [this] { OpenProjectCommand(services); };
    a.openRecent = [this](int n) { OpenRecentProjectCommand(services, n); };
    a.checkFileList = [this] { CheckFileList(services); };
    a.saveProject = [this] { SaveProjectCommand(services); };
    a.saveProjectAs = [this] { SaveProjectAsCommand(services); };
    // The options are shown again afterwards so that the menu follows the changed state.
    a.toggleLoadLast = [this] {
        ToggleLoadLastProjectCommand(services);
        controller.ShowOptions();
    };

    // Net list, pin list, die picture.
    netList.inputDat = &controller.inputDatDialog();
    netList.tabChanged = [this] { controller.Refresh(); };
    // Must come before the project hooks set further down: resetWindowsForNew there wraps the
    // function it finds, and fitView is filled only if it is still empty.
    netList.InstallProjectHooks();
    a.loadNetList = [this] { netList.LoadNetListCommand(); };
    a.loadPinList = [this] { netList.LoadPinListCommand(); };
    a.loadPinListAtStart = [this](const QString &pinList, const QString &given, const QString &copyInto) {
        return netList.LoadPinListAtStart(pinList, given, copyInto);
    };
    a.loadDiePicture = [this] { netList.LoadDiePictureCommand(); };
    a.savePinList = [this] { return netList.SavePinListCommand(); };
    a.extractNetlist = [this] { netList.ExtractNetListCommand(false); };
    a.extractNetlistUpdate = [this] { netList.ExtractNetListCommand(true); };
    // The click of a view option shows that view (also when it is chosen already).
    a.showNetListView = [this](int view) { netList.ShowNetListView(view); };
    // The die size dialog: modal from the die picture load, modeless from the command ID.
    netList.showInputDatModal = [this] {
        // A modal window would wait for a person and hold up the script for good.
        if (!interactive_)
            return;
        InputDatTool &tool = controller.inputDat();
        // The dialog changes this point when it is moved. Writing it back to the tool gives the
        // next opening the same place and lets stateToSettings() store it, since the table of
        // places reads the same tool.
        QPoint place(tool.left, tool.top);
        InputDatWindow::ShowModal(controller.inputDatDialog(), &window, &place);
        tool.left = place.x();
        tool.top = place.y();
    };
    // The modeless die size window is made once and shown again, as the tool windows are.
    controller.inputDatDialog().showModeless = [this] {
        if (!interactive_)
            return;
        // The pointer is empty before the first use; from then on the existing window is opened
        // again, so there are never two of them.
        if (inputDatWindow_)
            inputDatWindow_->reopen();
        else
            inputDatWindow_ = InputDatWindow::ShowModeless(controller.inputDatDialog(), &window);
    };
    a.selectComponent = [this] { netList.SelectComponent(); };
    a.netListClick = [this](int position) { return netList.HandleNetListClickAt(position); };

    // Die view navigation.
    a.zoomAll = [this] { NavTBclk(services, QStringLiteral("ZoomAll")); };
    a.zoomIn = [this] { NavTBclk(services, QStringLiteral("ZIn")); };
    a.zoomOut = [this] { NavTBclk(services, QStringLiteral("ZOut")); };
    a.zoomWindow = [this] {
        // The button is put down first because this action can also come from a command, where no
        // click has done so.
        controller.bars.NavTB.button(7).value = true;
        NavTBclk(services, QStringLiteral("ZoomWindow"));
    };
    // Toolbar clicks and the zoom actions above both go through NavTBclk(), told apart by the key,
    // so a command and a click behave alike.
    a.navClick = [this](const QString &key) { NavTBclk(services, key); };
    a.panClick = [this](int index) { Pan_Click(services, index); };
    a.scaleWorld = [this](const QString &file) { ScaleWorld(state, file); };

    // Exchange files.
    interpreter.context().provide<ExchangeController>(&exchange);
    exchange.netList = &netList;
    // Uses the same starter as the other programs, so the mayStart test set further down applies
    // to programs started by the exchange as well.
    exchange.hooks.startProgram = [this](const QString &program, const QStringList &args, QString *errorText) {
        return starter.startDetached(program, args, errorText);
    };
    exchange.hooks.snapToTier = [](ProgramState &st, int pad) { SnapToTier(st, pad); };
    a.exportKLD = [this] {
        exchange.ExportKLDCommand();
        return true; // the exchange commands say nothing of their outcome yet
    };
    a.importKLD = [this] { exchange.ImportKLDCommand(); };
    a.importKLDAsPinList = [this] { exchange.ImportKLDAsPinListCommand(); };
    a.exportDieCSV = [this] {
        exchange.ExportDieCSVCommand();
        return true; // the exchange commands say nothing of their outcome yet
    };
    a.importDieCSV = [this] { exchange.ImportDieCSVCommand(); };
    a.exportToExcel = [this] { return exchange.ExportToExcelCommand(); };
    a.exportDataSheet = [this] {
        exchange.ExportDataSheetCommand();
        return true; // the exchange commands say nothing of their outcome yet
    };

    // Tier assignment, snapping and the fan-out entry.
    a.snapToTier = [this](int pad) { SnapToTier(state, pad); };
    a.snapBondPadsToTier = [this](const QString &mode) { SnapBondPadsToTier(state, controller, mode); };
    a.moveToTier = [this](int n) { MoveToTier(services, n); };
    // The fan-out command decides for itself whether to open its window. It gets the availability
    // test and the opening as functions, and so does not depend on the main controller.
    a.fanOut = [this] {
        FanOutCommand(
            services, [this] { return controller.toolAvailable(controller.fanOut()); },
            [this] { controller.fanOut().show(state.ToolsAlwaysOnTop); });
    };
    AssignController &assign = controller.assign();
    // What the tier assignment window asks of the rest of the program. These functions keep that
    // controller free of the net list and the main window, and they read the state at the time of
    // the call, so nothing is copied here that could grow old.
    assign.getEdges = [this] { GetEdges(state); };
    assign.showTargetReport = [this] { netList.ShowNetListView(4); };
    assign.selectComponent = [this] { netList.SelectComponent(); };
    assign.loadNetList = [this] { netList.LoadNetListCommand(); };
    assign.showSettingsInProperties = [this] {
        // Looked up at the call because the action is set further down in this method.
        if (controller.actions.showSettingsInProperties)
            controller.actions.showSettingsInProperties();
    };
    assign.mainParts = [this] { return state.NetListTab.PartsList; };
    assign.mainPartsText = [this] { return state.NetListTab.PartsText; };
    // The text is kept in the state, which does not draw itself, so the main window has to be
    // refreshed after the change.
    assign.setMainPartsText = [this](const QString &text) {
        state.NetListTab.PartsText = text;
        controller.Refresh();
    };
    interpreter.context().provide<AssignController>(&assign);
    // Registering only hands over a way to make the window. The function runs when the window is
    // needed, reads the scale at that moment, and gives the new window its parent, which owns it
    // in the Qt manner. The other registrations work the same way.
    window.registerToolWindow(QStringLiteral("Assign"), [this](ToolWindowController &, QWidget *parent) {
        return new AssignWindow(controller.assign(), parent, window.twipsPerPixel());
    });

    // The Properties window: its commands, what it asks of the main window, and the
    // refreshes other subsystems ask of it (only a loaded window has anything to refresh).
    PropController &prop = controller.prop();
    interpreter.context().provide<PropController>(&prop);
    // Most of these lead to the same commands as the main window's menus, so a choice made in the
    // Properties window has the same effect as the menu's.
    PropController::Actions &pa = prop.actions;
    pa.toggleOriginCenter = [this] { controller.ToggleOriginCenterCommand(); };
    pa.setOneDecimal = [this] { controller.SetOneDecimalCommand(); };
    pa.setTwoDecimals = [this] { controller.SetTwoDecimalsCommand(); };
    pa.setThreeDecimals = [this] { controller.SetThreeDecimalsCommand(); };
    pa.toggleClickAndDrag = [this] { controller.ToggleClickAndDragCommand(); };
    pa.toggleDynamicSnap = [this] { controller.ToggleDynamicSnapCommand(); };
    pa.toggleLoadLast = [this] { controller.ToggleLoadLastProjectCommand(); };
    pa.toggleToolTips = [this] { controller.ToggleToolTipsCommand(); };
    pa.togglePadColorCode = [this] { controller.TogglePadColorCodeCommand(); };
    pa.clearHistory = [this] { controller.ClearHistoryCommand(); };
    pa.openProject = [this] { OpenProjectCommand(services); };
    pa.loadNetList = [this] { netList.LoadNetListCommand(); };
    pa.loadDiePicture = [this] { netList.LoadDiePictureCommand(); };
    pa.loadPinList = [this] { netList.LoadPinListCommand(); };
    pa.selectComponent = [this] { netList.SelectComponent(); };
    pa.showTargetReport = [this] { netList.ShowNetListView(4); };
    pa.setAssignKey = [this](int key) { controller.assign().HandleTierKeyOption(key); };
    pa.flipDie = [this] {
        if (!controller.actions.flipDie) {
            prompter.message(QStringLiteral("The die cannot be flipped in this version."), QStringLiteral("Flip Die"),
                             MsgIcon::Information);
            return false;
        }
        // The flip itself refuses a die picture that cannot be loaded.
        const bool before = state.Technology;
        controller.actions.flipDie();
        // The action returns nothing, so its success is read from the state: a flip changes
        // Technology, and a refused one leaves it as it was and gives false.
        return state.Technology != before;
    };
    pa.dieTab = [this] { return controller.sst0(); };
    pa.outerTab = [this] { return controller.sst1(); };
    // The stacked device editor opens this window for its properties mode, so it has to hear when
    // the person closes it.
    pa.closed = [this] { controller.stacked().PropertiesClosed(); };
    // An empty reason means that the program may start. The reason is written in both cases, so
    // why must not be null.
    starter.mayStart = [this](const QString &program, QString *why) {
        *why = controller.prop().startRefusal(program);
        return why->isEmpty();
    };
    a.showSettingsInProperties = [this] {
        if (controller.prop().loaded)
            controller.prop().ShowSettingsInProperties();
    };
    a.loadForm = [this](const QString &key) {
        if (controller.prop().loaded)
            controller.prop().LoadForm(key);
    };
    a.proProp = [this] {
        if (controller.prop().loaded)
            controller.prop().NodeClick(QStringLiteral("Pro"));
    };
    a.clearPropertiesForm = [this] {
        if (controller.prop().loaded)
            controller.prop().ClearPropertiesForm();
    };
    a.showPadGrid = [this](int pad) {
        controller.prop().ShowPadGrid(pad);
        controller.prop().ShowPadValues(pad);
    };
    // The net list can ask for a pad at any time, also while no Properties window is loaded; the
    // request is then dropped.
    netList.showPadInProperties = [this](int pad) {
        if (!controller.prop().loaded)
            return;
        controller.prop().ShowPadGrid(pad);
        controller.prop().ShowPadValues(pad);
    };
    netList.showNetInProperties = [this](const QString &net) { return controller.prop().ShowNetConnections(net); };
    window.registerToolWindow(QStringLiteral("Prop"), [this](ToolWindowController &, QWidget *parent) -> QDialog * {
        return new PropWindow(controller.prop(), parent, window.twipsPerPixel());
    });

    // The DXF export and its options window.
    dxfSelect.programFolder = folder_;
    // This controller is a member here and not one of the main controller's own, so its address
    // has to be handed over.
    controller.dxfSelect = &dxfSelect;
    interpreter.context().provide<DXFselectController>(&dxfSelect);
    a.exportDXF = [this] {
        ExportDXF(services, dxfSelect);
        return true; // a failure is said by the export itself
    };
    dxfSelect.windowChanged = [this](ToolWindowController &t) { window.toolWindowChanged(t); };
    // Without a person no window appears and dxfSelect keeps the options it already has.
    dxfSelect.showModal = [this] {
        if (interactive_)
            DXFselectWindow::ShowModal(dxfSelect, &window, window.twipsPerPixel());
    };
    window.registerToolWindow(QStringLiteral("DXFselect"), [this](ToolWindowController &, QWidget *parent) {
        return new DXFselectWindow(dxfSelect, parent, window.twipsPerPixel());
    });
    window.registerToolWindow(QStringLiteral("Attach"), [this](ToolWindowController &, QWidget *parent) {
        return new AttachWindow(controller.attach(), parent, window.twipsPerPixel());
    });

    // The stacked device editor and the bond site editor.
    StackedController &stacked = controller.stacked();
    // The properties mode opens the tree on the die's pads, ready for the stacked-die pad's page.
    stacked.showProperties = [this] {
        // The window may not have come up, which is why loaded is tested before the tree is used.
        controller.ShowProperties();
        PropController &p = controller.prop();
        if (!p.loaded)
            return;
        // A negative index means that the tree has no such node, and expanding is skipped. Die is
        // expanded first, and PadDat is looked up only afterwards, so it is also found if it came
        // with that expansion.
        if (p.nodeIndex(QStringLiteral("Die")) >= 0)
            p.NodeExpand(QStringLiteral("Die"));
        p.ClearPropertiesForm();
        if (p.nodeIndex(QStringLiteral("PadDat")) >= 0)
            p.NodeExpand(QStringLiteral("PadDat"));
    };
    stacked.closeProperties = [this] { controller.prop().close(); };
    stacked.resetFanOutOptions = [this] {
        FanOutController &f = controller.fanOut();
        // Turns on elements 3, 4, 5 and 6 and leaves the others in the array as they are.
        for (int i = 3; i <= 6; ++i)
            f.FoOpt[size_t(i)] = true;
        f.Opt = 0;
        f.Order = false;
        f.Edgs = false;
    };
    stacked.escapeDieView = [this] { controller.CommonCancel(); };
    stacked.showPadGrid = [this](int pad) {
        // The action does not look at the tree itself, so the test for the pads' node is made
        // here.
        if (controller.prop().nodeIndex(QStringLiteral("PadDat")) >= 0 && controller.actions.showPadGrid)
            controller.actions.showPadGrid(pad);
    };
    state.Hooks.fixStackedPadBoxes = [](Services &sv) { FixSDxy(sv.state); };
    window.registerToolWindow(QStringLiteral("Stacked"), [this](ToolWindowController &, QWidget *parent) {
        return new StackedWindow(controller.stacked(), parent, window.twipsPerPixel());
    });
    a.initBondSiteEditor = [this] {
        BondSiteController &b = controller.bondSite();
        if (b.loaded)
            b.InitBondSiteEditor(); // a fresh window runs it as it loads
    };
    window.registerToolWindow(QStringLiteral("BondSite"), [this](ToolWindowController &, QWidget *parent) {
        return new BondSiteWindow(controller.bondSite(), parent, window.twipsPerPixel());
    });

    // The other programs and the guides.
    a.startVantrel = [this] { return starts.startVantrel(); };
    a.startRimshaper = [this] { return starts.startAddOn(); };
    a.openFastStart = [this] { starts.openFastStart(); };
    a.openCommandList = [this] { starts.openCommandList(); };

    // The Documentation window and its link dialog.
    controller.ttmp().linkDialog = &controller.url();
    a.updateDoc = [this] { controller.ttmp().UpdateDoc(); };
    window.registerToolWindow(QStringLiteral("TTmp"), [this](ToolWindowController &, QWidget *parent) -> QDialog * {
        return new TTmpWindow(controller.ttmp(), parent, window.twipsPerPixel());
    });

    // What New and the project load ask of the main window.
    ProjectHooks &h = state.Hooks;
    h.cancelTool = [this](Services &) { controller.CommonCancel(); };
    // Takes a copy of the reset that the net list installed. Assigning the new function without it
    // would drop that reset, and New would leave the net list's part undone.
    const auto netListReset = h.resetWindowsForNew;
    h.resetWindowsForNew = [this, netListReset](Services &sv) {
        if (netListReset)
            netListReset(sv);
        // Done after the net list's own reset, so the text is empty at the end whatever that reset
        // wrote, and the refresh then draws the final state.
        state.NetListTab.Text.clear();
        controller.Refresh();
    };
    h.clearToolTips = [this](Services &) { controller.ClearToolTips(); };
    // Goes further than the loadLanguage action: the new texts are also put on the labels and tool
    // tips. If the file cannot be loaded, what is shown stays as it was.
    h.loadLanguage = [this](Services &) {
        if (!readLanguageFile())
            return false;
        controller.ApplyLabels();
        controller.ApplyToolTips();
        return true;
    };
    h.showToolTab = [this](Services &, int tab) { controller.SetSST0(tab); };
    h.showSettingsInProperties = [this](Services &) {
        if (controller.prop().loaded)
            controller.prop().ShowSettingsInProperties();
    };
    h.flipDiePicture = [](Services &sv) { FlipBMP(sv); };
    h.showOuterTab = [this](Services &, int tab) { controller.SetSST1(tab); };
    h.enableWireBondTab = [this](Services &, bool on) {
        // Only the flag is set here; the refresh is what lets the window take it up.
        controller.wireBondTabEnabled = on;
        controller.Refresh();
    };
    h.layOutMainWindow = [this](Services &) { controller.LayOutMainWindow(); };
    h.showDieViewAndToolbars = [this](Services &, bool visible) { window.setDieViewAndToolbarsVisible(visible); };
    // Keeps a fitView that is already there. Otherwise index 4 of the pan buttons does the work,
    // the same one start() uses to fit a picture.
    if (!h.fitView)
        h.fitView = [this](Services &sv) { Pan_Click(sv, 4); };

    // The pad and ring dialogs.
    window.registerToolWindow(QStringLiteral("Qed"), [this](ToolWindowController &, QWidget *parent) {
        return new QedWindow(controller.qed(), parent, window.twipsPerPixel());
    });
    window.registerToolWindow(QStringLiteral("SplitRing"), [this](ToolWindowController &, QWidget *parent) {
        return new SplitRingWindow(controller.splitRing(), parent, window.twipsPerPixel());
    });
    window.registerToolWindow(QStringLiteral("SplitJoin"), [this](ToolWindowController &, QWidget *parent) {
        return new SplitJoinWindow(controller.splitJoin(), parent, window.twipsPerPixel());
    });
    window.registerToolWindow(QStringLiteral("StepRep"), [this](ToolWindowController &, QWidget *parent) {
        return new StepRepWindow(controller.stepRep(), parent, window.twipsPerPixel());
    });

    // The tool windows built so far.
    window.registerToolWindow(QStringLiteral("FanOut"), [this](ToolWindowController &, QWidget *parent) {
        return new FanOutWindow(controller.fanOut(), parent, window.twipsPerPixel());
    });

    // The die view and its overview; its navigation fills the zoom and pan actions.
    auto *view = new DieViewWidget(services);
    window.setDieView(view);
    window.setOverview(view->overview());
    wireDieView(controller, *view);
    QObject::connect(view, &DieViewWidget::statusChanged, &window, &MainWindow::setStatus);
    // The editing tools take the view's mouse.
    dieTools = std::make_unique<DieToolController>(services);
    // Needs both the view and the tools to exist. The tools are held by a member, so they stay
    // alive after this method returns, while the view goes on calling them.
    wireDieTools(*this, *view, *dieTools);

    // Pictures, splash and About box, command box.
    window.setIconProvider(toolbarIcon);
    window.setNavIconProvider(navIcon);
    window.splashHook = [this] {
        // exec() would keep a run without a person waiting until the splash closed.
        if (!interactive_)
            return;
        // Declared before the window, so it is destroyed after it; the window holds a reference to
        // it.
        SplashController splash;
        SplashWindow w(splash, &window, window.twipsPerPixel());
        w.exec();
    };
    window.aboutHook = [this] {
        AboutController about(settings);
        AboutWindow w(about, &window, window.twipsPerPixel());
        w.exec();
    };
    window.setCommandBox(new CommandBox(commandBox));
    // Request 1 goes to outer tab 0. From 2 on, the outer tab is 1 and the inner one is n - 2: a
    // request for 4 gives SetSST1(1) and then SetSST0(2).
    QObject::connect(&commandBox, &CommandBoxController::tabRequested, &window, [this](int n) {
        controller.SetSST1(n == 1 ? 0 : 1);
        if (n >= 2)
            controller.SetSST0(n - 2);
        // Changing tabs can take the keyboard away, so it goes back to the command box and the
        // person can type on.
        window.focusCommandBox();
    });
    // A number outside the history is ignored. For a valid one, such as 3 with the command ZOOM,
    // the log line reads "3: ZOOM" and the scroll value moves to 3, so that both show the same
    // entry.
    QObject::connect(&commandBox, &CommandBoxController::historyShown, &window, [this](int n) {
        const auto &h = state.CommandHistory;
        if (n >= 0 && n < int(h.size())) {
            controller.tlogText = QString::number(n) + QStringLiteral(": ") + h[size_t(n)].Command;
            controller.vsbValue = n;
            controller.Refresh();
        }
    });
}

// Returns -1 when the program is up and running, or the exit status 1 when the pin list given at
// the start is missing or refused. Callers must therefore take a value of 0 or more as the end of
// the program, as a script run does. With show false everything is loaded but the window stays
// hidden.
int TessalineApp::start(const QString &commandLine, bool show)
{
    MainController::StartOptions o;
    o.commandLine = commandLine;
    o.programFolder = folder_;
    const int tpp = window.twipsPerPixel();
    o.twipsPerPixelX = tpp;
    o.twipsPerPixelY = tpp;
    const auto result = controller.FormLoad(o);
    // The path is printed as it was typed, and nothing has been shown yet when this returns.
    if (result == MainController::StartResult::PinListMissing) {
        std::fprintf(stderr, "Tessaline: the pin list %s does not exist.\n",
                     qPrintable(controller.startupTypedPath()));
        return 1;
    }
    if (result == MainController::StartResult::PinListRefused) {
        std::fprintf(stderr, "Tessaline: %s\n", qPrintable(controller.startupWarning()));
        return 1;
    }
    // A warning that did not stop the start goes to standard error, and the start goes on.
    if (!controller.startupWarning().isEmpty())
        std::fprintf(stderr, "Tessaline: %s\n", qPrintable(controller.startupWarning()));
    if (show) {
        window.show();
        // The splash that was in front is gone: the main window takes the keyboard.
        window.activateWindow();
        // Delivers the waiting show and resize events. Without this, the fitting and the layout
        // below would work with sizes from before the window appeared.
        QCoreApplication::processEvents();
        // The view has its size now: a picture loaded during the start-up is fitted into it.
        if (!state.DieFileName.isEmpty() && controller.actions.panClick)
            controller.actions.panClick(4);
        // Laid out only now, with the final size, and activated last, so that activation finds the
        // window complete.
        controller.LayOutMainWindow();
        controller.FormActivate();
    }
    return -1;
}

} // namespace tess
