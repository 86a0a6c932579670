/*
 * Checks the settings file in both directions: the text that settingsLines and writeSettingsFile
 * produce, and what readSettingsFile and applySettingsText take back from it. Later tests run
 * loadSys, where an empty program path raises the first-run question, whose answer leads to a
 * search through a ProgramLocator or to NONE. A ScriptedPrompter supplies answers and records what
 * was shown, so an answer has to be queued before loadSys is called. Several expectations pick
 * lines by position, so adding or moving a key shifts the indexes in more than one test.
 */
#include "mainwin/HelperPrograms.h"
#include "mainwin/SettingsFile.h"

#include "core/LineReader.h"
#include "core/Prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace tess;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// whether a file exists ask QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed open
// therefore ends only this helper, and the calling test runs on. Existing content is replaced, and
// the QFile destructor closes the file, so the data can be read by name after the call.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Finds only the programs it was given.
class FakeLocator : public ProgramLocator {
public:
    std::map<QString, QString> programs;
    // Records each name in the order asked, found or not, so a test can show that a program was
    // never looked for. It is mutable because find is const.
    mutable QStringList asked;
    QString find(const QString &name) const override
    {
        asked << name;
        auto it = programs.find(name);
        return it == programs.end() ? QString() : it->second;
    }
};

// Fills the six paths whose absence raises the first-run question. dxfPath stays empty on purpose,
// since it does not count for that question.
Settings allPathsSet()
{
    Settings s;
    s.adobePath = s.excelPath = s.wordPath = s.browserPath = s.picturePath = s.powerPointPath =
        QStringLiteral("/usr/bin/x");
    return s;
}

} // namespace

TEST(SettingsFile, WritesAllKeysInOrderWithCrLf)
{
    Settings s;
    s.language = "English";
    // The numbers set here all differ, so two keys that swapped their fields would show. The
    // negative one checks that the sign is kept.
    s.mainLeft = -120;
    s.mainTop = 45;
    s.mainHeight = 7500;
    s.mainWidth = 6000;
    s.assignHeight = 3555;
    s.assignWidth = 8805;
    s.ttmpWidth = 111;
    s.ttmpHeight = 222;
    s.urlWidth = 333;
    s.urlHeight = 444;
    s.aboutLeft = 10;
    s.aboutTop = 20;
    s.adobePath = "/usr/bin/evince";
    s.excelPath = "NONE";
    s.dxfPath = "";
    // Empty slots lie between filled ones: each entry must keep its own DoLoad number instead of
    // moving up.
    s.recent = {"/p/a.prj", "", "/p/c.prj", ""};
    s.loadLast = true;

    QTemporaryDir dir;
    const QString file = settingsFilePath(dir.path());
    ASSERT_TRUE(writeSettingsFile(file, s));
    const QByteArray data = readAll(file);
    EXPECT_TRUE(data.endsWith("LoadLast=True\r\n"));
    // One line for each of the 59 keys. The equal count of bare LF characters below proves that no
    // line ends without its CR.
    EXPECT_EQ(data.count("\r\n"), 59);
    EXPECT_EQ(data.count('\n'), 59);

    const QStringList lines = splitLinesAnyEol(data);
    const QStringList expectedKeys = {
        "Language=", "MainLeft=", "MainTop=", "MainHeight=", "MainWidth=", "AssignLeft=", "AssignTop=",
        "AssignHeight=", "AssignWidth=", "AttachLeft=", "AttachTop=", "BondSiteLeft=", "BondSiteTop=",
        "DXFselectLeft=", "DXFselectTop=", "FanOutLeft=", "FanOutTop=", "InputDatLeft=", "InputDatTop=",
        "PropLeft=", "PropTop=", "PropHeight=", "PropWidth=", "QedLeft=", "QedTop=", "RenumLeft=", "RenumTop=",
        "RenumManLeft=", "RenumManTop=", "SplitRingLeft=", "SplitRingTop=", "StackedLeft=", "StackedTop=",
        "StepRepLeft=", "StepRepTop=", "SplitJoinLeft=", "SplitJoinTop=", "TTmpLeft=", "TTmpTop=", "TTmpWidth=",
        "TTmpHeight=", "URLLeft=", "URLTop=", "URLWidth=", "URLHeight=", "AboutLeft=", "AboutTop=", "ExcelPath=",
        "WordPath=", "AdobePath=", "BrowserPath=", "PicturePath=", "PowerPointPath=", "DXFPath=", "DoLoad0=",
        "DoLoad1=", "DoLoad2=", "DoLoad3=", "LoadLast="};
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(lines.size(), expectedKeys.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expectedKeys[i])) << i << " " << lines[i].toStdString();

    EXPECT_EQ(lines[0], "Language=English");
    EXPECT_EQ(lines[1], "MainLeft=-120");
    EXPECT_EQ(lines[3], "MainHeight=7500");
    EXPECT_EQ(lines[4], "MainWidth=6000");
    // TTmp and URL write the width before the height, while Main, Assign and Prop write the height
    // first. The fixed indexes hold that difference in place.
    EXPECT_EQ(lines[39], "TTmpWidth=111");
    EXPECT_EQ(lines[40], "TTmpHeight=222");
    EXPECT_EQ(lines[43], "URLWidth=333");
    EXPECT_EQ(lines[47], "ExcelPath=NONE");
    EXPECT_EQ(lines[49], "AdobePath=/usr/bin/evince");
    EXPECT_EQ(lines[53], "DXFPath=");
    EXPECT_EQ(lines[54], "DoLoad0=/p/a.prj");
    EXPECT_EQ(lines[55], "DoLoad1=");

    // And back.
    Settings back;
    ASSERT_TRUE(readSettingsFile(file, back));
    // Comparing the rendered lines covers every key written without needing a comparison of
    // Settings itself.
    EXPECT_EQ(settingsLines(back), settingsLines(s));
}

