#pragma once

#include "core/ToolWindowController.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace tess {

struct ProgramState;
struct Tier;

// One node of the Properties tree: its fixed or item key, its caption and its parent's key
// (empty for the root). The list is in display order.
struct PropNode {
    QString key;
    QString caption;
    QString parent;
};

// The editors that lie over a page's value cells.
enum class PropEditorKind { Text, Options, Check, Button, Combo };
// The three arrays of text boxes: tier values and font size, die data, pad data.
enum class PropBox { Tin, DD, PD };

struct PropEditor {
    PropEditorKind kind = PropEditorKind::Text;
    int row = 1;
    int col = 1;
    PropBox box = PropBox::Tin; // Text: which array
    int index = 0;              // Text: box index; Options: frame; Check: TierCk1; Button: Cmd0
    std::vector<int> buttons;   // Options: the Opt0 indexes of the frame, in order
    bool readOnly = false;      // Text: takes the focus but no typing
};

enum class PropCellColour { Plain, White, Yellow };

// What the grid shows: the corner title, the column headings, the row labels and the cells
// (row 0 is the header row), with the editors laid over value cells.
struct PropPage {
    QString corner;
    QStringList headings;  // one per column; column 0 usually has none
    QStringList labels;    // row labels, index 0 = row 1
    int rows = 1;          // header row included
    int cols = 2;
    std::vector<std::vector<QString>> cells;
    std::vector<std::vector<PropCellColour>> colours;
    std::vector<PropEditor> editors;

    QString cell(int row, int col) const;
    PropCellColour colour(int row, int col) const;
    const PropEditor *editorAt(int row, int col) const;
};

// The Properties window ("Prop"): the tree of topics, the page of the chosen topic, the values
// of its editors and every commit. A value is committed by one function whichever way it
// comes (focus leaving a box, Enter, a replayed command): it normalises the text, compares it
// with the stored value, refuses what the commands refuse, stores it and logs one line.
class PropController : public ToolWindowController {
public:
    explicit PropController(Services services);

    // ---- Tree --------------------------------------------------------------------------------
    std::vector<PropNode> nodes;
    QString PropNodeKey;
    int treeRevision = 0;         // grows each time the nodes are rebuilt
    int nodeIndex(const QString &key) const; // -1 when no node has the key
    void TreeInit();
    void LoadForm(const QString &key);
    void NodeClick(const QString &key);
    void NodeExpand(const QString &key) { expandOrCollapse(key, true); }
    void NodeCollapse(const QString &key) { expandOrCollapse(key, false); }
    // Nodes the window should show expanded or selected (the window keeps its own state too).
    QStringList expandedKeys;
    QString selectedKey;
    std::vector<int> selectedPadNodes; // tree positions (1-based) of the selected pads

    // ---- Page --------------------------------------------------------------------------------
    PropPage page;
    int pageRevision = 0;         // grows each time a page is built
    void ClearPropertiesForm();

    // Page procedures.
    void PProp();
    void SysProp();
    void ProProp();
    void NetListProp();
    void ComponentsProp();
    void PartsProp();
    void NNProp();
    void SNNProp();
    void DieProp();
    void DieDatProp();
    void FanOutProp();
    void TierProp(int tier);
    void TierPadProp(int tier);
    void TierDRCProp(int tier);
    void FOstat();
    void ShowPadGrid(int pad);

    // ---- Values of the editors -------------------------------------------------------------
    std::array<QString, 45> Tin;
    std::array<QString, 4> DD;
    std::array<QString, 17> PD;
    std::array<bool, 66> Opt0{};
    std::array<QString, 66> Opt0Caption;
    std::array<bool, 5> TierCk1{};
    QStringList Combo1List;
    QString Combo1Text;
    QString caption = QStringLiteral("Properties");
    QString &boxText(PropBox box, int index);

    // ---- Refreshes other subsystems call ---------------------------------------------------
    void ShowSettingsInProperties();
    void ShowTierSettings();
    // Writes the die data and tier boxes and chooses the option buttons and check boxes again
    // from the design (no other effect), so that a change made by a command shows in the open
    // window.
    void refreshValues();
    void ShowPadValues(int pad);
    // The pad whose values the pad page shows, or -1. It follows the pad when Pads is
    // reordered (a flip, a fan-out, an export sorts them by side).
    int shownPad();
    // The net list view lists a net's connections: its node is chosen and its page shown.
    // False when the window is not loaded or has no node for the net.
    bool ShowNetConnections(const QString &net);
    // The window became active: the option and window captions from the language file.
    void FormActivate();
    // The tree, the values and the page shown follow the design as it is now.
    bool follow() override;

    // ---- Commits ------------------------------------------------------------------------------
    // The one commit of a text box's value (Enter, focus leaving, or a command). Returns false
    // when the value is refused: the box then shows the stored value again, nothing is
    // stored or logged, and the person hears a beep. An unchanged value commits nothing and
    // is not refused.
    bool commitBox(PropBox box, int index, const QString &text);
    // A pad page value of the given pad, as if that pad were shown: what a replayed line does.
    bool commitPadBox(int pad, int index, const QString &text);
    // Enter in a box: commits it and names the box the focus goes to next (the tree when
    // "Tree"; empty when the page does not show it).
    struct FocusTarget {
        PropEditorKind kind = PropEditorKind::Text;
        PropBox box = PropBox::Tin;
        int index = -1;  // -1: the tree
    };
    FocusTarget nextFocus(PropBox box, int index) const;

