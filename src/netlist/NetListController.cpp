// The net list tab: loading a net list, its views and clicks, and extracting a net list from the pads.

#include "netlist/NetListController.h"
#include "netlist/NetListControllerShared.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/KeptDesign.h"
#include "core/KeptFiles.h"
#include "core/KeptScales.h"
#include "core/NewProject.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ShownText.h"
#include "core/ProjectLoad.h"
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
#include "tiers/AssignListing.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tess {

using namespace netlistfiles;


NetListController::NetListController(Services services) : sv_(services), s_(services.state) {}

// Has the page show NetListTab again, so the tab's fields must be set before the call. Without a
// listener it does nothing, and the state still holds the new values.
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

// On failure `lines` keeps what it held, and `error` may be null when the caller does not want the
// reason.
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
    return SaveWholeFile(path, joinLinesCrLf(lines), error);
}

bool NetListController::WriteTextLines(ProgramState &state, const QString &path, const QStringList &lines,
                                       QString *error)
{
    return SaveWholeFile(state, path, joinLinesCrLf(lines), error);
}

QDateTime NetListController::fileTime(const QString &path) const
{
    // A file opened with its set gives the time noted for it there, so that the date belongs to
    // the content being loaded even if the file on disk has changed since.
    if (const FileRead *found = FoundWithItsSet(s_, path))
        return found->modified;
    return QFileInfo(FileNow(s_, path)).lastModified();
}

bool NetListController::showFileInView(const QString &path)
{
    QByteArray bytes;
    // When the file cannot be read, the text and selection on the page stay as they were, and the
    // caller learns it only from the result.
    if (!ReadFileNow(s_, path, bytes))
        return false;
    showTextInView(DecodeText(bytes));
    return true;
}

void NetListController::showTextInView(const QString &text)
{
    s_.NetListTab.Text = text;
    // The selection is held as positions in Text, so one made in the old text would mark unrelated
    // characters in the new one.
    s_.NetListTab.SelStart = 0;
    s_.NetListTab.SelLength = 0;
    changed();
}