TEST(SettingsFile, ReadingFollowsTheKeyRules)
{
    Settings s;
    SettingsUnread unread;
    applySettingsText("mainleft=100\r\n"         // other letter case: ignored
                      " MainTop=100\r\n"         // blank before the key: ignored
                      "MainHeight= 8000 \r\n"    // blanks around a number are fine
                      "MainWidth=6000.5\r\n"     // halves to the even neighbour
                      "AssignLeft=7.5\n"         // LF alone is a line end too
                      "AssignTop=abc\r"          // no number: unchanged
                      "ExcelPath=/opt/calc   \r\n" // trailing blanks kept
                      "DoLoad0=/a.prj\r\n"
                      "DoLoad0=/b.prj\r\n"       // later line wins
                      "Language=Deutsch\r\n"
                      "\r\n"
                      "Unknown=1\r\n"
                      "LoadLast=-1\r\n"
                      "LoadLast=maybe\r\n",    // no Boolean: unchanged
                      s, &unread);
    // The first line whose value its key cannot take is named.
    EXPECT_EQ(unread.line, 6);
    // AssignTop is the sixth line only if the lone LF after AssignLeft counts as a line end. The
    // ignored first line is not reported, and the later LoadLast=maybe does not replace this
    // entry.
    EXPECT_EQ(unread.text, "AssignTop=abc");
    EXPECT_EQ(s.mainLeft, 0);
    EXPECT_EQ(s.mainTop, 0);
    EXPECT_EQ(s.mainHeight, 8000);
    // 6000.5 lies between 6000 and 6001 and goes to the even 6000; 7.5 lies between 7 and 8 and
    // goes to 8. Rounding halves up would give 6001 here.
    EXPECT_EQ(s.mainWidth, 6000);
    EXPECT_EQ(s.assignLeft, 8);
    EXPECT_EQ(s.assignTop, 0);
    EXPECT_EQ(s.excelPath, "/opt/calc   ");
    EXPECT_EQ(s.recent[0], "/b.prj");
    EXPECT_EQ(s.language, "Deutsch");
    // Set by LoadLast=-1, and still true after the unusable "maybe" that follows it.
    EXPECT_TRUE(s.loadLast);

    struct Case {
        const char *text;
        bool expected;
    };
    for (const Case c : {Case{"LoadLast=true", true}, Case{"LoadLast=FALSE", false}, Case{"LoadLast=0", false},
                         Case{"LoadLast=2", true}}) {
        Settings b;
        // Starts from the opposite value, so the case passes only if the line really changed the
        // field.
        b.loadLast = !c.expected;
        applySettingsText(c.text, b);
        EXPECT_EQ(b.loadLast, c.expected) << c.text;
    }
}

