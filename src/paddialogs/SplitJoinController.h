#pragma once

#include "core/ToolWindowController.h"

#include <QStringList>

#include <vector>

namespace tess {

// The "CBP Split and Join" window: cuts the chosen die pad into segments and joins them back.
// The window shows these values and calls these handlers; the commands SJ.. drive them too.
class SplitJoinController : public ToolWindowController {
public:
    explicit SplitJoinController(Services services);

    // Controls.
    QStringList PinLst;      // one entry per distinct pad name
    QString PinLstText;      // the combo box's text
    int PinLstIndex = -1;    // the chosen entry, -1 none
    QString SegmentCount;
    bool Merge = false;
    bool MergeEnabled = true;
    QString Indx;            // index in Pads of the chosen pad's first segment

    // Fills PinLst from Pads, each name once, in table order.
    void FillList();
    // The list names the pads as they are now.
    bool follow() override;
    // The choice of an entry (the list's click, or the program setting the chosen entry).
    void SelectSplitJoinPad();
    // Chooses entry `index` (or none for -1) as the program does: the text follows, and the
    // choice handler runs for an entry.
    void SetChosenEntry(int index);
    // An entry chosen with the mouse: chosen as the program does, and logged as Enter logs
    // it, since the choice marks the pads that later lines act on.
    void ListClick(int index);
    // Enter released in the list: the first entry naming the typed pad is chosen and logged.
    void ListEnter();
    // 0 Split, 1 Join.
    void HandleSplitJoinButton(int index);
    // Whether Split, with the list text, the pad at `pad` and the count text given, cuts a pad
    // (and logs), and whether Join joins one: what the buttons act on, asked before a command
    // line sets the controls, so that a line that would cut or join nothing can be refused
    // before it changes anything.
    bool SplitCuts(int pad, const QString &listText, const QString &count) const;
    bool JoinJoins(int pad, const QString &listText) const;
    // The pad the list's click chooses for a list text: the first whose name names the same
    // pad, else the pad chosen before (Indx).
    int PadChosenBy(const QString &listText) const;
    // The pad the buttons act on: the chosen one (Indx), taken again as the first segment of
    // its pad, as the pads may have been put in another order since the choice.
    int ButtonPad() const;
    // The segment count box.
    void SegmentCountFocusIn();
    void SegmentCountFocusOut();
    // Where Enter in the box sends the focus: 0 the Split button, 1 Join.
    int SegmentCountEnter();
    void CommitSegmentCount();
    // The mouse released over the merge check box (after its click changed Merge).
    void MergeMouseUp();

    // The window shows the values again.
    std::function<void()> changed;

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    std::vector<QString> followedNames_; // the pads' names when the list last followed them
    void notify();
    static QString normaliseCount(const QString &text);
    // The segment count box as the buttons rewrite it: empty or 0 becomes 1.
    static QString buttonCount(const QString &text);
    bool namesPad(int pad, const QString &listText) const;
};

} // namespace tess
