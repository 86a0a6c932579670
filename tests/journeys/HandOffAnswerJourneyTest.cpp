// The spreadsheet hand-off's question "Update Database?" answered in the window is in its
// logged line: the replay reads the table back where the person said Yes, and leaves the design
// where the person said No or Cancel, on the die tab and on the wire-bond tab.
#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace tess::test {
namespace {

using HandOffAnswerJourney = Journey;

// Where every pad and its bond pad stand: what reading the table back changes (its numbers
// have the precision shown; on the wire-bond tab the bond pads of pads without a tier go).
std::vector<float> padPlaces(const ProgramState &s)
{
    std::vector<float> out;
    for (const DiePad &p : s.Pads)
        out.insert(out.end(), {p.X, p.Y, p.WBPX, p.WBPY});
    return out;
}

TEST_F(HandOffAnswerJourney, TheAnswerToUpdateDatabaseIsLoggedAndReplayed)
{
    // A spreadsheet that takes the file and leaves it as it is, named by the settings of the
    // person's program folder (and the replay's), as one chosen in an earlier session.
    QTemporaryDir tools;
    const QString sheet = QDir::cleanPath(tools.path()) + QStringLiteral("/sheet");
    {
        QFile f(sheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    d.addHomeFile(QStringLiteral("Tessaline.ini"),
                  ("ExcelPath=" + sheet + "\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
                                          "PicturePath=NONE\r\nPowerPointPath=NONE\r\n")
                      .toUtf8());
    d.start();
    // Numbers of one decimal in the table: read back, it moves a pad off that grid onto it.
    d.menu({"Options", "Precision", "0.0"});

    const struct {
        const char *tab;
        const char *answer;
        bool readBack;
    } cases[] = {
        {"Die", "No", false},       {"Die", "Cancel", false},       {"Die", "Yes", true},
        {"Wire Bond", "No", false}, {"Wire Bond", "Cancel", false}, {"Wire Bond", "Yes", true},
    };
    bool shot = false;
    int saved = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tab) + ", " + c.answer);
        d.clickTab(nullptr, QLatin1String(c.tab));
        d.command("DPX=7 123.456");
        const std::vector<float> before = padPlaces(d.state());
        d.onDialog("the question Update Database?", [&](QWidget *dlg) {
            EXPECT_TRUE(JourneyDriver::dialogText(dlg).contains("Update Database?"));
            if (!shot)
                d.screenshot(dlg, "update-database");
            shot = true;
            d.click(dlg, QLatin1String(c.answer));
        });
        d.menu({"File", "Export", "to Excel"});
        d.expectDialogsAnswered();
        EXPECT_EQ(d.runLog().last(), "FE2XL>FileExportToExcel=\"" + d.home("DieData.csv") + "\" Update=" + c.answer);
        EXPECT_EQ(padPlaces(d.state()) != before, c.readBack);
        // Each answer's design saved: the replay must save the same.
        d.command(QStringLiteral("FSPA=") + d.work(QStringLiteral("answered-%1.prj").arg(++saved)));
    }
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
