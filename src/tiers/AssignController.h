#pragma once

#include "core/ToolWindowController.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace tess {

struct ProgramState;

// One entry of a list of the Tier Assignment window.
struct AssignEntry {
    QString text;
    bool selected = false;
    // A key the component does not connect: shown with a "*" before it and never moved. A net
    // may begin with "*" itself, so the mark is this flag, not the text.
    bool marked = false;
};

// The "Tier Assignment" window: every die pad is one entry, named by its pad name, package
// pin or net, in the unassigned list or in one of the four tier lists; moves between lists,
// the ">>" split over the checked tiers, Apply (the lists into the pads, then a snap of all
// bond pads), Reset, the key option and the component box. The window in ui/ shows these
// values and calls the handlers; the command executors set the values and call the same.
class AssignController : public ToolWindowController {
public:
    explicit AssignController(Services services)
        : ToolWindowController(services, QStringLiteral("Assign"), QStringLiteral("Tier Assignment"), true)
    {
    }

    static constexpr int ListCount = 6;   // 0 unassigned, 1..4 tiers, 5 the net list listing
    static constexpr int ButtonCount = 25; // 0..19 moves, 20 Apply, 21 Reset, 23 ">>", 24 Cancel
    static constexpr int Apply = 20, Reset = 21, Split = 23, Cancel = 24;
    // Source and destination list of move button 0..19.
    static std::pair<int, int> MovePair(int button);
    static QString ButtonCaption(int button);

    // ---- The values of the controls ------------------------------------------------------
    std::array<std::vector<AssignEntry>, ListCount> Lst;
    std::array<bool, ListCount> LstEnabled{true, true, true, true, true, true};
    std::array<bool, ButtonCount> CmdEnabled{};
    int Opt = 0; // key option: 0 "Pin", 1 "Pkg Pin", 2 "Net"
    QStringList Parts; // the component box, sorted
    QString PartsText;
    bool Auto = true;
    std::array<bool, 4> SplitBox{false, false, true, true};

    // Captions and tool tips of the controls, from the language tables when the window
    // becomes active. Empty texts keep the built-in caption.
    struct Texts {
        QString form;
        std::array<QString, 3> opt;
        QString autoBox;
        std::array<QString, 4> split;
        std::array<QString, ButtonCount> cmd;
        std::array<QString, 2> label; // "Pin List", "Net List"
        std::array<QString, ListCount> lst;
        QString parts;
    };
    Texts Captions, ToolTips;
    // The window became the active window: captions, and tool tips while they are on.
    void Activated();

    // ---- Handlers -------------------------------------------------------------------------
    void HandleTierAssignButton(int index);
    // Moves the selected, unmarked entries and logs their names; moving nothing logs nothing.
    // Returns how many names moved.
    int CleanLst(int source, int destination);
    void CleanLstAll(int source, int destination);
    void SortLst(int list);
    void UpdateCmdEnables();
    void HandleTierKeyOption(int index);
    void SelectTierComponent();
    void LoadTierLists();
    QString GetSide(int entry) const;
    // What the mouse-up of a control logs (after its click has run).
    void OptMouseUp(int index);
    void AutoMouseUp();
    void SplitMouseUp(int index);
    void CmdMouseUp(int index);
    void NetListMouseUp();
    // Esc in the window: the die view's common cancel.
    void KeyEscape() { cancelTool(false); }

    // Gives every pad the type of its tier (none for a pad without tier).
    static void UpdateTierType(ProgramState &state);
    // The key of a pad under a key option.
    static const QString &PadKey(const struct DiePad &pad, int option);

    // The window shows the values again (after a handler or a command changed them).
    std::function<void()> refreshWindow;
    void Changed()
    {
        if (refreshWindow)
            refreshWindow();
    }

    // ---- What the window asks of others (set by the program) ------------------------------
    std::function<void()> getEdges;             // edge letters and side order of Pads
    std::function<void()> showTargetReport;     // main window's net-list view "Target"
    std::function<void()> selectComponent;      // main window's component choice (logs unless CalledByCode)
    std::function<void()> loadNetList;          // File > Load > Net List
    std::function<void()> showSettingsInProperties;
    // The main window's component box: its list and its text.
    std::function<QStringList()> mainParts;
    std::function<QString()> mainPartsText;
    std::function<void(const QString &)> setMainPartsText;

    // The lists follow the design when the pads they were filled from changed since; the
    // buttons and lists follow the tiers made active or not.
    bool follow() override;

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    // LoadTierLists without showing the window; quiet: without a question or a message, and
    // without starting a net list load where none is loaded.
    void fillTierLists(bool quiet);
    // What the lists were last filled from, or what the pads were last given by Apply.
    struct Filled {
        int opt = -1;
        QString netList, part;
        QStringList parts;
        std::vector<QString> keys, tiers;
    } filled_;
    void noteFilled();
    bool filledFromDesign() const;
    void ApplyLists();
    // The ">>" deal; returns how many names it dealt.
    int SplitDistribution();
    std::vector<int> checkedSplitTiers() const;
};

} // namespace tess
