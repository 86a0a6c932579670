#include "commands/CommandFixture.h"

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
        mc.actions.updateDoc = [this] { mc.ttmp().UpdateDoc(); };
        interp.context().provide(&mc);
    }
    MainController mc{state, prompter};
};

TEST_F(DocLinkCommandsTest, URLOpensTheDocumentationWindowOnlyWithoutAnArgument)
{
    state.DocLinks = {{"DS", "http://x/ds.pdf", "rev A"}};
    const int before = int(history().size());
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
    EXPECT_EQ(history().mid(before), QStringList{"URLCANCEL>URLDocumentLinksCancel"});
    EXPECT_EQ(runLog().last(), "URLCANCEL>URLDocumentLinksCancel");
}

} // namespace
