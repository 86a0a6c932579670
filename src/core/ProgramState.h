#pragma once

// The program-wide state of Tessaline: the design tables and every program-wide value,
// owned by one ProgramState that main creates and hands by reference to every controller
// and executor. Tests make a fresh one.
//
// Conventions for everyone who adds to or uses it:
// - Names are the design's own names (Pads, Tiers, DiePrecision, ScriptRunning, ...).
// - Growable tables are std::vector holding exactly their entries (no spare element);
//   fixed tables are std::array. Flags are bool, Integer values int, Single values float
//   (so written numbers round as in the files), Double values double, dates QDateTime.
// - ProgramState holds no Prompter and no ViewHooks. Logic that must talk to the person or
//   ask for a redraw takes a `Services` (core/Services.h: {ProgramState&, Prompter&,
//   ViewHooks&}); logic that needs neither takes ProgramState& alone.
// - Flags that a handler sets around a call (CalledByCode, FileFromCommand, SaveAsPreset,
//   ScriptRunning, NoClear, SuppressRedraw) are set with ScopedValue (core/ScopedValue.h).
// - `Hooks` (core/ProjectHooks.h) holds the services of other subsystems that New and the
//   project load call; each subsystem installs its own when it is built.

#include "core/DiePad.h"
#include "core/ProjectHooks.h"
#include "core/Records.h"
#include "core/DieViewState.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

class QFile;

namespace tess {

class KeptFiles;
class SetRead;

// The largest label size in points (at zoom 1) that the Properties window and PROPFS take and a
// project keeps: the drawing turns it, times the zoom, into pixels.
constexpr float MaxDieFontSize = 1000;

// The die pads' X places before and after the last flip of the die. The mirror rounds in
// floats, so mirrored twice a pad would move: the flip back puts each pad it finds where the
// last flip left it exactly where that flip found it.
struct FlipPlaces {
    float axis = 0; // the mirror's W: a place X goes to W - X
    struct Pad {
        QString name;
        float y1 = 0, y2 = 0;
        std::array<float, 3> before{}, after{}; // X1, X, X2
    };
    std::vector<Pad> pads;
};

struct ProgramState {
    ProgramState()
    {
        for (Tier &t : Tiers)
            t.setDefaults();
    }

    ProjectHooks Hooks;

    // ---- Design tables -------------------------------------------------------------
    std::vector<DiePad> Pads;        // the pads of the project
    std::vector<DiePad> PadWork;     // scratch list to rebuild or reorder Pads
    std::vector<DiePad> QedPads;     // second scratch list (Quick Edit, net-list views)
    std::vector<DiePad> LeftPads;    // per die side, in side order (GetEdges, fan-out)
    std::vector<DiePad> BottomPads;
    std::vector<DiePad> RightPads;
    std::vector<DiePad> TopPads;

    std::array<Tier, TierCount> Tiers; // index t is shown as Tier t+1
    std::vector<RingSplit> SplitRings;
    std::array<bool, TierCount> TierHasSplit{};
    std::vector<NamePair> Stitches;    // Name1 stacked-die pad, Name2 base-die pad
    std::vector<NamePair> Components;  // Name1 reference, Name2 part, Flag counted
    std::vector<QString> ComponentParts;
    std::vector<NetNode> NetNodes;
    std::vector<NetNode> SingleNodeNets;
    std::vector<NetSummary> Nets;
    std::vector<QString> NetWork1;
    std::vector<QString> NetWork2;
    std::vector<PinListPin> PinListPins;
    std::vector<DocLink> DocLinks;
    std::array<QString, FKeyCount> FKeys; // FKeys[i]: command line of key F(i + 2)
    std::vector<LanguageEntry> LabelTable;
    std::vector<LanguageEntry> ToolTipTable;
    std::vector<HistoryEntry> CommandHistory; // every line logged in this run, oldest first
    std::array<std::vector<int>, 4> LayoutSideWork; // per-side work lists of the layout export

    // Per-tier fan-out statistics.
    std::array<QString, TierCount> StatMaxLenPin;
    std::array<QString, TierCount> StatMinLenPin;
    std::array<QString, TierCount> StatMaxAnglePin;
    std::array<float, TierCount> StatMaxLen{};
    std::array<float, TierCount> StatMinLen{};
    std::array<float, TierCount> StatLenError{};
    std::array<float, TierCount> StatMaxAngle{};
    std::array<float, TierCount> StatAngleError{};

    // Tokens of the last SplitLine (no spare element; at least one token).
    QStringList Tokens{QString()};

