#include "netlist/NetListController.h"

#include "core/CommandLog.h"
#include "core/NewProject.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ShownText.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/Selection.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "core/LineReader.h"
#include "netlist/DiePicture.h"
#include "dieview/Navigation.h"
#include "netlist/NetListExtract.h"
#include "netlist/NetListTables.h"
#include "netlist/PinListFile.h"
#include "paddialogs/InputDatController.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tess {

namespace {

const QString kNetListFilter = QStringLiteral("Net List (*.wrl);;All Files (*.*)");
const QString kPinListFilter = QStringLiteral("Pin List (*.PinList);;All Files (*.*)");

QDateTime fileTime(const QString &path)
{
    return QFileInfo(path).lastModified();
}

} // namespace

NetListController::NetListController(Services services) : sv_(services), s_(services.state) {}

void NetListController::changed()
{
    if (tabChanged)
        tabChanged();
}

void NetListController::showSettings()
{
    if (s_.Hooks.showSettingsInProperties)
        s_.Hooks.showSettingsInProperties(sv_);
}

bool NetListController::ReadTextLines(const QString &path, QStringList &lines, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = splitLinesAnyEol(f.readAll());
    return true;
}

bool NetListController::WriteTextLines(const QString &path, const QStringList &lines, QString *error)
{
    SaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(joinLinesCrLf(lines)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool NetListController::showFileInView(const QString &path)
{
    QString text;
    if (!ReadTextFile(path, text))
        return false;
    s_.NetListTab.Text = text;
    s_.NetListTab.SelStart = 0;
    s_.NetListTab.SelLength = 0;
    changed();
    return true;
}

bool NetListController::writeReport(const QString &path, const QStringList &lines)
{
    QString error;
    s_.NetListTab.Text = joinLinesCrLfText(lines);
    if (!WriteTextLines(path, lines, &error)) {
        sv_.prompter.message(QStringLiteral("The report ") + path + QStringLiteral(" cannot be written: ")
                                 + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    return true;
}

void NetListController::ResetTab()
{
    s_.NetListTab = ProgramState::NetListTabState();
    changed();
}

// ---- Net list ------------------------------------------------------------------------

bool NetListController::LoadNetListCommand()
{
    if (s_.Hooks.showOuterTab)
        s_.Hooks.showOuterTab(sv_, 0);
    const QString start = s_.NLFiln.isEmpty() ? s_.WorkFolder + QStringLiteral("*.wrl") : s_.NLFiln;
    const QString f = sv_.prompter.openFile(QStringLiteral("Load Net List"), start, kNetListFilter);
    if (f.isEmpty())
        return false; // a cancel keeps the design
    DoNewX(sv_);
    s_.NetSection = 0;
    s_.NLFiln = f;
    s_.NLDateTime = fileTime(f);
    s_.NetListPath = f;
    s_.WorkFolder = PathOnly(f);
    showFileInView(f);
    LogCommand(sv_, QStringLiteral("FLNL>FileLoadNetList=") + f);
    if (!DoDoLoadNetlist())
        return false;
    SelectViewOption(4);
    showSettings();
    return true;
}

bool NetListController::readNetList(ProgramState &into, const QString &path)
{
    if (!FileExists(path)) {
        ReportFileNotFound(sv_.prompter, path);
        return false;
    }
    QStringList lines;
    QString error;
    if (!ReadTextLines(path, lines, &error)) {
        sv_.prompter.message(QStringLiteral("The net list ") + path + QStringLiteral(" cannot be read: ") + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    const NetListReadResult r = ReadEdWinXP(into, lines);
    if (!r.ok) {
        sv_.prompter.message(QStringLiteral("Format error in line %1 of the net list %2:\r\n%3")
                                 .arg(r.errorLine)
                                 .arg(path, r.errorText),
                             QStringLiteral("Net List"), MsgIcon::Warning);
        return false;
    }
    return true;
}

bool NetListController::NetListLoadable(const QString &path)
{
    ProgramState scratch;
    return readNetList(scratch, path);
}

bool NetListController::DoDoLoadNetlist()
{
    s_.Components.clear();
    s_.ComponentParts.clear();
    s_.NetNodes.clear();
    s_.SingleNodeNets.clear();
    s_.NetSection = 0;
    if (!readNetList(s_, s_.NetListPath))
        return false;
    BuildSortData(s_);
    const QDateTime now = QDateTime::currentDateTime();
    s_.NetListDateText = NetListDateText(fileTime(s_.NetListPath));
    if (!writeReport(s_.NetListPath + QStringLiteral("_SBN"), SortByNetReport(s_, now))
        || !writeReport(s_.NetListPath + QStringLiteral("_SBR"), SortByRefReport(s_, now))
        || !writeReport(s_.NetListPath + QStringLiteral("_NLS"), NetListStatsReport(s_, now)))
        return false;

    s_.NetListTab.View = 0;
    showFileInView(s_.NetListPath);
    QStringList parts;
    parts.reserve(int(s_.Components.size()));
    for (const NamePair &c : s_.Components)
        parts << c.Name1;
    SortComponentList(parts);
    s_.NetListTab.PartsList = parts;
    s_.Part = parts.isEmpty() ? QString() : parts.first();
    s_.NetListTab.PartsText = s_.Part;
    changed();
    sv_.view.updateMenus();
    return true;
}

void NetListController::SelectViewOption(int view)
{
    if (s_.NetListTab.View == view && view != 4) {
        changed();
        return;
    }
    ShowNetListView(view);
}

void NetListController::ShowNetListView(int view)
{
    ProgramState::NetListTabState &tab = s_.NetListTab;
    tab.View = view;
    changed();
    if (view >= 0 && view <= 3) {
        if (view == 0 && s_.NetListPath.isEmpty())
            return;
        static const char *const suffixes[] = {"", "_SBN", "_SBR", "_NLS"};
        const QString f = s_.NetListPath + QLatin1String(suffixes[view]);
        if (!FileExists(f)) {
            ReportFileNotFound(sv_.prompter, f);
            return;
        }
        showFileInView(f);
        sv_.view.updateMenus();
        return;
    }
    if (view != 4)
        return;

    // Target: the current component's pins become the die pads.
    const QString ref = tab.PartsText;
    if (!QFileInfo::exists(s_.NetListPath))
        return;
    const std::vector<int> order = SortedNodes(s_, NodeSort::ByRef, &ref);
    s_.NetListDateText = NetListDateText(fileTime(s_.NetListPath));
    QStringList out = ReportBanner(s_, QStringLiteral("* Output - Sorted By Target - "),
                                   QStringLiteral("_SBT"), QDateTime::currentDateTime());
    out << QStringLiteral("Net List Name - ") + s_.NetListName;

    std::vector<DiePad> previous = std::move(s_.Pads);
    s_.Pads.clear();
    QHash<QString, int> byNameAndNet;
    for (int i = int(previous.size()) - 1; i >= 0; --i) {
        const DiePad &p = previous[std::size_t(i)];
        byNameAndNet.insert(p.PadName + QChar(0) + p.Net, i);
    }
    QString previousRef;
    bool first = true;
    QString part;
    for (int i : order) {
        const NetNode &n = s_.NetNodes[std::size_t(i)];
        if (first || n.RefDes != previousRef) {
            part = PartOfReference(s_, n.RefDes);
            out << QString() << QStringLiteral("(") + n.RefDes + QStringLiteral(",  ") + part + QStringLiteral(")");
            previousRef = n.RefDes;
            first = false;
        }
        const int found = byNameAndNet.value(n.Pin + QChar(0) + n.Net, -1);
        if (found >= 0) {
            s_.Pads.push_back(previous[std::size_t(found)]);
        } else {
            DiePad p;
            p.PadName = n.Pin;
            p.Net = n.Net;
            s_.Pads.push_back(std::move(p));
        }
        out << n.Pin + QStringLiteral(",  ") + n.Net;
    }
    const QString f = s_.NetListPath + QStringLiteral("_SBT");
    writeReport(f, out);
    if (FileExists(f))
        showFileInView(f);
    else
        ReportFileNotFound(sv_.prompter, f);
    sv_.view.updateMenus();
}

void NetListController::SelectComponent()
{
    ShowNetListView(4);
    s_.Part = s_.NetListTab.PartsText;
    if (!s_.CalledByCode)
        LogCommand(sv_, QStringLiteral("PROPCOMP>PropertiesComponent=") + CommandArg(s_.Part));
}

void NetListController::HandleNetListClick()
{
    ProgramState::NetListTabState &tab = s_.NetListTab;
    const QString &t = tab.Text;
    const int n = t.indexOf(QLatin1String("(NODES")) + 1; // 1-based, 0 = none
    const int c = tab.Caret;
    if (c < n + 6)
        return;
    int start = n + 5;
    for (int i = c - 1; i >= n + 5; --i) {
        if (i < t.size() && t.at(i) == u'\n') {
            start = i + 1;
            break;
        }
    }
    int end = start;
    while (end < t.size() && t.at(end) != u'\r' && t.at(end) != u'\n')
        ++end;
    tab.SelStart = start;
    tab.SelLength = 0;
    if (end >= t.size()) {
        changed();
        return;
    }
    tab.SelLength = end - start;
    const QString sel = t.mid(start, end - start);
    changed();
    if (sel.startsWith(u'(')) {
        const QString net = sel.mid(1);
        if (showNetInProperties && showNetInProperties(net)) {
            SelectNetPads(s_, net);
            sv_.view.drawDieData();
            return;
        }
    }
    if (sel.startsWith(u')')) {
        tab.SelLength = 0;
        changed();
        return;
    }
    const QStringList f = SplitLine(sel, QStringLiteral(","));
    if (!f.isEmpty() && (f[0] == s_.SD_Part || f[0] == s_.Part)) {
        if (f.size() < 2 || f[1].isEmpty())
            return;
        int last = -1;
        for (int i = 0; i < int(s_.Pads.size()); ++i) {
            DiePad &p = s_.Pads[std::size_t(i)];
            if (p.PadName == f[1]) {
                p.Selected = QStringLiteral("Y");
                last = i;
            } else {
                p.Selected.clear();
            }
        }
        if (last >= 0 && showPadInProperties)
            showPadInProperties(last);
        sv_.view.drawDieData();
        return;
    }
    tab.SelLength = 0;
    changed();
}

std::pair<int, int> NetListController::HandleNetListClickAt(int shownPosition)
{
    const ShownText shown(s_.NetListTab.Text);
    s_.NetListTab.Caret = shown.toText(shownPosition);
    HandleNetListClick();
    const int start = shown.toShown(s_.NetListTab.SelStart);
    return {start, shown.toShown(s_.NetListTab.SelStart + s_.NetListTab.SelLength) - start};
}

// ---- Pin list ------------------------------------------------------------------------

bool NetListController::CreateNetFromPin()
{
    QString error;
    if (!WriteTextLines(s_.NLFiln, NetListFromPins(s_), &error)) {
        sv_.prompter.message(QStringLiteral("The net list ") + s_.NLFiln
                                 + QStringLiteral(" cannot be written: ") + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    s_.NLDateTime = fileTime(s_.NLFiln);
    s_.NetListPath = s_.NLFiln;
    s_.WorkFolder = PathOnly(s_.NLFiln);
    showFileInView(s_.NLFiln);
    const bool ok = DoDoLoadNetlist();
    showSettings();
    return ok;
}

bool NetListController::PinListLoadable(const QString &path, bool makesBlankDie)
{
    QStringList lines;
    QString error;
    if (!ReadTextLines(path, lines, &error)) {
        sv_.prompter.message(QStringLiteral("The pin list ") + path + QStringLiteral(" cannot be read: ") + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    return PinListLinesLoadable(lines, path, makesBlankDie);
}

bool NetListController::PinListLinesLoadable(const QStringList &lines, const QString &path, bool makesBlankDie)
{
    // The load reads the rows into the state as it stands: the separator it will choose, and
    // a die size the pin list may leave as it was (the die size dialog sets it too).
    ProgramState scratch;
    scratch.CommaSeparated = s_.CommaSeparated;
    scratch.PinListDieWidth = s_.PinListDieWidth;
    scratch.PinListDieHeight = s_.PinListDieHeight;
    const PinListReadResult r = LoadPinList(scratch, lines);
    if (!r.ok) {
        sv_.prompter.message(QStringLiteral("The pin number in line %1 of the pin list %2 is out of "
                                            "range (-32768 to 32767):\r\n%3")
                                 .arg(r.errorLine)
                                 .arg(path, r.errorText),
                             QStringLiteral("Pin List"), MsgIcon::Warning);
        return false;
    }
    if (!makesBlankDie)
        return true;
    const float w = TextToNumber(scratch.PinListDieWidth), h = TextToNumber(scratch.PinListDieHeight);
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) {
        sv_.prompter.message(QStringLiteral("The pin list gives no die size: a blank die cannot be made."),
                             QStringLiteral("Load Die"), MsgIcon::Warning);
        return false;
    }
    const QString blank = programFile(QStringLiteral("BlankDie.bmp"));
    if (!FileExists(blank)) {
        ReportFileNotFound(sv_.prompter, blank);
        return false;
    }
    if (!QImageReader(blank).canRead()) {
        sv_.prompter.message(QStringLiteral("The file ") + blank + QStringLiteral(" is not a readable picture."),
                             QStringLiteral("Load Die"), MsgIcon::Warning);
        return false;
    }
    return true;
}

bool NetListController::LoadPinListCommand()
{
    QString path;
    if (!s_.PinListFromCommand) {
        path = sv_.prompter.openFile(QStringLiteral("Open Pin List"),
                                     s_.WorkFolder + QStringLiteral("*.PinList"), kPinListFilter);
        if (path.isEmpty())
            return false;
        LogCommand(sv_, QStringLiteral("FLPL>FileLoadPinList=") + path);
    } else {
        path = s_.FilnFileName;
    }
    s_.PinListFromCommand = false;
    const QString project = ProjectNameForPinList(path);

    QStringList lines;
    QString error;
    if (!ReadTextLines(path, lines, &error)) {
        sv_.prompter.message(QStringLiteral("The pin list ") + path + QStringLiteral(" cannot be read: ")
                                 + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    s_.PinListShown = path;
    s_.PinList = path;
    s_.PinListDateTime = fileTime(path);
    s_.WorkFolder = PathOnly(path);
    const PinListReadResult r = LoadPinList(s_, lines);
    if (!r.ok) {
        sv_.prompter.message(QStringLiteral("The pin number in line %1 of the pin list %2 is out of "
                                            "range (-32768 to 32767):\r\n%3")
                                 .arg(r.errorLine)
                                 .arg(path, r.errorText),
                             QStringLiteral("Pin List"), MsgIcon::Warning);
        return false;
    }

    const bool script = s_.ScriptRunning;
    bool readNetList = false;
    if (s_.NetListPath.isEmpty()) {
        const Answer make = script ? Answer::Yes
                                   : sv_.prompter.question(
                                         QStringLiteral("No Net List loaded. Do you want to make a "
                                                        "Net List from the Pin List?"),
                                         QStringLiteral("Net List Generator"), Buttons::YesNo);
        if (make == Answer::Yes) {
            const QString netList = StripExtension(path) + QStringLiteral("wrl");
            bool replace = true;
            if (FileExists(netList))
                replace = script
                    || sv_.prompter.question(QStringLiteral("File exists.  Do you want to replace it?"),
                                             QStringLiteral("File Exists"), Buttons::YesNo)
                        == Answer::Yes;
            if (!replace) {
                s_.NLFiln = netList;
                s_.NetListPath = netList;
                s_.NLDateTime = fileTime(netList);
                showFileInView(netList);
                s_.FilnFileName = netList;
                readNetList = true;
            } else {
                s_.NLFiln = netList;
                CreateNetFromPin();
            }
        } else if (sv_.prompter.question(QStringLiteral("Do you want to Load a Net List?"),
                                         QStringLiteral("Load Net List"), Buttons::YesNo)
                   == Answer::Yes) {
            const QString f = sv_.prompter.openFile(QStringLiteral("Load Net List"),
                                                    QStringLiteral("*.wrl"), kNetListFilter);
            if (!f.isEmpty()) {
                s_.NLFiln = f;
                s_.NetListPath = f;
                s_.NLDateTime = fileTime(f);
                s_.WorkFolder = PathOnly(f);
                showFileInView(f);
                readNetList = true;
            }
        }
    } else {
        readNetList = true;
    }
    if (readNetList) {
        DoDoLoadNetlist();
        showSettings();
    }
    if (!s_.NetListPath.isEmpty() && !script)
        LogCommand(sv_, QStringLiteral("FLNL>FileLoadNetList=") + s_.NetListPath);

    // Nets of the net list's pads go onto the pin rows; the pads are then made again.
    std::vector<DiePad> previous;
    if (!s_.NetListPath.isEmpty() && !s_.PinListPins.empty() && !s_.Pads.empty()) {
        if (s_.NetListTab.PartsText != s_.PinListComponent
            && s_.NetListTab.PartsList.contains(s_.PinListComponent)) {
            s_.NetListTab.PartsText = s_.PinListComponent;
            ShowNetListView(4);
        }
        QHash<QString, int> padByName;
        for (int i = int(s_.Pads.size()) - 1; i >= 0; --i)
            padByName.insert(s_.Pads[std::size_t(i)].PadName, i);
        for (PinListPin &row : s_.PinListPins) {
            const int i = padByName.value(PinName(row), -1);
            if (i >= 0 && !s_.Pads[std::size_t(i)].Net.isEmpty())
                row.Net = s_.Pads[std::size_t(i)].Net;
        }
        previous = std::move(s_.Pads);
        s_.Pads.clear();
    }

    if (s_.DiePicFile.isEmpty()) {
        const Answer die = script
            ? Answer::No
            : sv_.prompter.question(QStringLiteral("No Die loaded. Do you want to load the die now?\r\n"
                                                   "Yes to Load an existing Die\r\n"
                                                   "No to Load a Blank Die\r\n"
                                                   "Cancel to Abort Die Loading"),
                                    QStringLiteral("Load Die"), Buttons::YesNoCancel);
        if (die == Answer::Yes) {
            LoadDiePictureCommand();
        } else if (die == Answer::No) {
            const QString blank = programFile(QStringLiteral("BlankDie.bmp"));
            if (!FileExists(blank)) {
                ReportFileNotFound(sv_.prompter, blank);
                if (s_.Pads.empty())
                    s_.Pads = std::move(previous);
                return false;
            }
            ScopedValue<bool> preset(s_.DieFileFromCommand, true);
            s_.FilnFileName = blank;
            LoadDiePictureCommand();
            s_.DiePicFile = s_.DieFileName;
        }
    }
    // Pads are never lost on the way: with a die picture they are kept by name or placed
    // from the rows; without one the previous pads come back.
    if (s_.Pads.empty() && !s_.PinListPins.empty()) {
        if (!s_.DiePicFile.isEmpty())
            keepOrRecreatePads(previous);
        else
            s_.Pads = std::move(previous);
    }

    s_.CurrentProjectFile = project;
    ShowNetListView(4);
    if (script) {
        ScopedValue<bool> preset(s_.FileFromCommand, true);
        s_.FilnFileName = project;
        return SaveProjectAsCommand(sv_);
    }
    return SaveProjectAsCommand(sv_);
}

void NetListController::keepOrRecreatePads(const std::vector<DiePad> &previous)
{
    if (TextToNumber(s_.PinListDieWidth) > 0 && TextToNumber(s_.PinListDieHeight) > 0) {
        s_.DieWidth = s_.PinListDieWidth;
        s_.DieHeight = s_.PinListDieHeight;
    }
    if (!s_.PinListOrigin.isEmpty())
        s_.Center = s_.PinListOrigin.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0;
    const bool scaled = ComputeDieScale(s_);
    QHash<QString, int> byName;
    for (int i = int(previous.size()) - 1; i >= 0; --i)
        byName.insert(previous[std::size_t(i)].PadName, i);
    std::vector<bool> used(previous.size(), false);
    bool unplaced = false;
    // A pad placed from a row takes its pin's net in the net list's current component, so
    // that the Target view that follows keeps it.
    QHash<QString, QString> netOfPin;
    for (const NetNode &n : s_.NetNodes)
        if (n.RefDes == s_.NetListTab.PartsText && !netOfPin.contains(n.Pin))
            netOfPin.insert(n.Pin, n.Net);
    for (const PinListPin &row : s_.PinListPins) {
        const int i = byName.value(PinName(row), -1);
        if (i >= 0 && !used[std::size_t(i)]) {
            used[std::size_t(i)] = true;
            DiePad p = previous[std::size_t(i)];
            if (p.Net.isEmpty())
                p.Net = row.Net;
            s_.Pads.push_back(std::move(p));
        } else if (scaled) {
            DiePad p = PadFromPinRow(s_, row);
            p.Net = netOfPin.value(p.PadName, p.Net);
            s_.Pads.push_back(std::move(p));
        } else {
            unplaced = true;
        }
    }
    // Pads the pin list does not name stay too; the Target view that follows decides by the
    // net list, as it does for every pad.
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (!used[i])
            s_.Pads.push_back(previous[i]);
    if (unplaced)
        sv_.prompter.message(QStringLiteral("The die size is 0: the pads of the pin list cannot be "
                                            "placed on the die."),
                             QStringLiteral("Load Die"), MsgIcon::Warning);
}

// ---- Die picture -----------------------------------------------------------------------

bool NetListController::makePadsFromRows()
{
    // The scale is needed only to place rows: a pin list without rows needs no die size.
    if (s_.PinListPins.empty())
        return true;
    if (!ComputeDieScale(s_)) {
        sv_.prompter.message(QStringLiteral("The die size is 0: the pads of the pin list cannot be "
                                            "placed on the die."),
                             QStringLiteral("Load Die"), MsgIcon::Warning);
        return false;
    }
    s_.Pads.reserve(s_.PinListPins.size());
    for (const PinListPin &row : s_.PinListPins)
        s_.Pads.push_back(PadFromPinRow(s_, row));
    return true;
}

QSize BlankDieSize(int blankHeight, float dieWidth, float dieHeight)
{
    // The picture keeps the die's aspect as far as a picture can hold it; the die size itself
    // stays exact in microns (the scales of x and y are set apart).
    const double height = std::max(1, blankHeight);
    double width = height * double(dieWidth) / double(dieHeight);
    double h = height;
    if (!(width <= kMaxBlankDieSide)) {
        h = std::max(1.0, std::nearbyint(height * kMaxBlankDieSide / width));
        width = kMaxBlankDieSide;
    }
    return QSize(int(std::clamp(std::nearbyint(width), 1.0, double(kMaxBlankDieSide))), int(h));
}

bool NetListController::LoadDiePictureCommand()
{
    ProgramState &s = s_;
    if (s.Hooks.showToolTab)
        s.Hooks.showToolTab(sv_, 0);
    QString file = s.FilnFileName;
    if (!s.DieFileFromCommand && !s.ScriptRunning) {
        const QString start =
            s.DieFileName.isEmpty() ? s.WorkFolder + QStringLiteral("*.bmp") : s.DieFileName;
        file = sv_.prompter.openFile(QStringLiteral("Open Project"), start,
                                     QStringLiteral("Die bmp (*.bmp);;All Files (*.*)"));
        if (file.isEmpty())
            return false;
        s.DieFileName = file;
        s.DiePicFile = file;
        s.DieDateTime = fileTime(file);
    }
    const bool script = s.ScriptRunning;
    const bool pinList = !s.PinListShown.isEmpty();
    // The die size dialog's lines are logged after this command's own line: a replay loads the
    // picture (a script shows no dialog and takes the pin list's size and origin) and then
    // replays what the person entered, as the dialog's OK left it.
    struct DialogLines {
        const Services &sv;
        std::vector<QString> lines;
        ~DialogLines()
        {
            for (const QString &line : lines)
                LogCommand(sv, line);
        }
    } dialogLines{sv_, {}};
    auto showDialog = [&] {
        ScopedValue<std::vector<QString> *> hold(s.HeldLog, &dialogLines.lines);
        showInputDatModal();
    };
    if (s.PinList.isEmpty() && !script && inputDat && showInputDatModal) {
        inputDat->Load();
        showDialog();
    }
    if (s.PinList.isEmpty())
        sv_.view.updateMenus(); // the origin menu item and button follow Center

    auto loadPicture = [&](const QString &path) {
        QImage img(path);
        if (img.isNull()) {
            sv_.prompter.message(QStringLiteral("The file ") + path
                                     + QStringLiteral(" is not a readable picture."),
                                 QStringLiteral("Load Die"), MsgIcon::Warning);
            return false;
        }
        TakeDiePicture(s, img, path, true);
        if (s.Hooks.layOutMainWindow)
            s.Hooks.layOutMainWindow(sv_);
        return true;
    };
    if (!loadPicture(file))
        return false;

    if (pinList) {
        if (inputDat) {
            inputDat->Load();
            inputDat->SetText(0, s.PinListDieHeight);
            inputDat->SetText(1, s.PinListDieWidth);
        }
        s.DieHeight = s.PinListDieHeight;
        s.DieWidth = s.PinListDieWidth;
        s.DieThickness = s.PinListDieThickness;
        if (!s.PinListOrigin.isEmpty())
            s.Center = s.PinListOrigin.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0;
        if (inputDat) {
            if (s.PinListOrigin.isEmpty())
                inputDat->ClearOrigin();
            else
                inputDat->Org = s.Center ? 1 : 0;
            inputDat->LabelRed[2] = s.PinListOrigin.isEmpty();
            inputDat->CheckDieSizeEntries();
        }
        s.DialogCancelled = false;
        if (!script && inputDat && showInputDatModal)
            showDialog();
        sv_.view.updateMenus();

        if (FileNameOnly(file) == QLatin1String("BlankDie.bmp")) {
            const float w = TextToNumber(s.PinListDieWidth);
            const float h = TextToNumber(s.PinListDieHeight);
            if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) {
                sv_.prompter.message(QStringLiteral("The pin list gives no die size: a blank die "
                                                    "cannot be made."),
                                     QStringLiteral("Load Die"), MsgIcon::Warning);
                return false;
            }
            QImage blank(file);
            const QSize size = BlankDieSize(blank.height(), w, h);
            // A plain stretch keeps the picture's colour table, and so its small file.
            const QImage stretched =
                blank.scaled(size.width(), size.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QString newPath = s.WorkFolder + QStringLiteral("Die_")
                + QLocale::c().toString(QDateTime::currentDateTime(),
                                        QStringLiteral("yyMMdd_HHmmss"))
                + QStringLiteral(".bmp");
            // Written whole or not at all; a picture that cannot be read back is not left behind.
            SaveFile out(newPath);
            if (stretched.isNull() || !out.open(QIODevice::WriteOnly) || !stretched.save(&out, "BMP")
                || !out.commit()) {
                sv_.prompter.message(QStringLiteral("The blank die ") + newPath
                                         + QStringLiteral(" cannot be written."),
                                     QStringLiteral("File access error"), MsgIcon::Warning);
                return false;
            }
            if (!loadPicture(newPath)) {
                QFile::remove(newPath);
                return false;
            }
            s.DieFileName = newPath;
            s.DiePicFile = newPath;
            s.DieDateTime = fileTime(newPath);
            s.DieWidth = s.PinListDieWidth;
            s.DieHeight = s.PinListDieHeight;
            s.DieThickness = s.PinListDieThickness;
            s.Bias = s.PinListBias;
            s.Technology = s.PinListTechnology;
            s.Center = s.PinListOrigin.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0;
            ComputeDieScale(s);
        }
        if (s.Pads.empty() && !makePadsFromRows())
            return false;
    }
    // In a script only the FLDP line's own load is logged, as FLP's is; the loads other steps
    // make inside a script (a pin list's blank die) stay silent. The line names the picture
    // chosen: a blank die's sized copy is made again when the line replays.
    if (!script || s.DiePictureCommand)
        LogCommand(sv_, QStringLiteral("FLDP>FileLoadDiePicture=") + file);
    {
        ScopedValue<bool> quiet(s.CalledByCode, true);
        NavTBclk(sv_, QStringLiteral("ZoomAll"));
    }
    showSettings();
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
    return true;
}

// ---- Pin list writer ------------------------------------------------------------------

bool NetListController::SavePinListCommand()
{
    QString f;
    if (!s_.FileFromCommand) {
        const QString proposal = s_.CurrentProjectFile.isEmpty()
            ? s_.WorkFolder + QStringLiteral("*.PinList")
            : s_.CurrentProjectFile.chopped(3) + QStringLiteral("PinList");
        f = sv_.prompter.saveFile(QStringLiteral("Save Pin List"), proposal, kPinListFilter);
        if (f.isEmpty()) {
            ScopedValue<bool> noClear(s_.NoClear[0], true);
            sv_.view.drawDieData();
            return false;
        }
    } else {
        f = s_.FilnFileName;
    }
    QStringList lines{QStringLiteral("File Path: ") + f,
                      QStringLiteral("Created: ")
                          + QLocale::c().toString(QDateTime::currentDateTime(),
                                                  QStringLiteral("M/d/yyyy h:mm:ss AP"))};
    bool ok = PinListBody(s_, lines);
    QString error;
    if (!ok)
        sv_.prompter.message(QStringLiteral("The die size is not set: the pads cannot be written "
                                            "to the pin list."),
                             QStringLiteral("Save Pin List"), MsgIcon::Warning);
    else if (!(ok = WriteTextLines(f, lines, &error)))
        sv_.prompter.message(QStringLiteral("The pin list ") + f + QStringLiteral(" cannot be written: ")
                                 + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
    // The menu's line names only a pin list that was written (a command logs its own).
    if (ok && !s_.FileFromCommand)
        LogCommand(sv_, QStringLiteral("FSPLA>FileSavePinListAs=") + f);
    {
        ScopedValue<bool> noClear(s_.NoClear[0], true);
        sv_.view.drawDieData();
    }
    return ok;
}

// ---- Extraction ------------------------------------------------------------------------

bool NetListController::ExtractNetList(bool update, bool preset)
{
    if (!preset) {
        if (s_.CurrentProjectFile.size() < 3)
            return false;
        const QString f = sv_.prompter.saveFile(
            QStringLiteral("Netlist Extractor"), s_.CurrentProjectFile.chopped(3) + QStringLiteral("xwrl"),
            QStringLiteral("XWire List (*.xwrl);;Wire List (*.wrl);;All Files (*.*)"));
        if (f.isEmpty())
            return false;
        s_.FilnFileName = f;
    }
    const QString path = s_.FilnFileName;
    const ExtractedNetList x = BuildExtractedNetList(s_, update);
    if (!x.ok) {
        sv_.prompter.message(QStringLiteral("The net list cannot be extracted: ") + x.error,
                             QStringLiteral("Netlist Extractor"), MsgIcon::Warning);
        return false;
    }
    QString error;
    if (!WriteTextLines(path, x.lines, &error)) {
        sv_.prompter.message(QStringLiteral("The net list ") + path
                                 + QStringLiteral(" cannot be written: ") + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    if (!update)
        return true;

    // The file is written: the derived nets become the pads' nets and the file the net list.
    for (std::size_t i = 0; i < s_.Pads.size(); ++i)
        s_.Pads[i].Net = x.padNets[i];
    showFileInView(path);
    s_.Part = QStringLiteral("U1");
    s_.NetListPath = path;
    s_.NLFiln = path;
    s_.NLDateTime = fileTime(path);
    QStringList parts{QStringLiteral("U1")};
    if (x.substrate)
        parts << QStringLiteral("U2");
    if (x.stacked) {
        s_.SD_Part = QStringLiteral("U3");
        parts << QStringLiteral("U3");
    }
    s_.NetListTab.PartsList = parts;
    s_.NetListTab.PartsText = QStringLiteral("U1");
    s_.Components.clear();
    s_.ComponentParts.clear();
    s_.NetNodes.clear();
    s_.SingleNodeNets.clear();
    s_.Components.push_back({s_.Part, x.designName, false});
    if (x.substrate)
        s_.Components.push_back({QStringLiteral("U2"), QStringLiteral("SBP"), false});
    if (!s_.SD_FileName.isEmpty())
        s_.Components.push_back({s_.SD_Part, x.designName, false});
    for (const DiePad &p : s_.Pads) {
        s_.NetNodes.push_back({p.SDPad ? QStringLiteral("U3") : QStringLiteral("U1"), p.Net, p.PadName,
                               {}, {}, {}});
        if (!p.Tier.isEmpty())
            s_.NetNodes.push_back({QStringLiteral("U2"), p.Net, p.PadName, {}, {}, {}});
    }
    s_.NetSection = 0;
    BuildSortData(s_);
    const QDateTime now = QDateTime::currentDateTime();
    s_.NetListDateText = NetListDateText(fileTime(path));
    writeReport(path + QStringLiteral("_SBN"), SortByNetReport(s_, now))
        && writeReport(path + QStringLiteral("_SBR"), SortByRefReport(s_, now))
        && writeReport(path + QStringLiteral("_NLS"), NetListStatsReport(s_, now));
    showFileInView(path);
    s_.NetListTab.TargetEnabled = false;
    changed();
    return true;
}

void NetListController::ExtractNetListCommand(bool update)
{
    if (ExtractNetList(update, false))
        LogCommand(sv_, (update ? QStringLiteral("NLXU>NetListExtractUpdate=")
                                : QStringLiteral("NLX>NetListExtract="))
                            + s_.FilnFileName);
}

// ---- Project load ----------------------------------------------------------------------

void NetListController::InstallProjectHooks()
{
    s_.Hooks.loadNetList = [this](Services &) { return DoDoLoadNetlist(); };
    s_.Hooks.loadPinList = [this](Services &sv, const QString &path) {
        QStringList lines;
        QString error;
        if (!ReadTextLines(path, lines, &error)) {
            sv.prompter.message(QStringLiteral("The pin list ") + path
                                    + QStringLiteral(" cannot be read: ") + error,
                                QStringLiteral("File access error"), MsgIcon::Warning);
            return false;
        }
        const PinListReadResult r = LoadPinList(s_, lines);
        if (!r.ok)
            sv.prompter.message(QStringLiteral("The pin number in line %1 of the pin list %2 is out "
                                               "of range (-32768 to 32767):\r\n%3")
                                    .arg(r.errorLine)
                                    .arg(path, r.errorText),
                                QStringLiteral("Pin List"), MsgIcon::Warning);
        return r.ok;
    };
    if (!s_.Hooks.loadDiePicture)
        s_.Hooks.loadDiePicture = [this](Services &sv) {
            QImage img(s_.DieFileName);
            if (img.isNull()) {
                sv.prompter.message(QStringLiteral("The file ") + s_.DieFileName
                                        + QStringLiteral(" is not a readable picture."),
                                    QStringLiteral("Load Die"), MsgIcon::Warning);
                return false;
            }
            TakeDiePicture(s_, img, s_.DieFileName, false);
            ScopedValue<bool> quiet(s_.CalledByCode, true);
            NavTBclk(sv, QStringLiteral("ZoomAll"));
            return true;
        };
}

} // namespace tess
