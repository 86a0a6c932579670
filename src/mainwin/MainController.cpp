#include "mainwin/MainController.h"
#include "mainwin/ProgramVersion.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "dieattach/AttachController.h"
#include "editors/BondSiteController.h"
#include "editors/StackedController.h"
#include "fanout/FanOutController.h"
#include "language/TTmpController.h"
#include "language/URLController.h"
#include "mainwin/InputDatTool.h"
#include "paddialogs/QedController.h"
#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"
#include "properties/PropController.h"
#include "tiers/AssignController.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

const QString kTitle = QStringLiteral("Tessaline - ");

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString fileNameOnly(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool helperSet(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("NONE");
}

// Leading number of a text, "," or "." as decimal point; 0 when there is none.
double leadingNumber(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    qsizetype n = 0;
    while (n < t.size() && (t[n].isDigit() || t[n] == QLatin1Char('.') || t[n] == QLatin1Char('-')
                            || t[n] == QLatin1Char('+') || t[n] == QLatin1Char('e') || t[n] == QLatin1Char('E')))
        ++n;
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
    inputDat_ = std::make_unique<InputDatTool>(s, *inputDatDialog_);
    stacked_ = std::make_unique<StackedController>(s);
    bondSite_ = std::make_unique<BondSiteController>(s);
    url_ = std::make_unique<URLController>(s);
    qed_ = std::make_unique<QedController>(s);
    splitRing_ = std::make_unique<SplitRingController>(s);
    ttmp_ = std::make_unique<TTmpController>(s);
    splitJoin_ = std::make_unique<SplitJoinController>(s);
    for (ToolWindowController *w : toolWindows()) {
        w->commonCancel = [this](bool noClear) { CommonCancel(noClear); };
        w->windowChanged = [this](ToolWindowController &t) { view_->toolWindowChanged(t); };
    }
    splitJoin_->commonCancel = [this](bool noClear) { CommonCancel(noClear); };
    splitJoin_->windowChanged = [this](ToolWindowController &t) { view_->toolWindowChanged(t); };
    caption = kTitle + versionText();
}

MainController::~MainController() = default;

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

QString MainController::versionText()
{
    return programVersionText();
}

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

// ---- ViewHooks --------------------------------------------------------------------------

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

// ---- Start-up ---------------------------------------------------------------------------

void MainController::applyLargeFontMarks()
{
    static const QStringList skipped{QStringLiteral("DoSplitRingEditor"), QStringLiteral("DoAttachPointEditor"),
                                     QStringLiteral("DoFastStart"), QStringLiteral("DoCommandList"),
                                     QStringLiteral("DoSplitJoinX"), QStringLiteral("DoSplitJoinXX"),
                                     QStringLiteral("DoStchAbort")};
    for (const MenuItem &it : menus.items()) {
        if (it.separator || it.isMenu || it.picture == 0 || skipped.contains(it.name)
            || it.name.startsWith(QLatin1String("DoLoad")))
            continue;
        menus.item(it.name).checked = true;
    }
}

MainController::StartResult MainController::FormLoad(const StartOptions &o)
{
    ProgramState &s = state_;
    // 1-3
    s.SuppressRedraw = true;
    call(actions.installWheelHook);
    // 4: the path given on the command line; surrounding quotes are dropped.
    s.PendingPinList.clear();
    QString path = o.commandLine;
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    startupPath_ = path;
    // 5-10
    s.DebugSwitch.clear();
    s.DocLinks.clear();
    s.Pads.clear();
    if (o.twipsPerPixelX < 15)
        applyLargeFontMarks();
    s.CommandHistory.clear();
    // 11: the run log
    CreateRunLog(s, o.programFolder, o.now);
    // 12-15
    s.CrLf = QStringLiteral("\r\n");
    s.FormFeed = QString(QChar(12));
    s.CommaSeparated = QLocale::system().toString(1.1) == QLatin1String("1.1");
    s.FieldSeparator = s.CommaSeparated ? QStringLiteral(",") : QStringLiteral("\t");
    s.NoNeighbour = 1e27f;
    s.TwipsPerPixelX = o.twipsPerPixelX;
    s.TwipsPerPixelY = o.twipsPerPixelY;
    s.NoClear[1] = o.twipsPerPixelX > 14;
    // 16: settings
    call(actions.loadSys);
    // 17-18
    s.SplitRings.clear();
    s.SplitRingMove = 0;
    view_->setMainGeometryTwips(QRect(mainLeft, mainTop, mainWidth, mainHeight));
    // 19-20
    LoadLanguage();
    view_->showSplash();
    // 21-22
    caption = kTitle + versionText();
    RefreshRecent();
    // 23
    if (s.LoadLast) {
        setChecked(QStringLiteral("DoLoadLastProjectOnStart"), true);
        bars.TB5.button(6).value = true;
    }
    s.PickedPads = {-1, -1};
    s.DiePrecision = QStringLiteral("0.000");
    s.Pads.clear();
    s.SplitRings.clear();
    s.SplitRingMove = 0;
    s.DieFontSize = QStringLiteral("8");
    s.ClickDrag = false;
    s.DynamicSnap = false;
    s.Pi = float(4 * std::atan(1.0));
    s.HalfPi = double(s.Pi) / 180 * 90;
    // 24
    call(actions.doNewX);
    UpdateMenus();
    // 25
    StartResult result = StartResult::Running;
    const QString upper = path.toUpper();
    if (upper.endsWith(QLatin1String("PRJ")))
        startProjectFromCommandLine(path);
    if (upper.endsWith(QLatin1String("PINLIST"))) {
        if (fileExists(path)) {
            const QString target = o.programFolder + QLatin1Char('/') + fileNameOnly(path);
            // The same file named another way is not copied onto itself (that would empty it);
            // a failed copy leaves the file in the program folder whole and loads the original.
            if (target == path || QFileInfo(target).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
                s.PendingPinList = path;
            } else {
                const QString part = target + QStringLiteral(".part");
                QFile::remove(part);
                if (QFile::copy(path, part) && (!QFile::exists(target) || QFile::remove(target))
                    && QFile::rename(part, target)) {
                    s.PendingPinList = target;
                } else {
                    QFile::remove(part);
                    s.PendingPinList = path;
                }
            }
        } else {
            FormUnload();
            result = StartResult::PinListMissing;
        }
    }
    if (path.isEmpty() && s.LoadLast && actions.openRecent)
        actions.openRecent(0);
    if (result != StartResult::Running)
        return result;
    // 26-28
    LoadToolBars();
    processEvents();
    s.SuppressRedraw = true;
    changed();
    return StartResult::Running;
}

void MainController::startProjectFromCommandLine(const QString &path)
{
    if (!fileExists(path))
        return;
    state_.FilnFileName = path;
    call(actions.checkFileList);
    if (actions.openRecent)
        actions.openRecent(0);
}

void MainController::FormActivate()
{
    ProgramState &s = state_;
    processEvents();
    {
        ScopedValue<bool> nc(s.NoClear[0], true);
        drawDieData();
    }
    if (!s.PendingPinList.isEmpty()) {
        call(actions.doNewX);
        s.PinListFromCommand = true;
        s.FilnFileName = s.PendingPinList;
        s.PendingPinList.clear();
        if (!run(actions.loadPinList))
            s.PinListFromCommand = false;
        s.PinListFromCommand = false;
    }
    view_->focusCommandBox();
}

// ---- Shut-down ----------------------------------------------------------------------------

void MainController::FormUnload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    ProgramState &s = state_;
    s.SuppressRedraw = true;
    call(actions.removeWheelHook);
    s.Closing = true;
    log(QStringLiteral("EXIT>Exit"));
    const QRect g = view_->mainGeometryTwips();
    if (g.isValid()) {
        mainLeft = g.left();
        mainTop = g.top();
        mainWidth = g.width();
        mainHeight = g.height();
    }
    // The settings take every tool window's place; a window not open is loaded for it.
    for (ToolWindowController *w : toolWindows())
        w->load();
    call(actions.saveSys);
    for (ToolWindowController *w : toolWindows())
        w->close();
    view_->quit();
}

