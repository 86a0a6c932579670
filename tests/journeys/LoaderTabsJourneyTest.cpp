// A loader told its file and its answers does what it was told, whatever the window shows: the
// die tab, the wire-bond tab (where a project opens), or a tool window over the main window
// (Properties, Tier Assignment, Fan Out). Loading a die brings the die tab forward, and that
// switch cancels the tool in use; a question answered No makes a blank die and opens no
// picture dialog, a typed line or a key's line loads the picture it names. Each way in (the
// menus with a click or Alt+N, lines typed in the command box, a key bound to a line) runs
// in each place, and each run log replays in a fresh copy with another program folder to the
// same files (finishAndReplay).
#include "support/JourneyDriver.h"

#include "core/ProgramState.h"

#include <QFile>
#include <QFileInfo>

namespace tess::test {
namespace {

const char *const kMakeNetList = "make a Net List from the Pin List";
const char *const kLoadNetList = "Do you want to Load a Net List?";
const char *const kLoadDie = "No Die loaded";
const char *const kPicture = "Die_261213_203233.bmp";

// Where the window is when the loader runs (on an empty design, after File > New).
enum class Place { DieTab, WireBondTab, Properties, TierAssignment, FanOut };

QString placeName(Place p)
{
    switch (p) {
    case Place::DieTab: return QStringLiteral("OnTheDieTab");
    case Place::WireBondTab: return QStringLiteral("OnTheWireBondTab");
    case Place::Properties: return QStringLiteral("UnderProperties");
    case Place::TierAssignment: return QStringLiteral("UnderTierAssignment");
    case Place::FanOut: return QStringLiteral("UnderFanOut");
    }
    return {};
}

// What the loader leaves: the blank die it made, or the sample's die picture it was told.
enum class Die { Blank, Picture };

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void placeWindow(JourneyDriver &d, Place place)
{
    switch (place) {
    case Place::DieTab:
        d.clickTab(nullptr, "Die");
        break;
    case Place::WireBondTab:
        d.clickTab(nullptr, "Wire Bond");
        break;
    case Place::Properties:
        d.menu({"Properties"});
        d.moveWindow(d.window("Prop")); // beside the main window, as the person drags it
        break;
    case Place::TierAssignment:
        // The window lists the net list's pins beside the pads: it asks for a net list first.
        d.command("FOTA=1 Yes");
        d.answerMessage("No Netlist Loaded");
        d.answerFile(d.work("Chip328.wrl"));
        d.menu({"Tools", "Tier Assignment"});
        d.moveWindow(d.window("Tier Assignment"));
        // The net list's load showed the net list tab: the die view comes back under the window.
        d.clickTab(nullptr, "Die / Wire Bond");
        break;
    case Place::FanOut:
        for (const char *line : {"FOTA=1 Yes", "FOPW=1 60", "FOPH=1 120", "FOWW=1 25", "FOW2W=1 10", "FOW2P=1 10",
                                 "FOP2P=1 15", "FOMWL=1 2500", "FOMWA=1 45"})
            d.command(QString::fromLatin1(line));
        d.menu({"Tools", "Fan Out"});
        d.moveWindow(d.window("FanOut"));
        break;
    }
}

bool toolWindowShown(JourneyDriver &d, Place place)
{
    switch (place) {
    case Place::Properties: return d.isShown("Prop");
    case Place::TierAssignment: return d.isShown("Tier Assignment");
    case Place::FanOut: return d.isShown("FanOut");
    default: return true;
    }
}

// The die question answered No, by a click or by Alt+N; under `shot`, the question and the
// main window under it.
void answerNoDie(JourneyDriver &d, bool altN, const QString &shot)
{
    d.onDialog("the question \"No Die loaded\"", [&d, altN, shot](QWidget *dlg) {
        if (!JourneyDriver::dialogText(dlg).contains(QLatin1String(kLoadDie)))
            JourneyDriver::fail("the die question says \"" + JourneyDriver::dialogText(dlg) + "\"",
                                Where::current());
        if (!shot.isEmpty()) {
            d.screenshot(dlg, shot);
            d.screenshot(&d.mainWindow(), shot + "-under-it");
        }
        if (altN)
            d.key(dlg, Qt::Key_N, Qt::AltModifier);
        else
            d.click(dlg, "No");
    });
}

// A pin list load asked in the window: no net list made or loaded (neither is asked for with
// one loaded), No to the die, its size as offered (the corner chosen where the pin list gives
// none), the Save Project dialog cancelled.
void answerPinListLoad(JourneyDriver &d, bool netListLoaded, bool altN, const QString &origin = {},
                       const QString &shot = {})
{
    if (!netListLoaded) {
        d.answerMessage(kMakeNetList, "No");
        d.answerMessage(kLoadNetList, "No");
    }
    answerNoDie(d, altN, shot);
    d.onDialog("the die size dialog", [&d, origin](QWidget *dlg) {
        if (!origin.isEmpty())
            d.click(dlg, origin);
        d.click(dlg, "OK");
    });
    d.cancelFileDialog();
}

struct Step {
    JourneyDriver &d;
    bool netListLoaded;
    bool shots;
    QString pinList() const { return d.work("Chip328.PinList"); }
    QString picture() const { return d.work(kPicture); }
};

struct Member {
    const char *name;
    Place toolWindow; // the tool window open over the window in its third place
    Die die;
    const char *line; // the loader's logged line begins so
    void (*run)(const Step &);
};

const Member kMembers[] = {
    {"PinListMenuNoClicked", Place::Properties, Die::Blank, "FLPL>",
     [](const Step &s) {
         s.d.answerFile(s.pinList());
         answerPinListLoad(s.d, s.netListLoaded, false, {}, s.shots ? QStringLiteral("die-question") : QString());
         s.d.menu({"File", "Load", "Pin List"});
     }},
    {"PinListMenuNoByAltN", Place::TierAssignment, Die::Blank, "FLPL>",
     [](const Step &s) {
         s.d.answerFile(s.pinList());
         answerPinListLoad(s.d, s.netListLoaded, true);
         s.d.menu({"File", "Load", "Pin List"});
     }},
    {"KldImportedAsAPinListNo", Place::FanOut, Die::Blank, "FIKLDAPL>",
     [](const Step &s) {
         s.d.answerFile(s.d.work("stack.kld"));
         answerPinListLoad(s.d, s.netListLoaded, false, "Lower Left Corner");
         s.d.menu({"File", "Import", "KLD as Pin List"});
     }},
    {"PinListTypedWithoutAName", Place::Properties, Die::Blank, "FLPL>",
     [](const Step &s) {
         s.d.answerFile(s.pinList());
         answerPinListLoad(s.d, s.netListLoaded, false);
         s.d.command("FLPL");
     }},
    {"LoggedBlankDieLineTypedBack", Place::TierAssignment, Die::Blank, "FLPL>",
     [](const Step &s) {
         s.d.command("FLPL=\"" + s.pinList() + "\" NetList=None Die=Blank DieSize=5000:5000:Center Save=No");
     }},
    {"PinListTypedWithAPicture", Place::FanOut, Die::Picture, "FLPL>",
     [](const Step &s) {
         s.d.command("FLPL=\"" + s.pinList() + "\" NetList=None Die=\"" + s.picture()
                     + "\" DieSize=5000:5000:Center Save=No");
     }},
    {"KldAsPinListTypedWithAPicture", Place::Properties, Die::Picture, "FIKLDAPL>",
     [](const Step &s) {
         s.d.command("FIKLDAPL=\"" + s.d.work("stack.kld") + "\" NetList=None Die=\"" + s.picture()
                     + "\" DieSize=5000.000:5000.000:LLC Save=No");
     }},
    // The pin list's rows first, without a die: the picture makes their pads.
    {"DiePictureTyped", Place::Properties, Die::Picture, "FLDP>",
     [](const Step &s) {
         s.d.command("FLPL=\"" + s.pinList() + "\" NetList=None Die=None Save=No");
         s.d.command("FLDP=\"" + s.picture() + "\" DieSize=5000:5000:Center");

     }},
    {"DiePictureOfAKey", Place::FanOut, Die::Picture, "FLDP>",
     [](const Step &s) {
         s.d.command("FLPL=\"" + s.pinList() + "\" NetList=None Die=None Save=No");
         // Bound, the line runs at once; the key runs it again from the die view.
         s.d.command("FKEY5=FLDP=\"" + s.picture() + "\" DieSize=5000:5000:Center");
         s.d.key(s.d.mainWindow().dieView(), Qt::Key_F5);
     }},
};

struct Case {
    const Member *member;
    Place place;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.member->name << placeName(c.place).toStdString();
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const Member &m : kMembers)
        for (Place p : {Place::DieTab, Place::WireBondTab, m.toolWindow})
            out.push_back({&m, p});
    return out;
}

class LoaderTabsJourney : public Journey, public ::testing::WithParamInterface<Case> {};

TEST_P(LoaderTabsJourney, DoesWhatItWasTold)
{
    const Member &m = *GetParam().member;
    const Place place = GetParam().place;
    d.start();
    d.addWorkFile("stack.kld", bytes(QStringLiteral(TEST_DATA_DIR "/editors/stack.kld")));
    d.answerMessage("This will clear the current project.", "Yes");
    d.menu({"File", "New"});
    placeWindow(d, place);
    ASSERT_TRUE(toolWindowShown(d, place)) << placeName(place).toStdString();
    const bool netListLoaded = !d.state().NetListPath.isEmpty();

    m.run({d, netListLoaded, place == Place::WireBondTab});
    d.expectDialogsAnswered();
    EXPECT_TRUE(toolWindowShown(d, place)) << placeName(place).toStdString();

    const ProgramState &s = d.state();
    ASSERT_FALSE(s.Pads.empty());
    EXPECT_GT(s.ScaleX, 0);
    if (m.die == Die::Blank) {
        EXPECT_TRUE(QFileInfo(s.DiePicFile).fileName().startsWith("Die_2")) << s.DiePicFile.toStdString();
        EXPECT_NE(QFileInfo(s.DiePicFile).fileName(), QString::fromLatin1(kPicture));
        EXPECT_EQ(QFileInfo(s.DiePicFile).path(), d.work());
    } else {
        EXPECT_EQ(s.DiePicFile, d.work(kPicture));
    }
    // The pads stand where their rows place them, not all on one point.
    const auto [lowest, highest] = std::minmax_element(s.Pads.begin(), s.Pads.end(),
                                                       [](const DiePad &a, const DiePad &b) { return a.X < b.X; });
    EXPECT_LT(lowest->X, highest->X);

    QStringList loaderLines;
    for (const QString &line : d.runLog())
        if (line.startsWith(QLatin1String(m.line)))
            loaderLines << line;
    ASSERT_FALSE(loaderLines.isEmpty());
    for (const QString &line : loaderLines) {
        if (m.die == Die::Blank)
            EXPECT_TRUE(line.contains(" Die=Blank ")) << line.toStdString();
        else
            EXPECT_TRUE(line.contains(d.work(kPicture))) << line.toStdString();
    }
    if (m.run == kMembers[0].run && place == Place::WireBondTab)
        d.screenshot(&d.mainWindow(), "blank-die-made");
    if (m.run == kMembers[0].run && place == Place::Properties)
        d.screenshot(d.window("Prop"), "properties-after-the-load");
    d.finishAndReplay();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, LoaderTabsJourney, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.member->name) + placeName(info.param.place).toStdString();
                         });

} // namespace
} // namespace tess::test