bool NetListController::writeReport(const QString &path, const QStringList &lines)
{
    QString error;
    // The tab's text becomes the report before the write is tried, and stays so if the write
    // fails. Callers that want another text on the page must set it afterwards, as DoDoLoadNetlist
    // does.
    s_.NetListTab.Text = joinLinesCrLfText(lines);
    if (!WriteTextLines(s_, path, lines, &error)) {
        sv_.prompter.message(QStringLiteral("The report ") + path + QStringLiteral(" cannot be written: ")
                                 + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    return true;
}

// Writes the three reports beside the net list as one set: chip.wrl gets chip.wrl_SBN,
// chip.wrl_SBR and chip.wrl_NLS. The chain stops at the first failure, so if _SBR cannot be
// written _NLS is not tried, and what was already written is put back.
bool NetListController::writeReports(const QString &netList, const QDateTime &now)
{
    KeptFiles reports(sv_);
    if (writeReport(netList + QStringLiteral("_SBN"), SortByNetReport(s_, now))
        && writeReport(netList + QStringLiteral("_SBR"), SortByRefReport(s_, now))
        && writeReport(netList + QStringLiteral("_NLS"), NetListStatsReport(s_, now)))
        return reports.commit();
    reports.putBack();
    return false;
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
    // The dialog opens on the last net list chosen, or on the wire lists of the work folder when
    // there is none yet.
    const QString start = s_.NLFiln.isEmpty() ? s_.WorkFolder + QStringLiteral("*.wrl") : s_.NLFiln;
    const QString f = sv_.prompter.openFile(QStringLiteral("Load Net List"), start, kNetListFilter);
    if (f.isEmpty())
        return false; // a cancel keeps the design
    // As the logged line does on replay: a net list that cannot be read changes nothing and
    // logs nothing, and one whose reports cannot be written leaves the design as it was.
    if (!NetListLoadable(f))
        return false;
    // The tool in use ends either way (its windows close, its moves are logged): the design put
    // back after a failed load must not hold it as still on.
    if (s_.Hooks.cancelTool)
        s_.Hooks.cancelTool(sv_);
    // Both must exist before DoNewX and the steps below, which replace the design and write
    // reports: they hold what a failed load goes back to.
    KeptDesign before(s_);
    KeptFiles reports(sv_);
    DoNewX(sv_);
    s_.NetSection = 0;
    s_.NLFiln = f;
    s_.NLDateTime = fileTime(f);
    // DoDoLoadNetlist takes its file from NetListPath and has no argument for it, so the path must
    // be set before that call.
    s_.NetListPath = f;
    s_.WorkFolder = PathOnly(f);
    showFileInView(f);
    // The commit is reached only when the load succeeded. After a failure of either, the files and
    // the design are put back first, and only then is everything drawn again from the state.
    if (!DoDoLoadNetlist() || !reports.commit()) {
        reports.putBack();
        before.putBack(s_);
        ShowDesignPutBack();
        return false;
    }
    // The net list line alone neither clears the design nor picks the Target view: the run log
    // replays the load with the New before it and the component's line, which runs that view.
    LogCommand(sv_, QStringLiteral("FN>FileNew"));
    LogCommand(sv_, QStringLiteral("FLNL>FileLoadNetList=") + CommandFileArg(f, kNetListExtensions));
    // View 4 is the Target view, which rebuilds the pads from the part that DoDoLoadNetlist made
    // current. It logs nothing itself, which is why the component's line is logged here.
    SelectViewOption(4);
    // A net list without components leaves the list empty and the text empty, so no component line
    // is logged for it.
    if (s_.NetListTab.PartsList.contains(s_.NetListTab.PartsText))
        LogCommand(sv_, QStringLiteral("PROPCOMP>PropertiesComponent=") + CommandArg(s_.NetListTab.PartsText));
    showSettings();
    return true;
}

// Brings the page, the properties, the window layout and the die view in line with a design that
// has just been put back. LoadNetListCommand and ExtractNetList call it after KeptDesign has
// restored the state; called earlier, it would draw the failed design.
void NetListController::ShowDesignPutBack()
{
    // Redrawn, the background layer stores the ring scales of the outline as it is now (none,
    // after a deleted outline), which the design put back did not have: its lines after would
    // run on other scales than in a replay, which does not run the failed line.
    KeptScales scales(s_);
    changed();
    showSettings();
    if (s_.Hooks.layOutMainWindow)
        s_.Hooks.layOutMainWindow(sv_);
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
    sv_.view.updateMenus();
}

// Parses a net list into `into`, which may be the design or a scratch state, while the files
// themselves are looked up through the controller's own state. `text`, when given, receives the
// decoded file before the parse, so it is filled even when a format error then returns false.
bool NetListController::readNetList(ProgramState &into, const QString &path, QString *text)
{
    // Inside a project's open (or a pin list load), the net list opened with its set.
    const FileRead *found = FoundWithItsSet(s_, path);
    // A file already opened with its set carries the outcome of that opening, so the person is not
    // asked about it a second time. Only a file outside a set goes through ReadyToRead.
    if (found ? found->refused : !ReadyToRead(sv_.prompter, {path}))
        return false;
    if (found ? !found->exists : !FileExists(FileNow(s_, path))) {
        ReportFileNotFound(sv_.prompter, path);
        return false;
    }
    QByteArray bytes;
    QString error;
    if (!ReadFileNow(s_, path, bytes, &error)) {
        sv_.prompter.message(QStringLiteral("The net list ") + path + QStringLiteral(" cannot be read: ") + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    // The parsed lines and the shown text come from the same bytes, so the page cannot show
    // another state of the file than the one that was read.
    const QStringList lines = splitLinesAnyEol(bytes);
    if (text)
        *text = DecodeText(bytes);
    const NetListReadResult r = ReadEdWinXP(into, lines);
    if (!r.ok) {
        // The path and the reason go in through one two-argument call: a "%3" inside the path
        // would otherwise be taken for the place of the reason.
        sv_.prompter.message(QStringLiteral("Format error in line %1 of the net list %2:\r\n%3")
                                 .arg(r.errorLine)
                                 .arg(path, r.errorText),
                             QStringLiteral("Net List"), MsgIcon::Warning);
        return false;
    }
    return true;
}

// A full trial read into a scratch state: problems are told to the person here, while the design
// in use stays untouched. LoadNetListCommand relies on this to refuse a bad file before it clears
// anything.
bool NetListController::NetListLoadable(const QString &path)
{
    ProgramState scratch;
    return readNetList(scratch, path);
}

// Loads the file in NetListPath into the design's tables, writes its reports and fills the page
// and the parts list. The tables are cleared first and are not restored on failure, so a caller
// that must keep the old design needs its own copy, as LoadNetListCommand has. It also serves as
// the project's loadNetList hook.
bool NetListController::DoDoLoadNetlist()
{
    s_.Components.clear();
    s_.ComponentParts.clear();
    s_.NetNodes.clear();
    s_.SingleNodeNets.clear();
    s_.NetSection = 0;
    // The net list, the text the page shows of it and its date, from one opening of it (in a
    // project's open, the one opened with the project).
    SetRead alone([this](const QString &p) { return FileNow(s_, p); });
    std::optional<ScopedValue<const SetRead *>> opened;
    // A set of one file is made only when no set in use already holds the net list. `opened` is
    // declared after `alone` and so ends before it, which keeps FilesRead from pointing at a set
    // that is gone.
    if (!s_.NetListPath.isEmpty() && !FoundWithItsSet(s_, s_.NetListPath)) {
        alone.open(sv_.prompter, s_.NetListPath);
        opened.emplace(s_.FilesRead, &alone);
    }
    QString text;
    if (!readNetList(s_, s_.NetListPath, &text))
        return false;
    // Works on the tables readNetList has just filled, and has to run before the reports, which
    // list the nodes sorted.
    BuildSortData(s_);
    // Taken once so that the three reports carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    s_.NetListDateText = NetListDateText(fileTime(s_.NetListPath));
    if (!writeReports(s_.NetListPath, now))
        return false;

    s_.NetListTab.View = 0;
    // This has to follow writeReports, which leaves the last report in the tab's text. The text
    // already in hand is shown, so the file is not read again.
    showTextInView(text);
    QStringList parts;
    parts.reserve(int(s_.Components.size()));
    for (const NamePair &c : s_.Components)
        parts << c.Name1;
    SortComponentList(parts);
    s_.NetListTab.PartsList = parts;
    // The first name after sorting becomes the current part. Part and PartsText are kept equal,
    // and both are empty when the net list has no components.
    s_.Part = parts.isEmpty() ? QString() : parts.first();
    s_.NetListTab.PartsText = s_.Part;
    changed();
    sv_.view.updateMenus();
    return true;
}

void NetListController::SelectViewOption(int view)
{
    // Choosing the shown view again only refreshes the page. The Target view runs each time, as
    // its result depends on the component picked in the meantime.
    if (s_.NetListTab.View == view && view != 4) {
        changed();
        return;
    }
    ShowNetListView(view);
}

// Views 0 to 3 show a file: the net list itself or one of its reports. View 4 builds the target
// listing and replaces the design's pads on the way, so it is more than a change of display. Other
// values just store the view and refresh the page.
void NetListController::ShowNetListView(int view)
{
    ProgramState::NetListTabState &tab = s_.NetListTab;
    tab.View = view;
    changed();
    if (view >= 0 && view <= 3) {
        // Without a net list the first view is simply left as it stands, with no message, while
        // the report views go on to the test for a missing file.
        if (view == 0 && s_.NetListPath.isEmpty())
            return;
        // Indexed by the view, which the range test above keeps within the four entries: view 2 of
        // chip.wrl reads chip.wrl_SBR.
        static const char *const suffixes[] = {"", "_SBN", "_SBR", "_NLS"};
        const QString f = s_.NetListPath + QLatin1String(suffixes[view]);
        if (!s_.NetListPath.isEmpty() && !ReadyToRead(sv_.prompter, {f}))
            return;
        if (!FileExists(FileNow(s_, f))) {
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
    // Leaves before the pads are touched: with the net list file gone, the present pads are kept.
    if (!QFileInfo::exists(FileNow(s_, s_.NetListPath)))
        return;
    // The result holds indices into NetNodes, narrowed to the current component by `ref`. Their
    // order becomes the order of the new pads.
    const std::vector<int> order = SortedNodes(s_, NodeSort::ByRef, &ref);
    s_.NetListDateText = NetListDateText(fileTime(s_.NetListPath));
    QStringList out = ReportBanner(s_, QStringLiteral("* Output - Sorted By Target - "),
                                   QStringLiteral("_SBT"), QDateTime::currentDateTime());
    out << QStringLiteral("Net List Name - ") + s_.NetListName;

    // The old pads are set aside so that those matching a pin of the component keep their data.
    // Pads that match none are dropped, and pad indices held from before no longer apply.
    std::vector<DiePad> previous = std::move(s_.Pads);
    s_.Pads.clear();
    QHash<QString, int> byNameAndNet;
    // Going backwards lets the lowest index win, since insert replaces an equal key: if pads 3 and
    // 7 share name and net, 7 goes in first and 3 replaces it. The zero character between the
    // parts keeps name "A" with net "1B" apart from name "A1" with net "B".
    for (int i = int(previous.size()) - 1; i >= 0; --i) {
        const DiePad &p = previous[std::size_t(i)];
        byNameAndNet.insert(p.PadName + QChar(0) + p.Net, i);
    }
    QString previousRef;
    bool first = true;
    QString part;
    for (int i : order) {
        const NetNode &n = s_.NetNodes[std::size_t(i)];
        // `first` is needed because previousRef starts out empty: a node with an empty reference
        // would otherwise get no heading.
        if (first || n.RefDes != previousRef) {
            part = PartOfReference(s_, n.RefDes);
            out << QString() << QStringLiteral("(") + n.RefDes + QStringLiteral(",  ") + part + QStringLiteral(")");
            previousRef = n.RefDes;
            first = false;
        }
        const int found = byNameAndNet.value(n.Pin + QChar(0) + n.Net, -1);
        if (found >= 0) {
            // Copied and not moved, because two nodes with the same pin and net find the same old
            // pad and both need its data.
            s_.Pads.push_back(previous[std::size_t(found)]);
        } else {
            DiePad p;
            p.PadName = n.Pin;
            p.Net = n.Net;
            s_.Pads.push_back(std::move(p));
        }
        out << ListingLine(n.Pin, n.Net);
    }
    const QString f = s_.NetListPath + QStringLiteral("_SBT");
    writeReport(f, out);
    if (FileExists(FileNow(s_, f)))
        showFileInView(f);
    else
        ReportFileNotFound(sv_.prompter, f);
    sv_.view.updateMenus();
}

void NetListController::SelectComponent()
{
    // The view works from PartsText, so Part can follow afterwards. The line is logged only while
    // CalledByCode is off, so a selection made by code adds none.
    ShowNetListView(4);
    s_.Part = s_.NetListTab.PartsText;
    if (!s_.CalledByCode)
        LogCommand(sv_, QStringLiteral("PROPCOMP>PropertiesComponent=") + CommandArg(s_.Part));
}

// Finds the line around Caret, selects it, and acts on what it holds: a net's header selects the
// pads of that net, a pin line selects the pads of that pin. A closing line, or a pin of a
// component that is not current, ends with nothing selected.
void NetListController::HandleNetListClick()
{
    ProgramState::NetListTabState &tab = s_.NetListTab;
    const QString &t = tab.Text;
    const int n = t.indexOf(QLatin1String("(NODES")) + 1; // 1-based, 0 = none
    const int c = tab.Caret;
    // Clicks in front of the node section are ignored. With "(NODES" at index 100, n is 101, so a
    // caret below 107 returns and the search for a line start goes no further back than index 106.
    if (c < n + 6)
        return;
    int start = n + 5;
    for (int i = c - 1; i >= n + 5; --i) {
        // The size test is needed because the caret may stand at or beyond the end of the text.
        // Without a line feed on the way back, start stays just behind "(NODES".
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
    // A line that reaches the end of the text without a line break is not acted on: the selection
    // stays empty and no pad changes.
    if (end >= t.size()) {
        changed();
        return;
    }
    tab.SelLength = end - start;
    const QString sel = t.mid(start, end - start);
    changed();
    if (sel.startsWith(u'(')) {
        const QString net = NetListHeaderNet(sel);
        // The net's pads are selected only when the properties accept the net. Otherwise the line
        // goes on to the tests below like any other.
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
    // The line is cut as the net list reader cuts it: a pin may hold a comma, a reference may be
    // in double quotes.
    const auto trimBlanks = [](const QString &t) { return SplitLine(t, QChar()).constFirst(); };
    const auto node = NetListLineReference(sel);
    // When the reference read differs from the raw text before the first comma, quotes were taken
    // off. Blanks inside quotes belong to the name, so such a reference is not trimmed: "U 1" in
    // quotes stays U 1.
    const bool quotedRef = node && node->first != sel.left(sel.indexOf(u','));
    const QString ref = quotedRef ? node->first : trimBlanks(node ? node->first : sel);
    // Both the current part and SD_Part count, because the design's pads can belong to either.
    if (ref == s_.SD_Part || ref == s_.Part) {
        const QString pin = node ? trimBlanks(node->second) : QString();
        if (pin.isEmpty())
            return;
        // Every pad with the pin's name is marked with "Y" and the others are cleared. The
        // properties can show one pad, so they get the last match; without a match the old
        // selection is still cleared.
        int last = -1;
        for (int i = 0; i < int(s_.Pads.size()); ++i) {
            DiePad &p = s_.Pads[std::size_t(i)];
            if (p.PadName == pin) {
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
    // The page and the stored text count characters differently, so the click is mapped to a text
    // position and the selection mapped back. The end is mapped on its own and the start
    // subtracted, since a length in the text need not be the same length on the page.
    const ShownText shown(s_.NetListTab.Text);
    s_.NetListTab.Caret = shown.toText(shownPosition);
    HandleNetListClick();
    const int start = shown.toShown(s_.NetListTab.SelStart);
    return {start, shown.toShown(s_.NetListTab.SelStart + s_.NetListTab.SelLength) - start};
}

// ---- Extraction ------------------------------------------------------------------------

bool NetListController::ExtractNetList(bool update, bool preset)
{
    // With `preset` the caller has already put the target name in FilnFileName and no dialog
    // opens. Otherwise the suggested name swaps the last three characters of the project's name,
    // so chip.abc suggests chip.xwrl; a shorter name has nothing to swap and ends the command.
    if (!preset) {
        if (s_.CurrentProjectFile.size() < 3)
            return false;
        const QString f = sv_.prompter.saveFile(
            QStringLiteral("Netlist Extractor"), s_.CurrentProjectFile.chopped(3) + QStringLiteral("xwrl"),
            QStringLiteral("XWire List (*.xwrl);;Wire List (*.wrl);;All Files (*.*)"));
        if (f.isEmpty())
            return false;
        // Kept in the state because ExtractNetListCommand reads it from there for the logged line.
        s_.FilnFileName = f;
    }
    const QString path = s_.FilnFileName;
    // The net list and its reports go in place together.
    KeptFiles files(sv_);
    const ExtractedNetList x = BuildExtractedNetList(s_, update);
    // The list is built completely before a file is written, so a failure here leaves both the
    // files and the design alone.
    if (!x.ok) {
        sv_.prompter.message(QStringLiteral("The net list cannot be extracted: ") + x.error,
                             QStringLiteral("Netlist Extractor"), MsgIcon::Warning);
        return false;
    }
    QString error;
    if (!WriteTextLines(s_, path, x.lines, &error)) {
        sv_.prompter.message(QStringLiteral("The net list ") + path
                                 + QStringLiteral(" cannot be written: ") + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    // Without `update` the extraction only produces the file: pads, tables and reports stay as
    // they are.
    if (!update)
        return files.commit();

    // The file is written: the derived nets become the pads' nets and the file the net list.
    // Its reports go in place with it; a set that cannot leaves the design as it was, and the
    // line is not logged.
    KeptDesign before(s_);
    // padNets is matched to the pads by position, so nothing may add, drop or reorder pads between
    // BuildExtractedNetList and this loop.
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
    // The tables are filled straight from the pads and not by reading the new file, so they must
    // describe the same components and nodes as the lines written above.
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
        // Each pad gives one node, under U3 for an SDPad and U1 otherwise, and one with a tier
        // gives a second under U2. Ten pads of which four have a tier make 14 nodes.
        s_.NetNodes.push_back({p.SDPad ? QStringLiteral("U3") : QStringLiteral("U1"), p.Net, p.PadName,
                               {}, {}, {}});
        if (!p.Tier.isEmpty())
            s_.NetNodes.push_back({QStringLiteral("U2"), p.Net, p.PadName, {}, {}, {}});
    }
    s_.NetSection = 0;
    // Has to wait until components and nodes are complete, as the reports written next depend on
    // it.
    BuildSortData(s_);
    const QDateTime now = QDateTime::currentDateTime();
    s_.NetListDateText = NetListDateText(fileTime(path));
    // The net list and its reports are committed only after the last report is written. On failure
    // the files go back, then the design, and the redraw comes last so that it shows the restored
    // state.
    if (!writeReports(path, now) || !files.commit()) {
        files.putBack();
        before.putBack(s_);
        ShowDesignPutBack();
        return false;
    }
    // Shown a second time because writing the reports has replaced the tab's text with the last of
    // them.
    showFileInView(path);
    s_.NetListTab.TargetEnabled = false;
    changed();
    return true;
}

void NetListController::ExtractNetListCommand(bool update)
{
    // Logged after success only, so a cancelled or failed extraction leaves no line to replay.
    if (ExtractNetList(update, false))
        LogCommand(sv_, (update ? QStringLiteral("NLXU>NetListExtractUpdate=")
                                : QStringLiteral("NLX>NetListExtract="))
                            + CommandFileArg(s_.FilnFileName, kNetListExtensions));
}

// ---- Project load ----------------------------------------------------------------------

void NetListController::InstallProjectHooks()
{
    // The hooks capture this controller, so it must live as long as the state may call them.
    s_.Hooks.loadNetList = [this](Services &) { return DoDoLoadNetlist(); };
    s_.Hooks.loadPinList = [this](Services &sv, const QString &path) {
        // The pin list the open opened with the project, else the file as it stands.
        const FileRead *found = FoundWithItsSet(s_, path);
        // As in readNetList, a pin list opened with the project brings its outcome along, and only
        // one outside the set is checked now.
        if (found ? found->refused : !ReadyToRead(sv.prompter, {path}))
            return false;
        QByteArray bytes;
        QString error;
        if (!ReadFileNow(s_, path, bytes, &error)) {
            sv.prompter.message(QStringLiteral("The pin list ") + path
                                    + QStringLiteral(" cannot be read: ") + error,
                                QStringLiteral("File access error"), MsgIcon::Warning);
            return false;
        }
        const QStringList lines = splitLinesAnyEol(bytes);
        // The rows a project's pin list skips were named when it was loaded and made the pads;
        // here they make nothing, as the pads come from the project, so they are not named again
        // at every opening (a save-as reads the project back).
        const PinListReadResult r = LoadPinList(s_, lines);
        if (!r.ok)
            sv.prompter.message(PinListReadFailure(r, path), QStringLiteral("Pin List"), MsgIcon::Warning);
        return r.ok;
    };
    // A picture loader that is already installed is kept, so the order of installation matters
    // here; the two hooks above are replaced regardless.
    if (!s_.Hooks.loadDiePicture)
        s_.Hooks.loadDiePicture = [this](Services &sv) {
            const FileRead *found = FoundWithItsSet(s_, s_.DieFileName);
            // The picture follows the same rule as the lists: a refusal from the set's opening
            // stands without a new question.
            if (found ? found->refused : !ReadyToRead(sv.prompter, {s_.DieFileName}))
                return false;
            const QImage img = ReadPictureNow(s_, s_.DieFileName);
            if (img.isNull()) {
                sv.prompter.message(QStringLiteral("The file ") + s_.DieFileName
                                        + QStringLiteral(" is not a readable picture."),
                                    QStringLiteral("Load Die"), MsgIcon::Warning);
                return false;
            }
            TakeDiePicture(s_, img, s_.DieFileName, false);
            // The zoom to the whole picture is run by the program, not by a person, so it goes
            // with CalledByCode on, the flag that also keeps SelectComponent from logging.
            ScopedValue<bool> quiet(s_.CalledByCode, true);
            NavTBclk(sv, QStringLiteral("ZoomAll"));
            return true;
        };
}

} // namespace tess