bool MainController::DesignChanged() const
{
    // The lines after the last New, project load or save tell whether the design changed:
    // views, tabs, tool windows, cancels and file outputs that leave the design alone do not count.
    static const QStringList unchanged{
        QStringLiteral("ZA"), QStringLiteral("ZI"), QStringLiteral("ZO"), QStringLiteral("ZW"), QStringLiteral("PAN"),
        QStringLiteral("PU"), QStringLiteral("PR"), QStringLiteral("PD"), QStringLiteral("PL"), QStringLiteral("T1"),
        QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("M"), QStringLiteral("CANCEL"), QStringLiteral("PROP"),
        QStringLiteral("EXIT"), QStringLiteral("UD"), QStringLiteral("RD"), QStringLiteral("WAIT"), QStringLiteral("3D"),
        QStringLiteral("RSH"), QStringLiteral("PRINT"), QStringLiteral("URL"), QStringLiteral("AS"), QStringLiteral("FO"),
        QStringLiteral("DA"), QStringLiteral("SRE"), QStringLiteral("BSE"), QStringLiteral("SDE"), QStringLiteral("SJ"),
        QStringLiteral("RM"), QStringLiteral("OCHNR"), QStringLiteral("OLL"), QStringLiteral("FSPLA"), QStringLiteral("NLX"),
        QStringLiteral("FEKLD"), QStringLiteral("FEDS"), QStringLiteral("FEXL"), QStringLiteral("FEDXFA")};
    static const QStringList clean{QStringLiteral("FN"), QStringLiteral("FLP"), QStringLiteral("FSP"),
                                   QStringLiteral("FSPA")};
    const auto &h = state_.CommandHistory;
    for (auto i = h.size(); i-- > 0;) {
        const QString &line = h[i].Command;
        if (line.startsWith(QLatin1Char('*')))
            continue;
        QString code = line.section(QLatin1Char('>'), 0, 0).section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        if (clean.contains(code))
            return false;
        if (code.endsWith(QLatin1String("CANCEL")) || unchanged.contains(code))
            continue;
        return true;
    }
    return false;
}

bool MainController::QueryClose()
{
    if (unloaded_ || state_.ScriptRunning || !DesignChanged())
        return true;
    const Answer a = prompter_.question(
        QStringLiteral("The project has changed since it was last saved.  Do you want to save it?"),
        QStringLiteral("Exit"), Buttons::YesNoCancel, MsgIcon::Question);
    if (a == Answer::No)
        return true;
    if (a != Answer::Yes)
        return false;
    const bool saved = state_.CurrentProjectFile.isEmpty() ? run(actions.saveProjectAs) : run(actions.saveProject);
    return saved && !DesignChanged();
}

bool MainController::ExitCommand(bool ask)
{
    if (ask && !QueryClose())
        return false;
    FormUnload();
    return true;
}

// ---- Menus: check marks and options ---------------------------------------------------------

void MainController::setChecked(const QString &item, bool on)
{
    // The handler that sets a mark refreshes the window when it is done.
    menus.item(item).checked = on;
}

bool MainController::isChecked(const QString &item) const
{
    return menus.item(item).checked;
}

void MainController::propertiesRefresh()
{
    call(actions.showSettingsInProperties);
}

void MainController::ShowOptions()
{
    syncOptionMarks();
    changed();
}

void MainController::syncOptionMarks()
{
    const ProgramState &s = state_;
    setChecked(QStringLiteral("DoOriginDieCenter"), s.Center);
    bars.TB5.button(1).value = s.Center;
    setChecked(QStringLiteral("DoClickAndDrag"), s.ClickDrag);
    bars.TB5.button(2).value = s.ClickDrag;
    setChecked(QStringLiteral("DoDynamicSnapToTier"), s.DynamicSnap);
    bars.TB5.button(3).value = s.DynamicSnap;
    setPrecision(s.DiePrecision, false);
    setChecked(QStringLiteral("DoLoadLastProjectOnStart"), s.LoadLast);
    bars.TB5.button(6).value = s.LoadLast;
    setChecked(QStringLiteral("DoEnableToolTips"), s.ToolTip);
    bars.TB5.button(7).value = s.ToolTip;
    setChecked(QStringLiteral("DoPadColorCode"), s.ColorCode);
    bars.TB5.button(8).value = s.ColorCode;
    setChecked(QStringLiteral("DoToolsAlwaysOnTop"), s.ToolsAlwaysOnTop);
    setChecked(QStringLiteral("DoViewDieAttachPad"), s.ViewDieAttachPad);
    setChecked(QStringLiteral("DoViewPinNumbers"), s.ViewCBPNumbers);
    setChecked(QStringLiteral("DoViewSBPNumbers"), s.ViewSBPNumbers);
    setChecked(QStringLiteral("DoViewPadsAndPins"), s.ViewPadsAndPins);
}

void MainController::ToggleOriginCenterCommand()
{
    const bool on = !isChecked(QStringLiteral("DoOriginDieCenter"));
    setChecked(QStringLiteral("DoOriginDieCenter"), on);
    state_.Center = on;
    bars.TB5.button(1).value = on;
    propertiesRefresh();
    if (!state_.CalledByCode)
        log(on ? QStringLiteral("OO>OptionOrigin=Center") : QStringLiteral("OO>OptionOrigin=LLC"));
    drawBackgroundLayer();
    drawDieData();
    view_->focusDieView();
    changed();
}

void MainController::ToggleClickAndDragCommand()
{
    const bool on = !isChecked(QStringLiteral("DoClickAndDrag"));
    setChecked(QStringLiteral("DoClickAndDrag"), on);
    state_.ClickDrag = on;
    bars.TB5.button(2).value = on;
    propertiesRefresh();
    log(on ? QStringLiteral("OCND>OptionClickAndDrag=Yes") : QStringLiteral("OCND>OptionClickAndDrag=No"));
    changed();
}

void MainController::setPrecision(const QString &precision, bool logIt)
{
    const QString p = QString(precision).replace(QLatin1Char(','), QLatin1Char('.'));
    const int picture = p == QLatin1String("0.0") ? 31 : p == QLatin1String("0.00") ? 32 : 33;
    setChecked(QStringLiteral("Do0_0"), picture == 31);
    setChecked(QStringLiteral("Do0_00"), picture == 32);
    setChecked(QStringLiteral("Do0_000"), picture == 33);
    if (logIt) {
        state_.DiePrecision = p;
        log(QStringLiteral("OP>OptionPrecision=") + p);
    }
    bars.TB5.button(4).image = picture;
}

void MainController::SetOneDecimalCommand()
{
    setPrecision(QStringLiteral("0.0"), true);
    propertiesRefresh();
    changed();
}

void MainController::SetTwoDecimalsCommand()
{
    setPrecision(QStringLiteral("0.00"), true);
    propertiesRefresh();
    changed();
}

void MainController::SetThreeDecimalsCommand()
{
    setPrecision(QStringLiteral("0.000"), true);
    propertiesRefresh();
    changed();
}

void MainController::setToolTips(bool on)
{
    setChecked(QStringLiteral("DoEnableToolTips"), on);
    bars.TB5.button(7).value = on;
    state_.ToolTip = on;
    if (on)
        ApplyToolTips();
    else
        ClearToolTips();
}

void MainController::ToggleToolTipsCommand()
{
    CommonCancel();
    const bool on = !isChecked(QStringLiteral("DoEnableToolTips"));
    setToolTips(on);
    propertiesRefresh();
    log(on ? QStringLiteral("OTT>EnableToolTips=Yes") : QStringLiteral("OTT>EnableToolTips=No"));
    changed();
}

void MainController::TogglePadColorCodeCommand()
{
    const bool on = !isChecked(QStringLiteral("DoPadColorCode"));
    setChecked(QStringLiteral("DoPadColorCode"), on);
    bars.TB5.button(8).value = on;
    state_.ColorCode = on;
    drawDieData();
    log(on ? QStringLiteral("OPCC>OptionPadColorCode=Yes") : QStringLiteral("OPCC>OptionPadColorCode=No"));
    propertiesRefresh();
    changed();
}

