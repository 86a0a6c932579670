#include "CommandFixture.h"

#include "core/Services.h"
#include "paddialogs/InputDatController.h"

using namespace tess;
using tess::test::CommandFixture;

using OptionCommandsTest = CommandFixture;

TEST_F(OptionCommandsTest, DieOriginChoosesTheDialogOptionOnly)
{
    Services sv{state, prompter, view};
    InputDatController dialog(sv);
    interp.context().provide(&dialog);

    ASSERT_TRUE(run(QStringLiteral("IDO=L")));
    EXPECT_EQ(dialog.Org, 0);
    EXPECT_EQ(history(), (QStringList{"IDO>DieOrigin=LLC", "IDO>InputDataOrigin=LLC"}));
    // Already LLC: only the command's own line.
    ASSERT_TRUE(run(QStringLiteral("IDO>DieOrigin=Lower")));
    EXPECT_EQ(history().size(), 3);
    EXPECT_EQ(history().last(), "IDO>DieOrigin=LLC");
    ASSERT_TRUE(run(QStringLiteral("ido=c")));
    EXPECT_EQ(dialog.Org, 1);
    EXPECT_EQ(history().last(), "IDO>InputDataOrigin=Center");

    const int lines = history().size();
    for (const char *bad : {"IDO", "IDO=X", "IDO=C L", "IDO=(C)"})
        EXPECT_FALSE(run(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(history().size(), lines);
}