    // ---- Die, die picture and view scale ------------------------------------------
    QString DieWidth, DieHeight, DieThickness;          // user units as typed or read
    float DieOutlineSX = 0, DieOutlineSY = 0;           // picture units; all 0 = no outline
    float DieOutlineEX = 0, DieOutlineEY = 0;
    float ScaleX = 0, ScaleY = 0;                       // picture units per user unit; 0 = none
    float BMPwidth = 0, BMPheight = 0, BMPratio = 0;
    QString DieFileName;                                // not empty = a die picture is loaded
    QDateTime DieDateTime;
    QString DiePicFile;
    float DiePicWidth = 0, DiePicHeight = 0;
    float Zoom = 1;
    std::array<float, 2> ZoomWinScratch{};
    std::array<float, 2> ZoomWinScratch2{};             // [1]: picture aspect ratio on load
    float BandX1 = 0, BandY1 = 0, BandX2 = 0, BandY2 = 0;
    bool Technology = false;                            // true = flip chip, false = wire bond
    FlipPlaces LastFlip;                                // see FlipData
    QString Bias;
    QString DieFontSize = QStringLiteral("8");          // see MaxDieFontSize
    QString DiePrecision = QStringLiteral("0.000");
    bool Center = false;                                // user origin at the die centre
    DieViewState DieView;                               // placement, navigation and overview

    // ---- Stacked (second) die -----------------------------------------------------
    QString SD_FileName;                                // not empty = a stacked die is present
    QString SD_Part;
    QString SD_Width, SD_Height, SD_Thick;
    float SD_DDSX = 0, SD_DDSY = 0, SD_DDEX = 0, SD_DDEY = 0;
    QString SD_Bias;
    bool SD_Flip = false;
    float SD_LLx = 0, SD_LLy = 0, SD_LRx = 0, SD_LRy = 0;
    float SD_URx = 0, SD_URy = 0, SD_ULx = 0, SD_ULy = 0;
    float SD_Rotation = 0;
    QString StitchFilePath;

    // ---- Files of the project -----------------------------------------------------
    QString CurrentProjectFile;   // the file Save writes, named in the caption; empty = none yet
    QString ProjectPath;          // the file the design was read from or last saved to
    QString WorkFolder;           // with its trailing separator; not empty = something loaded or saved
    QString NLFiln;
    QDateTime NLDateTime;
    QString NetListPath;          // not empty = a net list is loaded
    QString NetListName;
    QString PinList;
    QString PinListShown;
    QDateTime PinListDateTime;
    QString Part;                 // current component of the net list
    int PinOpt = 0;               // tier assignment key: 0 pin, 1 package pin, 2 net

    // ---- Options stored with the project (New keeps them) -------------------------
    bool ColorCode = false;
    bool ClickDrag = false;
    bool DynamicSnap = false;
    bool ToolTip = false;
    bool ToolsAlwaysOnTop = false;
    // View > Objects check marks; all on at start.
    bool ViewDieAttachPad = true;
    bool ViewCBPNumbers = true;
    bool ViewSBPNumbers = true;
    bool ViewPadsAndPins = true;
    // Die attach pad.
    std::array<int, 2> DieAttachGrid{}; // hatch rows, columns
    float DieAttachStyleWidth = 0;
    float DieAttachStyleMargin = 0;
    float DieAttachRingWidth = 0;
    int DieAttachRingCount = 0;
    bool DieAttachOrtho = false;
    QString DieAttachStyle = QStringLiteral("None"); // "Solid", "Hatch", "None" (New resets)
    QString DieAttachRing = QStringLiteral("None");  // "Corner", "Side", "Both", "None" (New resets)

    // ---- DXF export options: written by the DXF Select dialog's OK only, read by the DXF
    // writer; they live for the whole run (no project load or New changes them).
    QString DXFVersion;                 // "R12" or "R2007": the template
    bool DXFOutDieOutline = false, DXFOutAttachPad = false, DXFOutDiePads = false;
    bool DXFOutWireBondPads = false, DXFOutWires = false, DXFOutRings = false;
    bool DXFOutGuides = false, DXFOutText = false;
    QString DXFTextHeight;              // the label height as typed
    bool DXF3DView = false;
    float DXFBaseDieLoopHeight = 0, DXFBaseDieExtension = 0;
    float DXFStackDieLoopHeight = 0, DXFStackDieExtension = 0, DXFStitchExtension = 0;

    // ---- Settings kept across runs in the settings file (New never touches them) ---
    bool LoadLast = false;
    QString WordPath, ExcelPath, AdobePath, BrowserPath, PicturePath, PowerPointPath, DXFPath;
    // Helper paths that a command set: a script may have planted them, so no script starts
    // them until the person sets them in the Properties window.
    QStringList HelperPathsSetByCommand;
    QStringList recentProjects{QString(), QString(), QString(), QString()}; // [0] most recent