void MainController::ToggleToolsAlwaysOnTopCommand()
{
    const bool on = !isChecked(QStringLiteral("DoToolsAlwaysOnTop"));
    setChecked(QStringLiteral("DoToolsAlwaysOnTop"), on);
    state_.ToolsAlwaysOnTop = on;
    changed();
}

void MainController::ToggleDynamicSnapCommand()
{
    if (actions.toggleDynamicSnap) {
        actions.toggleDynamicSnap();
        return;
    }
    const bool on = !isChecked(QStringLiteral("DoDynamicSnapToTier"));
    setChecked(QStringLiteral("DoDynamicSnapToTier"), on);
    state_.DynamicSnap = on;
    bars.TB5.button(3).value = on;
    propertiesRefresh();
    log(on ? QStringLiteral("ODS>DynamicSnapToTier=Yes") : QStringLiteral("ODS>DynamicSnapToTier=No"));
    changed();
}

void MainController::ToggleLoadLastProjectCommand()
{
    if (run(actions.toggleLoadLast))
        ShowOptions();
}

void MainController::ClearHistoryCommand()
{
    run(actions.clearHistory);
}

void MainController::HandleOptionsToolbarButton(int button)
{
    const QString key = bars.TB5.button(button).key;
    const bool pressed = bars.TB5.button(button).value;
    if (key == QLatin1String("Origin")) {
        ToggleOriginCenterCommand();
    } else if (key == QLatin1String("ClickDrag")) {
        ToggleClickAndDragCommand();
    } else if (key == QLatin1String("DynamicSnap")) {
        ToggleDynamicSnapCommand();
    } else if (key == QLatin1String("Precision")) {
        const QString cur = QString(state_.DiePrecision).replace(QLatin1Char(','), QLatin1Char('.'));
        QString next;
        if (cur == QLatin1String("0.0"))
            next = QStringLiteral("0.00");
        else if (cur == QLatin1String("0.00"))
            next = QStringLiteral("0.000");
        else if (cur == QLatin1String("0.000"))
            next = QStringLiteral("0.0");
        if (next.isEmpty())
            return;
        setPrecision(next, true);
        propertiesRefresh();
    } else if (key == QLatin1String("Clear")) {
        ClearHistoryCommand();
        CommonCancel();
    } else if (key == QLatin1String("LoadLast")) {
        ToggleLoadLastProjectCommand();
        bars.TB5.button(6).value = state_.LoadLast;
    } else if (key == QLatin1String("ToolTip")) {
        CommonCancel();
        setToolTips(pressed);
        propertiesRefresh();
        log(pressed ? QStringLiteral("OTT>EnableToolTips=Yes") : QStringLiteral("OTT>EnableToolTips=No"));
    } else if (key == QLatin1String("ColorCode")) {
        setChecked(QStringLiteral("DoPadColorCode"), pressed);
        state_.ColorCode = pressed;
        log(pressed ? QStringLiteral("OPCC>OptionPadColorCode=Yes") : QStringLiteral("OPCC>OptionPadColorCode=No"));
        drawDieData();
    } else if (key == QLatin1String("Cancel")) {
        log(QStringLiteral("CANCEL>Cancel"));
        CommonCancel();
    }
    changed();
}

// ---- View ---------------------------------------------------------------------------------------

// A View > Objects item: its check mark is the option itself; the log line ends in Yes or No.
void MainController::toggleViewItem(const QString &item, bool &value, const QString &logPrefix)
{
    const bool on = !isChecked(item);
    setChecked(item, on);
    value = on;
    log(logPrefix + (on ? QStringLiteral("Yes") : QStringLiteral("No")));
}

void MainController::ToggleViewDieAttachPadCommand()
{
    toggleViewItem(QStringLiteral("DoViewDieAttachPad"), state_.ViewDieAttachPad, QStringLiteral("VDAP>ViewDieAttachPad="));
    drawBackgroundLayer();
    drawDieData();
    changed();
}

void MainController::ToggleViewPinNumbersCommand()
{
    toggleViewItem(QStringLiteral("DoViewPinNumbers"), state_.ViewCBPNumbers, QStringLiteral("VPN>ViewPinNumbers="));
    drawDieData();
    changed();
}

void MainController::ToggleViewSBPNumbersCommand()
{
    toggleViewItem(QStringLiteral("DoViewSBPNumbers"), state_.ViewSBPNumbers, QStringLiteral("VSN>ViewSBPNumbers="));
    drawDieData();
    changed();
}

void MainController::ToggleViewPadsAndPinsCommand()
{
    toggleViewItem(QStringLiteral("DoViewPadsAndPins"), state_.ViewPadsAndPins, QStringLiteral("VPNP>DoViewPadsAndPins="));
    drawDieData();
    changed();
}

void MainController::ViewAllCommand()
{
    for (const char *n : {"DoViewDieAttachPad", "DoViewPinNumbers", "DoViewSBPNumbers", "DoViewPadsAndPins"})
        setChecked(QString::fromLatin1(n), true);
    state_.ViewDieAttachPad = state_.ViewCBPNumbers = state_.ViewSBPNumbers = state_.ViewPadsAndPins = true;
    log(QStringLiteral("VALL>ViewAll="));
    drawBackgroundLayer();
    drawDieData();
    changed();
}

void MainController::PanCommand()
{
    bars.NavTB.button(9).value = true;
    if (actions.navClick)
        actions.navClick(QStringLiteral("Pan"));
    else
        beep();
    changed();
}

void MainController::PanLeftCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanLeft")) : beep();
}

void MainController::PanRightCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanRight")) : beep();
}

void MainController::PanUpCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanUp")) : beep();
}

void MainController::PanDownCommand()
{
    actions.navClick ? actions.navClick(QStringLiteral("PanDown")) : beep();
}

// ---- Menus that prepare themselves when they open ------------------------------------------------

void MainController::MenuOpening(const QString &name)
{
    if (name == QLatin1String("DoFile"))
        PrepareFileMenu();
    else if (name == QLatin1String("DoTools"))
        UpdateToolsMenu();
    else if (name == QLatin1String("DoAddOns"))
        UpdateAddOnsMenu();
    else if (name == QLatin1String("DoHelp"))
        UpdateHelpMenu();
    else if (name == QLatin1String("DoImport") || name == QLatin1String("DoExport"))
        UpdateImportExportMenu();
}

void MainController::PrepareFileMenu()
{
    processEvents();
    CommonCancel(true);
    for (const char *n : {"DoVantrel", "DoExportDataSheet", "DoBrowserLinks", "DoPrview", "DoPrint"})
        menus.item(QString::fromLatin1(n)).enabled = true;
    menus.item(QStringLiteral("DoExportToExcel")).enabled = helperSet(state_.ExcelPath);
    RefreshRecent();
    changed();
}

void MainController::UpdateImportExportMenu()
{
    const QString caption = state_.FieldSeparator == QLatin1String(",") ? QStringLiteral("CSV ...")
                                                                          : QStringLiteral("TSV ...");
    menus.item(QStringLiteral("DoImportDieCSV")).caption = caption;
    menus.item(QStringLiteral("DoExportDieCSV")).caption = caption;
    changed();
}

void MainController::UpdateToolsMenu()
{
    const bool die = sst0_ == 0;
    for (const char *n : {"DoEdit", "DoRenumberPads", "DoStepAndRepeat", "DoCopy", "DoDelete"})
        menus.item(QString::fromLatin1(n)).enabled = die;
    for (const char *n : {"DoFanOut", "DoTierAssignment", "DoSnap2Tier", "DoMoveToTier", "DoDieAttach"})
        menus.item(QString::fromLatin1(n)).enabled = !die;
    changed();
}

void MainController::UpdateAddOnsMenu()
{
    const QString folder = state_.RunLogFolder;
    menus.item(QStringLiteral("DoRimshaper")).enabled = fileExists(folder + QStringLiteral("/Rimshaper"));
    menus.item(QStringLiteral("DoAdvancedTools")).enabled = sst0_ == 1;
    changed();
}

