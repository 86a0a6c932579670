#pragma once

#include "core/Services.h"
#include "core/ViewHooks.h"
#include "mainwin/MainMenus.h"

#include <QDateTime>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace tess {

struct ProgramState;
class Prompter;
class ToolWindowController;
class StepRepController;
class RenumController;
class RenumManController;
class AssignController;
class PropController;
class FanOutController;
class AttachController;
class InputDatController;
class InputDatTool;
class StackedController;
class BondSiteController;
class URLController;
class QedController;
class SplitRingController;
class TTmpController;
class SplitJoinController;

// What only the window can do. The main window implements it; tests record it.
class MainView : public ViewHooks {
public:
    virtual void modelChanged() {}          // menus, toolbars, caption, texts changed
    virtual void focusCommandBox() {}
    virtual void clearCommandBox() {}
    virtual void focusDieView() {}
    // The die view gets the keys: the main window becomes the active window too, also over a
    // tool window shown in the same step.
    virtual void giveDieViewTheKeys() { focusDieView(); }
    virtual void toolWindowChanged(ToolWindowController &) {}
    // An open tool window's values followed the design: the window shows them again.
    virtual void toolWindowFollowed(ToolWindowController &) {}
    // Whether the window of a tool form is built and can be shown.
    virtual bool hasToolWindow(const QString & /*form*/) const { return true; }
    virtual void showSplash() {}
    virtual void showAbout() {}
    // The main window's place and size in twips.
    virtual QRect mainGeometryTwips() const { return {}; }
    // Four values, not a QRect: stored values near the int limits would overflow its corners.
    virtual void setMainGeometryTwips(int, int, int, int) {}
    // Ends the program after the shut-down (the window closes, the event loop stops).
    virtual void quit() {}
    // Printing: false when the person cancelled the dialog.
    virtual bool printDialog() { return false; }
    virtual bool printerSetupDialog() { return false; }
    virtual bool printRichTextFile(const QString & /*path*/) { return false; }
    virtual bool printPlainText(const QString & /*text*/) { return false; }
    // Starts another program without waiting; false, with why, when it could not be started.
    virtual bool startProgram(const QString & /*program*/, const QStringList & /*args*/, QString * /*why*/)
    {
        return false;
    }
};