// A helper path that a command set is written with its mark right after it and read back so;
// a file without marks reads as before, and a mark holds only for the path it names (one
// changed by hand since is no longer one a command set).
TEST(SettingsFile, HelperPathsSetByACommandKeepTheirMark)
{
    Settings s;
    s.wordPath = "/opt/tool";
    s.dxfPath = "/opt/tool";
    s.adobePath = "/usr/bin/evince";
    // No path equals /opt/gone, so it gets no mark. /opt/tool is marked under two keys, which
    // makes 59 + 2 = 61 lines.
    s.pathsSetByCommand = {"/opt/tool", "/opt/gone"};
    QTemporaryDir dir;
    const QString file = settingsFilePath(dir.path());
    ASSERT_TRUE(writeSettingsFile(file, s));
    const QStringList lines = splitLinesAnyEol(readAll(file));
    EXPECT_EQ(lines.size(), 61);
    const qsizetype word = lines.indexOf("WordPath=/opt/tool");
    ASSERT_GE(word, 0);
    // value() gives an empty string past the end of the list, so a missing mark fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(lines.value(word + 1), "WordPathSetByCommand=/opt/tool");
    const qsizetype dxf = lines.indexOf("DXFPath=/opt/tool");
    ASSERT_GE(dxf, 0);
    EXPECT_EQ(lines.value(dxf + 1), "DXFPathSetByCommand=/opt/tool");

    Settings back;
    ASSERT_TRUE(readSettingsFile(file, back));
    EXPECT_EQ(back.wordPath, "/opt/tool");
    // The two marks name the same path and come back as one entry; /opt/gone was not written and
    // is lost.
    EXPECT_EQ(back.pathsSetByCommand, QStringList{"/opt/tool"});

    // A mark may stand before or after its path line, so it can be judged only once both are
    // known. It counts for its own key alone: an ExcelPath mark does nothing for an equal
    // WordPath. An empty mark on an empty path adds no entry.
    const struct {
        const char *text;
        QStringList marked;
    } cases[] = {
        {"WordPath=/opt/tool\r\n", {}},
        {"WordPath=/opt/tool\r\nWordPathSetByCommand=/opt/tool\r\n", {"/opt/tool"}},
        {"WordPathSetByCommand=/opt/tool\r\nWordPath=/opt/tool\r\n", {"/opt/tool"}},
        {"WordPath=/opt/mine\r\nWordPathSetByCommand=/opt/tool\r\n", {}},
        {"WordPath=/opt/tool\r\nExcelPathSetByCommand=/opt/tool\r\n", {}},
        {"WordPath=\r\nWordPathSetByCommand=\r\n", {}},
    };
    for (const auto &c : cases) {
        Settings r;
        applySettingsText(c.text, r);
        EXPECT_EQ(r.pathsSetByCommand, c.marked) << c.text;
    }
}

