// The viewer's own windows stay above the viewer: maximised, a click into its scene leaves the
// setup (a window without an owner), the wire list, the help and the About box shown over it;
// the wire list shows its names whole.
// (The test that runs these journeys under openbox is the one that shows it.)
#include "support/ViewerJourney.h"

#include "viewer/ui/SceneView.h"
#include "viewer/ui/ViewerWindow.h"

namespace tess::test {
namespace {

TEST_F(ViewerJourney, SecondaryWindowsStayAboveTheMaximisedViewer)
{
    vantrel::ViewerWindow &w = startViewer({sampleKld()});
    d.maximiseWindow(&w);
    const struct {
        QStringList item;
        const char *caption;
    } windows[] = {
        {{"Wire Bond Setup"}, "Wire Bond Setup"},
        {{"Wire List"}, "Wire List"},
        {{"Help", "Navagation"}, "Navigation Help"},
        {{"Help", "About"}, "About"},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.caption);
        d.popupMenu(&view(), view().rect().center(), c.item);
        QWidget *shown = d.window(QString::fromLatin1(c.caption));
        // A corner of the scene that the window leaves free.
        const QRect r = view().rect().adjusted(8, 8, -8, -8);
        QPoint beside(-1, -1);
        for (const QPoint p : {r.topLeft(), r.bottomLeft(), r.topRight(), r.bottomRight()})
            if (!shown->frameGeometry().contains(view().mapToGlobal(p))) {
                beside = p;
                break;
            }
        ASSERT_NE(beside, QPoint(-1, -1)) << "the window covers the whole scene";
        d.clickWidget(&view(), beside);
        EXPECT_EQ(d.coveredBy(shown), QString()) << "after a click in the scene";
        EXPECT_EQ(d.cutItems(shown).join(QLatin1Char('\n')), QString()) << "a list's names are whole";
        d.closeWindow(shown);
    }
}

} // namespace
} // namespace tess::test
