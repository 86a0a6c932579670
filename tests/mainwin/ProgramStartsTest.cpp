#include "mainwin/ProgramStarts.h"

#include "mainwin/HelperPrograms.h"

#include "core/DiePad.h"
#include "core/KeptFiles.h"
#include "core/SaveFile.h"
#include "core/StartReport.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tess;

namespace {

class RecordingStarter : public ProcessStarter {
public:
    struct Call {
        QString program;
        QStringList arguments;
        bool reported = false;
    };
    bool startDetached(const QString &program, const QStringList &arguments, QString *errorText) override
    {
        calls.push_back({program, arguments});
        if (!succeed && errorText)
            *errorText = why;
        return succeed;
    }
    bool startReported(const QString &program, const QStringList &arguments, QString *errorText, Word word) override
    {
        const bool started = startDetached(program, arguments, errorText);
        calls.back().reported = true;
        if (started)
            words.push_back(std::move(word));
        return started;
    }
    // The word of each reported start, given when the test says.
    std::vector<Word> words;
    bool succeed = true;
    QString why = QStringLiteral("The program was not found.");
    std::vector<Call> calls;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

DiePad pad(const QString &name, const QString &type)
{
    DiePad p;
    p.PadName = name;
    p.Typ = type;
    return p;
}

struct Fixture {
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    RecordingViewHooks view;
    RecordingStarter starter;
    Services services{state, prompter, view};
    QStringList exported;

    ProgramStartHooks hooks(bool exportOk = true)
    {
        ProgramStartHooks h;
        h.exportKld = [this, exportOk](const Services &s, const QString &path, QString *error) {
            // What the writer sees while it runs.
            exported << path;
            // The writer puts the pads in edge order as it goes, also when it then fails.
            std::reverse(s.state.Pads.begin(), s.state.Pads.end());
            s.state.LeftPads = s.state.Pads;
            EXPECT_TRUE(s.state.FileFromCommand);
            EXPECT_EQ(s.state.FilnFileName, path);
            if (!exportOk) {
                *error = QStringLiteral("disk full");
                return false;
            }
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("[KLD]\r\n") > 0;
        };
        return h;
    }
    QStringList logged() const
    {
        QStringList out;
        for (const HistoryEntry &h : state.CommandHistory)
            out << h.Command;
        return out;
    }
};

} // namespace

// A program file that may be run.
void writeProgram(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFile::ExeOwner));
}

// The pad-type list of names and types that the viewer would cut at their blanks, or lose: each
// line is two words for the viewer (the reading is ViewerKld.PadTypesOfQuotedNamesAndTypes).
TEST(ProgramStarts, PadTypeListQuotesNamesTheViewerWouldCut)
{
    const std::vector<DiePad> pads = {pad("VDD CORE", "P"), pad("", "G"), pad("\"q", "Core Power"),
                                      pad("A1", ""), pad("a\tb", "S"), pad("n\"q", "S\"")};
    EXPECT_EQ(padTypeListText(pads), QByteArray("\"VDD CORE\" P\r\n\"\" G\r\n\"\"\"q\" \"Core Power\"\r\n"
                                                "A1 \r\n\"a\tb\" S\r\nn\"q S\"\r\n"));
}

TEST(ProgramStarts, ViewerGetsTheKldWrittenInTheProgramFolder)
{
    Fixture f;
    QTemporaryDir installed;
    writeProgram(installed.filePath("vantrel"));
    f.state.CurrentProjectFile = QStringLiteral("/work/projects/Chip12.prj");
    f.state.Pads = {pad("A1", "Power"), pad("A2", ""), pad("B 1", "Signal")};
    f.state.FilnFileName = QStringLiteral("/earlier/choice.prj");
    ProgramStarts starts(f.services, f.starter, f.hooks(), f.dir.path(), installed.path());

    EXPECT_TRUE(starts.startVantrel());
    const QString kld = f.dir.path() + "/Chip12.kld";
    EXPECT_EQ(f.exported, QStringList{kld});
    // A name with a blank is written in double quotes, so the viewer reads two words.
    EXPECT_EQ(readAll(kld + ".vu"), QByteArray("\"B 1\" Signal\r\nA2 \r\nA1 Power\r\n"));
    EXPECT_EQ(f.state.Pads.front().PadName, "B 1") << "the started viewer's order stays";
    ASSERT_EQ(f.starter.calls.size(), 1u);
    EXPECT_EQ(f.starter.calls[0].program, installed.filePath("vantrel"));
    EXPECT_EQ(f.starter.calls[0].arguments, QStringList{kld});
    EXPECT_TRUE(f.starter.calls[0].reported) << "the viewer says whether its window came up";
    EXPECT_EQ(f.logged(), QStringList{"3D>Vantrel"});
    EXPECT_FALSE(f.state.FileFromCommand);
    EXPECT_EQ(f.state.FilnFileName, "/earlier/choice.prj");
}

