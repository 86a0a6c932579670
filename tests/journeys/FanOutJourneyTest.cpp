// The Fan Out window as a person drives it: opened with Ctrl+F on a design with tiers and
// assigned pads, options, effort and tier over-run set, the fan-out executed and its report
// written, Esc and Cancel; and the design-rule check that refuses to open it.
#include "support/JourneyDriver.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

namespace tess::test {
namespace {

using FanOutJourney = Journey;

// Two active tiers with their rules, and the ground and power pads on them, typed into the
// command box.
void tiersWithPads(JourneyDriver &d)
{
    for (int t = 1; t <= 2; ++t)
        for (const QString &line : {QStringLiteral("FOTA=%1 Yes"), QStringLiteral("FOTST=%1 Ring"),
                                    QStringLiteral("FOPO=%1 Angle"), QStringLiteral("FOPE=%1 Round"),
                                    QStringLiteral("FOPW=%1 60"), QStringLiteral("FOPH=%1 120"),
                                    QStringLiteral("FOWW=%1 25"), QStringLiteral("FOW2W=%1 10"),
                                    QStringLiteral("FOW2P=%1 10"), QStringLiteral("FOP2P=%1 15"),
                                    QStringLiteral("FOMWL=%1 2500"), QStringLiteral("FOMWA=%1 45")})
            d.command(line.arg(t));
    for (const char *line : {"FOTT=1 Ground", "FOTD=1 300", "FOTT=2 Power", "FOTD=2 500", "AS", "ASN", "ASA=No",
                             "ASM=(0:1) VSS", "ASM=(0:2) VDD", "ASM=(0:2) V33", "ASAPPLY", "ASCANCEL", "WBPSA"})
        d.command(QString::fromLatin1(line));
}

TEST_F(FanOutJourney, ExecuteSpacesTheBondPadsAndWritesTheStatistics)
{
    d.start();
    tiersWithPads(d);
    const std::vector<DiePad> before = d.state().Pads;

    d.key(d.commandBox(), Qt::Key_F, Qt::ControlModifier);
    QWidget *fo = d.window("FanOut");
    d.moveWindow(fo); // beside the die view; active, it shows the language file's captions
    (void)JourneyDriver::eventually([fo] { return fo->windowTitle() == QStringLiteral("Fan Out"); });
    EXPECT_EQ(fo->windowTitle(), QStringLiteral("Fan Out"));
    for (const char *box : {"Clear Fan-out Before Executing", "Center Group", "Accelerate", "Left", "Right", "Top",
                            "Bottom"})
        if (!d.checked(fo, QString::fromLatin1(box)))
            d.click(fo, QString::fromLatin1(box));
    EXPECT_TRUE(d.enabled(fo, "Center Angle")); // usable while groups are centred
    auto *effort = qobject_cast<QSlider *>(d.find(fo, "Effort"));
    ASSERT_TRUE(effort);
    const int start = effort->value();
    d.clickWidget(effort); // by its handle
    d.key(effort, Qt::Key_Right);
    EXPECT_EQ(effort->value(), start + 1);
    // The tier over-run is a percentage: more than 100 is taken as 100.
    d.type(fo, "TOR", "250", Qt::Key_Tab);
    EXPECT_EQ(d.text(fo, "TOR"), QStringLiteral("100"));
    d.type(fo, "TOR", "20", Qt::Key_Tab);

    d.click(fo, "Execute");
    EXPECT_FALSE(d.text(fo, "FOTxt").isEmpty());
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (!before[i].Tier.isEmpty()
            && (before[i].WBPX != d.state().Pads[i].WBPX || before[i].WBPY != d.state().Pads[i].WBPY))
            ++moved;
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(QFile::exists(d.work("Chip328_FanOutStatistics.doc")));
    d.screenshot(fo, "executed");

    // Esc cancels the die view's tool; the window stays until Cancel.
    d.key(fo, Qt::Key_Escape);
    EXPECT_TRUE(d.isShown("FanOut"));
    d.click(fo, "Cancel");
    EXPECT_FALSE(d.isShown("FanOut"));
    const QStringList log = d.runLog();
    for (const QString &line : {QStringLiteral("FO>FanOut"), QStringLiteral("FOE>FanOutEffort=%1").arg(start + 1),
                                QStringLiteral("FOTO>FanOutTierOverRun=100"), QStringLiteral("FOTO>FanOutTierOverRun=20"),
                                QStringLiteral("FOEXE>FanOutExecute"), QStringLiteral("FOCANCEL>FanOutCancel")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    d.finishAndReplay();
}

// An active tier whose clearances are 0 cannot be fanned out: the person is told, and the
// window does not open.
TEST_F(FanOutJourney, ClearancesOfZeroAreRefused)
{
    d.start();
    d.command("FOTA=1 Yes");
    d.answerMessage("Some DRC values are set to 0");
    d.menu({"Tools", "Fan Out"});
    EXPECT_FALSE(d.isShown("FanOut"));
    EXPECT_FALSE(d.runLog().contains(QStringLiteral("FO>FanOut")));
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