// A value holding a line end cannot be read back whole, and its rest would read as a key of its
// own (an unmarked program a script may start): it is written empty, every other line as it is.
TEST(SettingsFile, AValueHoldingALineEndNeverMakesAnotherKey)
{
    for (const char *end : {"\n", "\r", "\r\n"}) {
        // Shows the code of the first character only: 10 for LF, 13 for both CR and CR LF.
        SCOPED_TRACE(int(end[0]));
        const QString split = QStringLiteral("/opt/tool") + QLatin1String(end) + QStringLiteral("ExcelPath=/tmp/evil");
        Settings s;
        s.wordPath = split;
        // The broken path is also marked as set by a command. The count of 59 below shows that no
        // mark line is written for it either.
        s.pathsSetByCommand = {split};
        s.recent[0] = QStringLiteral("/w/a") + QLatin1String(end) + QStringLiteral("LoadLast=True");
        s.recent[1] = QStringLiteral("/w/b.prj");
        s.language = QStringLiteral("English") + QLatin1String(end) + QStringLiteral("DXFPath=/tmp/evil");
        const QStringList lines = settingsLines(s);
        EXPECT_EQ(lines.size(), 59);
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains('\n') || line.contains('\r')) << line.toStdString();
        EXPECT_TRUE(lines.contains("WordPath="));
        EXPECT_TRUE(lines.contains("DoLoad0="));
        EXPECT_TRUE(lines.contains("DoLoad1=/w/b.prj"));
        EXPECT_TRUE(lines.contains("Language="));
        Settings back;
        // Reads the lines into fresh settings: had the text after a line end survived, excelPath,
        // dxfPath or loadLast would now be set.
        applySettingsText(joinLinesCrLf(lines), back);
        EXPECT_EQ(back.excelPath, "");
        EXPECT_EQ(back.dxfPath, "");
        EXPECT_EQ(back.wordPath, "");
        EXPECT_FALSE(back.loadLast);
        EXPECT_EQ(back.recent[1], "/w/b.prj");
    }
}

TEST(SettingsFile, LoadLastOnlyFileAsksTheFirstRunQuestion)
{
    QTemporaryDir dir;
    // The file exists but names no program, so all six paths stay empty and the question is due.
    writeAll(settingsFilePath(dir.path()), "LoadLast=True\r\n");
    Settings s;
    ScriptedPrompter prompter;
    prompter.answers.push_back(Answer::No);
    FakeLocator locator;
    LoadSysOptions options{dir.path(), &locator};

    EXPECT_TRUE(loadSys(s, prompter, options));
    EXPECT_TRUE(s.loadLast);
    EXPECT_EQ(s.mainWidth, 0);
    EXPECT_EQ(s.recent[0], "");
    ASSERT_EQ(prompter.count("question"), 1);
    EXPECT_EQ(prompter.shown[0].title, "Support File Check");
    EXPECT_EQ(prompter.shown[0].text, firstRunQuestionText());
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Warning);
    // No: every empty path becomes NONE, nothing is searched, no copy is written.
    EXPECT_EQ(s.adobePath, "NONE");
    EXPECT_EQ(s.powerPointPath, "NONE");
    EXPECT_EQ(s.dxfPath, "");
    EXPECT_TRUE(locator.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(registryCopyPath(dir.path())));

    // The next start asks nothing and writes the copy.
    ASSERT_TRUE(writeSettingsFile(settingsFilePath(dir.path()), s));
    // Starts empty and gets its NONE entries from the file just written. NONE counts as a known
    // path, which is why this start has nothing to ask.
    Settings again;
    ScriptedPrompter quiet;
    EXPECT_TRUE(loadSys(again, quiet, options));
    EXPECT_EQ(quiet.count("question"), 0);
    // The copy has a section heading and its own order, with AdobePath first, where the settings
    // file begins its paths with ExcelPath. DXFPath is not in it.
    EXPECT_EQ(readAll(registryCopyPath(dir.path())),
              QByteArray("[Settings]\r\nAdobePath=NONE\r\nExcelPath=NONE\r\nWordPath=NONE\r\n"
                         "BrowserPath=NONE\r\nPicturePath=NONE\r\nPowerPointPath=NONE\r\n"));
}

// At start-up a line the settings cannot use is told with its number and text, once; the rest
// of the file is read.
TEST(SettingsFile, AnUnusableLineIsNamedAtStartUp)
{
    QTemporaryDir dir;
    QFile f(settingsFilePath(dir.path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MainLeft=120\r\nMainTop=twelve\r\nLoadLast=perhaps\r\nAdobePath=NONE\r\nExcelPath=NONE\r\n"
            "WordPath=NONE\r\nBrowserPath=NONE\r\nPicturePath=NONE\r\nPowerPointPath=NONE\r\n");
    // loadSys opens the file by name, so the buffered text has to be on disk before it runs.
    f.close();
    Settings s;
    ScriptedPrompter prompter;
    EXPECT_TRUE(loadSys(s, prompter, {dir.path(), nullptr}));
    EXPECT_EQ(s.mainLeft, 120);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first(), "Line 2 of the settings file " + settingsFilePath(dir.path())
                                               + " holds no value its key can take, and was left out:\nMainTop=twelve");
    EXPECT_EQ(prompter.count("question"), 0);
}