// The viewer is looked for beside the running executable, then in the program folder (which
// TESSALINE_HOME may put elsewhere); found in neither, the place beside the executable is named.
TEST(ProgramStarts, ViewerIsFoundBesideTheExecutableThenInTheProgramFolder)
{
    const struct {
        bool besideExecutable, inProgramFolder, startedBeside;
    } cases[] = {{true, false, true}, {true, true, true}, {false, true, false}, {false, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "beside " << c.besideExecutable << ", in the program folder "
                                        << c.inProgramFolder);
        Fixture f;
        QTemporaryDir installed;
        if (c.besideExecutable)
            writeProgram(installed.filePath("vantrel"));
        if (c.inProgramFolder)
            writeProgram(f.dir.filePath("vantrel"));
        f.state.CurrentProjectFile = QStringLiteral("/p/Die.prj");
        f.state.Pads = {pad("1", "Ground")};
        ProgramStarts starts(f.services, f.starter, f.hooks(), f.dir.path(), installed.path());
        EXPECT_TRUE(starts.startVantrel());
        ASSERT_EQ(f.starter.calls.size(), 1u);
        EXPECT_EQ(f.starter.calls[0].program, (c.startedBeside ? installed.path() : f.dir.path()) + "/vantrel");
        EXPECT_EQ(f.starter.calls[0].arguments, QStringList{f.dir.filePath("Die.kld")});
    }
}