// Commands of other subsystems that the main window's items run. Each is set by the
// program once that subsystem is built; an item whose command is not set fails: it beeps
// and does nothing.
struct MainActions {
    using Fn = std::function<void()>;
    // A command that commands run too: says whether it did its work (false for a cancel or a
    // failure), so that the command fails with it.
    using Cmd = std::function<bool()>;
    // Design data and project files.
    Fn newProject;        // NewProjectCommand (asks, logs "FN>FileNew")
    Fn doNewX;            // the reset without question or log
    Fn openProject;       // OpenProjectCommand
    std::function<void(int)> openRecent; // OpenRecentProject0Command .. 3
    Fn checkFileList;     // with the path in FilnFileName
    Fn saveProject, saveProjectAs;
    Fn toggleLoadLast;    // ToggleLoadLastProjectCommand
    // Settings, splash, language.
    Fn loadSys, saveSys;
    // The answer to the start's first-run question, given by a line (SFC): true when taken.
    std::function<bool(bool yes)> supportFileCheck;
    Cmd clearHistory;
    std::function<bool()> loadLanguage; // reads the language file into LabelTable and ToolTipTable
    Cmd startVantrel, startRimshaper;
    Fn openFastStart, openCommandList;
    // Net list and pin list.
    Fn loadNetList, loadPinList, loadDiePicture, extractNetlist, extractNetlistUpdate;
    // The pin list of the command line: the file to load, the name it was given by, and the
    // program folder the load copies it into first (empty: loaded where it is).
    std::function<bool(const QString &pinList, const QString &given, const QString &copyInto)> loadPinListAtStart;
    Cmd savePinList;
    std::function<void(int)> showNetListView;
    Fn selectComponent;
    // A click in the net list view at a character position; gives the selection to show.
    std::function<std::pair<int, int>(int)> netListClick;
    // Exchange files and DXF.
    Fn importDieCSV, importKLD, importKLDAsPinList, exportToLayout;
    Cmd exportDieCSV, exportKLD, exportToExcel, exportDataSheet, exportDXF;
    // Die view.
    Fn installWheelHook, removeWheelHook;
    Fn zoomAll, zoomIn, zoomOut, zoomWindow;
    std::function<void(const QString &)> navClick; // NavTBclk
    std::function<void(int)> panClick;              // Pan_Click
    std::function<void(const QString &)> scaleWorld;
    Fn drawAllDiePads, clrHandles;
    // Die editing tools: the die-view part of the common cancel, and the tool commands.
    std::function<void(int key, int shift)> dieViewKeyDown; // besides Esc
    std::function<void(int key, int shift)> dieViewKeyUp;
    Fn dieToolsCancel;    // the die tools' own part of the Esc cancel
    Fn copyDiePad, createPad, rotateDie, flipDie, autoRenumber, deleteDieOutline, deleteSelectedPads;
    Fn deleteStitch, moveStitchEnd, stitchAbort, stitchCancel;
    std::function<void(int)> rotationPreview;    // the slider's change: show the turned picture
    std::function<void(bool keep)> rotationFinish; // keep or restore the turned picture
    // A rotation's line (ROT): the die picture turned by the angle and kept as the word says;
    // false when nothing was kept.
    std::function<bool(double angle, const QString &keepWord)> rotateDieBy;
    // Tier assignment, snapping, fan-out.
    std::function<void(int)> snapToTier;
    std::function<void(const QString &)> snapBondPadsToTier;
    Fn toggleDynamicSnap;
    std::function<void(int)> moveToTier; // 1..4
    Fn fanOut;
    // Properties window.
    Fn showSettingsInProperties;
    std::function<void(const QString &)> loadForm;
    Fn proProp, clearPropertiesForm;
    std::function<void(int)> showPadGrid;
    // Pad dialogs and editors.
    Fn initSplitRingEditor, initBondSiteEditor, updateDoc;
    // Command language: run one line; run a .vud file chosen by the person.
    std::function<bool(const QString &)> executeCommand;
    Fn runScriptMenu;
};

// The main window's state and handlers: menus with their check marks and enabled states,
// the seven toolbars, tab indexes, caption, quick picks, option values and the commands of
// the menus and toolbars. The window in ui/ shows this and forwards clicks to it.
class MainController : public ViewHooks {
public:
    MainController(ProgramState &state, Prompter &prompter, MainView *view = nullptr);
    ~MainController() override;

    Services services() { return Services{state_, prompter_, *this}; }
    ProgramState &state() { return state_; }
    void setView(MainView *view);
    MainActions actions;

    // ---- What the window shows -------------------------------------------------------
    MenuModel menus;
    Toolbars bars;
    QString caption;
    std::array<QString, 4> quickPick;      // empty = hidden
    std::array<bool, 2> frameEnabled{};     // F(0) "View ", F(1) "Component "
    std::array<QString, 2> frameCaption{QStringLiteral("View "), QStringLiteral("Component ")};
    std::array<QString, 5> nlOptCaption{QStringLiteral("Net List"), QStringLiteral("Sort by Net"),
                                        QStringLiteral("Sort by RefDes"), QStringLiteral("Statistics"),
                                        QStringLiteral("Target")};
    std::array<QString, 5> nlOptToolTip;
    std::array<QString, 2> sst1Caption{QStringLiteral("Net List"), QStringLiteral("Die / Wire Bond")};
    std::array<QString, 2> sst0Caption{QStringLiteral("Die"), QStringLiteral("Wire Bond")};
    bool sst0Enabled = true;                // the whole tool tab strip (not while the die turns)
    bool wireBondTabEnabled = true;         // its wire-bond tab (not for a flip-chip die)
    std::array<QString, 2> rotBtonCaption{QStringLiteral("Keep and Exit"), QStringLiteral("Restore and Exit")};
    std::array<QString, 2> rotBtonToolTip;
    QString rotValToolTip, tlogToolTip, tcmdToolTip;
    bool rotationShown = false;
    QString tlogText;                       // history box
    int vsbMax = 0, vsbValue = 0;
    int sst1() const { return sst1_; }
    int sst0() const { return sst0_; }
    // Main window place in twips (from the settings file; stored at shut-down).
    int mainLeft = 0, mainTop = 0, mainWidth = 0, mainHeight = 0;

