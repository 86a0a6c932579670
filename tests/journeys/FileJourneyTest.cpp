#include "support/JourneyDriver.h"

#include <QFile>

namespace tess::test {
namespace {

using FileJourney = Journey;

TEST_F(FileJourney, SaveAsWritesTheProjectUnderItsNewName)
{
    d.start();
    d.answerFile(d.work("Renamed.prj"));
    d.menu({"File", "Save", "Save Project as"});
    EXPECT_TRUE(QFile::exists(d.work("Renamed.prj")));
    EXPECT_EQ(d.state().CurrentProjectFile, d.work("Renamed.prj"));
    EXPECT_TRUE(d.runLog().contains("FSPA>FileSaveProjectAs=" + d.work("Renamed.prj")));
    d.screenshot(&d.mainWindow(), "saved-as");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