TEST(ProgramStarts, ViewerWithoutSavedProjectAsksForSaveAndStartsNothing)
{
    // With its own Save As and with none given (as the program builds it): the Save As dialog
    // follows the message either way.
    for (const bool ownSaveAs : {true, false}) {
        SCOPED_TRACE(ownSaveAs ? "own Save As" : "built-in Save As");
        Fixture f;
        int saveAsCalls = 0;
        ProgramStartHooks hooks = f.hooks();
        if (ownSaveAs)
            hooks.saveProjectAs = [&](const Services &) { ++saveAsCalls; };
        ProgramStarts starts(f.services, f.starter, hooks, f.dir.path());

        EXPECT_FALSE(starts.startVantrel());
        ASSERT_EQ(f.prompter.count("message"), 1);
        EXPECT_EQ(f.prompter.shown[0].text, "Save the project before Exporting to the Vantrel");
        EXPECT_EQ(f.prompter.shown[0].title, "Export Error");
        EXPECT_EQ(f.prompter.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(saveAsCalls, ownSaveAs ? 1 : 0);
        EXPECT_EQ(f.prompter.count("save"), ownSaveAs ? 0 : 1); // the dialog, cancelled here
        EXPECT_TRUE(f.exported.isEmpty());
        EXPECT_TRUE(f.starter.calls.empty());
        EXPECT_TRUE(f.logged().isEmpty());
    }
}

TEST(ProgramStarts, FailedStartsLeaveNoFlagShowAMessageAndKeepTheFiles)
{
    // The viewer does not start: the files stay, nothing is logged, the flag is clear, and the
    // pads keep the order they had, which is all a replay without the line knows of.
    {
        Fixture f;
        f.state.CurrentProjectFile = QStringLiteral("/p/Die.prj");
        f.state.Pads = {pad("1", "Ground"), pad("2", "Power")};
        f.starter.succeed = false;
        ProgramStarts starts(f.services, f.starter, f.hooks(), f.dir.path());
        EXPECT_FALSE(starts.startVantrel());
        EXPECT_FALSE(f.state.FileFromCommand);
        ASSERT_EQ(f.prompter.count("message"), 1);
        EXPECT_EQ(f.prompter.shown[0].text, NotStartedMessage("Vantrel", f.starter.calls[0].program, f.starter.why));
        EXPECT_EQ(f.prompter.shown[0].title, "Vantrel");
        EXPECT_EQ(f.prompter.shown[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(QFile::exists(f.dir.path() + "/Die.kld"));
        EXPECT_EQ(readAll(f.dir.path() + "/Die.kld.vu"), QByteArray("2 Power\r\n1 Ground\r\n"));
        EXPECT_TRUE(f.logged().isEmpty());
        ASSERT_EQ(f.state.Pads.size(), 2u);
        EXPECT_EQ(f.state.Pads[0].PadName, "1");
        EXPECT_TRUE(f.state.LeftPads.empty());
    }
    // A design without pads gives an empty KLD file, which the viewer refuses: said before
    // anything is started; the files stay, nothing is logged.
    {
        Fixture f;
        f.state.CurrentProjectFile = QStringLiteral("/p/Die.prj");
        ProgramStartHooks h = f.hooks();
        h.exportKld = [](const Services &s, const QString &path, QString *why) { return SaveWholeFile(s.state, path, {}, why); };
        ProgramStarts starts(f.services, f.starter, h, f.dir.path());
        EXPECT_FALSE(starts.startVantrel());
        EXPECT_TRUE(f.starter.calls.empty());
        ASSERT_EQ(f.prompter.count("message"), 1);
        EXPECT_EQ(f.prompter.shown[0].text, QString::fromLatin1(kNoPadsForViewerText).arg(f.dir.filePath("Die.kld")));
        EXPECT_TRUE(f.prompter.shown[0].text.contains(f.dir.filePath("Die.kld")));
        EXPECT_EQ(f.prompter.shown[0].title, "Vantrel");
        EXPECT_TRUE(QFile::exists(f.dir.filePath("Die.kld")));
        EXPECT_TRUE(f.logged().isEmpty());
    }
    // The export fails (or is not there yet): no start, a message, the flag clear.
    for (bool withExporter : {true, false}) {
        Fixture f;
        f.state.CurrentProjectFile = QStringLiteral("/p/Die.prj");
        f.state.Pads = {pad("1", "Ground"), pad("2", "Power")};
        ProgramStarts starts(f.services, f.starter, withExporter ? f.hooks(false) : ProgramStartHooks{},
                             f.dir.path());
        EXPECT_FALSE(starts.startVantrel());
        EXPECT_FALSE(f.state.FileFromCommand);
        EXPECT_TRUE(f.starter.calls.empty());
        ASSERT_EQ(f.prompter.count("message"), 1);
        EXPECT_EQ(f.prompter.shown[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(f.logged().isEmpty());
        EXPECT_EQ(f.state.Pads[0].PadName, "1");
    }
    // The add-on and a guide that do not start.
    {
        Fixture f;
        f.starter.succeed = false;
        QFile(f.dir.path() + "/FastStart.pdf").open(QIODevice::WriteOnly);
        ProgramStarts starts(f.services, f.starter, {}, f.dir.path());
        EXPECT_FALSE(starts.startAddOn());
        EXPECT_FALSE(starts.openFastStart());
        EXPECT_EQ(f.prompter.count("message"), 2);
        EXPECT_TRUE(f.logged().isEmpty());
    }
}

// The designer goes on at once: the start is logged with its files in place, and the viewer's
// word comes later. A viewer that ended at once (or without a word) is said then, and the hook
// that fails a running script is told with the logged line; one whose window came up, or that
// said nothing within the bound, is taken as started.
TEST(ProgramStarts, TheViewersWordComesAfterTheStartAndAnEndAtOnceIsSaid)
{
    const struct {
        StartOutcome outcome;
        bool said;
    } cases[] = {
        {{StartOutcome::Shown, 0, {}}, false},
        {{StartOutcome::NoWord, 0, {}}, false},
        {{StartOutcome::Ended, 1, QStringLiteral("Fatal Error: Could not retrieve pixel format!")}, true},
        {{StartOutcome::Silent, 0, {}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.outcome.kind));
        Fixture f;
        QTemporaryDir installed;
        writeProgram(installed.filePath("vantrel"));
        f.state.CurrentProjectFile = QStringLiteral("/p/Die.prj");
        f.state.Pads = {pad("1", "Ground"), pad("2", "Power")};
        QStringList failed;
        ProgramStartHooks h = f.hooks();
        h.endedAtOnce = [&](const QString &line) { failed << line; };
        ProgramStarts starts(f.services, f.starter, h, f.dir.path(), installed.path());

        EXPECT_TRUE(starts.startVantrel());
        EXPECT_EQ(f.logged(), QStringList{"3D>Vantrel"});
        EXPECT_EQ(f.state.Pads[0].PadName, "2") << "the export's order stays with the logged line";
        EXPECT_EQ(f.prompter.count("message"), 0) << "nothing is said before the word";
        ASSERT_EQ(f.starter.words.size(), 1u);

        f.starter.words[0](c.outcome);
        if (!c.said) {
            EXPECT_EQ(f.prompter.count("message"), 0);
            EXPECT_TRUE(failed.isEmpty());
            continue;
        }
        ASSERT_EQ(f.prompter.count("message"), 1);
        EXPECT_EQ(f.prompter.shown[0].text, NotStartedMessage("Vantrel", installed.filePath("vantrel"), c.outcome.why()));
        EXPECT_EQ(f.prompter.shown[0].title, "Vantrel");
        EXPECT_EQ(failed, QStringList{"3D>Vantrel"});
        EXPECT_EQ(f.logged(), QStringList{"3D>Vantrel"});
    }
}

// The KLD file and its pad-type list go in place together, before the viewer reads them: a
// type list that cannot be written (a folder in its place) leaves the KLD file as it was and
// nothing hidden beside it.
TEST(ProgramStarts, ViewerFilesGoInPlaceTogether)
{
    Fixture f;
    f.state.CurrentProjectFile = QStringLiteral("/p/Die.prj");
    f.state.Pads = {pad("1", "Ground")};
    const QString kld = f.dir.filePath("Die.kld");
    ASSERT_TRUE(SaveWholeFile(kld, "old KLD"));
    ASSERT_TRUE(QDir().mkdir(kld + ".vu"));
    ProgramStartHooks h;
    QByteArray inPlaceWhileWritten;
    h.exportKld = [&](const Services &s, const QString &path, QString *why) {
        const bool ok = SaveWholeFile(s.state, path, "new KLD", why);
        inPlaceWhileWritten = readAll(path);
        return ok;
    };
    ProgramStarts starts(f.services, f.starter, h, f.dir.path());

    EXPECT_FALSE(starts.startVantrel());
    EXPECT_EQ(inPlaceWhileWritten, "old KLD");
    EXPECT_EQ(readAll(kld), "old KLD");
    EXPECT_TRUE(f.starter.calls.empty());
    EXPECT_EQ(QDir(f.dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());

    ASSERT_TRUE(QDir().rmdir(kld + ".vu"));
    EXPECT_TRUE(starts.startVantrel());
    EXPECT_EQ(readAll(kld), "new KLD");
    EXPECT_EQ(readAll(kld + ".vu"), "1 Ground\r\n");
    EXPECT_EQ(f.starter.calls.size(), 1u);
}

TEST(ProgramStarts, AddOnAndGuides)
{
    Fixture f;
    ProgramStarts starts(f.services, f.starter, {}, f.dir.path());
    EXPECT_FALSE(starts.addOnAvailable());
    EXPECT_FALSE(starts.guideAvailable("FastStart.pdf"));
    QFile(f.dir.path() + "/Rimshaper").open(QIODevice::WriteOnly);
    QFile(f.dir.path() + "/FastStart.pdf").open(QIODevice::WriteOnly);
    EXPECT_TRUE(starts.addOnAvailable());
    EXPECT_TRUE(starts.guideAvailable("FastStart.pdf"));
    EXPECT_FALSE(starts.guideAvailable("CommandList.pdf"));

    EXPECT_TRUE(starts.startAddOn());
    EXPECT_EQ(f.starter.calls.back().program, f.dir.path() + "/Rimshaper");
    EXPECT_TRUE(f.starter.calls.back().arguments.isEmpty());
    EXPECT_FALSE(f.starter.calls.back().reported) << "the add-on is no program of the suite: it reports nothing";
    EXPECT_EQ(f.logged(), QStringList{"RSH>Rimshaper"});

    // A guide gone since the menu opened is said, and nothing is started.
    const size_t calls = f.starter.calls.size();
    f.state.AdobePath = QStringLiteral("/usr/bin/evince");
    EXPECT_FALSE(starts.openCommandList());
    EXPECT_EQ(f.starter.calls.size(), calls);
    ASSERT_EQ(f.prompter.count("message"), 1);
    EXPECT_EQ(f.prompter.shown.back().text, "The guide " + f.dir.path() + "/CommandList.pdf was not found.");

    // Guides open with the PDF reader, or with the desktop's choice when none is known.
    QFile(f.dir.path() + "/CommandList.pdf").open(QIODevice::WriteOnly);
    EXPECT_TRUE(starts.openCommandList());
    EXPECT_EQ(f.starter.calls.back().program, "/usr/bin/evince");
    EXPECT_EQ(f.starter.calls.back().arguments, QStringList{f.dir.path() + "/CommandList.pdf"});
    for (const char *none : {"NONE", ""}) {
        f.state.AdobePath = QLatin1String(none);
        EXPECT_TRUE(starts.openFastStart());
        EXPECT_EQ(f.starter.calls.back().program, "xdg-open");
        EXPECT_EQ(f.starter.calls.back().arguments, QStringList{f.dir.path() + "/FastStart.pdf"});
    }
    EXPECT_EQ(f.logged(), QStringList{"RSH>Rimshaper"}); // guides log nothing
}

TEST(ProgramStarts, RealStarterReportsAMissingProgram)
{
    QtProcessStarter starter;
    QString error;
    EXPECT_FALSE(starter.startDetached(QStringLiteral("/nonexistent/vantrel"), {"x.kld"}, &error));
    EXPECT_FALSE(error.isEmpty());
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath("Rimshaper");
    QFile(notExecutable).open(QIODevice::WriteOnly);
    EXPECT_FALSE(starter.startDetached(notExecutable, {}, &error));
}

TEST(ProgramStarts, BuildPutsBothGuidesIntoTheProgramFolder)
{
    Fixture f;
    ProgramStarts starts(f.services, f.starter, {}, QStringLiteral(BIN_DIR));
    for (const char *guide : {kFastStartGuide, kCommandListGuide}) {
        EXPECT_TRUE(starts.guideAvailable(QLatin1String(guide))) << guide;
        const QByteArray pdf = readAll(QStringLiteral(BIN_DIR "/") + QLatin1String(guide));
        EXPECT_TRUE(pdf.startsWith("%PDF")) << guide;
        EXPECT_GT(pdf.size(), 10000) << guide;
    }
}

TEST(ProgramStarts, FastStartNamesTheHelpersThatTheFirstStartLooksFor)
{
    // The guide's list must follow the search: six helpers, and never the DXF viewer.
    const QString text = QString::fromUtf8(readAll(QStringLiteral(SOURCE_DIR "/resources-src/FastStart.md")))
                             .simplified();
    const qsizetype at = text.indexOf(QLatin1String("first start"));
    ASSERT_GE(at, 0);
    const QString list = text.mid(at, text.indexOf(QLatin1Char(')'), at) - at);
    for (const char *helper : {"PDF reader", "spreadsheet", "word processor", "browser", "picture editor",
                               "presentation viewer"})
        EXPECT_TRUE(list.contains(QLatin1String(helper))) << helper;
    EXPECT_FALSE(list.contains(QLatin1String("DXF"))) << list.toStdString();
    EXPECT_EQ(findHelperProgram(QStringLiteral("DXFPath"), PathProgramLocator()), "NONE");
}
