#include "commands/CommandFixture.h"
#include "exchange/ExchangeFixture.h"

#include "core/ScopedValue.h"
#include "exchange/Columns.h"
#include "exchange/ExchangeController.h"
#include "exchange/ReadBack.h"
#include "netlist/NetListController.h"
#include "paddialogs/InputDatController.h"
#include "support/BlockedName.h"
#include "support/OtherProgramAt.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace tess;

namespace {

class ExchangeCommands : public test::CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        exfix::makeDesign(state);
        state.DiePicFile.clear();
        state.PinList.clear();
        state.WorkFolder = dir.path() + QLatin1Char('/');
        state.ProjectPath = dir.filePath(QStringLiteral("chip.prj"));
        state.CurrentProjectFile = state.ProjectPath;
        exchange.hooks.startProgram = [this](const QString &program, const QStringList &args, QString *) {
            started << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            return startWorks;
        };
        interp.context().provide<ExchangeController>(&exchange);
    }

    QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The die data table of the design as an export writes it.
    QByteArray exportedTable()
    {
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        return exchange.ExportDieDataTo(path) ? readFile(path) : QByteArray();
    }

    // The spreadsheet started on the hand-off file, in which the person renames VDD VDD_EDITED.
    void editInTheSpreadsheet()
    {
        exchange.hooks.startProgram = [this](const QString &program, const QStringList &args, QString *) {
            started << program + QLatin1Char(' ') + args.join(QLatin1Char('|'));
            QByteArray table = readFile(args.value(0));
            table.replace("VDD", "VDD_EDITED");
            QFile f(args.value(0));
            f.open(QIODevice::WriteOnly);
            f.write(table);
            return true;
        };
    }

    ExchangeController exchange{Services{state, prompter, view}, dir.path()};
    QStringList started;
    bool startWorks = true;
};

} // namespace

TEST_F(ExchangeCommands, ExportKLDByNameAndBesideTheProject)
{
    ASSERT_TRUE(run(QStringLiteral("FEKLDA=out")));
    const QString out = dir.filePath(QStringLiteral("out.kld"));
    EXPECT_TRUE(readFile(out).startsWith("Keldmap File Version 3.1"));
    ASSERT_TRUE(run(QStringLiteral("FEKLDA")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("chip.kld"))));
    EXPECT_EQ(history(), QStringList({"FEKLDA>FileExportKLDAs=" + out,
                                      "FEKLDA>FileExportKLDAs=" + dir.filePath(QStringLiteral("chip.kld"))}));
    EXPECT_FALSE(state.FileFromCommand);
}

TEST_F(ExchangeCommands, AFailedExportShowsAMessageLogsNothingAndFails)
{
    state.ScaleX = 0;
    EXPECT_FALSE(run(QStringLiteral("FEKLDA=out")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.kld"))));
    EXPECT_EQ(prompter.count(QStringLiteral("message")), 1);
    EXPECT_TRUE(history().isEmpty());

    // The menu export likewise.
    prompter.files.push_back(dir.filePath(QStringLiteral("menu.kld")));
    exchange.ExportKLDCommand();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("menu.kld"))));
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(ExchangeCommands, MenuExportProposesTheProjectNameAndLogsTheChoice)
{
    const QString chosen = dir.filePath(QStringLiteral("chosen.kld"));
    prompter.files.push_back(chosen);
    exchange.ExportKLDCommand();
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.front().title, QStringLiteral("Export KLD Data"));
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(history(), QStringList({"FEKLDA>FileExportKLDAs=" + chosen}));
}

TEST_F(ExchangeCommands, ImportKLDReplaysToTheSameDesignAndLogsOnce)
{
    ASSERT_TRUE(run(QStringLiteral("FEKLDA=chip")));
    const QString kld = dir.filePath(QStringLiteral("chip.kld"));
    const std::vector<DiePad> before = state.Pads;
    for (DiePad &p : state.Pads)
        if (!p.SDPad) // stacked-die pads are not read back
            p.X1 += 50;
    ASSERT_TRUE(run(QStringLiteral("FIKLD=") + kld));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(state.Pads[i].X1 / 10, before[i].X1 / 10, 0.001);
    EXPECT_EQ(history().last(), QStringLiteral("FIKLD>FileImportKLD=") + kld);
    EXPECT_EQ(history().count(QStringLiteral("FIKLD>FileImportKLD=") + kld), 1);
    EXPECT_FALSE(state.KLDFileFromCommand);
    EXPECT_FALSE(run(QStringLiteral("FIKLD=") + dir.filePath(QStringLiteral("missing.kld"))));
}

TEST_F(ExchangeCommands, ImportKLDRefusesAZeroScaleAndReportsSkippedRows)
{
    const QString kld = writeFile(QStringLiteral("bad.kld"),
                                  "CBP 1 2\r\nCBP 2 3\r\nCBP 99 0 0 CBP-NS 1 1 N T Rectangle\r\n");
    state.DieWidth = QStringLiteral("0");
    const std::vector<DiePad> before = state.Pads;
    // The handler reports; the import did not happen, so the command fails and logs nothing.
    EXPECT_FALSE(run(QStringLiteral("FIKLD=") + kld));
    EXPECT_EQ(state.Pads[0].X1, before[0].X1);
    ASSERT_EQ(prompter.count(QStringLiteral("message")), 1);
    EXPECT_TRUE(prompter.messages().first().contains(QLatin1String("no scale")));
    EXPECT_TRUE(history().isEmpty());

    state.DieWidth = QStringLiteral("1000");
    EXPECT_TRUE(run(QStringLiteral("FIKLD=") + kld));
    ASSERT_EQ(prompter.count(QStringLiteral("message")), 2);
    EXPECT_TRUE(prompter.messages().last().startsWith(QLatin1String("2 row(s)")));
    EXPECT_TRUE(prompter.messages().last().contains(QLatin1String("line 1:\nCBP 1 2")));

    EXPECT_EQ(history().size(), 1);

    // A file of nothing but such rows imports nothing: it is named, fails and logs nothing.
    const QString cut = writeFile(QStringLiteral("cut.kld"), "TECHNOLOGY Flip_Chip\r\nCBP 1 2\r\nCBP 2 3\r\n");
    EXPECT_FALSE(run(QStringLiteral("FIKLD=") + cut));
    EXPECT_EQ(prompter.messages().last(), "2 row(s) of " + cut + " could not be read and were skipped.\n"
                                          "The first is line 2:\nCBP 1 2");
    EXPECT_FALSE(state.Technology) << "nothing of it was read";
    EXPECT_EQ(history().size(), 1);

    state.Pads.clear();
    EXPECT_FALSE(run(QStringLiteral("FIKLD=") + kld));
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("No Database to Update"));
    EXPECT_EQ(history().size(), 1);
}