void MainController::UpdateHelpMenu()
{
    const QString folder = state_.RunLogFolder;
    menus.item(QStringLiteral("DoFastStart")).enabled = fileExists(folder + QStringLiteral("/FastStart.pdf"));
    menus.item(QStringLiteral("DoCommandList")).enabled = fileExists(folder + QStringLiteral("/CommandList.pdf"));
    changed();
}

// ---- Recent entries ------------------------------------------------------------------------------

void MainController::RefreshRecent()
{
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const QString c = i < state_.recentProjects.size() ? state_.recentProjects[i] : QString();
        MenuItem &it = menus.item(QStringLiteral("DoLoad%1").arg(i));
        it.caption = c;
        it.visible = !c.isEmpty();
        it.picture = c.isEmpty() ? 0 : 119;
        any = any || !c.isEmpty();
        quickPick[size_t(i)] = c.isEmpty() ? QString() : fileNameOnly(c).chopped(std::min<qsizetype>(4, fileNameOnly(c).size()));
    }
    Q_UNUSED(any)
    menus.item(QStringLiteral("Do1")).visible = !state_.recentProjects.value(0).isEmpty();
    changed();
}

void MainController::OpenQuickPick(int index)
{
    if (actions.openRecent)
        actions.openRecent(index);
    else
        beep();
}

// ---- Menu state and caption ----------------------------------------------------------------------

