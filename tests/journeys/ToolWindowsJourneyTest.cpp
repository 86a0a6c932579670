#include "support/JourneyDriver.h"

#include <functional>
#include <vector>

namespace tess::test {
namespace {

using ToolWindowsJourney = Journey;

// Each tool window as a person opens it (its menu item, or its command where it has none)
// and the Cancel button that closes it (none: its close box does).
struct ToolWindowWay {
    const char *form;
    std::function<void(JourneyDriver &)> open;
    const char *cancel = nullptr;
    bool escCloses = false; // the manual renumbering's window goes with its die view tool
    bool modal = false;     // the automatic renumbering's window: closed while it is open
};

std::vector<ToolWindowWay> toolWindowWays()
{
    // The die tools' items are enabled on the die tab, the wire-bond tools' on the other.
    auto menu = [](QString tab, QStringList path) {
        return [tab, path](JourneyDriver &d) {
            if (!tab.isEmpty())
                d.clickTab(nullptr, tab);
            d.menu(path);
        };
    };
    auto command = [](QString line) { return [line](JourneyDriver &d) { d.command(line); }; };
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

// Every tool window opened after every tool window (itself too) was opened and closed, in one
// program: one walk through the windows that takes each ordered pair once. Esc in a window
// leaves it open; the windows are closed by turns with their Cancel button and their close box.
TEST_F(ToolWindowsJourney, EveryWindowOpensAfterEveryOtherWasClosed)
{
    d.start();
    const std::vector<ToolWindowWay> ways = toolWindowWays();
    const int n = int(ways.size());
    std::vector<int> nextOf(size_t(n), 0), stack{0}, walk;
    while (!stack.empty()) {
        const int v = stack.back();
        if (nextOf[size_t(v)] < n) {
            stack.push_back(nextOf[size_t(v)]++);
        } else {
            walk.push_back(v);
            stack.pop_back();
        }
    }
    ASSERT_EQ(walk.size(), size_t(n * n + 1));

    bool byButton = true;
    for (size_t i = 0; i < walk.size(); ++i) {
        const ToolWindowWay &way = ways[size_t(walk[i])];
        SCOPED_TRACE(std::string("opening ") + way.form + (i ? std::string(" after ") + ways[size_t(walk[i - 1])].form : ""));
        way.open(d);
        if (way.modal) {
            ASSERT_FALSE(d.isShown(way.form));
            continue;
        }
        QWidget *w = d.window(way.form);
        if (way.escCloses) {
            d.key(w, Qt::Key_Escape);
        } else {
            d.key(w, Qt::Key_Escape);
            ASSERT_TRUE(d.isShown(way.form)) << "Esc closed it";
            if (way.cancel && byButton)
                d.click(w, way.cancel);
            else
                d.closeWindow(w);
            byButton = !byButton;
        }
        ASSERT_FALSE(d.isShown(way.form));
    }
    d.screenshot(&d.mainWindow(), "after-the-walk");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