TEST_F(ExchangeCommands, ImportKLDThatReadsNothingLeavesPadBoxesAsTheyWere)
{
    // A box kept bottom up, as a stacked die's are: only an import that read its rows (and
    // logged its line) may order it, or the replay of the session differs.
    const QString kld = writeFile(QStringLiteral("pads.kld"), "CBP 1 2\r\nCBP 99 0 0 CBP-NS 1 1 N T Rectangle\r\n");
    const QString cut = writeFile(QStringLiteral("cut.kld"), "CBP 1 2\r\n");
    ASSERT_NE(state.Pads[0].Y1, state.Pads[0].Y2);
    std::swap(state.Pads[0].Y1, state.Pads[0].Y2);
    const std::vector<DiePad> before = state.Pads;
    struct Case {
        const char *what;
        std::function<bool()> import;
    };
    const Case cases[] = {
        {"no die scale", [&] {
             ScopedValue<QString> width(state.DieWidth, QStringLiteral("0"));
             return run(QStringLiteral("FIKLD=") + kld);
         }},
        {"dialog cancelled", [&] { return exchange.ImportKLDCommand(); }},
        {"file unreadable", [&] {
             prompter.files.push_back(dir.path());
             return exchange.ImportKLDCommand();
         }},
        {"no row that can be read", [&] { return run(QStringLiteral("FIKLD=") + cut); }},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.import()) << c.what;
        EXPECT_TRUE(history().isEmpty()) << c.what;
        EXPECT_EQ(state.Pads[0].Y1, before[0].Y1) << c.what;
        EXPECT_EQ(state.Pads[0].Y2, before[0].Y2) << c.what;
    }

    // An import that reads the file orders every box.
    EXPECT_TRUE(run(QStringLiteral("FIKLD=") + kld));
    EXPECT_LT(state.Pads[0].Y1, state.Pads[0].Y2);
}

TEST_F(ExchangeCommands, DieDataExportAndImportByName)
{
    state.DieView.Tab = 1;
    ASSERT_TRUE(run(QStringLiteral("FECSVA=table")));
    const QString csv = dir.filePath(QStringLiteral("table.csv"));
    EXPECT_TRUE(readFile(csv).startsWith("*DiePad,PckagePin,Typ,X,Y,Width,Height,Edge,Net,Tier,"));
    state.CommaSeparated = false;
    ASSERT_TRUE(run(QStringLiteral("FECSVA=table")));
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("table.tsv"))).startsWith("*DiePad\tPckagePin"));
    ASSERT_TRUE(run(QStringLiteral("FECSVA=") + csv)); // a ".csv" name is kept in TAB mode too
    EXPECT_TRUE(readFile(csv).startsWith("*DiePad\tPckagePin"));
    state.CommaSeparated = true;
    ASSERT_TRUE(run(QStringLiteral("FECSVA=table")));

    const std::vector<DiePad> before = state.Pads;
    for (DiePad &p : state.Pads) {
        p.X1 += 77;
        p.Net = QStringLiteral("changed");
    }
    ASSERT_TRUE(run(QStringLiteral("FICSV=") + csv));
    EXPECT_EQ(state.Pads[0].Net, before[0].Net);
    EXPECT_NEAR(state.Pads[0].X1 / 10, before[0].X1 / 10, 0.001);
    // The fixture's work folder is its program folder too: the line carries the rows read.
    EXPECT_TRUE(history().last().startsWith("FICSV>FileImportCSV=\"" + csv + "\" Rows=\"*DiePad,"))
        << history().last().toStdString();
    EXPECT_FALSE(run(QStringLiteral("FICSV=") + dir.filePath(QStringLiteral("none.csv"))));

    // A table none of whose rows names a pad (another design's, or no table at all) cannot be
    // used: the command fails with a message and logs nothing, where it used to succeed and
    // change nothing. A table of a header alone changes nothing and is no fault.
    const int logged = int(history().size());
    for (const QByteArray &other : {QByteArray("*DiePad,PckagePin\r\nZ9,P,T,1,1,1,1,L,N\r\n"),
                                    QByteArray("\x89PNG\r\n\x1a\n")}) {
        writeFile(QStringLiteral("other.csv"), other);
        EXPECT_FALSE(run(QStringLiteral("FICSV=") + dir.filePath(QStringLiteral("other.csv"))));
        EXPECT_EQ(int(history().size()), logged);
        EXPECT_TRUE(prompter.messages().last().contains(QLatin1String("names a pad"))) << other.toStdString();
    }
    EXPECT_EQ(state.Pads[0].Net, before[0].Net);
    writeFile(QStringLiteral("header.csv"), "*DiePad,PckagePin,Typ\r\n");
    EXPECT_TRUE(run(QStringLiteral("FICSV=") + dir.filePath(QStringLiteral("header.csv"))));

    // No scale: a message instead of an empty file, and the command fails.
    state.ScaleX = 0;
    EXPECT_FALSE(run(QStringLiteral("FECSVA=noscale")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("noscale.csv"))));
    EXPECT_TRUE(prompter.messages().last().contains(QLatin1String("no scale")));
}

TEST_F(ExchangeCommands, SpreadsheetHandOff)
{
    state.ExcelPath = QStringLiteral("NONE");
    exchange.ExportToExcelCommand();
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("Excel Not Available."));
    EXPECT_TRUE(started.isEmpty());

    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const QString handOff = dir.filePath(QStringLiteral("DieData.csv"));
    // The person edits the table, then answers Yes: the edit comes back.
    editInTheSpreadsheet();
    prompter.answers.push_back(Answer::Yes);
    exchange.ExportToExcelCommand();
    EXPECT_EQ(started, QStringList({"/opt/sheet/bin/sheet " + handOff}));
    EXPECT_EQ(state.Pads[0].Net, QStringLiteral("VDD_EDITED"));
    EXPECT_TRUE(history().last().startsWith("FE2XL>FileExportToExcel=\"" + handOff + "\" Update=Yes Rows=1 \""))
        << history().last().toStdString();
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("Excel Return"));
    EXPECT_EQ(prompter.shown.back().text, "Update Database?\nYes reads the die data file " + handOff + " back.");

    // No: the design stays.
    prompter.answers.push_back(Answer::No);
    state.Pads[0].Net = QStringLiteral("KEPT");
    ASSERT_TRUE(exchange.ExportToExcelCommand());
    EXPECT_EQ(state.Pads[0].Net, QStringLiteral("KEPT"));

    // A spreadsheet that cannot be started: said with its path and why; nothing is asked, read
    // back or logged, and the run's hand-off file is put back as the last hand-off left it.
    const QByteArray handedOff = readFile(handOff);
    const QStringList logged = history();
    exchange.hooks.startProgram = [](const QString &, const QStringList &, QString *why) {
        *why = QStringLiteral("The program was not found.");
        return false;
    };
    state.Pads[0].Net = QStringLiteral("CHANGED SINCE");
    prompter.shown.clear();
    EXPECT_FALSE(exchange.ExportToExcelCommand());
    EXPECT_EQ(prompter.messages(), QStringList{"The spreadsheet could not be started.\n/opt/sheet/bin/sheet\n"
                                               "The program was not found."});
    EXPECT_EQ(prompter.count(QStringLiteral("question")), 0);
    EXPECT_EQ(state.Pads[0].Net, QStringLiteral("CHANGED SINCE"));
    EXPECT_EQ(history(), logged);
    EXPECT_EQ(readFile(handOff), handedOff);
    EXPECT_EQ(QDir(dir.path()).entryList({".tessaline-*"}, QDir::Files | QDir::Hidden), QStringList());

    state.Pads.clear();
    exchange.ExportToExcelCommand();
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("No Database to Update"));
}

