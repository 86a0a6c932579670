/*
 * Owns the tool window controllers and ties them, the menus and the toolbars to the program state
 * and a replaceable view. A menu click is looked up in a handler table built for that click, and
 * its result comes back through lastOk_, which run() clears when an action has no function behind
 * it. Changes to the model reach the screen through changed(), while drawing requests go to the
 * view separately. The constructor has to create the windows before it wires their callbacks.
 */
#include "mainwin/MainController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ToolWindowController.h"
#include "dieattach/AttachController.h"
#include "editors/BondSiteController.h"
#include "editors/StackedController.h"
#include "fanout/FanOutController.h"
#include "language/TTmpController.h"
#include "language/URLController.h"
#include "mainwin/InputDatTool.h"
#include "mainwin/MainControllerShared.h"
#include "mainwin/ProgramVersion.h"
#include "paddialogs/QedController.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"
#include "properties/PropController.h"
#include "tiers/AssignController.h"

namespace tess {

using namespace mainctl;

MainController::MainController(ProgramState &state, Prompter &prompter, MainView *view)
    : state_(state), prompter_(prompter), view_(view ? view : &nullView_)
{
    const Services s{state_, prompter_, *this};
    stepRep_ = std::make_unique<StepRepController>(s);
    renum_ = std::make_unique<RenumController>(s);
    renumMan_ = std::make_unique<RenumManController>(s);
    assign_ = std::make_unique<AssignController>(s);
    prop_ = std::make_unique<PropController>(s);
    fanOut_ = std::make_unique<FanOutController>(s);
    attach_ = std::make_unique<AttachController>(s);
    inputDatDialog_ = std::make_unique<InputDatController>(services_);
    // Keeps a reference to the dialog, which must therefore be created first.
    inputDat_ = std::make_unique<InputDatTool>(s, *inputDatDialog_);
    stacked_ = std::make_unique<StackedController>(s);
    bondSite_ = std::make_unique<BondSiteController>(s);
    url_ = std::make_unique<URLController>(s);
    qed_ = std::make_unique<QedController>(s);
    splitRing_ = std::make_unique<SplitRingController>(s);
    ttmp_ = std::make_unique<TTmpController>(s);
    splitJoin_ = std::make_unique<SplitJoinController>(s);
    // Has to follow the creation above: toolWindows() hands out the raw pointers held at that
    // moment, and they would be null any earlier.
    for (ToolWindowController *w : toolWindows()) {
        w->commonCancel = [this](bool noClear) { CommonCancel(noClear); };
        w->windowChanged = [this](ToolWindowController &t) { view_->toolWindowChanged(t); };
    }
    // splitJoin_ is not in toolWindows(), so it gets the same two callbacks by itself.
    splitJoin_->commonCancel = [this](bool noClear) { CommonCancel(noClear); };
    splitJoin_->windowChanged = [this](ToolWindowController &t) { view_->toolWindowChanged(t); };
    // The pad and ring dialogs.
    qed_->toolTab = [this] { return sst0_; };
    // A starter already set in actions is kept.
    if (!actions.initSplitRingEditor)
        actions.initSplitRingEditor = [this] { splitRing_->InitSplitRingEditor(); };
    caption = kTitle + versionText();
}

MainController::~MainController() = default;

// Null selects the built-in nullView_, so view_ can be used without a test. The caller keeps
// ownership and must set another view before its own goes away.
void MainController::setView(MainView *view)
{
    view_ = view ? view : &nullView_;
}

std::vector<ToolWindowController *> MainController::toolWindows() const
{
    return {stepRep_.get(), renum_.get(), renumMan_.get(), assign_.get(), prop_.get(),
            fanOut_.get(),  attach_.get(), inputDat_.get(), stacked_.get(), bondSite_.get(),
            url_.get(),     qed_.get(),   splitRing_.get(), ttmp_.get()};
}

// Lets the open tool windows catch up with the design and tells the view about those whose
// follow() returned true. Closed windows are not asked, and nothing happens once the program is
// unloaded or closing.
void MainController::FollowDesign()
{
    if (unloaded_ || state_.Closing)
        return;
    std::vector<ToolWindowController *> windows = toolWindows();
    windows.push_back(splitJoin_.get());
    if (dxfSelect)
        windows.push_back(dxfSelect);
    for (ToolWindowController *w : windows)
        if (w->isOpen() && w->follow())
            view_->toolWindowFollowed(*w);
}

QString MainController::versionText()
{
    return programVersionText();
}

// An empty slot beeps and clears lastOk_, so a menu click on it reports false. A filled one has no
// result of its own, so having run counts as success.
bool MainController::run(const MainActions::Fn &fn)
{
    if (!fn) {
        lastOk_ = false;
        beep();
        return false;
    }
    fn();
    return true;
}

// Passes on the command's own answer. A false from the command does not clear lastOk_ here; only
// an empty slot does.
bool MainController::run(const MainActions::Cmd &fn)
{
    if (!fn) {
        lastOk_ = false;
        beep();
        return false;
    }
    return fn();
}

void MainController::log(const QString &line)
{
    LogCommand(services(), line);
}

void MainController::changed()
{
    view_->modelChanged();
}

bool MainController::toolsOwned() const
{
    return state_.ToolsAlwaysOnTop;
}

// Skipped while redraws are held back or a rotation is shown; drawBackgroundLayer has no such
// guard.
void MainController::drawDieData()
{
    if (state_.SuppressRedraw || rotationShown)
        return;
    view_->drawDieData();
}

void MainController::drawBackgroundLayer()
{
    view_->drawBackgroundLayer();
}

void MainController::loadPropertiesForm()
{
    if (actions.loadForm)
        actions.loadForm(QString());
}

// Moves the log to its newest line: number 12 with line UD gives the text "12: UD" and sets both
// the scroll end and the scroll position to 12.
void MainController::historyAdded(int number, const QString &line)
{
    tlogText = QString::number(number) + QStringLiteral(": ") + line;
    vsbMax = number;
    vsbValue = number;
    view_->historyAdded(number, line);
    changed();
}

void MainController::processEvents()
{
    view_->processEvents();
}

void MainController::beep()
{
    view_->beep();
}

void MainController::MenuOpening(const QString &name)
{
    if (name == QLatin1String("DoFile"))
        PrepareFileMenu();
    else if (name == QLatin1String("DoTools"))
        UpdateToolsMenu();
    else if (name == QLatin1String("DoEdit")) {
        // The mark shows the technology however it came: a flip, an opened project, New.
        menus.item(QStringLiteral("DoFlipDie")).checked = state_.Technology;
    }
    else if (name == QLatin1String("DoAddOns"))
        UpdateAddOnsMenu();
    else if (name == QLatin1String("DoHelp"))
        UpdateHelpMenu();
    else if (name == QLatin1String("DoImport") || name == QLatin1String("DoExport"))
        UpdateImportExportMenu();
}

void MainController::UpdateMenus()
{
    const ProgramState &s = state_;
    // The file Save writes: the one a pin list names before its project is saved too.
    caption = kTitle + versionText() + QStringLiteral(" - ") + fileNameOnly(s.CurrentProjectFile);
    const bool project = !s.CurrentProjectFile.isEmpty();
    // Toolbar buttons 3 and 5 are SAVE and PRINT in the tip table, so they must be switched
    // together with the two menu items.
    menus.item(QStringLiteral("DoSave")).enabled = project;
    menus.item(QStringLiteral("DoPrint")).enabled = project;
    bars.TB.button(3).enabled = project;
    bars.TB.button(5).enabled = project;
    frameEnabled[1] = state_.NetListTab.View == 4;
    frameEnabled[0] = !s.NetListPath.isEmpty();
    bars.NavTB.enabled = !s.DieFileName.isEmpty();
    syncOptionMarks();
    RefreshRecent();
    changed();
}

// Views run from 0 to 4, and another index is ignored. The choice is stored before the callback,
// so showNetListView already finds the new view in the state.
void MainController::ChooseNetListView(int index)
{
    if (index < 0 || index > 4)
        return;
    state_.NetListTab.View = index;
    if (actions.showNetListView)
        actions.showNetListView(index);
    // The Target view rebuilds the pads from the component's pins: a run log replays that with
    // the component's line, which runs the same view.
    if (index == 4 && !state_.NetListPath.isEmpty() && !state_.NetListTab.PartsText.isEmpty())
        log(QStringLiteral("PROPCOMP>PropertiesComponent=") + CommandArg(state_.NetListTab.PartsText));
    changed();
}

// Returns false for a name without a handler, for an item that is disabled or sits under a
// disabled menu, and for a handler that left lastOk_ cleared.
bool MainController::MenuClick(const QString &name)
{
    MenuHandlers handlers;
    addFileMenuItems(handlers);
    addOptionsMenuItems(handlers);
    addDieToolItems(handlers);
    addWireBondToolItems(handlers);
    addViewMenuItems(handlers);
    addLauncherItems(handlers);
    const auto it = handlers.constFind(name);
    if (it == handlers.constEnd())
        return false;
    // An item is reachable only while it and every menu above it are enabled.
    for (QString n = name; !n.isEmpty() && menus.has(n); n = menus.item(n).parent)
        if (!menus.item(n).enabled)
            return false;
    // Set before the handler runs, because run() clears it but does not set it; a failure from an
    // earlier click would otherwise be returned here.
    lastOk_ = true;
    (*it)();
    changed();
    return lastOk_;
}

} // namespace tess
