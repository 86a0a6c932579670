#pragma once

// Each tool window of Tessaline as a person opens it (its menu item, or its command where it
// has none) and the Cancel button that closes it (none: its close box does), for the journeys
// that walk through all of them.
#include "support/JourneyDriver.h"

#include <functional>
#include <vector>

namespace tess::test {

struct ToolWindowWay {
    const char *form;
    std::function<void(JourneyDriver &)> open;
    const char *cancel = nullptr;
    bool escCloses = false; // the manual renumbering's window goes with its die view tool
    bool modal = false;     // the automatic renumbering's window: closed while it is open
};

// Opens a window by a menu item, with a tab shown first (the die tools' items are enabled on the
// die tab, the wire-bond tools' on the other), or by a command typed into the command box.
inline std::function<void(JourneyDriver &)> byMenu(const QString &tab, const QStringList &path)
{
    return [tab, path](JourneyDriver &d) {
        if (!tab.isEmpty())
            d.clickTab(nullptr, tab);
        d.menu(path);
    };
}

inline std::function<void(JourneyDriver &)> byCommand(const QString &line)
{
    return [line](JourneyDriver &d) { d.command(line); };
}

inline std::vector<ToolWindowWay> toolWindowWays()
{
    const auto menu = byMenu;
    const auto command = byCommand;
    return {
        {"Assign", menu("Wire Bond", {"Tools", "Tier Assignment"}), "Cancel"},
        {"Attach", menu("Wire Bond", {"Tools", "Die Attach"}), "Cancel"},
        {"FanOut", menu("Wire Bond", {"Tools", "Fan Out"}), "Cancel"},
        {"InputDat", command("ID"), "Cancel"},
        {"Prop", menu({}, {"Properties"})},
        {"Renum",
         [](JourneyDriver &d) {
             d.clickTab(nullptr, "Die");
             d.onDialog("the Auto Renumber window", [&d](QWidget *w) {
                 d.key(w, Qt::Key_Escape);
                 EXPECT_TRUE(w->isVisible()) << "Esc closed it";
                 d.closeWindow(w);
             });
             d.menu({"Tools", "Renumber Pads", "Auto"});
         },
         nullptr, false, true},
        {"RenumMan", menu("Die", {"Tools", "Renumber Pads", "Manual"}), nullptr, true},
        {"StepRep",
         [](JourneyDriver &d) {
             d.clickTab(nullptr, "Die");
             d.answerMessage("Select Source Die Pad", "OK");
             d.menu({"Tools", "Step and Repeat"});
             d.mouseClick(d.padPixel("7"));
         },
         "Cancel"},
        {"SplitJoin", menu({}, {"Tools", "Split / Join"})},
        {"TTmp", menu({}, {"File", "Document Links"})},
        {"BondSite", menu("Wire Bond", {"Add-ons", "Advanced Tools", "Bond Site Editor"})},
        {"SplitRing", menu("Wire Bond", {"Add-ons", "Advanced Tools", "Split Ring Editor"})},
        {"Stacked", menu("Wire Bond", {"Add-ons", "Advanced Tools", "Stacked Device Editor"})},
        {"Qed", menu({}, {"Tools", "Quick Edit"})},
        {"DXFselect", command("DXFSU"), "Cancel"},
    };
}

// Closes a tool window as the person does: by its Cancel button, or its close box; the manual
// renumbering's window by Esc typed where `escInto` is (the window itself when null, or the die
// view, whose tool ends with it).
inline void closeToolWindow(JourneyDriver &d, const ToolWindowWay &way, QWidget *window, QWidget *escInto = nullptr)
{
    if (way.escCloses)
        d.key(escInto ? escInto : window, Qt::Key_Escape);
    else if (way.cancel)
        d.click(window, QLatin1String(way.cancel));
    else
        d.closeWindow(window);
}

} // namespace tess::test