    // ---- Tool windows ------------------------------------------------------------------
    StepRepController &stepRep() { return *stepRep_; }
    RenumController &renum() { return *renum_; }
    RenumManController &renumMan() { return *renumMan_; }
    AssignController &assign() { return *assign_; }
    PropController &prop() { return *prop_; }
    FanOutController &fanOut() { return *fanOut_; }
    AttachController &attach() { return *attach_; }
    InputDatTool &inputDat() { return *inputDat_; }
    InputDatController &inputDatDialog() { return *inputDatDialog_; }
    StackedController &stacked() { return *stacked_; }
    BondSiteController &bondSite() { return *bondSite_; }
    URLController &url() { return *url_; }
    QedController &qed() { return *qed_; }
    SplitRingController &splitRing() { return *splitRing_; }
    TTmpController &ttmp() { return *ttmp_; }
    SplitJoinController &splitJoin() { return *splitJoin_; }
    // The DXF Select window, which the program builds beside the controller; closed with the
    // other tool windows when the net list tab is chosen.
    ToolWindowController *dxfSelect = nullptr;
    // In the order the shut-down closes them.
    std::vector<ToolWindowController *> toolWindows() const;
    // Every open tool window (those above, CBP Split and Join and DXF Select) takes again what
    // the design changed since it last looked, and shows it: run after every command, by menu,
    // key, mouse or script line, and after a failed command was put back. Cheap when nothing
    // changed; windows that are not open are left alone.
    void FollowDesign();

    // ---- Start-up and shut-down ------------------------------------------------------------
    struct StartOptions {
        QString commandLine;        // the text after the program name
        QString programFolder;      // where the run log, settings and copied pin lists go
        QDateTime now = QDateTime::currentDateTime();
        int twipsPerPixelX = 15, twipsPerPixelY = 15;
    };
    enum class StartResult { Running, Ended, PinListMissing, PinListRefused };
    // The load handler. PinListMissing: the pin list named on the command line does not
    // exist; PinListRefused: its name holds a line end, which the line logging its load
    // cannot keep (startupWarning says so). Either way the shut-down has run and the program
    // must end.
    StartResult FormLoad(const StartOptions &options);
    QString startupPath() const { return startupPath_; }
    // The command-line name as it was typed, for messages.
    QString startupTypedPath() const { return startupTypedPath_; }
    // Why the start-up fell back to a second way of doing something, or empty.
    QString startupWarning() const { return startupWarning_; }
    // The window became active: redraw, load a pending pin list, focus the command box.
    void FormActivate();
    // The shut-down: logs "EXIT>Exit", stores the settings, closes the tool windows, ends.
    void FormUnload();
    bool unloaded() const { return unloaded_; }
    // File > Exit and the close box: asks to save a changed design (Yes, No, Cancel) unless a
    // script runs; false when the person chose Cancel or the save did not happen.
    bool QueryClose();
    // File > Exit. ask: the menu's way, which may ask to save; the command EXIT does not.
    bool ExitCommand(bool ask = false);
    // True when a design-changing line was logged after the last New, open or save.
    bool DesignChanged() const;
    // 1.2.216
    static QString versionText();

    // ---- Dispatch from the window ----------------------------------------------------------
    // A menu item's Click, by control name; false when nothing ran or its command is not built.
    bool MenuClick(const QString &name);
    // A menu opens: File, Tools, Add-ons, Help, Import, Export.
    void MenuOpening(const QString &name);
    // A toolbar button's click (1-based), after a check button changed its pressed state.
    void ToolbarClick(const QString &toolbar, int button);
    // A choice in a drop-down list of TB.
    void ToolbarDropDown(const QString &toolbar, int button, const QString &key);
    // A quick-pick label.
    void OpenQuickPick(int index);

