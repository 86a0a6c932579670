#include "commands/CommandFiles.h"
#include "core/CommandLog.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"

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
        {"sub\\x.prj", ".prj", "sub\\x.prj"},
        {"My Chip.prj", ".prj", "/designs/My Chip.prj"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveCommandFileName(s, c.name, c.ext), QString::fromLatin1(c.path)) << c.name;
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