// The line carries the answer to "Update Database?", so that it replays what the person did:
// given, the answer is not asked; without it the question is asked (a script answers Yes). The
// file a line names is passed over: the run's own hand-off is read back.
TEST_F(ExchangeCommands, TheHandOffLineCarriesItsAnswer)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    // The person's edit in the spreadsheet, which only Yes reads back; the line carries it
    // whatever the answer, where the spreadsheet was started.
    const QStringList table = exchangeFileLines(exportedTable());
    const QString edit = ReadBackWord(table, exchangeFileLines(exportedTable().replace("VDD", "VDD_EDITED")));
    ASSERT_TRUE(edit.startsWith("Rows=1 \"")) << edit.toStdString();
    editInTheSpreadsheet();
    const QString handOff = "\"" + dir.filePath(QStringLiteral("DieData.csv")) + "\"";
    const struct {
        const char *line;
        std::optional<Answer> asked; // the answer given in the window, when the question is asked
        const char *logged;          // the words logged after the file; null: the line fails
        bool readBack;
    } cases[] = {
        {"FE2XL", Answer::No, "Update=No", false},
        {"FE2XL", Answer::Yes, "Update=Yes", true},
        {"FE2XL", Answer::Cancel, "Update=Cancel", false},
        {"FE2XL=\"/elsewhere/DieData.csv\" Update=No", std::nullopt, "Update=No", false},
        {"FE2XL=\"/elsewhere/DieData.csv\" update=yes", std::nullopt, "Update=Yes", true},
        {"FE2XL=Update=Cancel", std::nullopt, "Update=Cancel", false},
        {"FE2XL=/elsewhere/DieData.csv", Answer::No, "Update=No", false}, // an older line: asked
        {"FE2XL=\"/elsewhere/DieData.csv\"", Answer::Yes, "Update=Yes", true},
        {"FE2XL=\"/elsewhere/DieData.csv\" Update=Maybe", std::nullopt, nullptr, false},
        {"FE2XL=\"/elsewhere/DieData.csv\" Save=No", std::nullopt, nullptr, false},
        {"FE2XL=\"/elsewhere/DieData.csv", std::nullopt, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        for (DiePad &p : state.Pads)
            p.Net.replace(QStringLiteral("VDD_EDITED"), QStringLiteral("VDD"));
        const QStringList before = history();
        prompter.shown.clear();
        prompter.answers.clear();
        if (c.asked)
            prompter.answers.push_back(*c.asked);
        EXPECT_EQ(run(QString::fromLatin1(c.line)), c.logged != nullptr);
        EXPECT_EQ(prompter.count(QStringLiteral("question")), c.asked ? 1 : 0);
        if (c.logged)
            EXPECT_EQ(history().mid(before.size()),
                      QStringList{"FE2XL>FileExportToExcel=" + handOff + " " + QLatin1String(c.logged) + " " + edit});
        else
            EXPECT_EQ(history(), before);
        bool edited = false;
        for (const DiePad &p : state.Pads)
            edited = edited || p.Net == QLatin1String("VDD_EDITED");
        EXPECT_EQ(edited, c.readBack);
    }
    // A line logged so replays so, with no spreadsheet: the answer No leaves the edit in the
    // hand-off file, and Yes reads it onto the pads.
    for (const int at : {0, 1}) {
        const QString logged = history().value(at);
        for (DiePad &p : state.Pads)
            p.Net.replace(QStringLiteral("VDD_EDITED"), QStringLiteral("VDD"));
        prompter.shown.clear();
        started.clear();
        ASSERT_TRUE(run(logged));
        EXPECT_EQ(prompter.count(QStringLiteral("question")), 0);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(history().last(), logged);
        EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("DieData.csv"))).contains("VDD_EDITED"));
        EXPECT_EQ(state.Pads[0].Net == QLatin1String("VDD_EDITED"), at == 1);
    }
}

// A session's log replays in another program folder, where no spreadsheet is or may be started
// (a script never starts one a command named): the line that gives its answer needs none while a
// script runs, and the rows it carries are what the spreadsheet left in the table. The replay
// reads back the same rows and leaves the same file; the session starts its spreadsheet once.
TEST_F(ExchangeCommands, ASessionsHandOffsReplayWithoutTheSpreadsheet)
{
    const QString session = dir.filePath(QStringLiteral("session")), replay = dir.filePath(QStringLiteral("replay"));
    ASSERT_TRUE(QDir().mkpath(session) && QDir().mkpath(replay));
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const std::vector<DiePad> design = state.Pads;
    const qsizetype tableLines = exchangeFileLines(exportedTable()).size();
    QString backwards = QStringLiteral(" Rows=1");
    for (qsizetype k = tableLines; k >= 2; --k)
        backwards += QLatin1Char(' ') + QString::number(k);
    struct Case {
        const char *what;
        Answer answer;
        QByteArray (*edit)(QByteArray);
        QString words; // what the line carries after the file
    };
    const Case cases[] = {
        {"a row edited, Yes", Answer::Yes, [](QByteArray t) { return t.replace("VDD", "VDD_EDITED"); },
         QStringLiteral("Update=Yes Rows=1 \"")},
        {"a row edited, No", Answer::No, [](QByteArray t) { return t.replace("VDD", "VDD_EDITED"); },
         QStringLiteral("Update=No Rows=1 \"")},
        {"rows sorted backwards, Yes", Answer::Yes,
         [](QByteArray t) {
             QList<QByteArray> rows = t.split('\n');
             std::reverse(rows.begin() + 1, rows.end() - 1); // the header first, the last line end last
             return rows.join('\n');
         },
         QStringLiteral("Update=Yes") + backwards},
        {"the file removed, Yes", Answer::Yes, [](QByteArray) { return QByteArray(); }, QStringLiteral("Update=Yes Rows=")},
        {"another program's table, Yes", Answer::Yes, [](QByteArray) { return QByteArray("Z9,P,T,1,1,1,1,L,N\r\n"); },
         QStringLiteral("Update=Yes Rows=")},
        {"unchanged, Cancel", Answer::Cancel, [](QByteArray t) { return t; }, QStringLiteral("Update=Cancel")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        state.Pads = design;
        const QString line = [&] {
            ExchangeController person{Services{state, prompter, view}, session};
            person.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
                QFile f(args.value(0));
                const QByteArray edited = f.open(QIODevice::ReadOnly) ? c.edit(f.readAll()) : QByteArray();
                f.close();
                if (edited.isEmpty())
                    f.remove();
                else if (f.open(QIODevice::WriteOnly))
                    f.write(edited);
                return true;
            };
            prompter.answers.push_back(c.answer);
            EXPECT_TRUE(person.ExportToExcelCommand());
            return history().last();
        }();
        const QString file = "\"" + session + "/DieData.csv\" ";
        EXPECT_TRUE(line.startsWith("FE2XL>FileExportToExcel=" + file + c.words)) << line.toStdString();
        EXPECT_TRUE(line.size() == QString("FE2XL>FileExportToExcel=" + file + c.words).size()
                    || c.words.endsWith(QLatin1Char('"')))
            << line.toStdString();
        const std::vector<DiePad> read = state.Pads;
        const QByteArray left = readFile(session + QStringLiteral("/DieData.csv"));

        // The replay: a script in another program folder, with no spreadsheet to start.
        state.Pads = design;
        {
            ExchangeController again{Services{state, prompter, view}, replay};
            interp.context().provide<ExchangeController>(&again);
            again.hooks.startProgram = [&](const QString &, const QStringList &, QString *) {
                ADD_FAILURE() << "the replay started the spreadsheet";
                return false;
            };
            ScopedValue<bool> script(state.ScriptRunning, true);
            EXPECT_TRUE(run(line)) << line.toStdString();
            EXPECT_EQ(history().last(), QString(line).replace(session, replay));
            interp.context().provide<ExchangeController>(&exchange);
        }
        ASSERT_EQ(state.Pads.size(), read.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(state.Pads[i].Net, read[i].Net) << i;
            EXPECT_EQ(state.Pads[i].X, read[i].X) << i;
            EXPECT_EQ(state.Pads[i].WBPX, read[i].WBPX) << i;
        }
        // Both runs ended: the file an answer No left edited stays, alike; one read back goes.
        EXPECT_EQ(readFile(replay + QStringLiteral("/DieData.csv")), left);
        EXPECT_EQ(QFileInfo::exists(replay + QStringLiteral("/DieData.csv")),
                  QFileInfo::exists(session + QStringLiteral("/DieData.csv")));
        EXPECT_EQ(QFileInfo::exists(session + QStringLiteral("/DieData.csv")), c.answer == Answer::No);
        QFile::remove(session + QStringLiteral("/DieData.csv"));
        QFile::remove(replay + QStringLiteral("/DieData.csv"));
    }
}