void MainController::UpdateMenus()
{
    const ProgramState &s = state_;
    caption = kTitle + versionText() + QStringLiteral(" - ") + fileNameOnly(s.ProjectPath);
    const bool project = !s.ProjectPath.isEmpty();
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

void MainController::ChooseNetListView(int index)
{
    if (index < 0 || index > 4)
        return;
    state_.NetListTab.View = index;
    if (actions.showNetListView)
        actions.showNetListView(index);
    changed();
}

// ---- Layout -----------------------------------------------------------------------------------------

void MainController::LayOutMainWindow()
{
    state_.SuppressRedraw = false;
    drawBackgroundLayer();
    drawDieData();
    view_->clearCommandBox();
    view_->focusCommandBox();
}

void MainController::LoadToolBars()
{
    sst0Caption = {QString(), QString()};
    const int tb[] = {3, 2, 4, 0, 1, 0, 5, 0, 0, 0, 0, 7, 86, 108, 49};
    for (int i = 0; i < 15; ++i)
        if (tb[i])
            bars.TB.button(i + 1).image = tb[i];
    const int tb1[] = {10, 11, 12, 13, 14, 7, 5, 123};
    for (int i = 0; i < 8; ++i)
        bars.TB1.button(i + 1).image = tb1[i];
    bars.TB2.visible = false;
    for (int i = 1; i <= 5; ++i)
        bars.TB2.button(i).visible = false;
    const int tb3[] = {10, 21, 22, 23, 7, 5, 52, 53, 123};
    for (int i = 0; i < 9; ++i)
        bars.TB3.button(i + 1).image = tb3[i];
    bars.TB4.visible = false;
    for (int i = 1; i <= 4; ++i)
        bars.TB4.button(i).visible = false;
    const int tb5[] = {28, 29, 30, 33, 34, 35, 39, 41, 36};
    for (int i = 0; i < 9; ++i)
        bars.TB5.button(i + 1).image = tb5[i];
    changed();
}

// ---- Labels and tool tips ----------------------------------------------------------------------------

namespace {

// MENU keys after "MAIN.MENU." and the item each names.
const QHash<QString, QString> &menuLabelKeys()
{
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

void MainController::ApplyLabels()
{
    static const QStringList nlItems{"NETLIST", "SORTBYNET", "SORTBYREFDES", "STATISTICS", "COMPONENT"};
    for (const LanguageEntry &e : state_.LabelTable) {
        if (e.Form.toUpper() != QLatin1String("MAIN"))
            continue;
        const QString item = e.Item.toUpper();
        const QString i1 = e.Index1.toUpper();
        const QString i2 = e.Index2.toUpper();
        const bool fourPart = !i1.isEmpty() && i2.isEmpty();
        if (e.Control == QLatin1String("MENU")) {
            QString tail = item;
            if (!i1.isEmpty() && i2.isEmpty())
                tail = i1 + QLatin1Char('.') + item;
            else if (!i1.isEmpty())
                tail = i1 + QLatin1Char('.') + i2 + QLatin1Char('.') + item;
            else if (!i2.isEmpty())
                continue;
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
        const QString barName = c == QLatin1String("NAV") ? QStringLiteral("NavTB") : c;
        if (toolbarTipItems().contains(c)) {
            if (i1.isEmpty() || !e.Index2.isEmpty())
                continue;
            const QStringList &items = toolbarTipItems()[c];
            bool ok = false;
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

void MainController::ClearToolTips()
{
    for (Toolbar *t : bars.all())
        for (auto &b : t->buttons)
            b.toolTip.clear();
    tlogToolTip.clear();
    tcmdToolTip.clear();
    changed();
}

void MainController::LoadLanguage()
{
    if (!actions.loadLanguage || !actions.loadLanguage())
        return;
    ApplyLabels();
    ApplyToolTips();
}

QString MainController::GetTT(const QString &key) const
{
    const QString k = key.toUpper();
    for (const LanguageEntry &e : state_.ToolTipTable)
        if (e.Key.toUpper() == k)
            return e.Text;
    return {};
}

// ---- Tabs --------------------------------------------------------------------------------------------

void MainController::SetSST1(int tab, bool byUser)
{
    Q_UNUSED(byUser)
    if (tab == sst1_)
        return;
    sst1_ = tab;
    if (tab == 1) {
        menus.item(QStringLiteral("DoTools")).enabled = true;
        menus.item(QStringLiteral("DoAddOns")).enabled = true;
    } else {
        for (ToolWindowController *w : {static_cast<ToolWindowController *>(attach_.get()),
                                        static_cast<ToolWindowController *>(fanOut_.get()),
                                        static_cast<ToolWindowController *>(inputDat_.get()),
                                        static_cast<ToolWindowController *>(renum_.get()),
                                        static_cast<ToolWindowController *>(renumMan_.get()),
                                        static_cast<ToolWindowController *>(stepRep_.get())})
            if (w->visible)
                w->close();
        menus.item(QStringLiteral("DoTools")).enabled = false;
        menus.item(QStringLiteral("DoAddOns")).enabled = false;
        if (!state_.NetListPath.right(4).toUpper().startsWith(QLatin1String("XWRL"))
            && state_.SD_FileName.isEmpty()) {
            state_.NetListTab.TargetEnabled = true;
            state_.NetListTab.View = 0;
            if (actions.showNetListView)
                actions.showNetListView(0);
        } else {
            state_.NetListTab.TargetEnabled = false;
        }
    }
    changed();
}

void MainController::SetSST0(int tab)
{
    if (tab == sst0_)
        return;
    sst0_ = tab;
    CommonCancel();
    if (actions.panClick)
        actions.panClick(4);
    if (!state_.CurrentProjectFile.isEmpty() && actions.scaleWorld)
        actions.scaleWorld(state_.DiePicFile);
    changed();
}

void MainController::SST1MouseUp()
{
    if (sst1_ == 0)
        log(QStringLiteral("T1>NetlistTab"));
    else
        log(sst0_ == 1 ? QStringLiteral("T3>WBTab") : QStringLiteral("T2>DieTab"));
    view_->focusCommandBox();
}

void MainController::SST0MouseUp()
{
    log(sst0_ == 1 ? QStringLiteral("T3>WBTab") : QStringLiteral("T2>DieTab"));
}

void MainController::RotationAngleEntry(QString &text)
{
    double a = leadingNumber(text);
    if (!std::isfinite(a))
        a = 0;
    if (a > 180 || a < -180) {
        a = std::fmod(a, 360.0);
        if (a > 180)
            a -= 360;
        else if (a < -180)
            a += 360;
        text = QString::number(a, 'f', 2);
        a = leadingNumber(text);
    }
    rotValText = text;
    RotationSliderChanged(int(std::lround(a * 100)));
}

void MainController::RotationSliderChanged(int value)
{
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
    if (actions.rotationFinish)
        actions.rotationFinish(index == 0);
    rotationShown = false;
    sst0Enabled = true;
    bars.TB.enabled = true;
    bars.TB2.button(5).value = false;
    drawDieData();
    changed();
}

// ---- The common cancel and the tool entries ------------------------------------------------------

void MainController::navigationReset()
{
    state_.NavMode.clear();
    bars.NavTB.release(7);
    bars.NavTB.release(9);
}

void MainController::CommonCancel(bool noClear)
{
    ProgramState &s = state_;
    if (rotationShown || s.Zoom == 0 || sst1_ != 1)
        return;
    ScopedValue<bool> nc(s.NoClear[0], noClear ? true : s.NoClear[0]);
    if (renumMan_->visible)
        renumMan_->close();
    for (auto &r : s.SplitRings)
        r.Sel = false;
    s.SplitRingMove = 0;
    s.PickPlaceMode = s.PickPlaceStep = s.StitchMode = s.StitchStep = 0;
    s.NavMode.clear();
    s.PickedPads = {-1, -1};
    s.EditMode.clear();
    s.FileFromCommand = s.PinListFromCommand = s.DieFileFromCommand = s.KLDFileFromCommand = s.SaveAsPreset = false;
    s.Closing = false;
    for (auto &p : s.Pads)
        p.Selected.clear();
    call(actions.dieToolsCancel);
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
    bars.TB2.visible = false;
    bars.TB4.visible = false;
    bars.NavTB.release(7);
    bars.NavTB.release(9);
    processEvents();
    drawDieData();
    view_->clearCommandBox();
    view_->focusCommandBox();
    changed();
}

void MainController::fillSubToolbar(Toolbar &tb, const std::vector<std::tuple<QString, int, QString>> &entries,
                                    bool group, bool withTips)
{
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
    fillSubToolbar(bars.TB2,
                   {{"EditDieOutline", 15, "Main.TB2.1.1.DieOutline"},
                    {"CreateDiePad", 42, "Main.TB2.2.1.CreateNewDiePad"},
                    {"EditBondPads", 16, "Main.TB2.3.1.DiePad"},
                    {"Crop", 95, "Main.TB2.4.1.Crop"},
                    {"Rotate", 109, "Main.TB2.5.1.Rotate"},
                    {"Flip", 110, "Main.TB2.6.1.Flip"}},
                   true, true);
}

void MainController::buildSnapSet()
{
    bars.TB4.reset();
    fillSubToolbar(bars.TB4, {{"SnapAll", 37, ""}, {"SnapSelected", 38, ""}}, false, false);
}

void MainController::EditDieOutlineCommand()
{
    ProgramState &s = state_;
    {
        ScopedValue<bool> sr(s.SuppressRedraw, true);
        CommonCancel();
        bars.TB2.reset();
        bars.TB1.press(1);
        buildEditSet();
        bars.TB2.press(1);
        stepRep_->close();
        ShowProperties();
    }
    s.SuppressRedraw = false;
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
    bars.TB2.reset();
    bars.TB1.press(1);
    buildEditSet();
    bars.TB2.press(3);
    // The step-and-repeat window ends its tool when it closes, so it closes before the tool starts.
    stepRep_->close();
    state_.EditMode = QStringLiteral("EditBondPads");
    ShowProperties();
    call(actions.clrHandles);
    drawDieData();
    changed();
}

void MainController::MeasureCommand()
{
    processEvents();
    CommonCancel(true);
    bars.TB4.reset();
    bars.TB.button(12).value = true;
    bars.TB1.press(6);
    bars.TB3.press(5);
    state_.EditMode = QStringLiteral("Measure");
    log(QStringLiteral("M>Measure"));
    changed();
}

void MainController::RenumberManualCommand()
{
    CommonCancel();
    bars.TB2.reset();
    fillSubToolbar(bars.TB2, {{"RenumberAuto", 17, ""}, {"RenumberManual", 18, ""}}, true, false);
    bars.TB2.press(2);
    renumMan_->totalPads = QString::number(state_.Pads.size());
    renumMan_->padNumber = QStringLiteral("1");
    renumMan_->show(toolsOwned());
    log(QStringLiteral("RM>RenumberManual"));
    state_.EditMode = QStringLiteral("RenumberManual");
    state_.PickArmed.clear();
    view_->focusDieView();
    changed();
}

void MainController::buildDeleteSet()
{
    bars.TB2.reset();
    fillSubToolbar(bars.TB2,
                   {{"DeleteDieOutline", 19, "Main.TB2.1.5.DieOutline"}, {"DeleteSelectedPads", 20, "Main.TB2.2.5.DiePads"}},
                   false, true);
}

void MainController::CopyDiePadCommand()
{
    if (actions.copyDiePad) {
        actions.copyDiePad();
        return;
    }
    bars.TB2.reset();
    bars.TB1.press(4);
    ShowProperties();
    if (actions.loadForm)
        actions.loadForm(QStringLiteral("Pad"));
    state_.EditMode = QStringLiteral("Copy");
    changed();
}

void MainController::CreatePadCommand()
{
    if (actions.createPad) {
        actions.createPad();
        return;
    }
    CommonCancel();
    bars.TB2.reset();
    fillSubToolbar(bars.TB2,
                   {{"EditDieOutline", 15, "Main.TB2.1.1.DieOutline"},
                    {"CreateDiePad", 42, "Main.TB2.2.1.CreateNewDiePad"},
                    {"EditBondPads", 16, "Main.TB2.3.1.DiePad"}},
                   true, true);
    bars.TB2.press(2);
    stepRep_->close();
    state_.EditMode = QStringLiteral("CreateDiePad");
    ShowProperties();
    if (actions.loadForm)
        actions.loadForm(QStringLiteral("Pad"));
    drawDieData();
    changed();
}

void MainController::DeleteDieOutlineCommand()
{
    if (actions.deleteDieOutline) {
        actions.deleteDieOutline();
        return;
    }
    buildDeleteSet();
    ProgramState &s = state_;
    s.DieOutlineSX = s.DieOutlineSY = s.DieOutlineEX = s.DieOutlineEY = 0;
    log(QStringLiteral("DOD>DieOutlineDelete"));
    drawBackgroundLayer();
    drawDieData();
    changed();
}

void MainController::DeleteSelectedPadsCommand()
{
    if (actions.deleteSelectedPads) {
        actions.deleteSelectedPads();
        return;
    }
    buildDeleteSet();
    QStringList names;
    auto &pads = state_.Pads;
    for (const auto &p : pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    pads.erase(std::remove_if(pads.begin(), pads.end(), [](const DiePad &p) { return !p.Selected.isEmpty(); }),
               pads.end());
    if (names.size() >= 2)
        log(QStringLiteral("BDPD>BlockDiePadDelete=") + names.join(QLatin1Char(':')));
    else
        log(QStringLiteral("DPD>DiePadDelete=") + names.value(0));
    drawDieData();
    changed();
}

void MainController::CancelCommand()
{
    log(QStringLiteral("CANCEL>Cancel"));
    CommonCancel();
}

void MainController::SnapAllCommand()
{
    // Without the snapping there is nothing to do: no log line that claims a snap.
    if (!actions.snapToTier) {
        beep();
        return;
    }
    log(QStringLiteral("WBPSA>WBPSnapToTierAll"));
    buildSnapSet();
    for (int i = 0; i < int(state_.Pads.size()); ++i)
        actions.snapToTier(i);
    if (actions.snapBondPadsToTier)
        actions.snapBondPadsToTier(QStringLiteral("A"));
    changed();
}

void MainController::SnapSelectedCommand()
{
    if (!actions.snapToTier) {
        beep();
        return;
    }
    buildSnapSet();
    QStringList names;
    for (int i = 0; i < int(state_.Pads.size()); ++i) {
        if (state_.Pads[size_t(i)].Selected.isEmpty())
            continue;
        actions.snapToTier(i);
        names << state_.Pads[size_t(i)].PadName;
    }
    log(QStringLiteral("WBPSS>SnapToTierSelected=") + names.join(QLatin1Char(':')));
    if (actions.snapBondPadsToTier)
        actions.snapBondPadsToTier(QStringLiteral("S"));
    changed();
}

void MainController::StepAndRepeatCommand()
{
    CommonCancel();
    bars.TB2.reset();
    bars.TB1.press(3);
    changed();
    const Answer a = prompter_.question(QStringLiteral("Select Source Die Pad"), QStringLiteral("Step and Repeat"),
                                        Buttons::OkCancel, MsgIcon::Warning);
    if (a == Answer::Ok) {
        state_.EditMode = QStringLiteral("StepRepeat");
        view_->focusDieView();
    } else {
        CommonCancel();
    }
    changed();
}

bool MainController::TierAssignmentCommand()
{
    if (!toolAvailable(*assign_))
        return false;
    log(QStringLiteral("AS>Assign"));
    CommonCancel(true);
    bars.TB4.reset();
    bars.TB3.press(2);
    assign_->show(toolsOwned());
    changed();
    return true;
}

bool MainController::CropDieCommand()
{
    ProgramState &s = state_;
    const int tpx = std::max(1, s.TwipsPerPixelX);
    const int tpy = std::max(1, s.TwipsPerPixelY);
    const float w = std::abs(s.DieOutlineEX - s.DieOutlineSX);
    const float h = std::abs(s.DieOutlineEY - s.DieOutlineSY);
    const QImage picture(s.DiePicFile);
    if (picture.isNull() || w <= 0 || h <= 0)
        return false;
    const QImage cut = picture.copy(int(std::lround(s.DieOutlineSX / tpx)), int(std::lround(s.DieOutlineSY / tpy)),
                                    int(std::lround(w / tpx)), int(std::lround(h / tpy)));
    QString path;
    if (s.DieFileFromCommand) {
        path = s.FilnFileName;
    } else {
        const QString start = !s.DieFileName.isEmpty() ? s.DieFileName : s.WorkFolder + QStringLiteral("*.bmp");
        path = prompter_.saveFile(QStringLiteral("Save Cropped Die Picture"), start,
                                  QStringLiteral("Die bmp|*.bmp|All Files|*.*"));
        if (path.isEmpty())
            return false;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".bmp");
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !cut.save(&out, "BMP") || !out.commit()) {
        prompter_.message(QStringLiteral("The die picture %1 cannot be written.").arg(path),
                          QStringLiteral("Crop Die Outline"), MsgIcon::Warning);
        return false;
    }
    if (!s.DieFileFromCommand) {
        s.DieFileName = path;
        s.DiePicFile = path;
    }
    s.DieDateTime = QFileInfo(path).lastModified();
    {
        ScopedValue<bool> df(s.DieFileFromCommand, true);
        ScopedValue<bool> sr(s.ScriptRunning, true);
        s.FilnFileName = path;
        run(actions.loadDiePicture);
    }
    s.DieFileFromCommand = false;
    s.ScriptRunning = false;
    s.DieOutlineEX = std::abs(s.DieOutlineEX - s.DieOutlineSX);
    s.DieOutlineEY = std::abs(s.DieOutlineEY - s.DieOutlineSY);
    s.DieOutlineSX = 0;
    s.DieOutlineSY = 0;
    changed();
    return true;
}

// ---- Launchers -------------------------------------------------------------------------------------

void MainController::ShowAboutCommand()
{
    view_->showAbout();
}

bool MainController::ShowBondSiteEditorCommand()
{
    if (!toolAvailable(*bondSite_))
        return false;
    call(actions.initBondSiteEditor);
    bondSite_->show(true);
    log(QStringLiteral("BSE>BondSiteEditor"));
    return true;
}

bool MainController::ShowDieAttachCommand()
{
    if (!toolAvailable(*attach_))
        return false;
    setChecked(QStringLiteral("DoViewDieAttachPad"), true);
    state_.ViewDieAttachPad = true;
    log(QStringLiteral("DA>DieAttach"));
    attach_->show(toolsOwned());
    return true;
}

void MainController::ShowQuickEditCommand()
{
    qed_->show(true);
}

void MainController::ShowSplitJoinCommand()
{
    splitJoin_->show(true);
}

bool MainController::DoSplitRingEditor_Click()
{
    if (!toolAvailable(*splitRing_))
        return false;
    log(QStringLiteral("SRE>SplitRingEditor"));
    call(actions.initSplitRingEditor);
    splitRing_->show(true);
    return true;
}

bool MainController::ShowStackedDeviceEditorCommand()
{
    if (!toolAvailable(*stacked_))
        return false;
    stacked_->show(true);
    log(QStringLiteral("SDE>StackDeviceEditor"));
    return true;
}

bool MainController::DoBrowserLinks_Click()
{
    if (!toolAvailable(*ttmp_))
        return false;
    call(actions.updateDoc);
    ttmp_->show(toolsOwned());
    log(QStringLiteral("URL>URLDocumentLinks"));
    return true;
}

bool MainController::PropertiesCommand()
{
    if (!toolAvailable(*prop_))
        return false;
    log(QStringLiteral("PROP>Properties"));
    ShowProperties();
    return true;
}

bool MainController::toolAvailable(const ToolWindowController &tool)
{
    if (view_->hasToolWindow(tool.form()))
        return true;
    beep();
    return false;
}

void MainController::ShowProperties()
{
    prop_->show(toolsOwned());
    if (actions.loadForm)
        actions.loadForm(QString());
}

// ---- Printing ---------------------------------------------------------------------------------------

bool MainController::PreviewCommand()
{
    ProgramState &s = state_;
    s.PreviewFile.clear();
    const QString path = prompter_.openFile(
        QStringLiteral("Preview File"), QStringLiteral("*.doc"),
        QStringLiteral("Data Sheet|*.doc|Net List|*.wrl|PinList|*.Pinlist|KLD|*.kld|All Files|*.*"));
    if (path.isEmpty())
        return false;
    if (helperSet(s.WordPath) && fileExists(path)) {
        view_->startProgram(s.WordPath, {path});
        s.PreviewFile = path;
    } else if (!helperSet(s.WordPath)) {
        prompter_.message(QStringLiteral("No Word Processor Available."), QStringLiteral("Properties Error"),
                          MsgIcon::Warning);
        return false;
    } else {
        s.PreviewFile = path;
    }
    return true;
}

bool MainController::PrintCommand()
{
    if (!view_->printDialog())
        return false;
    const ProgramState &s = state_;
    if (!s.PreviewFile.isEmpty() && fileExists(s.PreviewFile)) {
        log(QStringLiteral("PRINT=") + s.PreviewFile);
        return view_->printRichTextFile(s.PreviewFile);
    }
    if (!state_.NetListTab.Text.isEmpty() && sst1_ == 0)
        return view_->printPlainText(state_.NetListTab.Text);
    return false;
}

bool MainController::PrinterSetupCommand()
{
    return view_->printerSetupDialog();
}

// ---- Keys ----------------------------------------------------------------------------------------------

void MainController::KeyDown(int keyCode, int shift)
{
    if (keyCode == 16 && !state_.NavMode.isEmpty())
        navigationReset();
    if (keyCode >= 113 && keyCode <= 123 && shift == 0) {
        const QString binding = state_.FKeys[size_t(keyCode - 113)];
        if (actions.executeCommand)
            actions.executeCommand(binding);
        else
            beep();
        return;
    }
    if (sst1_ != 1)
        return;
    if (keyCode == 27 && shift == 0)
        CommonCancel();
    else if (actions.dieViewKeyDown)
        actions.dieViewKeyDown(keyCode, shift);
    changed();
}

void MainController::KeyPress(int charCode)
{
    if (charCode != 21 && charCode != 18)
        return;
    const QString line = charCode == 21 ? QStringLiteral("UD") : QStringLiteral("RD");
    if (actions.executeCommand)
        actions.executeCommand(line);
    else
        beep();
}

void MainController::KeyUp(int keyCode, int shift)
{
    if (keyCode != 27)
        return;
    if (actions.dieViewKeyUp) {
        actions.dieViewKeyUp(keyCode, shift);
        return;
    }
    if (state_.Zoom == 0)
        return;
    log(QStringLiteral("CANCEL>Cancel"));
    view_->focusCommandBox();
}

// ---- Toolbars --------------------------------------------------------------------------------------------

void MainController::ToolbarClick(const QString &toolbarName, int button)
{
    Toolbar *tb = bars.byName(toolbarName);
    if (!tb || button < 1 || button > tb->count() || !tb->enabled)
        return;
    ToolButton &b = tb->button(button);
    if (!b.enabled || !b.visible)
        return;
    if (b.style == ButtonStyle::Check)
        b.value = !b.value;
    else if (b.style == ButtonStyle::ButtonGroup)
        tb->press(button);
    const QString key = b.key;
    const QString name = tb->name;

    if (name == QLatin1String("TB")) {
        if (key == QLatin1String("RunSelect")) {
            const int p = b.image;
            if (p >= 97 && p <= 107) {
                if (actions.executeCommand)
                    actions.executeCommand(state_.FKeys[size_t(p - 97)]);
                else
                    beep();
            }
        } else if (key == QLatin1String("Run")) {
            run(actions.runScriptMenu);
        } else if (key == QLatin1String("New")) {
            run(actions.newProject);
        } else if (key == QLatin1String("Open")) {
            run(actions.openProject);
        } else if (key == QLatin1String("Save")) {
            run(actions.saveProject);
        } else if (key == QLatin1String("Properties")) {
            PropertiesCommand();
        } else if (key == QLatin1String("Print")) {
            PrintCommand();
        } else if (key == QLatin1String("Undo")) {
            KeyPress(21);
        } else if (key == QLatin1String("Redo")) {
            KeyPress(18);
        } else if (key == QLatin1String("Measure")) {
            if (b.value)
                MeasureCommand();
            else
                CommonCancel();
        } else if (key == QLatin1String("VZM")) {
            static const QHash<int, QString> byPicture{{49, "VZMAll"},     {51, "VZMWindow"},   {47, "VZMZIn"},
                                                       {48, "VZMZOut"},    {50, "VZMPan"},      {46, "VZMPanLeft"},
                                                       {44, "VZMPanRight"}, {43, "VZMPanUp"},   {45, "VZMPanDown"}};
            const QString item = byPicture.value(b.image);
            if (!item.isEmpty())
                MenuClick(item);
        }
    } else if (name == QLatin1String("TB1")) {
        navigationReset();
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
    } else if (name == QLatin1String("TB2")) {
        navigationReset();
        ProgramState &s = state_;
        if (key == QLatin1String("EditDieOutline")) {
            {
                ScopedValue<bool> sr(s.SuppressRedraw, true);
                stepRep_->close();
                ShowProperties();
                if (actions.loadForm)
                    actions.loadForm(QStringLiteral("DieDat"));
            }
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
                s.EditMode = key;
                ShowProperties();
                if (actions.loadForm)
                    actions.loadForm(QStringLiteral("Pad"));
            }
            s.SuppressRedraw = false;
            call(actions.drawAllDiePads);
        } else if (key == QLatin1String("Crop")) {
            CropDieCommand();
            bars.TB2.release(4);
            if (actions.executeCommand)
                actions.executeCommand(QStringLiteral("ZA"));
        } else if (key == QLatin1String("Rotate")) {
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
            bars.TB2.release(1);
        } else if (key == QLatin1String("DeleteSelectedPads")) {
            DeleteSelectedPadsCommand();
            bars.TB2.release(2);
        }
    } else if (name == QLatin1String("TB3")) {
        navigationReset();
        bars.TB4.reset();
        if (key == QLatin1String("DieAttach")) {
            ShowDieAttachCommand();
        } else if (key == QLatin1String("FanOut")) {
            run(actions.fanOut);
        } else if (key == QLatin1String("EditBP")) {
            ProgramState &s = state_;
            CommonCancel();
            bars.TB3.press(1);
            {
                ScopedValue<bool> sr(s.SuppressRedraw, true);
                stepRep_->close();
                s.EditMode = QStringLiteral("EditBondPads");
                ShowProperties();
                call(actions.proProp);
                call(actions.clearPropertiesForm);
                if (actions.showPadGrid)
                    actions.showPadGrid(0);
            }
            s.SuppressRedraw = false;
        } else if (key == QLatin1String("TierAssignment")) {
            TierAssignmentCommand();
        } else if (key == QLatin1String("SnapToTier")) {
            fillSubToolbar(bars.TB4, {{"SnapAll", 37, "Main.TB4.1.3.All"}, {"SnapSelected", 38, "Main.TB4.2.3.Selected"}},
                           false, true);
        } else if (key == QLatin1String("MoveToTier")) {
            fillSubToolbar(bars.TB4,
                           {{"Tier1", 24, "Main.TB4.1.4.MoveTo1"},
                            {"Tier2", 25, "Main.TB4.2.4.MoveTo2"},
                            {"Tier3", 26, "Main.TB4.3.4.MoveTo3"},
                            {"Tier4", 27, "Main.TB4.4.4.MoveTo4"}},
                           false, true);
        } else if (key == QLatin1String("Measure")) {
            MeasureCommand();
        } else if (key == QLatin1String("Properties")) {
            PropertiesCommand();
        } else if (key == QLatin1String("SplitJoin")) {
            ShowSplitJoinCommand();
        }
    } else if (name == QLatin1String("TB4")) {
        navigationReset();
        if (key == QLatin1String("SnapAll"))
            SnapAllCommand();
        else if (key == QLatin1String("SnapSelected"))
            SnapSelectedCommand();
        else if (key.startsWith(QLatin1String("Tier")) && key.size() == 5) {
            if (actions.moveToTier)
                actions.moveToTier(key.right(1).toInt());
            else
                beep();
        }
    } else if (name == QLatin1String("TB5")) {
        HandleOptionsToolbarButton(button);
    } else if (name == QLatin1String("NavTB")) {
        if (actions.navClick)
            actions.navClick(key);
        else
            beep();
    }
    changed();
}

void MainController::ToolbarDropDown(const QString &toolbarName, int button, const QString &key)
{
    if (toolbarName != QLatin1String("TB") || button < 1 || button > bars.TB.count())
        return;
    if (key.size() >= 2 && key.startsWith(QLatin1Char('F')) && key.mid(1).toInt() >= 2 && key.mid(1).toInt() <= 12) {
        const int n = key.mid(1).toInt();
        const QString binding = state_.FKeys[size_t(n - 2)];
        if (!binding.isEmpty()) {
            if (actions.executeCommand)
                actions.executeCommand(binding);
            else
                beep();
            bars.TB.button(14).image = 95 + n;
        } else {
            bars.TB.button(14).image = 108;
        }
    } else {
        static const QHash<QString, int> pictures{{"VZMAll", 49},     {"VZMWindow", 51},   {"VZMZIn", 47},
                                                  {"VZMZOut", 48},    {"VZMPan", 50},      {"VZMPanLeft", 46},
                                                  {"VZMPanRight", 44}, {"VZMPanUp", 43},   {"VZMPanDown", 45}};
        if (!pictures.contains(key))
            return;
        bars.TB.button(15).image = pictures.value(key);
        MenuClick(key);
    }
    changed();
}

// ---- The menu bar ------------------------------------------------------------------------------------------

bool MainController::MenuClick(const QString &name)
{
    using Fn = std::function<void()>;
    auto a = [this](const MainActions::Fn &fn) -> Fn { return [this, &fn] { run(fn); }; };
    const QHash<QString, Fn> handlers{
        // File
        {"DoNew", a(actions.newProject)},
        {"DoOpen", a(actions.openProject)},
        {"DoLoadNetList", a(actions.loadNetList)},
        {"DoLoadPinList", a(actions.loadPinList)},
        {"DoLoadDie", a(actions.loadDiePicture)},
        {"DoImportDieCSV", a(actions.importDieCSV)},
        {"DoImportKLD", a(actions.importKLD)},
        {"DoImportKLDasPinList", a(actions.importKLDAsPinList)},
        {"DoSave", a(actions.saveProject)},
        {"DoSaveAS", a(actions.saveProjectAs)},
        {"DoSavePinList", a(actions.savePinList)},
        {"DoExtractNetlist", a(actions.extractNetlist)},
        {"DoExtractNetlistUpdate", a(actions.extractNetlistUpdate)},
        {"DoExportDieCSV", a(actions.exportDieCSV)},
        {"DoKLD", a(actions.exportKLD)},
        {"DoExportToExcel", a(actions.exportToExcel)},
        {"DoExportDataSheet", a(actions.exportDataSheet)},
        {"DoExportDXF", a(actions.exportDXF)},
        {"DoExportToLayout", a(actions.exportToLayout)},
        {"DoBrowserLinks", [this] { DoBrowserLinks_Click(); }},
        {"DoPrview", [this] { PreviewCommand(); }},
        {"DoPrint", [this] { PrintCommand(); }},
        {"DoPrinterSetup", [this] { PrinterSetupCommand(); }},
        {"DoExit", [this] { ExitCommand(true); }},
        {"DoLoad0", [this] { OpenQuickPick(0); }},
        {"DoLoad1", [this] { OpenQuickPick(1); }},
        {"DoLoad2", [this] { OpenQuickPick(2); }},
        {"DoLoad3", [this] { OpenQuickPick(3); }},
        // Options
        {"DoOriginDieCenter", [this] { ToggleOriginCenterCommand(); }},
        {"DoClickAndDrag", [this] { ToggleClickAndDragCommand(); }},
        {"DoDynamicSnapToTier", [this] { ToggleDynamicSnapCommand(); }},
        {"Do0_0", [this] { SetOneDecimalCommand(); }},
        {"Do0_00", [this] { SetTwoDecimalsCommand(); }},
        {"Do0_000", [this] { SetThreeDecimalsCommand(); }},
        {"DoClearHistory", [this] { ClearHistoryCommand(); }},
        {"DoLoadLastProjectOnStart", [this] { ToggleLoadLastProjectCommand(); }},
        {"DoEnableToolTips", [this] { ToggleToolTipsCommand(); }},
        {"DoPadColorCode", [this] { TogglePadColorCodeCommand(); }},
        {"DoToolsAlwaysOnTop", [this] { ToggleToolsAlwaysOnTopCommand(); }},
        // Tools and the die view's pop-up twins
        {"DoEditDieOutlineX", [this] { EditDieOutlineCommand(); }},
        {"DoEditDieOutline", [this] { EditDieOutlineCommand(); }},
        {"DoCropA", [this] { CropDieCommand(); }},
        {"DoCrop", [this] { CropDieCommand(); }},
        {"DoRotateDie", a(actions.rotateDie)},
        {"DoRotateDieA", a(actions.rotateDie)},
        {"DoFlipDie", a(actions.flipDie)},
        {"DoFlipDieA", a(actions.flipDie)},
        {"DoEditDiePadX", [this] { EditDiePadCommand(); }},
        {"DoEditDiePad", [this] { EditDiePadCommand(); }},
        {"DoCreatePad", [this] { CreatePadCommand(); }},
        {"DoCreatePadX", [this] { CreatePadCommand(); }},
        {"DoAutoRenumberPads", a(actions.autoRenumber)},
        {"DoAutoRenumberPadsX", a(actions.autoRenumber)},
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
        {"DoSplitJoin", [this] { ShowSplitJoinCommand(); }},
        {"DoSplitJoinX", [this] { ShowSplitJoinCommand(); }},
        {"DoSplitJoinXX", [this] { ShowSplitJoinCommand(); }},
        {"DoFanOut", a(actions.fanOut)},
        {"DoFanOutX", a(actions.fanOut)},
        {"DoRunVud", a(actions.runScriptMenu)},
        {"RKF1", a(actions.runScriptMenu)},
        {"RKF2", a(actions.runScriptMenu)},
        {"DoTierAssignment", [this] { TierAssignmentCommand(); }},
        {"DoTierAssignmentXX", [this] { TierAssignmentCommand(); }},
        {"DoSnapAll", [this] { SnapAllCommand(); }},
        {"DoSnapAllXX", [this] { SnapAllCommand(); }},
        {"DoSnapSelected", [this] { SnapSelectedCommand(); }},
        {"DoSnapSelectedXX", [this] { SnapSelectedCommand(); }},
        {"DoQuickEdit", [this] { ShowQuickEditCommand(); }},
        {"DoQuickEdit2", [this] { ShowQuickEditCommand(); }},
        {"DoQE", [this] { ShowQuickEditCommand(); }},
        {"DoDieAttach", [this] { ShowDieAttachCommand(); }},
        {"DoMeasure", [this] { MeasureCommand(); }},
        {"DoMeasureX", [this] { MeasureCommand(); }},
        {"DoMeasureXX", [this] { MeasureCommand(); }},
        {"DoCancel", [this] { CancelCommand(); }},
        {"DoCancelX", [this] { CancelCommand(); }},
        {"DoCancelXX", [this] { CancelCommand(); }},
        {"DoPropertiesX1", [this] { PropertiesCommand(); }},
        {"DoPropertiesX2", [this] { PropertiesCommand(); }},
        {"DoDeleteStch", a(actions.deleteStitch)},
        {"DoMoveStchEnd", a(actions.moveStitchEnd)},
        {"DoStchAbort", a(actions.stitchAbort)},
        {"DoStchCancel", a(actions.stitchCancel)},
        // View
        {"DoZoomAll", a(actions.zoomAll)},
        {"DoZoomWindow", a(actions.zoomWindow)},
        {"DoZoomIn", a(actions.zoomIn)},
        {"DoZoomOut", a(actions.zoomOut)},
        {"DoPan", [this] { PanCommand(); }},
        {"DoPanLeft", [this] { PanLeftCommand(); }},
        {"DoPanRight", [this] { PanRightCommand(); }},
        {"DoPanUp", [this] { PanUpCommand(); }},
        {"DoPanDown", [this] { PanDownCommand(); }},
        {"DoViewDieAttachPad", [this] { ToggleViewDieAttachPadCommand(); }},
        {"DoViewPinNumbers", [this] { ToggleViewPinNumbersCommand(); }},
        {"DoViewSBPNumbers", [this] { ToggleViewSBPNumbersCommand(); }},
        {"DoViewPadsAndPins", [this] { ToggleViewPadsAndPinsCommand(); }},
        {"DoViewAll", [this] { ViewAllCommand(); }},
        // the toolbar's view list
        {"VZMAll", a(actions.zoomAll)},
        {"VZMWindow", a(actions.zoomWindow)},
        {"VZMZIn", a(actions.zoomIn)},
        {"VZMZOut", a(actions.zoomOut)},
        {"VZMPan", [this] { PanCommand(); }},
        {"VZMPanLeft", [this] { PanLeftCommand(); }},
        {"VZMPanRight", [this] { PanRightCommand(); }},
        {"VZMPanUp", [this] { PanUpCommand(); }},
        {"VZMPanDown", [this] { PanDownCommand(); }},
        // Properties, Add-ons, Help
        {"DoProperties", [this] { PropertiesCommand(); }},
        {"DoVantrel", a(actions.startVantrel)},
        {"DoRimshaper", a(actions.startRimshaper)},
        {"DoStackedDeviceEditor", [this] { ShowStackedDeviceEditorCommand(); }},
        {"DoSplitRingEditor", [this] { DoSplitRingEditor_Click(); }},
        {"DoAttachPointEditor", [this] { ShowBondSiteEditorCommand(); }},
        {"DoFastStart", a(actions.openFastStart)},
        {"DoCommandList", a(actions.openCommandList)},
        {"DoAbout", [this] { ShowAboutCommand(); }},
    };
    const auto it = handlers.constFind(name);
    if (it == handlers.constEnd())
        return false;
    // An item is reachable only while it and every menu above it are enabled.
    for (QString n = name; !n.isEmpty() && menus.has(n); n = menus.item(n).parent)
        if (!menus.item(n).enabled)
            return false;
    lastOk_ = true;
    (*it)();
    changed();
    return lastOk_;
}

} // namespace tess
