// A pin list from another tool whose nets and package pins hold blanks, colons and quotes,
// edited through the windows: the names the windows log read back whole on replay.
#include "support/JourneyDriver.h"

#include "properties/ui/PropWindow.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>

namespace tess::test {
namespace {

using OddNamesJourney = Journey;

// Types over a box of the Properties window's page and leaves it with Enter.
void retype(JourneyDriver &d, QLineEdit *box, const QString &text)
{
    ASSERT_TRUE(box);
    d.clickWidget(box, box->rect().center());
    d.key(box, Qt::Key_A, Qt::ControlModifier);
    d.keys(box, text);
    d.key(box, Qt::Key_Return);
}

TEST_F(OddNamesJourney, NetsAndPinsWithBlanksAndColonsEditedInTheWindowsReplay)
{
    // The blank die the pin list load makes is found in the program folder.
    const QByteArray home = qgetenv("TESSALINE_HOME");
    qputenv("TESSALINE_HOME", QFile::encodeName(d.home()));
    const auto restore = qScopeGuard([&] { qputenv("TESSALINE_HOME", home); });
    d.start(QString());
    // The pin list's folder is the journey's own: the replay finds it where the journey left it.
    QTemporaryDir lists;
    const QString pinList = lists.filePath(QStringLiteral("Odd.PinList"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/replay/odd-names/Odd.PinList"), pinList));
    d.command("FLPLA=" + pinList);
    for (const char *line : {"FOTA=1 Yes", "FOTD=1 200", "FOPW=1 40", "FOPH=1 80", "FOW2P=1 10", "FOP2P=1 10", "T3"})
        d.command(QString::fromLatin1(line));

    // Every pad on tier 1 by its net, net by net in the Tier Assignment window's list.
    d.menu({"Tools", "Tier Assignment"});
    QWidget *assign = d.window("Tier Assignment");
    d.click(assign, "Net");
    for (const char *net : {"VDD CORE:1", "VSS A", "D[0]", "sig:x y", "clk in", "plain"}) {
        d.clickItem(assign, QString::fromLatin1(net), "Lst0");
        d.click(assign, "1>");
    }
    d.click(assign, "Apply");
    d.click(assign, "Cancel");
    for (const char *line : {"ASM>AssignMove=(0:1) \"clk in\"", "ASM>AssignMove=(0:1) \"sig:x y\"",
                             "ASM>AssignMove=(0:1) \"VDD CORE:1\""})
        EXPECT_TRUE(d.runLog().contains(QString::fromLatin1(line))) << line << "\n" << d.runLog().join('\n').toStdString();
    d.command("WBPSA");

    // A net and a package pin typed on pad pages of the Properties window.
    d.menu({"Properties"});
    auto *prop = qobject_cast<PropWindow *>(d.window("Properties"));
    ASSERT_TRUE(prop);
    d.clickItem(prop, "#8");
    retype(d, prop->box(PropBox::PD, 2), "new net:\"8\"");
    d.clickItem(prop, "#2");
    retype(d, prop->box(PropBox::PD, 1), "A 2:b");
    EXPECT_TRUE(d.runLog().contains("DPN>DiePadNet=8:\"new net:\"\"8\"\"\"")) << d.runLog().join('\n').toStdString();
    EXPECT_TRUE(d.runLog().contains("DPPP>DiePadPkgPin=2:\"A 2:b\""));
    d.screenshot(prop, "pad-page");
    d.finishAndReplay();
}

} // namespace
} // namespace tess::test