// A line that gives its answer while a script runs needs no spreadsheet; one without an answer
// still starts it, and fails where none is set. Rows that name lines the table does not have
// fail the line before anything is written or logged. An older line with only "Update=Yes"
// reads back the table as it was handed off.
TEST_F(ExchangeCommands, HandOffLinesInAScript)
{
    state.ExcelPath = QStringLiteral("NONE");
    ScopedValue<bool> script(state.ScriptRunning, true);
    EXPECT_FALSE(run(QStringLiteral("FE2XL")));
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("Excel Not Available."));
    EXPECT_TRUE(history().isEmpty());

    const std::vector<DiePad> before = state.Pads;
    for (DiePad &p : state.Pads)
        p.X += 0.123f; // off the table's grid of one decimal: reading it back moves the pads
    state.DiePrecision = QStringLiteral("0.0");
    const std::vector<DiePad> offGrid = state.Pads;
    ASSERT_TRUE(run(QStringLiteral("FE2XL=\"/elsewhere/DieData.csv\" Update=Yes")));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(history().last(), "FE2XL>FileExportToExcel=\"" + dir.filePath(QStringLiteral("DieData.csv")) + "\" Update=Yes");
    EXPECT_NE(state.Pads[0].X, offGrid[0].X);

    const QStringList logged = history();
    const QByteArray file = readFile(dir.filePath(QStringLiteral("DieData.csv")));
    for (const char *line : {"FE2XL=Update=Yes Rows=0", "FE2XL=Update=Yes Rows=1-99", "FE2XL=Update=No Rows=\"open",
                             "FE2XL=Rows=1", "FE2XL=Update=Yes Save=No", "FE2XL=Update=Maybe"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(run(QString::fromLatin1(line)));
    }
    EXPECT_EQ(history(), logged);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("DieData.csv"))), file);
    EXPECT_TRUE(started.isEmpty());
}

// A die data table read from the program folder (the spreadsheet's table left there, say) is
// logged with the rows read: a replay runs in another program folder. Its line replays without
// the file; a table of any other folder is named as before.
TEST_F(ExchangeCommands, ATableOfTheProgramFolderIsLoggedWithItsRows)
{
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    ExchangeController inHome{Services{state, prompter, view}, home};
    interp.context().provide<ExchangeController>(&inHome);
    const QByteArray table = exportedTable();
    writeFile(QStringLiteral("home/DieData.csv"), QByteArray(table).replace("VDD", "VDD_KEPT"));
    writeFile(QStringLiteral("table.csv"), table);
    const std::vector<DiePad> before = state.Pads;

    ASSERT_TRUE(run("FICSV=" + home + "/DieData.csv"));
    const QString line = history().last();
    EXPECT_TRUE(line.startsWith("FICSV>FileImportCSV=\"" + home + "/DieData.csv\" Rows=\"*DiePad,")) << line.toStdString();
    EXPECT_EQ(state.Pads[0].Net, QStringLiteral("VDD_KEPT"));

    // The menu logs it alike.
    state.Pads = before;
    prompter.files.push_back(home + "/DieData.csv");
    inHome.ImportDieCSVCommand();
    EXPECT_EQ(history().last(), line);

    // Replayed where the file is gone: the rows are read from the line.
    state.Pads = before;
    ASSERT_TRUE(QFile::remove(home + "/DieData.csv"));
    ASSERT_TRUE(run(line));
    EXPECT_EQ(state.Pads[0].Net, QStringLiteral("VDD_KEPT"));
    EXPECT_EQ(history().last(), line);
    EXPECT_FALSE(run("FICSV=\"" + home + "/DieData.csv\" Rows=1"));
    EXPECT_FALSE(run("FICSV=\"" + home + "/DieData.csv\" Update=Yes"));

    ASSERT_TRUE(run(QStringLiteral("FICSV=") + dir.filePath(QStringLiteral("table.csv"))));
    EXPECT_EQ(history().last(), QStringLiteral("FICSV>FileImportCSV=") + dir.filePath(QStringLiteral("table.csv")));
    EXPECT_EQ(state.Pads[0].Net, before[0].Net);
    interp.context().provide<ExchangeController>(&exchange);
}

// Two programs on one program folder: while the first waits for the person's answer, the
// second hands its own design off. Each reads back the table it wrote, under a name of its own
// that its logged line gives; a program that ends takes its file along, so no pile grows.
TEST_F(ExchangeCommands, TwoProgramsOnOneFolderEachReadBackTheirOwnHandOff)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    std::vector<QString> mine;
    for (const DiePad &p : state.Pads)
        mine.push_back(p.Net);

    ProgramState otherState;
    exfix::makeDesign(otherState);
    otherState.ExcelPath = state.ExcelPath;
    std::vector<QString> theirs;
    for (DiePad &p : otherState.Pads)
        theirs.push_back(p.Net = QStringLiteral("OTHER_") + p.PadName);
    ScriptedPrompter otherPrompter;
    otherPrompter.defaultAnswer = Answer::Yes;
    RecordingViewHooks otherView;
    auto other = std::make_unique<ExchangeController>(Services{otherState, otherPrompter, otherView}, dir.path());
    QStringList otherStarted;
    other->hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
        otherStarted << args;
        return true;
    };

    exchange.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
        started << args;
        EXPECT_TRUE(other->ExportToExcelCommand());
        return true;
    };
    prompter.answers.push_back(Answer::Yes);
    ASSERT_TRUE(exchange.ExportToExcelCommand());

    const QString first = dir.filePath(QStringLiteral("DieData.csv"));
    const QString second = dir.filePath(QStringLiteral("DieData_2.csv"));
    EXPECT_EQ(started, QStringList{first});
    EXPECT_EQ(otherStarted, QStringList{second});
    EXPECT_EQ(history().last(), "FE2XL>FileExportToExcel=\"" + first + "\" Update=Yes");
    ASSERT_EQ(otherState.CommandHistory.size(), 1u);
    EXPECT_EQ(otherState.CommandHistory.back().Command, "FE2XL>FileExportToExcel=\"" + second + "\" Update=Yes");
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(state.Pads[i].Net, mine[i]) << i;
        EXPECT_EQ(otherState.Pads[i].Net, theirs[i]) << i;
    }

    // A later hand-off of the same run replaces its own file; the other program's ends with it.
    started.clear();
    exchange.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
        started << args;
        return true;
    };
    ASSERT_TRUE(exchange.ExportToExcelCommand());
    EXPECT_EQ(started, QStringList{first});
    EXPECT_TRUE(QFileInfo::exists(second));
    other.reset();
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(first));
    // The next program takes the name the ended one freed, and takes it along in turn.
    {
        ExchangeController next{Services{otherState, otherPrompter, otherView}, dir.path()};
        otherStarted.clear();
        next.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
            otherStarted << args;
            return true;
        };
        ASSERT_TRUE(next.ExportToExcelCommand());
        EXPECT_EQ(otherStarted, QStringList{second});
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("DieData*")}, QDir::Files),
              QStringList{QStringLiteral("DieData.csv")});
}

