#pragma once

#include "viewer/ViewerModel.h"

#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace vantrel {

// The wire list window without its widgets: one line per wire with its mark, the group buttons.
// While the window is shown the scene draws the marked wires only.
class WireListController {
public:
    explicit WireListController(const ViewModel &model) : model_(model) {}

    struct Line {
        QString text;
        bool marked = false;
    };
    std::vector<Line> PL;
    std::array<bool, 9> CmdEnabled{};
    bool ShiftHeld = false, CtrlHeld = false;
    bool visible = false;

    // Asked for after every change of the marks: rebuild and repaint the scene.
    std::function<void()> rebuildScene;

    // Fills the list and the buttons from the wire list and shows the window.
    void DoWireList();
    // The modifiers of a key event: Shift alone, Ctrl alone, or neither.
    void setModifiers(bool shift, bool ctrl, bool alt);
    // 0-3 tiers, 4 stitches, 5 power, 6 ground, 7 signal, 8 clear.
    void Cmd_Click(int index);
    // A line marked or unmarked by hand; the scene follows.
    void mark(int line, bool marked);
    void mouseReleased() { changed(); }
    void activated() { changed(); }
    void closed();

    // The scene's filter while the window is shown: the names on marked lines.
    QSet<QString> markedNames() const;

private:
    bool inGroup(int index, const WireListEntry &e) const;
    void changed();

    const ViewModel &model_;
};

} // namespace vantrel