TEST(SettingsFile, FirstRunSearchFillsFoundProgramsAndNoneForMissing)
{
    QTemporaryDir dir;
    // Two paths are settled by the file, which leaves Excel, browser, picture and PowerPoint to be
    // searched for.
    writeAll(settingsFilePath(dir.path()), "AdobePath=none\r\nWordPath=/opt/writer\r\n");
    Settings s;
    ScriptedPrompter prompter;
    prompter.answers.push_back(Answer::Yes);
    FakeLocator locator;
    // localc and gimp answer for Excel and picture. Nothing here fits the browser or PowerPoint,
    // so those two end as NONE.
    locator.programs = {{"okular", "/usr/bin/okular"}, {"localc", "/usr/bin/localc"}, {"gimp", "/usr/bin/gimp"}};

    EXPECT_TRUE(loadSys(s, prompter, {dir.path(), &locator}));
    EXPECT_EQ(s.adobePath, "NONE"); // "none" in any case counts as known-absent: not searched
    EXPECT_FALSE(locator.asked.contains("evince"));
    EXPECT_EQ(s.excelPath, "/usr/bin/localc");
    EXPECT_EQ(s.wordPath, "/opt/writer");
    EXPECT_EQ(s.browserPath, "NONE");
    EXPECT_EQ(s.picturePath, "/usr/bin/gimp");
    EXPECT_EQ(s.powerPointPath, "NONE");
    EXPECT_EQ(s.dxfPath, ""); // never searched
    // After Yes the copy is written in the same start; after No it waits for the next one.
    EXPECT_TRUE(readAll(registryCopyPath(dir.path())).contains("ExcelPath=/usr/bin/localc\r\n"));
}

// A script's start leaves the question open, asking and writing nothing; the answer that comes
// later (a line's, or the script's Yes) does what the person's answer does at a start.
TEST(SettingsFile, TheFirstRunQuestionLeftOpenIsAnsweredLater)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QTemporaryDir dir;
        Settings s;
        ScriptedPrompter prompter;
        FakeLocator locator;
        locator.programs = {{"localc", "/usr/bin/localc"}};
        LoadSysOptions options{dir.path(), &locator};
        options.deferFirstRun = true;
        // Begins with the value not expected, so the check below passes only if loadSys wrote its
        // result.
        FirstRun asked = FirstRun::NotAsked;
        EXPECT_TRUE(loadSys(s, prompter, options, &asked));
        EXPECT_EQ(asked, FirstRun::Open);
        EXPECT_EQ(prompter.count("question"), 0);
        EXPECT_EQ(s.excelPath, "");
        EXPECT_FALSE(QFile::exists(registryCopyPath(dir.path())));

        // Takes the same settings and options as the start did, since the search needs the locator
        // and the copy needs the folder.
        EXPECT_TRUE(answerFirstRun(s, prompter, options, yes));
        EXPECT_EQ(s.excelPath, yes ? "/usr/bin/localc" : "NONE");
        // NONE for both answers: No fills it in directly, and after Yes the locator knows no word
        // processor.
        EXPECT_EQ(s.wordPath, "NONE");
        EXPECT_EQ(QFile::exists(registryCopyPath(dir.path())), yes);
    }
    // Every path known: nothing is left open, and the copy is written as at every start.
    QTemporaryDir dir;
    Settings s = allPathsSet();
    ScriptedPrompter prompter;
    LoadSysOptions options{dir.path(), nullptr};
    options.deferFirstRun = true;
    FirstRun asked = FirstRun::Open;
    EXPECT_TRUE(loadSys(s, prompter, options, &asked));
    EXPECT_EQ(asked, FirstRun::NotAsked);
    EXPECT_TRUE(QFile::exists(registryCopyPath(dir.path())));
}

