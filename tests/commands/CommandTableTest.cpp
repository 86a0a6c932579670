/*
 * Checks the command list and the executor registry that goes by it: a code stands once, in
 * capitals, and looking it up leads back to the very entry it came from. Long names are held to
 * their exact text, and an executor is taken only under a code the list knows. No command is run
 * here, so no program state is set up.
 */
#include "commands/CommandTable.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tess;

TEST(CommandTable, HoldsEveryCodeOnce)
{
    const auto &all = CommandTable::all();
    // The size is exact, so adding or removing a command means changing this number too.
    EXPECT_EQ(all.size(), 319u);
    QSet<QString> seen;
    for (const CommandInfo &c : all) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(code, code.toUpper());
        EXPECT_FALSE(seen.contains(code)) << c.code;
        seen.insert(code);
        // Compares addresses: a lookup that gave another entry with equal text would fail.
        EXPECT_EQ(CommandTable::find(code), &c);
    }
    EXPECT_EQ(CommandTable::find("ZZ"), nullptr);
    // Lines the windows log replay only when their code is a command.
    for (const char *logged : {"SREND", "SJCANCEL", "PROPBROWSER", "PROPPICTURE", "PROPPOWERPOINT", "PROPDXF", "WBPX",
                               "WBPY", "FOTN", "URLADD", "URLEDIT", "URLREMOVE", "OTAT", "SFC", "ROT"})
        EXPECT_NE(CommandTable::find(logged), nullptr) << logged;
    EXPECT_EQ(CommandTable::find("za"), nullptr); // the interpreter upper-cases first
    EXPECT_EQ(CommandTable::groups().size(), 21u);
}

TEST(CommandTable, KeepsLongNamesAsLogged)
{
    // Long names are compared letter for letter, so respelling one in the table fails here.
    EXPECT_EQ(CommandTable::find("RMCANCEL")->longName(), "RenumberManualCance");
    EXPECT_EQ(CommandTable::find("SDP2P")->longName(), "StackDeviceStetchPad2Pad");
    EXPECT_EQ(CommandTable::find("DXFDV")->longName(), "DXFDV>DXFDefaultValues");
    EXPECT_EQ(CommandTable::find("SDE")->longName(), "StackDeviceEditor");
    EXPECT_EQ(CommandTable::find("WAIT")->longName(), "");
    EXPECT_EQ(CommandTable::find("FKEY12")->group, CommandGroup::FunctionKeys);
    EXPECT_EQ(CommandTable::find("OPCC")->group, CommandGroup::Options);
    EXPECT_EQ(CommandTable::find("FLIP")->longName(), "FlipDie");
    EXPECT_EQ(CommandTable::find("FLIP")->group, CommandGroup::DiePads);
}

TEST(CommandTable, RegistersOnlyCodesOfTheTable)
{
    ExecutorRegistry reg;
    EXPECT_TRUE(reg.registerExecutor("ZA", [](CommandContext &, const CommandSplit &) { return true; }));
    EXPECT_FALSE(reg.registerExecutor("QQQ", [](CommandContext &, const CommandSplit &) { return true; }));
    EXPECT_TRUE(reg.has("ZA"));
    EXPECT_FALSE(reg.has("ZI"));
}
