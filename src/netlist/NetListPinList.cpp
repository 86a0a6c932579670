// Pin lists: loading one (with its checks), a net from a pin, and writing the pin list.

#include "netlist/NetListController.h"
#include "netlist/NetListControllerShared.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/HeldPreset.h"
#include "core/KeptDesign.h"
#include "core/KeptFiles.h"
#include "core/NewProject.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <optional>
#include <cmath>

namespace tess {

using namespace netlistfiles;

namespace {

void tellPinListUnread(Prompter &prompter, const QString &path, const PinListReadResult &r)
{
    prompter.message(PinListReadFailure(r, path), QStringLiteral("Pin List"), MsgIcon::Warning);
}

} // namespace

// ---- Pin list ------------------------------------------------------------------------

bool NetListController::CreateNetFromPin()
{
    QString error;
    if (!WriteTextLines(s_, s_.NLFiln, NetListFromPins(s_), &error)) {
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
    if (!ReadyToRead(sv_.prompter, {path}))
        return false;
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
        tellPinListUnread(sv_.prompter, path, r);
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
    if (s_.PinListFromCommand) {
        LoadAnswers taken;
        return LoadPinListCommand({}, taken);
    }
    const QString path = sv_.prompter.openFile(QStringLiteral("Open Pin List"),
                                               s_.WorkFolder + QStringLiteral("*.PinList"), kPinListFilter);
    if (path.isEmpty())
        return false;
    // A pin list that cannot be loaded changes nothing and logs nothing, as its line does.
    if (!PinListLoadable(path, false))
        return false;
    return loadPinListLogged(path, path, {});
}

bool NetListController::loadPinListLogged(const QString &path, const QString &namedAs, const LoadAnswers &given,
                                          const QString &copyInto)
{
    // Logged once every question was answered: the line carries the answers, and the lines of
    // the steps (the Save Project dialog's) follow it.
    // Its files go in place together once it ended (the copy into the program folder too); a set
    // that cannot be put in place leaves the design and the files as the load found them, and
    // logs nothing.
    KeptDesign before(s_);
    KeptFiles files(sv_);
    QString loadedFile = path, named = namedAs;
    LoadAnswers asked = given;
    if (!copyInto.isEmpty()) {
        QString why;
        const QString copy = CopyToProgramFolder(path, copyInto, &why,
                                                 [this](const QString &to, const QByteArray &bytes, QString *reason) {
                                                     return SaveWholeFile(s_, to, bytes, reason);
                                                 });
        if (copy.isEmpty()) {
            // As the line that loads the file given, where it is.
            sv_.prompter.message(QStringLiteral("The pin list cannot be copied to %1: %2\r\n%3 is loaded instead.")
                                     .arg(copyInto + QLatin1Char('/') + FileNameOnly(path), why, path),
                                 QStringLiteral("File access error"), MsgIcon::Warning);
            named = path;
            asked.toProgramFolder = false;
        } else {
            loadedFile = copy;
        }
    }
    LoadAnswers taken;
    std::vector<QString> stepLines;
    bool loaded = false;
    {
        ScopedValue<std::vector<QString> *> hold(s_.HeldLog, &stepLines);
        loaded = loadPinList(loadedFile, asked, taken);
    }
    if (!files.commit()) {
        before.putBack(s_);
        ShowDesignPutBack();
        return false;
    }
    LogCommand(sv_, QStringLiteral("FLPL>FileLoadPinList=") + LoadLineArg(named, QStringLiteral(".pinlist"), taken));
    for (const QString &line : stepLines)
        LogCommand(sv_, line);
    return loaded;
}

bool NetListController::LoadPinListCommand(const LoadAnswers &given, LoadAnswers &taken)
{
    // A copy: the load names other files in FilnFileName on its way.
    const QString path = s_.FilnFileName;
    return loadPinList(path, given, taken);
}

bool NetListController::LoadPinListAtStart(const QString &pinList, const QString &given, const QString &copyInto)
{
    // The line copies the pin list into the program folder it replays in, as the start did: it
    // names the file given (by its name alone where that is the program folder's own).
    LoadAnswers start;
    QString named = pinList;
    const QString folder = QDir::cleanPath(QDir(programFolder()).absolutePath());
    const auto inFolder = [&folder](const QString &file) {
        return QDir::cleanPath(QFileInfo(file).absolutePath()) == folder;
    };
    if (!copyInto.isEmpty() || inFolder(pinList)) {
        start.toProgramFolder = true;
        named = inFolder(given) ? FileNameOnly(given) : given;
    }
    if (!FileNameLoggable(sv_.prompter, named) || !PinListLoadable(pinList, false))
        return false;
    return loadPinListLogged(pinList, named, start, copyInto);
}

bool NetListController::loadPinList(const QString &path, const LoadAnswers &given, LoadAnswers &taken)
{
    using NetList = LoadAnswers::NetList;
    using Die = LoadAnswers::Die;
    pinsLeftOut.clear();
    const QString project = ProjectNameForPinList(path);
    // The net list, its reports, the blank die and the project go in place together at the end.
    KeptFiles files(sv_);
    const bool script = s_.ScriptRunning;
    // What is asked is answered by the words given, else by the person, else as a script
    // answers it; a person saves the project in the Save Project dialog, whose line follows.
    taken = given;
    taken.noSave = given.noSave || !script;
    auto ask = [&](const QString &text, const QString &title, Buttons buttons) {
        return sv_.prompter.question(text, title, buttons);
    };

    // The pin list and the net list of its name, which the load may keep, are read as one set (an
    // import of a KLD file as a pin list writes both together).
    SetRead pinsAndNets([this](const QString &p) { return FileNow(s_, p); });
    const QString ownNetList = StripExtension(path) + QStringLiteral("wrl");
    const bool read = ReadAsOneSet(sv_.prompter, pinsAndNets, [&](SetRead &set) {
        if (!set.open(sv_.prompter, path).refused && FileExists(FileNow(s_, ownNetList)))
            set.open(sv_.prompter, ownNetList);
        return true;
    });
    if (!read || pinsAndNets.find(path)->refused)
        return false;
    ScopedValue<const SetRead *> opened(s_.FilesRead, &pinsAndNets);
    QByteArray bytes;
    QString error;
    if (!ReadFileNow(s_, path, bytes, &error)) {
        sv_.prompter.message(QStringLiteral("The pin list ") + path + QStringLiteral(" cannot be read: ")
                                 + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    const QStringList lines = splitLinesAnyEol(bytes);
    s_.PinListShown = path;
    s_.PinList = path;
    s_.PinListDateTime = fileTime(path);
    s_.WorkFolder = PathOnly(path);
    const PinListReadResult r = LoadPinList(s_, lines);
    if (!r.ok) {
        tellPinListUnread(sv_.prompter, path, r);
        return false;
    }
    TellSkippedPinRows(sv_.prompter, r, path);

    bool readNetList = false;
    // A net list that cannot be read, made or reported is put back as its logged line leaves
    // it on replay, and is not logged: the pin list goes on without it.
    KeptDesign beforeNetList(s_);
    std::optional<KeptFiles> netListFiles(std::in_place, sv_); // the net list made from the pins, its reports
    bool netListLoaded = true;
    if (s_.NetListPath.isEmpty()) {
        Answer make = Answer::Yes;
        if (given.netList == NetList::None || given.netList == NetList::File)
            make = Answer::No;
        else if (given.netList == NetList::Unasked && !script)
            make = ask(QStringLiteral("No Net List loaded. Do you want to make a Net List from the Pin List?"),
                       QStringLiteral("Net List Generator"), Buttons::YesNo);
        if (make == Answer::Yes) {
            const QString netList = StripExtension(path) + QStringLiteral("wrl");
            bool replace = true;
            if (FileExists(netList)) {
                if (given.netList == NetList::Keep)
                    replace = false;
                else if (given.netList == NetList::Unasked && !script)
                    replace = ReplaceFileAnsweredYes(sv_.prompter, netList);
            }
            taken.netList = replace ? NetList::Make : NetList::Keep;
            if (!replace) {
                s_.NLFiln = netList;
                s_.NetListPath = netList;
                s_.NLDateTime = fileTime(netList);
                showFileInView(netList);
                s_.FilnFileName = netList;
                readNetList = true;
            } else {
                s_.NLFiln = netList;
                netListLoaded = CreateNetFromPin();
            }
        } else {
            QString f;
            if (given.netList == NetList::File)
                f = given.netListFile;
            else if (given.netList == NetList::Unasked
                     && ask(QStringLiteral("Do you want to Load a Net List?"), QStringLiteral("Load Net List"),
                            Buttons::YesNo)
                         == Answer::Yes) {
                f = sv_.prompter.openFile(QStringLiteral("Load Net List"), QStringLiteral("*.wrl"), kNetListFilter);
            }
            taken.netList = f.isEmpty() ? NetList::None : NetList::File;
            taken.netListFile = f;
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
    // A script's own answers are no words of its line: it answers them so again.
    if (script && given.netList == NetList::Unasked)
        taken.netList = NetList::Unasked;
    if (readNetList) {
        netListLoaded = DoDoLoadNetlist();
        showSettings();
    }
    if (!netListLoaded) {
        netListFiles->putBack();
        beforeNetList.putBack(s_);
        ShowDesignPutBack();
    }
    netListFiles.reset();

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
        Answer die = Answer::No;
        if (given.die == Die::Picture)
            die = Answer::Yes;
        else if (given.die == Die::None)
            die = Answer::Cancel;
        else if (given.die == Die::Unasked && !script)
            die = ask(QStringLiteral("No Die loaded. Do you want to load the die now?\r\n"
                                     "Yes to Load an existing Die\r\n"
                                     "No to Load a Blank Die\r\n"
                                     "Cancel to Abort Die Loading"),
                      QStringLiteral("Load Die"), Buttons::YesNoCancel);
        std::optional<DieSizeAnswer> dieSize;
        bool inPlace = false;
        DieLoadSteps steps{&given.dieSize, &dieSize, nullptr, false, &inPlace};
        taken.die = Die::None;
        // A die that was not put in place (a picture dialog cancelled, a picture that does not
        // read, a blank die that cannot be made) leaves no trace: the design and the files are
        // put back as the answer None leaves them, and the line says None. A die in place whose
        // pads cannot be placed (no die size) stays, as its line replays it.
        KeptDesign beforeDie(s_);
        std::optional<KeptFiles> dieFiles(std::in_place, sv_);
        if (die == Answer::Yes) {
            QString chosen;
            if (given.die == Die::Picture) {
                const QString &f = given.dieFile;
                s_.DieFileName = f;
                s_.DiePicFile = f;
                s_.DieDateTime = fileTime(f);
                s_.FilnFileName = f;
                HeldPreset preset(s_, &ProgramState::DieFileFromCommand);
                loadDiePicture(steps);
                chosen = f;
            } else {
                steps.chosen = &chosen;
                loadDiePicture(steps);
            }
            // The program folder's blank die, chosen in the dialog, is the blank die No makes.
            if (IsProgramBlankDie(chosen)) {
                taken.die = Die::Blank;
            } else if (!chosen.isEmpty()) {
                taken.die = Die::Picture;
                taken.dieFile = chosen;
            }
        } else if (die == Answer::No) {
            taken.die = Die::Blank;
            const QString blank = programFile(QStringLiteral("BlankDie.bmp"));
            if (!FileExists(blank)) {
                ReportFileNotFound(sv_.prompter, blank);
            } else {
                HeldPreset preset(s_, &ProgramState::DieFileFromCommand);
                s_.FilnFileName = blank;
                loadDiePicture(steps);
                s_.DiePicFile = s_.DieFileName;
            }
        }
        if (inPlace) {
            dieFiles.reset();
            if (dieSize)
                taken.dieSize = dieSize;
        } else if (die == Answer::Yes || die == Answer::No) {
            dieFiles->putBack();
            dieFiles.reset();
            beforeDie.putBack(s_);
            ShowDesignPutBack();
            taken.die = Die::None;
            taken.dieFile.clear();
            taken.dieSize.reset();
            // A script's own answer that cannot be carried out stops the load unsaved.
            if (script && given.die == Die::Unasked) {
                s_.Pads = std::move(previous);
                return false;
            }
        }
        if (script && given.die == Die::Unasked)
            taken.die = Die::Unasked;
    }
    // Pads are never lost on the way: with a die picture they are kept by name or placed
    // from the rows; without one the previous pads come back.
    if (s_.Pads.empty() && !s_.PinListPins.empty()) {
        if (!s_.DiePicFile.isEmpty())
            keepOrRecreatePads(previous);
        else
            s_.Pads = std::move(previous);
    }

    NameProjectFile(sv_, project);
    ShowNetListView(4);
    // The Target view keeps the pads of the component's pins: the others are named, but only
    // where pads were made from the rows at all (a die to put them on).
    if (!s_.DiePicFile.isEmpty() && !s_.NetListPath.isEmpty()) {
        QSet<QString> ofComponent;
        for (const NetNode &n : s_.NetNodes)
            if (n.RefDes == s_.NetListTab.PartsText)
                ofComponent.insert(n.Pin);
        for (const QString &pin : PinsWithoutPads(s_))
            if (!ofComponent.contains(pin))
                pinsLeftOut << pin;
    }
    if (given.noSave)
        return true;
    if (script) {
        HeldPreset preset(s_, &ProgramState::FileFromCommand);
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
        LogCommand(sv_, QStringLiteral("FSPLA>FileSavePinListAs=") + CommandFileArg(f, QStringLiteral(".pinlist")));
    {
        ScopedValue<bool> noClear(s_.NoClear[0], true);
        sv_.view.drawDieData();
    }
    return ok;
}


} // namespace tess