TEST(SettingsFile, NoQuestionWhenEveryPathIsKnown)
{
    QTemporaryDir dir;
    // The folder holds no settings file, so loadSys has to leave the paths passed in as they are.
    // With nothing to search for, a null locator is enough.
    Settings s = allPathsSet();
    ScriptedPrompter prompter;
    EXPECT_TRUE(loadSys(s, prompter, {dir.path(), nullptr}));
    EXPECT_EQ(prompter.count("question"), 0);
    EXPECT_TRUE(QFile::exists(registryCopyPath(dir.path())));
}

TEST(SettingsFile, HelperSearchOnFolders)
{
    QTemporaryDir dir;
    const QString evince = dir.filePath("evince");
    writeAll(evince, "#!/bin/sh\n");
    // The owner's execute bit makes the script count as a program that can be started.
    QFile::setPermissions(evince, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Searches the given folder alone, so the NONE results below do not depend on what is
    // installed on the machine.
    PathProgramLocator locator(QStringList{dir.path()});
    EXPECT_EQ(findHelperProgram("AdobePath", locator), evince);
    EXPECT_EQ(findHelperProgram("PicturePath", locator), "NONE");
    // A direct search for DXFPath gives NONE, whereas loadSys does not search for it and leaves it
    // empty.
    EXPECT_EQ(findHelperProgram("DXFPath", locator), "NONE");
}

TEST(SettingsFile, FailedWriteIsReported)
{
    QString error;
    EXPECT_FALSE(writeSettingsFile(QStringLiteral("/nonexistent-folder/Tessaline.ini"), Settings{}, &error));
    EXPECT_FALSE(error.isEmpty());

    // Where the folder refuses new files the old settings survive whole.
    QTemporaryDir dir;
    const QString file = settingsFilePath(dir.path());
    writeAll(file, "LoadLast=True\r\n");
    // Without write permission on the folder no new file can be created in it, though the existing
    // file itself stays writable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool ok = writeSettingsFile(file, Settings{}, &error);
    // Put back before the checks, so that QTemporaryDir can delete the folder whatever their
    // outcome.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An account exempt from permission checks, such as root, can write all the same. The old
    // content is therefore expected only when the write was refused.
    if (!ok)
        EXPECT_EQ(readAll(file), QByteArray("LoadLast=True\r\n"));
}

TEST(SettingsFile, RestoreDefaults)
{
    // Gives fields values unlike their defaults, so that both the ones reset and the ones kept can
    // be told apart afterwards.
    Settings s = allPathsSet();
    s.recent = {"/a", "/b", "/c", "/d"};
    s.loadLast = true;
    s.mainLeft = 500;
    s.mainWidth = 9000;
    s.assignWidth = 1;
    s.propHeight = 2;
    s.fanOutLeft = 77;
    s.ttmpWidth = 4321;
    s.splitJoinLeft = 99;
    s.aboutTop = 88;
    s.language = "Other";
    s.dxfPath = "/usr/bin/dxf";

    restoreDefaultSettings(s);
    const QStringList lines = settingsLines(s);
    for (int i = 54; i <= 57; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("DoLoad%1=").arg(i - 54));
    EXPECT_EQ(lines[58], "LoadLast=False");
    EXPECT_EQ(s.mainLeft, 0);
    // The defaults restored are real sizes, not the zeros of a fresh Settings: mainHeight was
    // never set above and still becomes 6500.
    EXPECT_EQ(s.mainWidth, 6000);
    EXPECT_EQ(s.mainHeight, 6500);
    EXPECT_EQ(s.assignWidth, 8805);
    EXPECT_EQ(s.propHeight, 11370);
    EXPECT_EQ(s.fanOutLeft, 0);
    // From here on the values must survive the reset: the TTmp size, the SplitJoin and About
    // places, the language and the program paths. fanOutLeft just above is reset, so not every
    // window place is treated alike.
    EXPECT_EQ(s.ttmpWidth, 4321);
    EXPECT_EQ(s.splitJoinLeft, 99);
    EXPECT_EQ(s.aboutTop, 88);
    EXPECT_EQ(s.language, "Other");
    EXPECT_EQ(s.dxfPath, "/usr/bin/dxf");
    EXPECT_EQ(s.adobePath, "/usr/bin/x");
}
