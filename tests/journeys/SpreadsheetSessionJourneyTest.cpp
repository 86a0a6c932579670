// Sessions with the spreadsheet: chosen in the Properties window or named by a typed line, it
// opens the hand-off file, the person edits the table there and answers "Update Database?".
// The run log carries what came back, so that it replays headless in a fresh copy with another
// program folder to the same files, and the replay starts no spreadsheet.
#include "support/JourneyDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tess::test {
namespace {

using SpreadsheetSessionJourney = Journey;

// A stand-in spreadsheet in a folder of the test's own: started on the hand-off file, it edits
// the table as the sed script beside it says (as a person would, saving it with its CR-LF
// line ends), counts its starts, and then says it has saved the table.
class StandInSpreadsheet {
public:
    StandInSpreadsheet()
    {
        QFile f(path());
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\n"
                    "n=$(cat \"$0.starts\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$0.starts\"\n"
                    "sed -i -f \"$0.sed\" \"$1\"\n"
                    "echo saved > \"$0.saved.$n\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QString path() const { return QDir::cleanPath(tools_.path()) + QStringLiteral("/sheet"); }
    // The edit the person makes at the next start.
    void willEdit(const QByteArray &sed)
    {
        QFile f(path() + QStringLiteral(".sed"));
        if (f.open(QIODevice::WriteOnly))
            f.write(sed + '\n');
    }
    int starts() const
    {
        QFile f(path() + QStringLiteral(".starts"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    }
    // The table of the n-th start is saved.
    bool saved(int n) const { return QFile::exists(path() + QStringLiteral(".saved.%1").arg(n)); }

private:
    QTemporaryDir tools_;
};

// The line the hand-off logs, up to its rows.
QString handOffLine(JourneyDriver &d, const char *answer)
{
    return "FE2XL>FileExportToExcel=\"" + d.home("DieData.csv") + "\" Update=" + answer;
}

// The hand-off from the File menu, the stand-in's edit awaited before the answer is clicked.
void handOff(JourneyDriver &d, StandInSpreadsheet &sheet, const char *answer, const QString &shot = {})
{
    const int start = sheet.starts() + 1;
    d.onDialog("the question Update Database?", [&](QWidget *dlg) {
        d.waitFor(QStringLiteral("the spreadsheet to save the table"), [&] { return sheet.saved(start); });
        EXPECT_TRUE(JourneyDriver::dialogText(dlg).contains("Update Database?"));
        if (!shot.isEmpty())
            d.screenshot(dlg, shot);
        d.click(dlg, QLatin1String(answer));
    });
    d.menu({"File", "Export", "to Excel"});
    d.expectDialogsAnswered();
    EXPECT_EQ(sheet.starts(), start);
}

// Row 4 of the table (the fifth line, after the header) gets the X 1234.5; row 5 the net EDITED.
const QByteArray kMovePad4 = R"(5s/^\([^,]*,[^,]*,[^,]*,\)[^,]*/\11234.5/)";
const QByteArray kRenameNetOfPad5 = R"(6s/^\(\([^,]*,\)\{8\}\)[^,]*/\1EDITED/)";

TEST_F(SpreadsheetSessionJourney, ChosenInPropertiesItsEditsComeBackAndReplay)
{
    StandInSpreadsheet sheet;
    d.start();
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.clickItem(prop, "System", "Tree");
    d.onDialog("the choice of a spreadsheet", [&](QWidget *dialog) { d.chooseFile(dialog, sheet.path()); });
    d.click(prop, "Cmd0(0)");
    EXPECT_EQ(d.state().ExcelPath, sheet.path());
    EXPECT_EQ(d.runLog().last(), "PROPXP>PropertiesExcelPath=" + sheet.path());
    d.screenshot(prop, "spreadsheet-chosen");
    d.closeWindow(prop);

    // On the die tab pad 4 is moved in the spreadsheet and read back: the design takes it, and
    // the line carries the row that came back.
    d.clickTab(nullptr, QStringLiteral("Die"));
    const float x = d.state().Pads[3].X;
    sheet.willEdit(kMovePad4);
    handOff(d, sheet, "Yes", QStringLiteral("update-database"));
    EXPECT_NE(d.state().Pads[3].X, x);
    EXPECT_TRUE(d.runLog().last().startsWith(handOffLine(d, "Yes") + " Rows=1-4 \"")) << d.runLog().last().toStdString();
    EXPECT_TRUE(d.runLog().last().contains("1234.5")) << d.runLog().last().toStdString();

    // On the wire-bond tab an edit answered No stays in the hand-off file, out of the design...
    d.clickTab(nullptr, QStringLiteral("Wire Bond"));
    sheet.willEdit(kRenameNetOfPad5);
    const QString net = d.state().Pads[4].Net;
    handOff(d, sheet, "No");
    EXPECT_EQ(d.state().Pads[4].Net, net);
    EXPECT_TRUE(d.runLog().last().startsWith(handOffLine(d, "No") + " Rows=1-5 \"")) << d.runLog().last().toStdString();

    // ... until the person imports that file: its line carries the rows it read, as no other
    // program folder holds the file.
    d.onDialog("the Import CSV dialog", [&](QWidget *dialog) { d.chooseFile(dialog, d.home("DieData.csv")); });
    d.menu({"File", "Import", "CSV"});
    d.expectDialogsAnswered();
    EXPECT_EQ(d.state().Pads[4].Net, "EDITED");
    EXPECT_TRUE(d.runLog().last().startsWith("FICSV>FileImportCSV=\"" + d.home("DieData.csv") + "\" Rows=\"*DiePad,"))
        << d.runLog().last().toStdString();
    d.screenshot(&d.mainWindow(), "read-back");

    // The replay, in a program folder without the person's settings, starts no spreadsheet and
    // leaves the same edited hand-off file there.
    d.finishAndReplay();
    EXPECT_EQ(sheet.starts(), 2);
}

TEST_F(SpreadsheetSessionJourney, NamedByATypedLineItsEditsComeBackAndReplay)
{
    StandInSpreadsheet sheet;
    d.start();
    d.command("PROPXP=" + sheet.path());
    EXPECT_EQ(d.state().ExcelPath, sheet.path());
    // Named by a line and started from the menu, which is the person's word; the answer and
    // the row that came back are logged.
    const float x = d.state().Pads[3].X;
    sheet.willEdit(kMovePad4);
    handOff(d, sheet, "Yes");
    EXPECT_NE(d.state().Pads[3].X, x);
    EXPECT_TRUE(d.runLog().last().startsWith(handOffLine(d, "Yes") + " Rows=1-4 \"")) << d.runLog().last().toStdString();
    // A line typed with its answer and rows stands for the spreadsheet: nothing is started.
    const QString line = d.runLog().last();
    d.command(QStringLiteral("FE2XL=") + line.mid(line.indexOf('=') + 1));
    EXPECT_TRUE(d.runLog().last().startsWith(handOffLine(d, "Yes") + " Rows=")) << d.runLog().last().toStdString();
    EXPECT_EQ(sheet.starts(), 1);
    d.finishAndReplay();
    EXPECT_EQ(sheet.starts(), 1);
}

} // namespace
} // namespace tess::test