    // ---- Run flags ----------------------------------------------------------------
    QString EditMode;             // current die-view tool
    bool CalledByCode = false;
    bool FileFromCommand = false;
    bool PinListFromCommand = false;
    bool DieFileFromCommand = false;
    bool KLDFileFromCommand = false;
    bool SaveAsPreset = false;
    // Presets that running commands hold (core/HeldPreset.h): the common cancel leaves the
    // preset flags alone while there is one.
    int PresetsHeld = 0;
    bool ScriptRunning = false;
    bool SuppressRedraw = false;
    std::array<bool, 2> NoClear{};
    QString DebugSwitch;
    QString RunLogName;           // file name of this run's log
    QString RunLogFolder;         // folder of the run log (the program folder)
    bool RunLogWarned = false;    // the person was told the run log cannot be written
    // The run log, open for the whole run; let go (null) once a line could not be written, so
    // that no later line of the run reads as if it followed the lost one.
    std::shared_ptr<QFile> RunLog;
    // The run log that lost lines (could not be made, or a line could not go in), empty while
    // it lost none, and the first line it lost: the run then ends with a failing status.
    QString RunLogLostFile;
    std::optional<QString> RunLogLostLine;
    bool LoadProjectCommand = false; // FLP runs: its own load is logged even in a script
    bool LoadInsideCommand = false;  // a load that is a step of a command logging its own line: no line of its own
    bool DiePictureCommand = false;  // FLDP runs: its own load is logged even in a script
    // While set, LogCommand keeps its lines here, and whoever set it logs them later (a dialog
    // shown inside a command whose own line comes after it).
    std::vector<QString> *HeldLog = nullptr;
    // The files the running command writes, staged until it ends and then put in place
    // together (core/KeptFiles.h): the innermost set open, or none.
    KeptFiles *CommandFiles = nullptr;
    // While a project is opened (or a net list loaded): the files it reads, opened as one set
    // (core/FileSetReading.h), which its steps read them from.
    const SetRead *FilesRead = nullptr;
    bool LogHeld = false;         // lines are not logged: the undoing of a failed line, which logs nothing
    bool Closing = false;
    QString PendingPinList;
    QString PreviewFile;
    QString NavMode;
    bool MouseOverDie = false;
    bool StopScript = false;
    // HistoryIndex: [0] the command box's recall index (0 = newest line), [1] its focus flag:
    // true while the command box has the focus, when the die view's keys stay quiet but Esc.
    std::array<int, 2> HistoryIndex{};
    // File names of the main window's two file dialogs: the handover between commands,
    // handlers and readers.
    QString FilnFileName;
    QString CDBFileName;

    // ---- Constants fixed at start-up ----------------------------------------------
    QString FieldSeparator = QStringLiteral(",");
    bool CommaSeparated = true;
    QString CrLf = QStringLiteral("\r\n");
    QString FormFeed = QString(QChar(12));
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    float NoNeighbour = 1e27f;
    float Pi = float(4 * std::atan(1.0));
    double HalfPi = double(float(4 * std::atan(1.0))) / 180 * 90;

    // ---- Tool work values (New resets) --------------------------------------------
    int SplitRingMove = 0;
    int PickPlaceMode = 0, PickPlaceStep = 0;
    int StitchMode = 0, StitchStep = 0;
    // The stitch end the die view moves (-1 = none) and the stacked device editor's
    // properties mode, which the Properties window's pad page reads.
    int StitchEndA = -1, StitchEndB = -1;
    bool SDPropMode = false;
    QString PickArmed;
    std::array<int, 2> PickedPads{-1, -1};
    QString RenumberDirection;    // "N" = clockwise, empty = counter-clockwise
    QString DieHandle;
    float CurTier = 0;
    float OriginLineX1 = 0, OriginLineX2 = 0, OriginLineY1 = 0, OriginLineY2 = 0;

    // ---- Net list tab of the main window (the controls' values) --------------------
    // Text shown in the net list view, its selection, the view option (0 Net List, 1 Sort by
    // Net, 2 Sort by RefDes, 3 Statistics, 4 Target), the component box's list and text.
    struct NetListTabState {
        QString Text;
        int Caret = 0;
        int SelStart = 0;
        int SelLength = 0;
        int View = 0;
        bool TargetEnabled = true;
        QStringList PartsList; // sorted as plain text without regard to case
        QString PartsText;
    } NetListTab;

    // ---- Pin list header values: the last pin list read (New keeps them) ----------
    QString PinListComponent, PinListPart, PinListOrigin;
    QString PinListDieWidth, PinListDieHeight, PinListDieThickness, PinListBias;
    bool PinListTechnology = false; // true = flip chip

    // The die picture as loaded (natural size: 15 picture units per pixel); null = none.
    QImage DiePicture;
    // The last options dialog (the die size dialog among them) was cancelled.
    bool DialogCancelled = false;
    // The Bond Site Editor's die-end (CBP) entries as the snapping reads them for a selected
    // stacked-die pad. The editor keeps them here while it is open; while it is not open
    // (Open false) the snapping keeps every pad's own offsets and flag.
    struct BondSiteEntries {
        bool Open = false;
        QString CBPOffsetX;   // "CBP Offset X" box text, user units
        QString CBPOffsetY;   // "CBP Offset Y" box text
        bool CBPUseOffset = false;
    } BondSiteEditor;
    // Fan-out options that GetEdges reads: keep the edge letters, keep the pin order.
    bool FoKeepEdges = false;
    bool FoKeepPinOrder = false;

    // ---- Net-list parser and report work values (New resets) ----------------------
    int NetSection = 0;
    QString NetParseState;        // "C", "V", "N" or empty
    QString CurNet;
    int NetSortDigits = 0;
    QString LastNet;
    std::vector<int> ReportColWidths;
    int ReportColWidth3 = 0;
    QString ReportHeader;
    QString NetListDateText;
    QString LineBuf, TextScratch, TextScratch2;
    int LoopIndex = 0;
};

} // namespace tess