    // ---- Options (toggles take their new state from the check mark) -----------------------
    void ToggleOriginCenterCommand();
    void ToggleClickAndDragCommand();
    void SetOneDecimalCommand();
    void SetTwoDecimalsCommand();
    void SetThreeDecimalsCommand();
    void ToggleToolTipsCommand();
    void TogglePadColorCodeCommand();
    void ToggleToolsAlwaysOnTopCommand();
    void HandleOptionsToolbarButton(int button);
    void ToggleDynamicSnapCommand();
    void ToggleLoadLastProjectCommand();
    void ClearHistoryCommand();
    // Sets a check mark, for the commands that set it opposite first and call the toggle.
    void setChecked(const QString &item, bool on);
    bool isChecked(const QString &item) const;
    // The state's options shown as check marks and pressed buttons (after a project load).
    void ShowOptions();

    // ---- View -------------------------------------------------------------------------------
    void ToggleViewDieAttachPadCommand();
    void ToggleViewPinNumbersCommand();
    void ToggleViewSBPNumbersCommand();
    void ToggleViewPadsAndPinsCommand();
    void ViewAllCommand();
    void PanCommand();
    void PanLeftCommand();
    void PanRightCommand();
    void PanUpCommand();
    void PanDownCommand();

    // ---- Tools --------------------------------------------------------------------------------
    void UpdateToolsMenu();
    void UpdateAddOnsMenu();
    void UpdateHelpMenu();
    void PrepareFileMenu();
    void UpdateImportExportMenu();
    void SnapAllCommand();
    void SnapSelectedCommand();
    // Tools > Move Selected to Tier > Tier n (n 1..4), its pop-up twin and its TB4 button.
    void MoveToTierCommand(int n);
    void StepAndRepeatCommand();
    bool TierAssignmentCommand();
    void EditDieOutlineCommand();
    void EditDiePadCommand();
    void MeasureCommand();
    void RenumberManualCommand();
    void CancelCommand();
    // Die tool entries that only set the tool, the toolbars and the log.
    void CopyDiePadCommand();
    void CreatePadCommand();
    void DeleteDieOutlineCommand();
    void DeleteSelectedPadsCommand();
    bool CropDieCommand();
    // The common cancel (Esc in the die view): ends the current tool.
    void CommonCancel(bool noClear = false);

    // ---- Launchers -----------------------------------------------------------------------------
    void ShowAboutCommand();
    bool ShowBondSiteEditorCommand();
    bool ShowDieAttachCommand();
    void ShowQuickEditCommand();
    void ShowSplitJoinCommand();
    bool DoSplitRingEditor_Click();
    bool ShowStackedDeviceEditorCommand();
    bool DoBrowserLinks_Click();
    bool PropertiesCommand();
    void ShowProperties();
    // False, with a beep, while the tool's window is not built: its launcher then logs nothing.
    bool toolAvailable(const ToolWindowController &tool);

    // ---- Printing -------------------------------------------------------------------------------
    bool PreviewCommand();
    bool PrintCommand();
    bool PrinterSetupCommand();

    // ---- Keys -------------------------------------------------------------------------------------
    enum Modifier { ShiftMod = 1, CtrlMod = 2, AltMod = 4 };
    // Key down seen by the main window before its controls (VB key codes: 113..123 = F2..F12).
    void KeyDown(int keyCode, int shift);
    void KeyPress(int charCode);
    void KeyUp(int keyCode, int shift);

    // ---- Tabs, layout, menus, captions, labels ----------------------------------------------
    void SetSST1(int tab, bool byUser = false); // runs its tab change when it changes
    void SetSST0(int tab);
    // The tab strips as found, for a command that may fail half way: put back, they are as it
    // found them, without the cancels and redraws of a tab change.
    struct KeptTabs {
        int sst1 = 1, sst0 = 0;
        bool tools = true, addOns = true;
    };
    KeptTabs keptTabs();
    void putBackTabs(const KeptTabs &k);
    void SST1MouseUp();
    void SST0MouseUp();
    // Enter in the angle box RotVal: folds the angle into -180..180 and sets the slider Rot.
    void RotationAngleEntry(QString &text);
    // The slider Rot moved (by the person or by the angle box).
    void RotationSliderChanged(int value);
    int rotValue = 0;        // Rot, hundredths of a degree
    QString rotValText;      // RotVal
    void RotateDieFinish(int index);
    void UpdateMenus();
    // The layout's side effects (the window computes sizes): redraw and an empty, focused command box.
    void LayOutMainWindow();
    void LoadToolBars();
    void ApplyLabels();
    void ApplyToolTips();
    void ClearToolTips();
    void LoadLanguage();
    QString GetTT(const QString &key) const;
    // Recent entries and quick picks from the state's recent list.
    void RefreshRecent();
    // A click of a net list view option (0 Net List .. 4 Target); Target logs the component's
    // line, since it rebuilds the pads.
    void ChooseNetListView(int index);
    // A toolbar by name ("TB", "TB1", ...).
    Toolbar &toolbar(const QString &name) { return *bars.byName(name); }
    // The window shows the values again.
    void Refresh() { changed(); }