// Two programs handing off from one program folder at once: whatever step of its hand-off set
// the first is at when the second hands off (its record made and not yet held, its table
// staged, its earlier hand-off held), the set stays its own; each program's spreadsheet opens
// the table of that program, and nothing is left hidden.
TEST_F(ExchangeCommands, AHandOffSetIsNeverTheOtherProgramsToTake)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const QByteArray mine = exportedTable();
    ProgramState otherState;
    exfix::makeDesign(otherState);
    otherState.ExcelPath = state.ExcelPath;
    for (DiePad &p : otherState.Pads)
        p.Net = QStringLiteral("OTHER_") + p.PadName;
    ScriptedPrompter otherPrompter;
    otherPrompter.defaultAnswer = Answer::No;
    RecordingViewHooks otherView;
    QStringList theirTables;
    auto otherHandsOff = [&](const test::OtherProgramAt::At &) {
        ExchangeController other(Services{otherState, otherPrompter, otherView}, dir.path());
        other.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
            theirTables << QString::fromLatin1(readFile(args.value(0)));
            return true;
        };
        EXPECT_TRUE(other.ExportToExcelCommand());
    };
    const QString handOff = dir.filePath(QStringLiteral("DieData.csv"));
    QStringList opened;
    exchange.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
        opened << QString::fromLatin1(readFile(args.value(0)));
        return true;
    };
    // The run's first hand-off makes its file; its second holds the first one until it is done.
    using sets::SetMoment;
    for (const SetMoment held : {SetMoment::StagedMade, SetMoment::OldHeld}) {
        SCOPED_TRACE(int(held));
        opened.clear();
        theirTables.clear();
        test::OtherProgramAt other({{SetMoment::RecordMade, dir.path()}, {held, dir.path()}}, otherHandsOff);
        prompter.answers.push_back(Answer::No);
        ASSERT_TRUE(exchange.ExportToExcelCommand());
        EXPECT_TRUE(other.missed().empty());
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(mine)});
        EXPECT_EQ(readFile(handOff), mine);
        EXPECT_EQ(history().last(), "FE2XL>FileExportToExcel=\"" + handOff + "\" Update=No");
        ASSERT_EQ(theirTables.size(), 2);
        for (const QString &table : std::as_const(theirTables))
            EXPECT_TRUE(table.contains(QStringLiteral("OTHER_"))) << table.toStdString();
        EXPECT_EQ(prompter.count(QStringLiteral("message")), 0) << prompter.messages().join('\n').toStdString();
        EXPECT_EQ(otherPrompter.count(QStringLiteral("message")), 0)
            << otherPrompter.messages().join('\n').toStdString();
        // The other programs ended and took their files along; this one holds its own.
        EXPECT_EQ(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(HandOffLockPath(handOff)).fileName()});
    }
}

TEST_F(ExchangeCommands, AHandOffEditedAndNotTakenBackOutlivesTheRun)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const QString file = dir.filePath(QStringLiteral("DieData.csv"));
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "taken back" : "not taken back");
        {
            ExchangeController run{Services{state, prompter, view}, dir.path()};
            run.hooks.startProgram = [&](const QString &, const QStringList &args, QString *) {
                // The person edits the table in the spreadsheet before answering.
                QFile edited(args.value(0));
                EXPECT_TRUE(edited.open(QIODevice::Append));
                edited.write("\r\n");
                return true;
            };
            prompter.answers.push_back(answer);
            ASSERT_TRUE(run.ExportToExcelCommand());
        }
        // An edit read back is in the design, so its file goes with the run; one answered No
        // is work the design does not hold, so it stays.
        EXPECT_EQ(QFileInfo::exists(file), answer == Answer::No);
    }
}

// The files a killed run leaves: its hand-off and, beside it, the record it held locked (gone
// with the run), which says how the run last wrote or read the file. The next hand-off takes
// over an unchanged one and removes the others; one the person changed since stays, and so
// does a file that no record speaks for (kept for its changes by a run that ended).
TEST_F(ExchangeCommands, HandOffsOfKilledRunsAreTakenOverOrRemovedAndChangedOnesStay)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const auto stampOf = [](const QString &path) {
        const QFileInfo info(path);
        return QString::number(info.size()) + ' ' + QString::number(info.lastModified().toMSecsSinceEpoch());
    };
    struct Left {
        const char *name;
        const char *record; // nullptr: no record; "stamp": the file's own size and time
        bool stays;
    };
    const Left left[] = {
        {"DieData.csv", "writing", false},   // killed while writing it: taken over
        {"DieData_2.csv", "stamp", false},   // as its run left it: removed
        {"DieData_3.csv", "12 345", true},   // changed since: the person's work stays
        {"DieData_4.csv", nullptr, true},    // no record: stays, passed over
        {"DieData_5.tsv", "stamp", false},   // of the other separator: removed too
        {"DieData_6.csv", "", false},        // killed before its first record: empty, removed
    };
    for (const Left &l : left) {
        const QString file = dir.filePath(QLatin1String(l.name));
        const bool empty = l.record && !*l.record;
        writeFile(QLatin1String(l.name), empty ? QByteArray() : QByteArray("left by a killed run: ") + l.name + "\r\n");
        if (l.record)
            writeFile(QFileInfo(HandOffLockPath(file)).fileName(),
                      (qstrcmp(l.record, "stamp") == 0 ? stampOf(file) : QString::fromLatin1(l.record)).toLatin1());
    }
    prompter.answers.push_back(Answer::No);
    ASSERT_TRUE(exchange.ExportToExcelCommand());
    EXPECT_EQ(history().last(), "FE2XL>FileExportToExcel=\"" + dir.filePath(QStringLiteral("DieData.csv")) + "\" Update=No");
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("DieData.csv"))), exportedTable()); // this run's table
    const QString said = prompter.messages().first();
    for (const Left &l : left) {
        SCOPED_TRACE(l.name);
        const QString file = dir.filePath(QLatin1String(l.name));
        if (l.record)
            EXPECT_TRUE(said.contains(file)) << said.toStdString();
        if (qstrcmp(l.name, "DieData.csv") == 0)
            continue;
        EXPECT_EQ(QFileInfo::exists(file), l.stays);
        if (l.stays)
            EXPECT_TRUE(readFile(file).startsWith("left by a killed run")); // untouched
        EXPECT_FALSE(QFileInfo::exists(HandOffLockPath(file))); // no record is left behind
    }
    EXPECT_TRUE(said.contains("this hand-off takes it over")) << said.toStdString();
    EXPECT_TRUE(said.contains("holds changes that were never read back; it stays")) << said.toStdString();

    // The next hand-off finds nothing left: it says nothing, and its run takes its file along.
    {
        ExchangeController next{Services{state, prompter, view}, dir.path()};
        next.hooks.startProgram = exchange.hooks.startProgram;
        prompter.shown.clear();
        prompter.answers.push_back(Answer::No);
        ASSERT_TRUE(next.ExportToExcelCommand());
        EXPECT_EQ(next.handOffPath(), dir.filePath(QStringLiteral("DieData_2.csv")));
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("DieData_2.csv"))));
    EXPECT_FALSE(QFileInfo::exists(HandOffLockPath(dir.filePath(QStringLiteral("DieData_2.csv")))));
}

