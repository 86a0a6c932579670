#include "commands/CommandFiles.h"
#include "core/CommandLog.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace tess;

TEST(CommandFiles, ResolvesNamesInTheWorkFolderWithTheDefaultExtension)
{
    ProgramState s;
    EXPECT_EQ(ResolveCommandFileName(s, "Chip", ".prj"), programFolder() + "/Chip.prj");
    EXPECT_EQ(s.WorkFolder, programFolder() + "/");

    s.WorkFolder = "/designs/";
    struct Case {
        const char *name, *ext, *path;
    };
    const Case cases[] = {
        {"chip", ".kld", "/designs/chip.kld"},
        {"chip.kld", ".kld", "/designs/chip.kld"},
        {"CHIP.KLD", ".kld", "/designs/CHIP.KLD"},
        {"MyChip", ".pinlist", "/designs/MyChip.pinlist"},
        {"a.PinList", ".pinlist", "/designs/a.PinList"},
        {"/other/Place/x", ".prj", "/other/Place/x.prj"},
        {"My Chip.prj", ".prj", "/designs/My Chip.prj"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveCommandFileName(s, c.name, c.ext), QString::fromLatin1(c.path)) << c.name;
}

// A name with a folder relative to the current folder, and a bare name in a work folder that a
// relative load left, come back whole: the log and the project keep the file they named there.
TEST(CommandFiles, ResolvedNamesAreWhole)
{
    ProgramState s;
    const QString here = QDir::currentPath() + "/";
    struct Case {
        const char *work, *name, *path; // path: below the current folder
    };
    const Case cases[] = {
        {"/designs/", "d/x", "d/x.prj"},
        {"/designs/", "./x.prj", "x.prj"},
        {"/designs/", "sub\\x.prj", "sub\\x.prj"},
        {"d/", "x", "d/x.prj"},
        {"./d/", "x", "d/x.prj"},
    };
    for (const Case &c : cases) {
        s.WorkFolder = QString::fromLatin1(c.work);
        EXPECT_EQ(ResolveCommandFileName(s, c.name, ".prj"), here + c.path) << c.work << " " << c.name;
    }
    // A leading ".." climbs from the current folder.
    s.WorkFolder = QStringLiteral("/designs/");
    const QString up = QFileInfo(QDir::currentPath()).path();
    EXPECT_EQ(ResolveCommandFileName(s, "../x.prj", ".prj"), (up == "/" ? QString() : up) + "/x.prj");
}

// A file name is read by one rule: in double quotes the text inside them, a doubled quote one
// quote; otherwise the text as typed. A quote left open, text after the closing quote and an
// empty name name no file.
TEST(CommandFiles, FileNamesReadInQuotesOrAsTyped)
{
    struct Case {
        const char *args;
        const char *name; // null: refused
    };
    const Case cases[] = {
        {"/w/chip.prj", "/w/chip.prj"},
        {"/w/net(v3).xwrl", "/w/net(v3).xwrl"},
        {"My Chip (2).prj", "My Chip (2).prj"},
        {"a\"b.prj", "a\"b.prj"},
        {"\"net (v4)\"", "net (v4)"},
        {"\"/w/a \"\"b\"\" (1).prj\"", "/w/a \"b\" (1).prj"},
        {"\" lead \"", " lead "},
        {"\"\"\"\"\"\"", "\"\""},
        {"\"x.prj\"  ", "x.prj"},
        {"\"\"", nullptr},
        {"\"", nullptr},
        {"\"/w/open.prj", nullptr},
        {"\"/w/a.prj\" b", nullptr},
        {"\"a\"\"", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<QString> name = CommandFileName(QString::fromLatin1(c.args));
        if (!c.name)
            EXPECT_FALSE(name.has_value()) << c.args;
        else
            EXPECT_EQ(name.value_or(QStringLiteral("<refused>")), QString::fromLatin1(c.name)) << c.args;
    }
}

// A file name as a line logs it reads back as the same name, whatever it holds.
TEST(CommandFiles, LoggedFileNamesReadBackAsTheSameName)
{
    const char *const names[] = {"/w/chip.prj", "/w/net (v4).xwrl", "/w/net(v3).xwrl", "/w/a \"b\".prj",
                                 "\"quoted\".prj", " lead.kld", "trail.kld ", "x:y (1).stch", "\""};
    for (const char *n : names) {
        const QString name = QString::fromLatin1(n);
        const QString logged = CommandFileArg(name);
        EXPECT_EQ(CommandFileName(logged).value_or(QStringLiteral("<refused>")), name) << logged.toStdString();
    }
    // Names that read back as they are are logged as they always were.
    EXPECT_EQ(CommandFileArg(QStringLiteral("/w/My Chip (2).prj")), QStringLiteral("/w/My Chip (2).prj"));
}

// A file chosen in a dialog under a name that does not end in the command's extension is logged
// in quotes followed by Exact, and only a command that takes that form reads it so; the name
// read back is the same file, and a name with the extension is logged as before.
TEST(CommandFiles, FilesNamedExactlyReadBackAsThatFile)
{
    const QString ext = QStringLiteral(".stch");
    for (const char *n : {"/w/board.v2", "/w/board", "/w/a \"b\" (1).v2", " lead.v2"}) {
        const QString name = QString::fromLatin1(n);
        const QString logged = CommandFileArg(name, ext);
        EXPECT_TRUE(logged.endsWith(QLatin1String("\" Exact"))) << logged.toStdString();
        bool exact = false;
        EXPECT_EQ(CommandFileName(logged, &exact).value_or(QStringLiteral("<refused>")), name) << logged.toStdString();
        EXPECT_TRUE(exact) << logged.toStdString();
        EXPECT_FALSE(CommandFileName(logged).has_value()) << logged.toStdString();
    }
    EXPECT_EQ(CommandFileArg(QStringLiteral("/w/board.STCH"), ext), QStringLiteral("/w/board.STCH"));
    EXPECT_EQ(CommandFileArg(QStringLiteral("/w/my board.stch"), ext), QStringLiteral("/w/my board.stch"));

    struct Case {
        const char *args;
        const char *name; // null: refused
        bool exact;
    };
    const Case cases[] = {
        {"\"/w/b.v2\"  exact  ", "/w/b.v2", true},
        {"\"/w/b.v2\"", "/w/b.v2", false},
        {"/w/b.v2 Exact", "/w/b.v2 Exact", false},
        {"\"/w/b.v2\"Exact", nullptr, false},
        {"\"/w/b.v2\" Exactly", nullptr, false},
        {"\"/w/b.v2\" Exact x", nullptr, false},
        {"\"\" Exact", nullptr, false},
    };
    for (const Case &c : cases) {
        bool exact = false;
        const std::optional<QString> name = CommandFileName(QString::fromLatin1(c.args), &exact);
        if (!c.name) {
            EXPECT_FALSE(name.has_value()) << c.args;
            continue;
        }
        EXPECT_EQ(name.value_or(QStringLiteral("<refused>")), QString::fromLatin1(c.name)) << c.args;
        EXPECT_EQ(exact, c.exact) << c.args;
    }
}

// A loader's quoted name may be followed by its answers, which come back apart (Exact, where it
// stands first, taken as before); a name without quotes has none, and other commands take none.
TEST(CommandFiles, LoaderNamesCarryTheirAnswersApart)
{
    struct Case {
        const char *args;
        const char *name; // null: refused
        bool exact;
        const char *words;
    };
    const Case cases[] = {
        {"\"/w/c.PinList\" NetList=Make Save=No", "/w/c.PinList", false, "NetList=Make Save=No"},
        {"\"/w/c.txt\"  Exact  Die=None", "/w/c.txt", true, "Die=None"},
        {"\"/w/c.txt\" Exact", "/w/c.txt", true, ""},
        {"\"/w/c.txt\" Die=\"a b.bmp\" Exact", "/w/c.txt", false, "Die=\"a b.bmp\" Exact"},
        {"/w/c.PinList Save=No", "/w/c.PinList Save=No", false, ""},
        {"\"/w/c.PinList\"Save=No", nullptr, false, ""},
    };
    for (const Case &c : cases) {
        bool exact = false;
        QString words;
        const std::optional<QString> name = CommandFileName(QString::fromLatin1(c.args), &exact, &words);
        if (!c.name) {
            EXPECT_FALSE(name.has_value()) << c.args;
            continue;
        }
        EXPECT_EQ(name.value_or(QStringLiteral("<refused>")), QString::fromLatin1(c.name)) << c.args;
        EXPECT_EQ(exact, c.exact) << c.args;
        EXPECT_EQ(words, QString::fromLatin1(c.words)) << c.args;
        EXPECT_EQ(CommandFileName(QString::fromLatin1(c.args), &exact).has_value(), !*c.words) << c.args;
    }
}

// A line kept for later gets its file whole where the command takes it from the current folder;
// a bare name placed in the work folder, a whole name and any other line stay as they are.
TEST(CommandFiles, LinesKeptForLaterNameTheirFileWhole)
{
    const QString here = QDir::currentPath();
    struct Case {
        const char *line, *kept; // kept: with the current folder in place of %H
    };
    const Case cases[] = {
        {"FLP=d/x.prj", "FLP=%H/d/x.prj"},
        {"flp>FileLoadProject=./x", "flp>FileLoadProject=%H/x"},
        {"FEKLDA=\"d/a b.v2\" Exact", "FEKLDA=\"%H/d/a b.v2\" Exact"},
        {"FSPA=\"d/ x \"", "FSPA=\"%H/d/ x \""},
        {"FICSV=t.csv", "FICSV=%H/t.csv"},
        {"FKEY6=FLDP=d.bmp", "FKEY6=FLDP=%H/d.bmp"},
        // A loader's answers stay after its name; a bare name of the program folder stays bare.
        {"FKEY6=FLPL=\"d/c.txt\" Exact Die=None Save=No", "FKEY6=FLPL=\"%H/d/c.txt\" Exact Die=None Save=No"},
        {"FKEY6=FLDP=\"d.bmp\" DieSize=Cancel", "FKEY6=FLDP=\"%H/d.bmp\" DieSize=Cancel"},
        {"FKEY6=FLDP=\"BlankDie.bmp\" ProgramFolder", "FKEY6=FLDP=\"BlankDie.bmp\" ProgramFolder"},
        // Keys bound to keys: each binding as the interpreter splits it, blanks after "=" dropped.
        {"FKEY5= fkey6>FunctionKey = FLDP=d.bmp ", "FKEY5=fkey6>FunctionKey =FLDP=%H/d.bmp"},
        {"FKEY5=FKEY6= ZA ", "FKEY5=FKEY6=ZA"},
        {"FKEY5=FKEY6=  ", "FKEY5=FKEY6="},
        {"FKEY5=DPN=7 FLP=d/x", "FKEY5=DPN=7 FLP=d/x"},
        {"FLP=x", "FLP=x"},
        {"FLP=2", "FLP=2"},
        {"FLP=/w/x.prj", "FLP=/w/x.prj"},
        {"FLP=\"d/open", "FLP=\"d/open"},
        {"DPN=7 a/b", "DPN=7 a/b"},
        {"ZA", "ZA"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineWithWholeFileName(QString::fromLatin1(c.line)), QString::fromLatin1(c.kept).replace("%H", here))
            << c.line;
}

// A key bound to keys to any depth is read in one pass and with no recursion: on a stack far
// smaller than one frame per level the innermost file is made whole.
TEST(CommandFiles, KeysBoundToKeysToAnyDepthNeedNoStack)
{
    const int levels = 50000;
    QString line;
    for (int i = 0; i < levels; ++i)
        line += QStringLiteral("FKEY5=");
    QString kept;
    QThread *worker = QThread::create([&] { kept = LineWithWholeFileName(line + QStringLiteral("FLDP=d.bmp")); });
    worker->setStackSize(256 * 1024);
    worker->start();
    if (!worker->wait(QDeadlineTimer(120000))) {
        worker->terminate();
        worker->wait();
        delete worker;
        FAIL() << "the line of " << levels << " keys was not read within two minutes";
    }
    delete worker;
    EXPECT_EQ(kept, line + QStringLiteral("FLDP=") + QDir::currentPath() + QStringLiteral("/d.bmp"));
}

// An extension is told by one rule in the command and in its logged line: the Kelvin sign in a
// name is no "K", so the command adds ".kld" and a file named exactly is logged with Exact.
TEST(CommandFiles, TheKelvinSignIsNoLetterOfAnExtension)
{
    ProgramState s;
    s.WorkFolder = "/w/";
    const QString kelvin = QStringLiteral("/w/kelvin.\u212Ald");
    EXPECT_EQ(ResolveCommandFileName(s, kelvin, ".kld"), kelvin + ".kld");
    EXPECT_EQ(CommandFileArg(kelvin, QStringLiteral(".kld")), "\"" + kelvin + "\" Exact");
    EXPECT_EQ(CommandFileArg(kelvin + ".kld", QStringLiteral(".kld")), kelvin + ".kld");
    EXPECT_EQ(CommandFileArg(kelvin, QStringList{".csv", ".kld"}), "\"" + kelvin + "\" Exact");
}
