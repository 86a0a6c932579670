#include "support/ToolWindowWays.h"

namespace tess::test {
namespace {

using ToolWindowsJourney = Journey;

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