    // A mouse release over an option button, a check box; a button click; a component choice.
    void Opt0_MouseUp(int index);
    void TierCk1_MouseUp(int index);
    // False when the button did not do its work (a cancelled dialog, a program path not stored).
    bool Cmd0_Click(int index);
    void Combo1_Click(const QString &text);
    // Stores a helper program's path given by a command (PROPWP, PROPADOBE, PROPXP): the file
    // must exist. Logs its line and marks the path as set by a command.
    bool setProgramPath(int button, const QString &path);
    void markSetByCommand(const QString &path);
    QString dialogFile;           // the file dialog's file name, kept from one use to the next
    // Whether a program may start now: a helper path that a command set is never started
    // from a script (the person starts it from the menus, or sets it in this window first).
    // confirmStart says why not in a message; startRefusal gives why not, for the start's own
    // message, and is empty when it may start.
    bool confirmStart(const QString &program);
    QString startRefusal(const QString &program) const;

    // ---- What the window asks of the rest of the program -----------------------------------
    struct Actions {
        std::function<void()> toggleOriginCenter, setOneDecimal, setTwoDecimals, setThreeDecimals;
        std::function<void()> toggleClickAndDrag, toggleDynamicSnap, toggleLoadLast, toggleToolTips,
            togglePadColorCode;
        std::function<void()> clearHistory, openProject, loadNetList, loadDiePicture, loadPinList;
        std::function<void()> selectComponent; // the main window's component click
        std::function<void()> showTargetReport;
        std::function<void(int)> setAssignKey; // chooses the pad key on the tier assignment dialog
        std::function<bool()> flipDie;         // FlipDieCommand; false when it could not flip
        std::function<void()> snapAll;         // SnapToTier of every pad, then the batch snap
        std::function<int()> dieTab;           // SST0: 0 die tab, 1 wire-bond tab
        std::function<int()> outerTab;         // SST1: 0 net list, 1 die view
        std::function<bool()> sdPropMode;      // the stacked device editor's properties mode
        std::function<void()> closed;          // the window closed, however it was
    } actions;
    // Text widths in twips for the option buttons' captions (the window measures them).
    std::function<int(const QString &)> textWidth;

    // Button geometry inside the frames (twips): as the window is created, then as the pages set it.
    std::array<int, 66> optLeft{}, optWidth{};

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    ProgramState &st() { return services_.state; }
    const ProgramState &st() const { return services_.state; }
    void expandOrCollapse(const QString &key, bool expand);
    void showPageOfKey(const QString &key, bool click);
    void resetPage(int rows, int cols);
    void setRows(int rows);
    void applyFormat(const QString &format);
    void setCell(int row, int col, const QString &text);
    void setColour(int row, int col, PropCellColour colour);
    PropEditor &addEditor(PropEditorKind kind, int row, int index);
    void addText(int row, PropBox box, int index, bool readOnly = false, int col = 1);
    // How a page places the buttons inside a frame: by their captions' widths, not at all (as
    // the window was created), or each where the one before it ends.
    enum class OptLayout { Captions, Design, Chained };
    void addOptions(int row, int frame, std::vector<int> buttons, OptLayout layout = OptLayout::Captions,
                    int thirdGap = 100);
    void addCheck(int row, int index);
    void addButton(int row, int index);
    void addCombo(int row);
    QString header(const QString &procedure, const QString &builtIn) const;
    void choose(int index);                     // by program: commits nothing
    void chooseTierOptions();                   // style, type, shape, orientation, ends
    void itemPage(const QString &key, const QString &caption);
    // select: the net's pads and its line in the net-list view chosen too, as a click does.
    void netPage(const QString &net, bool singleNodeNets, bool select = true);
    void componentRows(const QString &caption, bool partPage);
    const Tier *tierPage(int t, const char *procedure, int rows, const char *labels);
    void rebuildPadNodesIfStale();
    bool treeStale() const;
    void rebuildTreeKeepingPage();
    // The page of the node shown, taken again from the design where it differs: false when it
    // shows what it showed.
    bool followPage();
    bool followPadPage();
    // The pad page's rows and editors for one pad (nothing else: no selection, no redraw).
    void padGrid(int pad);
    // The project node's caption: the file Save writes, or "Top" without one.
    QString projectNodeCaption() const;
    // The Project page's rows of the work folder and the files of the design; true when one of
    // them changed.
    bool showDesignFiles();
    void rememberShownPad(int pad);
    void markSelectedPadNodes();
    bool commitDieData(int index, const QString &text);
    bool commitTierValue(int index, const QString &text);
    bool commitPadData(int index, const QString &text);
    bool refuse(PropBox box, int index);
    void redraw();

    // The node whose page the grid shows (a pad's page however it came there: padPage_).
    QString pageKey_;
    bool padPage_ = false;
    // What the window was last told to show.
    struct Shown {
        int tree = -1, page = -1;
        std::array<QString, 45> tin;
        std::array<QString, 4> dd;
        std::array<QString, 17> pd;
        std::array<bool, 66> opt{};
        std::array<bool, 5> checks{};
        QStringList comboList;
        QString comboText;
        std::vector<int> marked;
        QStringList expanded;
        QString selected, root;
        bool operator==(const Shown &) const = default;
    } shown_;
    // The pad the values were last written for, and what identifies it when Pads is reordered.
    int valuesPad_ = -1;
    QString valuesPadName_;
    float valuesPadY_ = 0, valuesPadWbpX_ = 0, valuesPadWbpY_ = 0, valuesPadX_ = 0;
};

} // namespace tess
