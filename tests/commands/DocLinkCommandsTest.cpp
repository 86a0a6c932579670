/*
 * Runs the URL command lines against a fixture and checks, for each, the returned success, the
 * lines added to the history and the resulting links or window state. The controller works on the
 * fixture's own state, so links changed by a command can be read straight from state.DocLinks.
 * Refused or idle lines must leave the history as it was, since a logged line is meant to be
 * replayed.
 */
#include "commands/CommandFixture.h"

#include "language/DocLinks.h"
#include "language/TTmpController.h"
#include "language/URLController.h"
#include "mainwin/MainController.h"

using namespace tess;
using namespace tess::test;

namespace {

class DocLinkCommandsTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The hook captures this but is stored in mc, a member of the same fixture, so it cannot
        // outlive what it points to.
        mc.actions.updateDoc = [this] { mc.ttmp().UpdateDoc(); };
        interp.context().provide(&mc);
    }
    MainController mc{state, prompter};
};

TEST_F(DocLinkCommandsTest, URLOpensTheDocumentationWindowOnlyWithoutAnArgument)
{
    state.DocLinks = {{"DS", "http://x/ds.pdf", "rev A"}};
    const int before = int(history().size());
    // Success alone proves nothing here: with an argument the command returns true yet neither
    // logs nor shows the window.
    ASSERT_TRUE(run("URL=whatever it says"));
    EXPECT_EQ(history().size(), before);
    EXPECT_FALSE(mc.ttmp().visible);

    ASSERT_TRUE(run("URL"));
    EXPECT_EQ(history().last(), "URL>URLDocumentLinks");
    EXPECT_TRUE(mc.ttmp().visible);
    EXPECT_EQ(mc.ttmp().docText, "DS  - http://x/ds.pdf\r\n    * rev A\r\n");
}

TEST_F(DocLinkCommandsTest, URLCancelClosesTheLinkDialogWhoseUnloadLogs)
{
    const int before = int(history().size());
    ASSERT_TRUE(run("URLCANCEL"));
    EXPECT_EQ(history().size(), before) << "no dialog loaded: nothing to close";

    mc.url().load();
    mc.url().LK = {"T", "http://x", ""};
    ASSERT_TRUE(run("URLCANCEL=any"));
    EXPECT_FALSE(mc.url().loaded);
    EXPECT_TRUE(mc.url().result.Link.isEmpty());
    // Comparing all lines added since before also catches a second line, as if both command and
    // unload had logged.
    EXPECT_EQ(history().mid(before), QStringList{"URLCANCEL>URLDocumentLinksCancel"});
    EXPECT_EQ(runLog().last(), "URLCANCEL>URLDocumentLinksCancel");
}

// The lines the Documentation window logs for its changes replay them on the links.
TEST_F(DocLinkCommandsTest, AddEditAndRemoveLinesChangeTheLinksAndRefuseWhatTheWindowNeverStores)
{
    ASSERT_TRUE(run("URL"));
    ASSERT_TRUE(run("URLADD>URLDocumentLinkAdd=DS\thttp://x/ds.pdf\trev A"));
    // Tabs separate title, link and comment, so blanks survive in the path; the trailing tab
    // leaves the comment empty.
    ASSERT_TRUE(run("URLADD=Pins\tD:/My Designs/pins.csv\t"));
    ASSERT_TRUE(run("URLEDIT=1\tDS\thttp://x/ds2.pdf\trev B, final"));
    ASSERT_EQ(state.DocLinks.size(), 2u);
    EXPECT_EQ(state.DocLinks[0].Link, "http://x/ds2.pdf");
    EXPECT_EQ(state.DocLinks[0].Comment, "rev B, final");
    EXPECT_EQ(state.DocLinks[1].Link, "D:/My Designs/pins.csv"); // blanks and case kept
    EXPECT_EQ(mc.ttmp().docText, DocListText(state.DocLinks)) << "the open window shows them";
    EXPECT_EQ(history().last(), "URLEDIT>URLDocumentLinkEdit=1\tDS\thttp://x/ds2.pdf\trev B, final");

    const int before = int(history().size());
    // Positions count from 1, so with two links both 0 and 3 are out of range.
    for (const char *refused : {"URLADD", "URLADD=NoLink", "URLADD=\thttp://no/title", "URLEDIT=3\tT\thttp://x\t",
                                "URLEDIT=0\tT\thttp://x\t", "URLEDIT=1", "URLREMOVE=3", "URLREMOVE=x"})
        EXPECT_FALSE(run(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(history().size(), before);

    ASSERT_TRUE(run("URLREMOVE=1"));
    ASSERT_EQ(state.DocLinks.size(), 1u);
    // Removal shifts later links down: Pins, formerly 2, is now 1, so replay depends on line
    // order.
    EXPECT_EQ(state.DocLinks[0].Title, "Pins");
    EXPECT_EQ(history().last(), "URLREMOVE>URLDocumentLinkRemove=1");
}

} // namespace
