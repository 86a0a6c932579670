#include "core/Prompter.h"

#include <gtest/gtest.h>

using namespace tess;

// A name chosen in a save dialog without an extension gets the extension of the filter entry
// chosen, or of the first entry when the chosen one takes any name; a name with an extension,
// a folder name with a point and a cancel are left as they are.
TEST(SaveFileSuffix, NamesWithoutAnExtensionGetTheFiltersOne)
{
    const QString stitch = QStringLiteral("Stitch Files|*.stch|All Files|*.*");
    const QString wires = QStringLiteral("XWire List (*.xwrl);;Wire List (*.wrl);;All Files (*.*)");
    struct Case {
        QString path, filter, chosen, saved;
    };
    const Case cases[] = {
        {"/w/board", stitch, {}, "/w/board.stch"},
        {"/w/board.stch", stitch, {}, "/w/board.stch"},
        {"/w/board.v2", stitch, {}, "/w/board.v2"},
        {"/w/board", stitch, "All Files (*.*)", "/w/board.stch"},
        {"/w.d/board", stitch, {}, "/w.d/board.stch"},
        {"/w/net", wires, {}, "/w/net.xwrl"},
        {"/w/net", wires, "Wire List (*.wrl)", "/w/net.wrl"},
        {"/w/chip", "Project File (*.prj);;All Files (*)", {}, "/w/chip.prj"},
        {"/w/p", "Pin List (*.PinList);;All Files (*.*)", {}, "/w/p.PinList"},
        {"/w/setup", "DXF Setup|*.DXFsu|Zeph file|*.zeph|All files|*.*", "Zeph file (*.zeph)", "/w/setup.zeph"},
        {"/w/pic", "bmp files (*.bmp);;All files (*)", {}, "/w/pic.bmp"},
        {"/w/any", "All files (*)", {}, "/w/any"},
        {"/w/any", "Images (*.b?p)", {}, "/w/any"},
        {"/w/any", {}, {}, "/w/any"},
        {{}, stitch, {}, {}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(WithSaveFileSuffix(k.path, k.filter, k.chosen), k.saved)
            << k.path.toStdString() << " / " << k.filter.toStdString();
}

// The scripted answers of tests and scripts take the same rule as the window's dialog.
TEST(SaveFileSuffix, ScriptedAnswersTakeTheSameRule)
{
    ScriptedPrompter p;
    p.files = {QStringLiteral("/w/board"), QStringLiteral("/w/board.stch")};
    EXPECT_EQ(p.saveFile(QStringLiteral("Save Stitch File"), {}, QStringLiteral("Stitch Files|*.stch|All Files|*.*")),
              QStringLiteral("/w/board.stch"));
    EXPECT_EQ(p.saveFile(QStringLiteral("Save Stitch File"), {}, QStringLiteral("Stitch Files|*.stch|All Files|*.*")),
              QStringLiteral("/w/board.stch"));
    EXPECT_TRUE(p.saveFile(QStringLiteral("Save Stitch File"), {}, QStringLiteral("Stitch Files|*.stch")).isEmpty());
}
