// A whole design made through the windows alone, as a person makes one: the sample's pin list
// and die, two tiers, the pads assigned and fanned out, pads created, copied and deleted, the
// die flipped, a split-ring gap dragged and moved by an arrow, the die attach pad, a stitch file,
// the exports, a save and a reopen. The run log rebuilds the same project and the same files on a
// fresh start.
#include "support/JourneyDriver.h"

#include "core/ProgramState.h"
#include "mainwin/ui/MainWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>


namespace tess::test {
namespace {

using WholeDesignJourney = Journey;

std::string S(const QStringList &list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

// The title in the corner of the Properties window's grid: the page shown.
QString pageTitle(QWidget *prop)
{
    auto *grid = prop->findChild<QTableWidget *>(QStringLiteral("Grid"));
    return grid && grid->horizontalHeaderItem(0) ? grid->horizontalHeaderItem(0)->text().trimmed() : QString();
}

QStringList selectedPads(JourneyDriver &d)
{
    QStringList names;
    for (const DiePad &p : d.state().Pads)
        if (!p.Selected.isEmpty())
            names << p.PadName;
    return names;
}

const DiePad *padNamed(JourneyDriver &d, const QString &name)
{
    for (const DiePad &p : d.state().Pads)
        if (p.PadName == name)
            return &p;
    return nullptr;
}

// Where each pad is, die end and bond end, as the numbers stand.
QStringList placesOf(const std::vector<DiePad> &pads)
{
    QStringList out;
    for (const DiePad &p : pads)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(p.PadName)
                   .arg(double(p.X1), 0, 'g', 9)
                   .arg(double(p.Y1), 0, 'g', 9)
                   .arg(double(p.X2), 0, 'g', 9)
                   .arg(double(p.Y2), 0, 'g', 9)
                   .arg(double(p.X), 0, 'g', 9)
                   .arg(double(p.Y), 0, 'g', 9)
                   .arg(double(p.WBPX), 0, 'g', 9)
                   .arg(double(p.WBPY), 0, 'g', 9);
    return out;
}

TEST_F(WholeDesignJourney, ADesignMadeThroughTheWindowsReplaysToTheSameProjectAndFiles)
{
    // The blank die and the templates are found in the program folder.
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", QFile::encodeName(d.home()));
    const auto restore = qScopeGuard([&] { qputenv("TESSALINE_HOME", home); });
    d.start(QString());

    // ---- The sample's pin list, a net list made from it, and its die picture -------------------
    d.answerFile(d.work("Chip328.PinList"));
    d.answerMessage("make a Net List from the Pin List", "Yes");
    d.answerMessage("Do you want to replace it", "Yes");
    d.answerMessage("No Die loaded", "Yes");
    d.answerFile(d.work("Die_261213_203233.bmp"));
    d.onDialog("the die size dialog", [&](QWidget *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Die Data"));
        d.click(dlg, "OK");
    });
    // The project beside the pin list, as offered: it replaces the sample's.
    d.onDialog("the Save Project dialog", [&](QWidget *dlg) {
        d.answerMessage("already exists", "Yes");
        d.chooseFile(dlg, d.work("Chip328.prj"));
    });
    d.menu({"File", "Load", "Pin List"});
    ASSERT_EQ(d.state().Pads.size(), 328u);
    ASSERT_FALSE(d.state().DiePicFile.isEmpty());

    // ---- Two ring tiers made active on the Properties window, their type left as shown ----------
    d.menu({"Properties"});
    QWidget *prop = d.window("Prop");
    d.moveWindow(prop);
    d.clickItem(prop, "Fan Out", "Tree");
    d.click(prop, "Opt0(3)"); // tier 1 active
    d.click(prop, "Opt0(5)"); // tier 2 active
    // A tier's page, then its pad and rule pages below it in the tree, walked with the arrow keys.
    const auto tierPages = [&](int tier, const QString &distance) {
        const QString name = QStringLiteral("Tier %1").arg(tier);
        const int t = tier - 1;
        d.clickItem(prop, name, "Tree");
        ASSERT_EQ(pageTitle(prop), name);
        d.click(prop, QStringLiteral("Opt0(%1)").arg(31 + 2 * t)); // ring
        d.type(prop, QStringLiteral("Tin(%1)").arg(1 + t), distance);
        // Its pad and rule pages: the node opened by a double click, each page clicked below it.
        auto *tree = prop->findChild<QTreeWidget *>(QStringLiteral("Tree"));
        ASSERT_TRUE(tree);
        // The tree is built again as pages change: its node is looked up each time.
        const auto tierNode = [&] {
            const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            return found.size() == 1 ? found.first() : nullptr;
        };
        d.clickItem(prop, name, "Tree");
        ASSERT_TRUE(tierNode());
        if (!tierNode()->isExpanded())
            d.doubleClickItem(prop, name, "Tree");
        ASSERT_TRUE(tierNode() && tierNode()->isExpanded());
        ASSERT_GE(tierNode()->childCount(), 2);
        // Each value typed on its page clicked anew: a rule committed builds the page again.
        const struct {
            int child;
            const char *page;
            int box;
            const char *value;
        } values[] = {{0, " Pad", 0, nullptr}, {0, " Pad", 9, "60"},     {0, " Pad", 13, "120"},   {1, " DRC", 17, "25"},  {1, " DRC", 21, "10"},
                      {1, " DRC", 25, "10"},    {1, " DRC", 29, "15"},    {1, " DRC", 33, "2500"}, {1, " DRC", 37, "45"}};
        for (const auto &v : values) {
            QTreeWidgetItem *node = tierNode();
            ASSERT_TRUE(node && node->isExpanded());
            tree->scrollToItem(node->child(v.child));
            d.clickWidget(tree->viewport(), tree->visualItemRect(node->child(v.child)).center());
            ASSERT_EQ(pageTitle(prop), name + QLatin1String(v.page));
            if (v.box == 0) {
                d.click(prop, QStringLiteral("Opt0(%1)").arg(40 + 2 * t)); // bond pads at an angle
                d.click(prop, QStringLiteral("Opt0(%1)").arg(48 + 2 * t)); // round ends
            } else {
                d.type(prop, QStringLiteral("Tin(%1)").arg(v.box + t), QString::fromLatin1(v.value));
            }
        }
    };
    tierPages(1, "300");
    tierPages(2, "500");
    EXPECT_EQ(d.state().Tiers[0].Net, QStringLiteral("Signal"));
    EXPECT_EQ(d.state().Tiers[1].Net, QStringLiteral("Signal"));
    EXPECT_EQ(d.state().Tiers[1].PadRing, QStringLiteral("Ring"));
    d.closeWindow(prop);

    // ---- Tier Assignment and Apply, snap, fan-out -------------------------------------------------
    d.menu({"Tools", "Tier Assignment"});
    QWidget *as = d.window("Assign");
    d.click(as, "Net");
    d.click(as, "Auto"); // off: the moves wait for Apply
    d.clickItem(as, "VSS", "Lst0");
    d.click(as, "Cmd0"); // "1>"
    d.clickItem(as, "V33", "Lst0");
    d.click(as, "Cmd1"); // "2>"
    d.click(as, "Apply");
    d.click(as, "Cancel");
    int assigned = 0;
    for (const DiePad &p : d.state().Pads)
        if (!p.Tier.isEmpty()) {
            EXPECT_EQ(p.Typ, QStringLiteral("Signal")) << p.PadName.toStdString();
            ++assigned;
        }
    EXPECT_GT(assigned, 2);

    d.clickTab(nullptr, "Wire Bond");
    d.click(nullptr, "TB3_3"); // snap to tier
    d.click(nullptr, "TB4_1"); // all
    EXPECT_EQ(d.runLog().last(), QStringLiteral("WBPSA>WBPSnapToTierAll"));

    d.key(d.commandBox(), Qt::Key_F, Qt::ControlModifier);
    QWidget *fo = d.window("FanOut");
    d.moveWindow(fo);
    for (const char *box : {"Clear Fan-out Before Executing", "Center Group", "Accelerate", "Left", "Right", "Top",
                            "Bottom"})
        if (!d.checked(fo, QString::fromLatin1(box)))
            d.click(fo, QString::fromLatin1(box));
    d.type(fo, "TOR", "20", Qt::Key_Tab); // the bond pads may run a fifth beyond their tier
    // The corner pad of the second tier does not fit within it: the run halts there, saying so.
    d.answerMessage("Pad 328 outside tier boundary");
    d.click(fo, "Execute");
    EXPECT_FALSE(d.text(fo, "FOTxt").isEmpty());
    d.click(fo, "Cancel");

    // ---- A pad created, then deleted as the selection; a pad copied --------------------------------
    d.clickTab(nullptr, "Die");
    d.menu({"Tools", "Edit", "Create Pad"});
    if (d.isShown("Prop"))
        d.moveWindow(d.window("Prop"));
    const std::size_t pads = d.state().Pads.size();
    d.mouseMove(d.userPixel(-600, 600));
    d.drag(d.userPixel(-600, 600), d.userPixel(-400, 450));
    ASSERT_EQ(d.state().Pads.size(), pads + 1);
    const QString made = QString::number(pads + 1);
    EXPECT_EQ(S(selectedPads(d)), made.toStdString());
    d.menu({"Tools", "Delete", "Selected Pads"});
    EXPECT_EQ(d.runLog().last(), QStringLiteral("DPD>DiePadDelete=") + made);
    ASSERT_EQ(d.state().Pads.size(), pads);
    d.key(&d.mainWindow(), Qt::Key_Escape);

    d.menu({"Tools", "Copy"});
    if (d.isShown("Prop"))
        d.moveWindow(d.window("Prop"));
    const QPoint from = d.padPixel("10");
    d.mouseMove(from);
    d.drag(from, from + QPoint(60, 0));
    ASSERT_EQ(d.state().Pads.size(), pads + 1);
    EXPECT_TRUE(d.runLog().last().startsWith(QStringLiteral("DPCO>DiePadCopy=10 ("))) << d.runLog().last().toStdString();
    d.key(&d.mainWindow(), Qt::Key_Escape);

    // ---- The die flipped twice: every pad is back, bit for bit ------------------------------------
    const QStringList unflipped = placesOf(d.state().Pads);
    d.menu({"Tools", "Edit", "Flip Die"});
    EXPECT_EQ(d.runLog().last(), QStringLiteral("FLIP>FlipDie=Yes"));
    d.menu({"Tools", "Edit", "Flip Die"});
    EXPECT_EQ(d.runLog().last(), QStringLiteral("FLIP>FlipDie=No"));
    EXPECT_EQ(placesOf(d.state().Pads), unflipped);

    // ---- A split-ring gap on the first tier, dragged along its side --------------------------------
    d.clickTab(nullptr, "Wire Bond");
    d.menu({"Add-ons", "Advanced Tools", "Split Ring Editor"});
    QWidget *sre = d.window("Split Ring Editor");
    d.moveWindow(sre);
    d.type(sre, "SRGap", "150", Qt::Key_Tab);
    d.click(sre, "Add");
    const auto &rings = d.state().SplitRings;
    ASSERT_EQ(rings.size(), 1u);
    d.menu({"View", "Zoom All"});
    const float gapWas = rings[0].Pos;
    const QPoint gap = d.picturePixel((rings[0].BoxX1 + rings[0].BoxX2) / 2, (rings[0].BoxY1 + rings[0].BoxY2) / 2);
    d.drag(gap, gap + QPoint(30, 0));
    EXPECT_NE(rings[0].Pos, gapWas);
    EXPECT_TRUE(d.runLog().last().startsWith(QStringLiteral("SRES>SplitRingEditorStep="))) << d.runLog().last().toStdString();
    // An arrow pressed after the drag, then the close box: the close logs its own line alone, not
    // the arrow's move a second time (which the replay would make).
    const float dropped = rings[0].Pos;
    d.click(sre, "Cmd3");
    EXPECT_EQ(d.runLog().last(), QStringLiteral("SREMR>SplitRingEditorMoveRight=10"));
    EXPECT_FLOAT_EQ(rings[0].Pos, dropped + 10 * d.state().ScaleX);
    const qsizetype before = d.runLog().size();
    d.closeWindow(sre);
    EXPECT_EQ(d.runLog().mid(before), QStringList{QStringLiteral("SRECANCEL>SplitRingEditorCancel")});
    EXPECT_FLOAT_EQ(rings[0].Pos, dropped + 10 * d.state().ScaleX);

    // ---- The die attach pad with a ring count and margin of 0 --------------------------------------
    d.menu({"Tools", "Die Attach"});
    QWidget *da = d.window("Attach");
    d.moveWindow(da);
    d.click(da, "Solid");
    d.type(da, "Margin", "0", Qt::Key_Tab);
    d.click(da, "Both");
    d.type(da, "Ring Width", "25", Qt::Key_Tab);
    d.type(da, "Count", "0", Qt::Key_Tab);
    d.click(da, "OK");
    EXPECT_EQ(d.state().DieAttachStyle, QStringLiteral("Solid"));
    EXPECT_EQ(d.state().DieAttachRingCount, 0);
    EXPECT_FLOAT_EQ(d.state().DieAttachStyleMargin, 0);

    // ---- A stacked die stitched to the base die, its stitch file saved by a name without extension --
    d.menu({"Add-ons", "Advanced Tools", "Stacked Device Editor"});
    QWidget *sde = d.window("Stacked Device Editor");
    d.answerFile(QStringLiteral(TEST_DATA_DIR "/editors/stack.kld"));
    d.click(sde, "Browse ...");
    d.click(sde, "Stitch Pad to Pad");
    d.clickItem(sde, "SD2", "Pins0");
    d.clickItem(sde, "7", "Pins1");
    d.click(sde, "Stitch");
    ASSERT_EQ(d.state().Stitches.size(), 1u);
    d.answerFile(d.work("board"));
    d.click(sde, "Save Stitch File ...");
    EXPECT_TRUE(QFile::exists(d.work("board.stch")));
    d.closeWindow(sde);

    // ---- Flipped once more: the exports are of a flip-chip die -------------------------------------
    d.clickTab(nullptr, "Die");
    d.menu({"Tools", "Edit", "Flip Die"});
    EXPECT_TRUE(d.state().Technology);
    EXPECT_EQ(d.runLog().last(), QStringLiteral("FLIP>FlipDie=Yes"));

    // ---- The exports, the save and a reopen -------------------------------------------------------
    d.answerFile(d.work("design.kld"));
    d.menu({"File", "Export", "KLD"});
    d.answerFile(d.work("design.csv"));
    d.menu({"File", "Export", "CSV"});
    d.onDialog("the DXF Select dialog", [&](QWidget *dlg) { d.click(dlg, "OK"); });
    d.answerFile(d.work("design.dxf"));
    d.menu({"File", "Export", "DXF"});
    for (const char *file : {"design.kld", "design.csv", "design.dxf"})
        EXPECT_TRUE(QFile::exists(d.work(QString::fromLatin1(file)))) << file;

    const QString project = d.state().CurrentProjectFile;
    ASSERT_FALSE(project.isEmpty());
    d.menu({"File", "Save", "Save Project"});
    QStringList saved;
    for (const DiePad &p : d.state().Pads)
        saved << p.PadName + QLatin1Char(' ') + p.Net + QLatin1Char(' ') + p.Tier;
    d.answerMessage("This will clear the current project", "Yes");
    d.answerFile(project);
    d.menu({"File", "Open Project"});
    EXPECT_EQ(d.state().CurrentProjectFile, project);
    QStringList reopened;
    for (const DiePad &p : d.state().Pads)
        reopened << p.PadName + QLatin1Char(' ') + p.Net + QLatin1Char(' ') + p.Tier;
    EXPECT_EQ(reopened, saved);
    EXPECT_EQ(d.state().Stitches.size(), 1u);
    EXPECT_EQ(d.state().SplitRings.size(), 1u);

    d.screenshot(&d.mainWindow(), "whole-design");
    d.compareAfterReplay({QStringLiteral("design.kld"), QStringLiteral("design.csv"), QStringLiteral("design.dxf"),
                          QStringLiteral("board.stch")});
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