// A run killed while the spreadsheet it started has its second hand-off open: the hand-off went
// in place, its earlier one held aside by the set. The next hand-off takes the killed run's file
// over, and what it says of the set is what happened: its new file is in place (never "removed",
// never a hidden name), the held one is gone, and nothing hidden is left.
TEST_F(ExchangeCommands, AHandOffKilledAfterItWentInPlaceIsSaidToBeInPlace)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const QString handOff = dir.filePath(QStringLiteral("DieData.csv"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prompter.answers.push_back(Answer::No);
        bool ok = exchange.ExportToExcelCommand(); // the run's first hand-off, kept for the second
        state.Pads[0].Net = QStringLiteral("KILLED RUN'S");
        exchange.hooks.startProgram = [](const QString &, const QStringList &, QString *) -> bool { ::_exit(3); };
        exchange.ExportToExcelCommand();
        ::_exit(ok ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    ASSERT_TRUE(readFile(handOff).contains("KILLED RUN'S"));
    ASSERT_FALSE(QDir(dir.path()).entryList({".tessaline-*.old"}, QDir::Files | QDir::Hidden).isEmpty());

    ExchangeController next{Services{state, prompter, view}, dir.path()};
    next.hooks.startProgram = exchange.hooks.startProgram;
    prompter.answers.push_back(Answer::No);
    ASSERT_TRUE(next.ExportToExcelCommand());
    const QString said = prompter.messages().join('\n');
    EXPECT_TRUE(said.contains("DieData.csv was left by a program that did not end; this hand-off takes it over"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("was cut short; its new files are in place now: DieData.csv.")) << said.toStdString();
    EXPECT_FALSE(said.contains("removed")) << said.toStdString();
    EXPECT_FALSE(said.contains(".tessaline-")) << said.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({".tessaline-*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The file of a killed run taken over by a hand-off that then fails (the spreadsheet does not
// start) goes with it, and the message says so rather than that the hand-off took it over.
TEST_F(ExchangeCommands, AKilledRunsFileTakenOverByAFailedHandOffIsSaidToBeRemoved)
{
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    const QString left = dir.filePath(QStringLiteral("DieData.csv"));
    writeFile(QStringLiteral("DieData.csv"), "left by a killed run\r\n");
    writeFile(QFileInfo(HandOffLockPath(left)).fileName(), "writing");
    exchange.hooks.startProgram = [](const QString &, const QStringList &, QString *why) {
        *why = QStringLiteral("The program was not found.");
        return false;
    };
    EXPECT_FALSE(exchange.ExportToExcelCommand());
    const QString said = prompter.messages().join('\n');
    EXPECT_TRUE(said.contains(left + " was left by a program that did not end and is removed with this hand-off, "
                                     "which failed."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("takes it over")) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
}

// A program folder whose name holds a line end cannot stand in the logged line that names the
// hand-off file: the hand-off is refused before anything is written or started.
TEST_F(ExchangeCommands, AHandOffFolderHoldingALineEndIsRefused)
{
    const QString folder = dir.filePath(QStringLiteral("pro\ngram"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ExchangeController run{Services{state, prompter, view}, folder};
    run.hooks.startProgram = exchange.hooks.startProgram;
    state.ExcelPath = QStringLiteral("/opt/sheet/bin/sheet");
    EXPECT_FALSE(run.ExportToExcelCommand());
    EXPECT_TRUE(prompter.messages().last().contains("holds a line end")) << prompter.messages().last().toStdString();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ExchangeCommands, KLDAsPinListConvertsBesideTheFile)
{
    ASSERT_TRUE(run(QStringLiteral("FEKLDA=chip")));
    const QString kld = dir.filePath(QStringLiteral("chip.kld"));
    const QString pinList = dir.filePath(QStringLiteral("chip.PinList"));
    writeFile(QStringLiteral("chip.PinList"), "kept");
    const int lines = int(history().size());
    // An import that does not happen fails, logs nothing and leaves the pin list of its name
    // as it was: without the pin list loader, or in a script without the blank die it makes.
    EXPECT_FALSE(run(QStringLiteral("FIKLDAPL=chip")));
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("The pin list loader is not available."));
    NetListController loader{Services{state, prompter, view}};
    exchange.netList = &loader;
    QTemporaryDir noBlankDie;
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", noBlankDie.path().toLocal8Bit());
    for (const char *line : {"FIKLDAPL=chip", "FIKLDAPLA=chip"}) {
        ScopedValue<bool> script(state.ScriptRunning, true);
        EXPECT_FALSE(run(QString::fromLatin1(line))) << line;
        EXPECT_TRUE(prompter.messages().last().contains(QStringLiteral("BlankDie.bmp"))) << line;
    }
    EXPECT_EQ(readFile(pinList), "kept");
    EXPECT_EQ(int(history().size()), lines);
    EXPECT_FALSE(run(QStringLiteral("FIKLDAPL=missing")));
    EXPECT_FALSE(run(QStringLiteral("FIKLDAPLA")));

    // One that happens writes the conversion beside the file and, logged, succeeds.
    qputenv("TESSALINE_HOME", BIN_DIR);
    {
        ScopedValue<bool> script(state.ScriptRunning, true);
        EXPECT_TRUE(run(QStringLiteral("FIKLDAPL=chip"))) << prompter.messages().join('\n').toStdString();
    }
    qputenv("TESSALINE_HOME", home);
    EXPECT_TRUE(readFile(pinList).startsWith("File Path: " + pinList.toLatin1()));
    EXPECT_TRUE(readFile(pinList).contains("Component  CHIP\r\n"));
    EXPECT_EQ(history().last(), QStringLiteral("FIKLDAPL>FileImportKLDasPinList=") + dir.filePath(QStringLiteral("chip.kld")));

    // The menu's import writes the same file as its logged line: names differ by case here.
    QFile::remove(pinList);
    prompter.files.push_back(dir.filePath(QStringLiteral("chip.kld")));
    {
        ScopedValue<bool> script(state.ScriptRunning, true);
        qputenv("TESSALINE_HOME", BIN_DIR);
        exchange.ImportKLDAsPinListCommand();
        qputenv("TESSALINE_HOME", home);
    }
    EXPECT_TRUE(QFileInfo::exists(pinList));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("chip.pinlist"))));
}

// A pad row that cannot be read makes no pin: the import goes on with the rest and names it; a file
// whose pad rows are all such makes nothing, writes no pin list and logs nothing.
// The menu's import of a KLD file as a pin list, its files refused at the put-in-place: it logs
// nothing and writes nothing, the converted pin list too.
TEST_F(ExchangeCommands, AMenuImportWhoseFilesCannotBePutInPlaceLogsNothing)
{
    ASSERT_TRUE(run(QStringLiteral("FEKLDA=chip")));
    const int lines = int(history().size());
    NetListController loader{Services{state, prompter, view}};
    exchange.netList = &loader;
    const QString project = dir.filePath(QStringLiteral("chip.prj"));
    state.DiePicFile.clear();
    state.NetListPath.clear();
    prompter.files.push_back(dir.filePath(QStringLiteral("chip.kld")));
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", BIN_DIR);
    {
        ScopedValue<bool> script(state.ScriptRunning, true);
        test::BlockedName blocked(project);
        exchange.ImportKLDAsPinListCommand();
        EXPECT_TRUE(blocked.blocked());
    }
    qputenv("TESSALINE_HOME", home);
    EXPECT_EQ(int(history().size()), lines) << history().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("chip.PinList"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("chip.wrl"))));
    EXPECT_EQ(QDir(dir.path()).entryList({"Die_*", ".tessaline-*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(prompter.messages().join('\n').contains(project + " could not be put in place"))
        << prompter.messages().join('\n').toStdString();
}

TEST_F(ExchangeCommands, KLDAsPinListNamesRowsItCannotUse)
{
    NetListController loader{Services{state, prompter, view}};
    exchange.netList = &loader;
    const QByteArray head = "KLD_PART_NAME CUT\r\nCompL 800\r\nCompW 1000\r\nCompZ 200\r\n";
    const QString some = writeFile(QStringLiteral("some.kld"),
                                   head + "CBP 1 30 400 CBP-NS 60 40 VDD L Rectangle\r\nCBP\r\n"
                                          "CBP 3 500 20 CBP-NS 60 40 \"A B\" B Rectangle\r\n");
    const QString none = writeFile(QStringLiteral("none.kld"), head + "CBP\r\nCBP 100 500 20 CBP-NS\r\n");
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", BIN_DIR);
    ScopedValue<bool> script(state.ScriptRunning, true);
    EXPECT_FALSE(run(QStringLiteral("FIKLDAPLA=none")));
    EXPECT_TRUE(prompter.messages().last().contains("line 5:\nCBP")) << prompter.messages().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.PinList"))));
    EXPECT_TRUE(history().isEmpty());

    EXPECT_TRUE(run(QStringLiteral("FIKLDAPLA=some"))) << prompter.messages().join('\n').toStdString();
    qputenv("TESSALINE_HOME", home);
    EXPECT_TRUE(prompter.messages().contains("1 row(s) of " + some + " could not be read and were skipped.\n"
                                             "The first is line 6:\nCBP"));
    QStringList pads;
    for (const DiePad &p : state.Pads)
        pads << p.PadName + QLatin1Char('/') + p.Net;
    EXPECT_EQ(pads, QStringList({"1/VDD", "3/A B"}));
}

// Imported into a design with a net list, the converted pin list becomes pads through the net
// list's component: the pins it lacks are named once the load has made its pads, and only those.
TEST_F(ExchangeCommands, KLDAsPinListNamesThePinsItsNetListLeavesOut)
{
    // Pads 1, 2 and 4 of one die.
    std::erase_if(state.Pads, [](const DiePad &p) { return p.SDPad || p.PadName == QLatin1String("LONGPADNAME13"); });
    state.SD_FileName.clear();
    state.Stitches.clear();
    ASSERT_TRUE(run(QStringLiteral("FEKLDA=chip")));
    NetListController loader{Services{state, prompter, view}};
    InputDatController inputDat{Services{state, prompter, view}};
    loader.inputDat = &inputDat;
    loader.InstallProjectHooks();
    exchange.netList = &loader;
    interp.context().provide<NetListController>(&loader);
    interp.context().provide<InputDatController>(&inputDat);
    writeFile(QStringLiteral("board.wrl"), "(PATH,board(MAINHIER)\r\n(COMPONENTS\r\nCHIP,DIE\r\n)\r\n(NODES\r\n"
                                           "(VDD\r\nCHIP,1\r\n)\r\n(GND\r\nCHIP,2\r\n)\r\n)\r\n");
    ASSERT_TRUE(run("FLNL=" + dir.filePath(QStringLiteral("board.wrl"))));
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", BIN_DIR); // the blank die
    prompter.shown.clear();
    bool imported = false;
    {
        ScopedValue<bool> script(state.ScriptRunning, true);
        imported = run(QStringLiteral("FIKLDAPL=chip"));
    }
    qputenv("TESSALINE_HOME", home);
    ASSERT_TRUE(imported) << prompter.messages().join('\n').toStdString();
    ASSERT_EQ(prompter.messages().size(), 1) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(prompter.messages().first(),
              "1 pin(s) of the pin list " + dir.filePath(QStringLiteral("chip.PinList"))
                  + " are not pins of the component CHIP in the net list " + dir.filePath(QStringLiteral("board.wrl"))
                  + " and were not made into pads: 4");
}

TEST_F(ExchangeCommands, DataSheetByNameAndItsDefaultName)
{
    state.DieView.Tab = 1;
    state.WordPath = QStringLiteral("/usr/bin/writer");
    ASSERT_TRUE(run(QStringLiteral("FEDSA=sheet")));
    const QString doc = dir.filePath(QStringLiteral("sheet.doc"));
    EXPECT_TRUE(readFile(doc).startsWith("{\\rtf1"));
    EXPECT_EQ(started, QStringList({"/usr/bin/writer " + doc}));
    EXPECT_EQ(history().last(), QStringLiteral("FEDSA>FileExportDataSheetAs=") + doc);
    ASSERT_TRUE(run(QStringLiteral("FEDSA")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("CHIP_wb.doc"))));

    state.Pads[0].Tier = QStringLiteral("9");
    EXPECT_FALSE(run(QStringLiteral("FEDSA=bad")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("bad.doc"))));
}

// A background layer asked for stores the ring scales; after a deleted outline they become 0.
class LayerStoringScales : public RecordingViewHooks {
public:
    explicit LayerStoringScales(ProgramState &s) : s_(s) {}
    void drawBackgroundLayer() override { s_.ScaleX = s_.ScaleY = 0; }

private:
    ProgramState &s_;
};

TEST_F(ExchangeCommands, AnExportThatLogsNothingLeavesTheScalesItsRedrawStores)
{
    LayerStoringScales layer(state);
    ExchangeController ex{Services{state, prompter, layer}, dir.path()};
    interp.context().provide<ExchangeController>(&ex);
    const QString missing = dir.filePath(QStringLiteral("missing/out"));
    struct Case {
        const char *what;
        std::function<void()> act;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"KLD export cancelled", [&] { ex.ExportKLDCommand(); }, false},
        {"KLD export not written",
         [&] {
             prompter.files.push_back(missing + QStringLiteral(".kld"));
             ex.ExportKLDCommand();
         },
         false},
        {"KLD line not written", [&] { run(QStringLiteral("FEKLDA=") + missing); }, false},
        {"data sheet cancelled", [&] { ex.ExportDataSheetCommand(); }, false},
        {"data sheet of a pad on no tier",
         [&] {
             state.Pads[0].Tier = QStringLiteral("9");
             prompter.files.push_back(dir.filePath(QStringLiteral("bad.doc")));
             ex.ExportDataSheetCommand();
         },
         false},
        {"data sheet line of a pad on no tier",
         [&] {
             state.Pads[0].Tier = QStringLiteral("9");
             run(QStringLiteral("FEDSA=bad"));
         },
         false},
        {"KLD line written", [&] { run(QStringLiteral("FEKLDA=out")); }, true},
        {"data sheet written",
         [&] {
             prompter.files.push_back(dir.filePath(QStringLiteral("sheet.doc")));
             ex.ExportDataSheetCommand();
         },
         true},
    };
    state.DieView.Tab = 1;
    const std::vector<DiePad> pads = state.Pads;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        state.Pads = pads;
        state.ScaleX = 10;
        state.ScaleY = 12;
        const qsizetype lines = history().size();
        c.act();
        EXPECT_EQ(history().size() > lines, c.logged);
        EXPECT_EQ(state.ScaleX, c.logged ? 0 : 10);
        EXPECT_EQ(state.ScaleY, c.logged ? 0 : 12);
    }
}

// A file chosen in an export dialog under another extension is logged as that very file: the
// logged line, run again, writes it and logs itself the same; a name with the command's
// extension is logged as before.
TEST_F(ExchangeCommands, MenuExportsUnderAnotherExtensionLogLinesThatWriteThatFile)
{
    struct Case {
        const char *chosen;
        std::function<void()> menu;
        bool exact;
    };
    const Case cases[] = {
        {"pads.v2", [&] { exchange.ExportKLDCommand(); }, true},
        {"table.v2", [&] { exchange.ExportDieCSVCommand(); }, true},
        {"sheet.v2", [&] { exchange.ExportDataSheetCommand(); }, true},
        {"pads.KLD", [&] { exchange.ExportKLDCommand(); }, false},
        {"table.tsv", [&] { exchange.ExportDieCSVCommand(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString chosen = dir.filePath(QString::fromLatin1(c.chosen));
        prompter.files.push_back(chosen);
        c.menu();
        ASSERT_TRUE(QFileInfo::exists(chosen));
        ASSERT_FALSE(history().isEmpty());
        const QString line = history().last();
        EXPECT_EQ(line.section(QLatin1Char('='), 1),
                  c.exact ? QLatin1Char('"') + chosen + QStringLiteral("\" Exact") : chosen);
        ASSERT_TRUE(QFile::remove(chosen));
        ASSERT_TRUE(run(line));
        EXPECT_TRUE(QFileInfo::exists(chosen));
        EXPECT_EQ(history().last(), line);
        EXPECT_EQ(QDir(dir.path()).entryList({QString::fromLatin1(c.chosen) + QStringLiteral(".*")}, QDir::Files),
                  QStringList());
    }
}

// Run from a folder that was removed, a name relative to it names no file: the command says so
// and fails, writing nothing (not at the root, where an empty folder's path would put it) and
// logging nothing.
TEST_F(ExchangeCommands, RelativeNamesFromARemovedCurrentFolderFailAndWriteNothing)
{
    state.DieView.Tab = 1;
    const QString project = dir.filePath(QStringLiteral("kept.prj"));
    ASSERT_TRUE(run(QStringLiteral("FSPA=") + project));
    ASSERT_TRUE(run(QStringLiteral("FEKLDA=") + dir.filePath(QStringLiteral("kept.kld"))));
    ASSERT_TRUE(enterTestFolder());
    const QString gone = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    const QStringList lines = history();
    // Names that an empty current folder would put at the root.
    const QStringList atRoot{"/tessaline-gone-a.kld", "/tessaline-gone-b.csv", "/tessaline-gone-x.txt",
                             "/tessaline-gone-c.prj"};
    QStringList there;
    for (const QString &f : atRoot)
        if (QFileInfo::exists(f))
            there << f;
    ASSERT_TRUE(there.isEmpty()) << there.join(' ').toStdString();
    const char *commands[] = {
        "FEKLDA=./tessaline-gone-a.kld", "FECSVA=../tessaline-gone-b.csv", "FSPA=\"./tessaline-gone-x.txt\" Exact",
        "FSPA=../tessaline-gone-c",      "FLP=./kept.prj",
        "FIKLD=../kept.kld",             "FICSV=./kept.csv",
        // Bound to a key, the name stays as typed and fails alike (dropped, the line would be the
        // export beside the project).
        "FKEY5=FEKLDA=./tessaline-gone-a.kld",
    };
    for (const char *line : commands) {
        SCOPED_TRACE(line);
        const int messages = prompter.count("message");
        EXPECT_FALSE(run(QString::fromLatin1(line)));
        ASSERT_EQ(prompter.count("message"), messages + 1);
        EXPECT_TRUE(prompter.messages().last().contains("the current folder no longer exists"))
            << prompter.messages().last().toStdString();
    }
    for (const QString &f : atRoot) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        QFile::remove(f);
    }
    EXPECT_EQ(history(), lines);
    EXPECT_EQ(state.ProjectPath, project);
    EXPECT_EQ(state.FKeys[3], QString());
}

// A line end in the current folder's name would split the logged line, and its rest would run
// as a command on replay: such a name is refused with a message before any file is written.
TEST_F(ExchangeCommands, NamesHoldingALineEndAreRefusedBeforeAnythingIsWritten)
{
    state.DieView.Tab = 1;
    ASSERT_TRUE(enterTestFolder());
    for (const char *folder : {"a\nDPN=9 ", "b\rDPN=9 "}) {
        SCOPED_TRACE(folder);
        const QString inside = dir.filePath(QString::fromLatin1(folder));
        ASSERT_TRUE(QDir().mkdir(inside));
        ASSERT_TRUE(QDir::setCurrent(inside));
        for (const char *line : {"FEKLDA=./x.kld", "FECSVA=./x", "FSPA=./x", "FSPA=x"}) {
            SCOPED_TRACE(line);
            const int messages = prompter.count("message");
            state.WorkFolder = inside + QLatin1Char('/');
            EXPECT_FALSE(run(QString::fromLatin1(line)));
            ASSERT_EQ(prompter.count("message"), messages + 1);
            EXPECT_TRUE(prompter.messages().last().contains("holds a line end, which its logged line cannot keep"));
        }
        // Nor does a key binding keep it: saved with the project, it would split that file's line;
        // a script bound by its whole name (RUN logs nothing of its own) is refused alike.
        ASSERT_TRUE(QDir().mkdir(inside + QStringLiteral("/s")));
        writeFile(QString::fromLatin1(folder) + QStringLiteral("/s/z.vud"), "UD\r\n");
        for (const char *line : {"FKEY5=FEKLDA=./y.kld", "FKEY5=RUN=./s/z.vud"}) {
            SCOPED_TRACE(line);
            EXPECT_FALSE(run(QString::fromLatin1(line)));
            EXPECT_EQ(state.FKeys[3], QString());
            EXPECT_TRUE(prompter.messages().last().contains("holds a line end")) << prompter.messages().last().toStdString();
        }
        EXPECT_EQ(QDir(inside).entryList(QDir::Files), QStringList());
    }
    EXPECT_EQ(history(), QStringList());
    EXPECT_EQ(runLog(), QStringList());
}

// Any other character of a folder's or a file's name (a TAB, another control character, a
// character beyond Latin-1) stands in its logged line: the file is written under its very name,
// logged whole, and the logged line writes it again from another current folder.
TEST_F(ExchangeCommands, NamesHoldingATabOrAnotherControlCharacterAreUsedAndLoggedWhole)
{
    state.DieView.Tab = 1;
    ASSERT_TRUE(enterTestFolder());
    for (const char *folder : {"t\tab", "c\x01\x1b\x7f", "e\xc3\xa9\xe2\x80\xa8"}) {
        const QString name = QString::fromUtf8(folder);
        SCOPED_TRACE(name.toStdString());
        const QString inside = dir.filePath(name);
        ASSERT_TRUE(QDir().mkdir(inside));
        ASSERT_TRUE(QDir::setCurrent(inside));
        const struct {
            QString line, file;
        } cases[] = {
            {QStringLiteral("FEKLDA=./k\tx"), QStringLiteral("k\tx.kld")},
            {QStringLiteral("FECSVA=./c\x02"), QStringLiteral("c\x02.csv")},
            {QStringLiteral("FSPA=p\t"), QStringLiteral("p\t.prj")},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.line.toStdString());
            state.WorkFolder = inside + QLatin1Char('/');
            ASSERT_TRUE(run(c.line));
            for (const QString &m : prompter.messages())
                EXPECT_FALSE(m.contains(QStringLiteral("holds a line end"))) << m.toStdString();
            const QString written = inside + QLatin1Char('/') + c.file;
            EXPECT_TRUE(QFileInfo::exists(written));
            const QString logged = runLog().last();
            EXPECT_TRUE(logged.endsWith(QLatin1Char('=') + written)) << logged.toStdString();
            ASSERT_TRUE(QFile::remove(written));
            ASSERT_TRUE(QDir::setCurrent(dir.path()));
            ASSERT_TRUE(run(logged));
            EXPECT_TRUE(QFileInfo::exists(written));
            EXPECT_EQ(runLog().last(), logged);
            ASSERT_TRUE(QDir::setCurrent(inside));
        }
    }
}