    // ---- ViewHooks: what logic asks of the screen ----------------------------------------------
    void drawDieData() override;
    void drawBackgroundLayer() override;
    void loadPropertiesForm() override;
    void updateMenus() override { UpdateMenus(); }
    void historyAdded(int number, const QString &line) override;
    void processEvents() override;
    void beep() override;
    void showSnapSet() override;

private:
    // The menu items' handlers by control name; each menu's part is filled in by the file of
    // its concern.
    using MenuHandlers = QHash<QString, std::function<void()>>;
    void addFileMenuItems(MenuHandlers &h);
    void addOptionsMenuItems(MenuHandlers &h);
    void addDieToolItems(MenuHandlers &h);
    void addWireBondToolItems(MenuHandlers &h);
    void addViewMenuItems(MenuHandlers &h);
    void addLauncherItems(MenuHandlers &h);
    // An item that runs a command of another subsystem (a beep while it is not set).
    template <typename Action>
    std::function<void()> runs(const Action &fn)
    {
        return [this, &fn] { run(fn); };
    }
    // The clicks of the die toolbars (TB1, TB2) and of the wire-bond toolbars (TB3, TB4).
    void dieToolbarClick(const QString &toolbar, const QString &key);
    void wireBondToolbarClick(const QString &toolbar, const QString &key);

    void toggleViewItem(const QString &item, bool &value, const QString &logPrefix);
    bool run(const MainActions::Fn &fn);
    bool run(const MainActions::Cmd &fn);
    void call(const MainActions::Fn &fn) { if (fn) fn(); }
    void log(const QString &line);
    void changed();
    void propertiesRefresh();
    void syncOptionMarks();
    void navigationReset();
    void fillSubToolbar(Toolbar &tb, const std::vector<std::tuple<QString, int, QString>> &entries, bool group,
                        bool withTips);
    void buildEditSet();
    void buildSnapSet();
    void buildDeleteSet();
    void setPrecision(const QString &precision, bool logIt);
    void setToolTips(bool on);
    void startProjectFromCommandLine(const QString &path);
    bool toolsOwned() const;
    void applyLargeFontMarks();

    ProgramState &state_;
    Prompter &prompter_;
    MainView *view_ = nullptr;
    MainView nullView_;
    Services services_{state_, prompter_, *this};
    int sst1_ = 1;
    int sst0_ = 0;
    bool unloaded_ = false;
    bool lastOk_ = true; // the last command that ran was built
    QString startupPath_;
    QString startupCopyInto_; // where the pin list of the command line is copied when it is loaded
    QString startupTypedPath_;
    QString startupWarning_;

    std::unique_ptr<StepRepController> stepRep_;
    std::unique_ptr<RenumController> renum_;
    std::unique_ptr<RenumManController> renumMan_;
    std::unique_ptr<AssignController> assign_;
    std::unique_ptr<PropController> prop_;
    std::unique_ptr<FanOutController> fanOut_;
    std::unique_ptr<AttachController> attach_;
    std::unique_ptr<InputDatController> inputDatDialog_;
    std::unique_ptr<InputDatTool> inputDat_;
    std::unique_ptr<StackedController> stacked_;
    std::unique_ptr<BondSiteController> bondSite_;
    std::unique_ptr<URLController> url_;
    std::unique_ptr<QedController> qed_;
    std::unique_ptr<SplitRingController> splitRing_;
    std::unique_ptr<TTmpController> ttmp_;
    std::unique_ptr<SplitJoinController> splitJoin_;
};

} // namespace tess
