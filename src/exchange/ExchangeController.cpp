#include "exchange/ExchangeController.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/HeldPreset.h"
#include "core/KeptDesign.h"
#include "core/KeptFiles.h"
#include "core/KeptPadOrder.h"
#include "core/KeptScales.h"
#include "core/ProcessStarter.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/QuotedWords.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "exchange/KldWriter.h"
#include "exchange/ReadBack.h"
#include "netlist/PinListFile.h"

#include <QFileInfo>

#include <optional>

namespace tess {

ExchangeController::ExchangeController(Services services, QString folder)
    : sv_(services), folder_(folder.isEmpty() ? tess::programFolder() : std::move(folder))
{
}

void ExchangeController::exportFailed(const QString &path, const QString &reason)
{
    sv_.prompter.message(QStringLiteral("The KLD file %1 was not written.\n%2").arg(path, reason),
                         QStringLiteral("Export KLD Data"), MsgIcon::Warning);
}

void ExchangeController::ExportKLDCommand()
{
    ProgramState &s = sv_.state;
    // Only an export that is written puts the pads in edge order: a cancel or a failure logs
    // nothing.
    KeptPadOrder order(s);
    KeptScales scales(s);
    GetEdges(s);
    const QString project = s.CurrentProjectFile;
    if (!s.Pads.empty() && project.size() >= 3) {
        const QString proposed = project.left(project.size() - 3) + QStringLiteral("kld");
        const QString path =
            sv_.prompter.saveFile(QStringLiteral("Export KLD Data"), proposed, QLatin1String(kKldFilter));
        if (!path.isEmpty()) {
            QString reason;
            if (WriteKldFile(s, path, false, &reason)) {
                order.keep();
                scales.keep();
                LogCommand(sv_, QStringLiteral("FEKLDA>FileExportKLDAs=") + CommandFileArg(path, QStringLiteral(".kld")));
            } else {
                exportFailed(path, reason);
            }
        }
    }
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
}

bool ExchangeController::ExportKLDTo(const QString &path)
{
    QString reason;
    KeptPadOrder order(sv_.state);
    KeptScales scales(sv_.state);
    const bool ok = WriteKldFile(sv_.state, path, true, &reason);
    if (ok)
        order.keep();
    else
        exportFailed(path, reason);
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
    if (ok)
        scales.keep();
    return ok;
}

} // namespace tess

#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "exchange/Columns.h"
#include "exchange/DieDataTable.h"
#include "exchange/KldReader.h"
#include "netlist/NetListController.h"

#include <QFile>

#include <algorithm>

namespace tess {

namespace {

bool readLines(const QString &path, QStringList &lines, QString *errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *errorText = f.errorString();
        return false;
    }
    lines = exchangeFileLines(f.readAll());
    return true;
}

bool writeLines(ProgramState &state, const QString &path, const QStringList &lines, QString *errorText)
{
    return SaveWholeFile(state, path, exchangeFileBytes(lines), errorText);
}

} // namespace

void ExchangeController::snap(int pad)
{
    if (hooks.snapToTier)
        hooks.snapToTier(sv_.state, pad);
}

bool ExchangeController::bondPadTab() const { return sv_.state.DieView.Tab == 1; }

void ExchangeController::afterImport(bool padsRead)
{
    ProgramState &s = sv_.state;
    // Only an import that read rows orders the pad boxes: one that logged nothing must leave
    // the pads as they were (a stacked die's boxes are stored bottom up), or its replay differs.
    if (padsRead)
        CkBPData(s);
    if (s.Hooks.flipDiePicture)
        s.Hooks.flipDiePicture(sv_);
    sv_.view.drawDieData();
}

bool ExchangeController::ImportKLDCommand()
{
    ProgramState &s = sv_.state;
    if (s.Pads.empty()) {
        sv_.prompter.message(QStringLiteral("No Database to Update"), QStringLiteral("KLD Import Error"),
                             MsgIcon::Warning);
        return false;
    }
    QString path = s.CDBFileName;
    if (!s.KLDFileFromCommand)
        path = sv_.prompter.openFile(QStringLiteral("Import KLD Data"), s.WorkFolder + QStringLiteral("*.kld"),
                                     QLatin1String(kKldFilter));
    if (path.isEmpty()) {
        afterImport(false);
        return false;
    }
    float sx = 0, sy = 0;
    if (!KldImportScales(s, sx, sy)) {
        // Without a die scale every pad would land on the outline's corner.
        sv_.prompter.message(QStringLiteral("The die has no scale: set the die outline and the die size "
                                            "before importing a KLD file."),
                             QStringLiteral("KLD Import Error"), MsgIcon::Warning);
        afterImport(false);
        return false;
    }
    QStringList lines;
    QString reason;
    if (!ReadyToRead(sv_.prompter, {path})) {
        afterImport(false);
        return false;
    }
    if (!readLines(path, lines, &reason)) {
        sv_.prompter.message(QStringLiteral("The KLD file %1 cannot be read.\n%2").arg(path, reason),
                             QStringLiteral("KLD Import Error"), MsgIcon::Warning);
        afterImport(false);
        return false;
    }
    // A file whose pad and bond pad rows are all unusable imports nothing: it fails and logs
    // nothing, as a file that cannot be read does.
    KldImportReport check;
    if (!KldLinesHoldAUsableRow(lines, &check) && check.skipped > 0) {
        sv_.prompter.message(SkippedRowsMessage(check, path), QStringLiteral("KLD Import Error"), MsgIcon::Warning);
        afterImport(false);
        return false;
    }
    LogCommand(sv_, QStringLiteral("FIKLD>FileImportKLD=") + CommandFileArg(path));
    const KldImportReport r = ImportKldLines(s, lines, [this](int pad) { snap(pad); });
    afterImport(true);
    if (r.skipped > 0)
        sv_.prompter.message(SkippedRowsMessage(r, path), QStringLiteral("KLD Import"), MsgIcon::Warning);
    return true;
}

bool ExchangeController::ConvertKLDToPinList(const QString &kldPath, const QString &pinListPath,
                                             QStringList &pinListLines)
{
    QStringList lines;
    QString reason;
    if (!ReadyToRead(sv_.prompter, {kldPath}))
        return false;
    if (!readLines(kldPath, lines, &reason)) {
        sv_.prompter.message(QStringLiteral("The KLD file %1 could not be converted into the pin list %2.\n%3")
                                 .arg(kldPath, pinListPath, reason),
                             QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
        return false;
    }
    const KldPinList converted = ConvertKldToPinList(lines, pinListPath);
    // A row that cannot be read makes no pin; a file whose pad rows are all such makes no design.
    if (converted.skipped.skipped > 0) {
        const QString skipped = SkippedRowsMessage(converted.skipped, kldPath);
        if (converted.pins == 0) {
            sv_.prompter.message(QStringLiteral("The KLD file %1 holds no pad row that can be read, so it was not "
                                                "converted into the pin list %2.\n")
                                         .arg(kldPath, pinListPath)
                                     + skipped,
                                 QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
            return false;
        }
        sv_.prompter.message(skipped, QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
    }
    pinListLines = converted.lines;
    return true;
}

bool ExchangeController::ConvertedPinListLoadable(const QStringList &pinListLines, const QString &pinListPath,
                                                  bool makesBlankDie)
{
    if (!netList) {
        sv_.prompter.message(QStringLiteral("The pin list loader is not available."),
                             QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
        return false;
    }
    return netList->PinListLinesLoadable(pinListLines, pinListPath, makesBlankDie);
}

bool ExchangeController::WriteConvertedPinList(const QString &pinListPath, const QStringList &pinListLines)
{
    QString reason;
    if (writeLines(sv_.state, pinListPath, pinListLines, &reason))
        return true;
    sv_.prompter.message(QStringLiteral("The pin list %1 could not be written.\n%2").arg(pinListPath, reason),
                         QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
    return false;
}

bool ExchangeController::LoadConvertedPinList(const QString &pinListPath, const LoadAnswers &given,
                                              LoadAnswers &taken)
{
    ProgramState &s = sv_.state;
    if (!netList) {
        sv_.prompter.message(QStringLiteral("The pin list loader is not available."),
                             QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
        return false;
    }
    s.FilnFileName = pinListPath;
    bool loaded = false;
    const qsizetype unwritten = UnwrittenFiles().size();
    {
        HeldPreset preset(s, &ProgramState::PinListFromCommand);
        loaded = netList->LoadPinListCommand(given, taken);
    }
    // The net list's component decides which pins become pads: a pad of the KLD file that it
    // lacks is named, not lost without a word. A load that failed on its way (a file not
    // written, no die to put pads on) says what failed, and this says nothing.
    const QStringList lost = UnwrittenFiles().size() == unwritten ? netList->pinsLeftOut : QStringList();
    if (!lost.isEmpty()) {
        constexpr qsizetype kNamed = 20;
        QString names = lost.mid(0, kNamed).join(QStringLiteral(", "));
        if (lost.size() > kNamed)
            names += QStringLiteral(" and %1 more").arg(lost.size() - kNamed);
        sv_.prompter.message(QStringLiteral("%1 pin(s) of the pin list %2 are not pins of the component %3 in "
                                            "the net list %4 and were not made into pads: %5")
                                 .arg(QString::number(lost.size()), pinListPath, s.NetListTab.PartsText,
                                      s.NetListPath, names),
                             QStringLiteral("Import KLD as Pin List"), MsgIcon::Warning);
    }
    return loaded;
}

void ExchangeController::ImportKLDAsPinListCommand()
{
    ProgramState &s = sv_.state;
    const QString path = sv_.prompter.openFile(QStringLiteral("Import KLD as Pin List"),
                                               s.WorkFolder + QStringLiteral("*.kld"), QLatin1String(kKldFilter));
    if (path.isEmpty())
        return;
    const QString pinList = path.left(std::max<qsizetype>(0, path.size() - 3)) + QStringLiteral("PinList");
    // The pin list and the files of its load go in place together when the import ends; a set
    // that cannot be put in place leaves the design and the files as the import found them, and
    // logs nothing.
    KeptDesign before(s);
    KeptFiles files(sv_);
    // Converted and checked before anything is written or logged: an import that cannot
    // happen leaves no pin list and logs nothing.
    QStringList lines;
    if (!ConvertKLDToPinList(path, pinList, lines)
        || !ConvertedPinListLoadable(lines, pinList, s.ScriptRunning && s.DiePicFile.isEmpty())
        || !WriteConvertedPinList(pinList, lines))
        return;
    // Logged once the load's questions were answered: the line carries the answers, and the
    // lines of its steps (the Save Project dialog's) follow it.
    LoadAnswers taken;
    std::vector<QString> stepLines;
    {
        ScopedValue<std::vector<QString> *> hold(s.HeldLog, &stepLines);
        LoadConvertedPinList(pinList, {}, taken);
    }
    if (!files.commit()) {
        before.putBack(s);
        if (netList)
            netList->ShowDesignPutBack();
        return;
    }
    LogCommand(sv_, QStringLiteral("FIKLDAPL>FileImportKLDasPinList=") + LoadLineArg(path, QStringLiteral(".kld"), taken));
    for (const QString &line : stepLines)
        LogCommand(sv_, line);
}

QString ExchangeController::dieDataCaption() const
{
    return sv_.state.CommaSeparated ? QStringLiteral("CSV ...") : QStringLiteral("TSV ...");
}

QString ExchangeController::dieDataExtension() const
{
    return sv_.state.CommaSeparated ? QStringLiteral("csv") : QStringLiteral("tsv");
}

bool ExchangeController::ExportDieDataTo(const QString &path)
{
    const bool scaled = DieDataProblem(sv_.state).isEmpty();
    return writeDieData(path, scaled ? DieDataLines(sv_.state, bondPadTab()) : QStringList());
}

bool ExchangeController::writeDieData(const QString &path, const QStringList &lines)
{
    ProgramState &s = sv_.state;
    QString reason = DieDataProblem(s);
    if (reason.isEmpty() && writeLines(s, path, lines, &reason))
        return true;
    sv_.prompter.message(QStringLiteral("The die data file %1 was not written.\n%2").arg(path, reason),
                         QStringLiteral("Export %1 Die Data").arg(dieDataExtension().toUpper()), MsgIcon::Warning);
    return false;
}

bool ExchangeController::ImportDieDataFrom(const QString &path, QStringList *read)
{
    ProgramState &s = sv_.state;
    QStringList lines;
    QString reason;
    if (!DieDataProblem(s).isEmpty())
        return ImportDieDataRows(path, lines); // said there
    if (!ReadyToRead(sv_.prompter, {path}))
        return false;
    if (readLines(path, lines, &reason)) {
        if (read)
            *read = lines;
        return ImportDieDataRows(path, lines);
    }
    sv_.prompter.message(QStringLiteral("The die data file %1 was not read.\n%2").arg(path, reason),
                         QStringLiteral("Import %1 Die Data").arg(dieDataExtension().toUpper()), MsgIcon::Warning);
    return false;
}

bool ExchangeController::ImportDieDataRows(const QString &path, const QStringList &lines)
{
    ProgramState &s = sv_.state;
    // Without a die scale every pad would collapse onto the outline's corner.
    QString reason = DieDataProblem(s);
    if (reason.isEmpty()) {
        const DieDataImport done = ImportDieDataLines(s, lines, bondPadTab(), [this](int pad) { snap(pad); });
        // A table none of whose rows names a pad (another design's, or no table at all) was not
        // taken: nothing of it is in the design.
        if (done.rows == 0 || done.used > 0)
            return true;
        reason = QStringLiteral("No row of it names a pad of the design.");
    }
    sv_.prompter.message(QStringLiteral("The die data file %1 was not read.\n%2").arg(path, reason),
                         QStringLiteral("Import %1 Die Data").arg(dieDataExtension().toUpper()), MsgIcon::Warning);
    return false;
}

bool ExchangeController::inProgramFolder(const QString &path) const
{
    const QString folder = QFileInfo(folder_).canonicalFilePath();
    const QString file = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && !file.isEmpty()
           && (file == folder || file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')));
}

QString ExchangeController::dieDataImportLine(const QString &path, const QStringList &read, bool carried) const
{
    if (!carried && !inProgramFolder(path))
        return QStringLiteral("FICSV>FileImportCSV=") + CommandFileArg(path);
    // The spreadsheet's table left in the program folder, or any other table there: a replay
    // runs in a program folder of its own, so the line carries the rows read.
    const QString rows = ReadBackWord({}, read);
    return QStringLiteral("FICSV>FileImportCSV=") + QuotedWord(path) + QLatin1Char(' ')
           + (rows.isEmpty() ? QStringLiteral("Rows=") : rows);
}

void ExchangeController::ExportDieCSVCommand()
{
    ProgramState &s = sv_.state;
    const QString project = s.CurrentProjectFile;
    if (!s.Pads.empty() && !project.isEmpty()) {
        const QString ext = dieDataExtension(), upper = ext.toUpper();
        const QString path = sv_.prompter.saveFile(QStringLiteral("Export %1 Die Data").arg(upper),
                                                   project.left(std::max<qsizetype>(0, project.size() - 3)) + ext,
                                                   QStringLiteral("%1 Files|*.%2|All Files|*.*").arg(upper, ext));
        if (!path.isEmpty() && ExportDieDataTo(path))
            LogCommand(sv_, QStringLiteral("FECSVA>FileExportCSVAs=")
                                    + CommandFileArg(path, {QStringLiteral(".csv"), QStringLiteral(".tsv")}));
    }
    ScopedValue<bool> noClear(s.NoClear[0], true);
    sv_.view.drawDieData();
}

void ExchangeController::ImportDieCSVCommand()
{
    ProgramState &s = sv_.state;
    const QString project = s.CurrentProjectFile;
    if (!project.isEmpty()) {
        const QString ext = dieDataExtension(), upper = ext.toUpper();
        const QString path = sv_.prompter.openFile(QStringLiteral("Import %1 Die Data").arg(upper),
                                                   project.left(std::max<qsizetype>(0, project.size() - 3)) + ext,
                                                   QStringLiteral("%1 Files|*.%2|All Files|*.*").arg(upper, ext));
        // Logged once the table was read onto the pads, as its command logs it: a table that
        // cannot be read logs nothing, so the line replays.
        QStringList read;
        if (!path.isEmpty() && FileExists(path) && ImportDieDataFrom(path, &read))
            LogCommand(sv_, dieDataImportLine(path, read));
    }
    CkBPData(s);
    sv_.view.drawDieData();
}

namespace {
// How many programs on one program folder may each hold a hand-off file of their own.
constexpr int kHandOffNames = 1000;
} // namespace

ExchangeController::~ExchangeController()
{
    // The hand-off file goes with the run that took it, so the next run takes the plain name
    // again and no pile of numbered files grows. A file edited since this run last wrote or read
    // it holds work not taken back into the design, so it stays. A run that is killed leaves its
    // file, which the next hand-off takes over or removes.
    if (handOff_.held())
        handOff_.release(handOff_.stamp() == handOff_.recorded());
}

// The run's own hand-off file, taken at its first hand-off (DieData.csv, else DieData_2.csv,
// ...): two programs on one program folder never read back each other's table. Later hand-offs
// of the run use it again while it is there; taken says a name was taken now. The files that
// killed runs left are taken over or removed, found says which.
bool ExchangeController::takeHandOff(bool *taken, HandOffFile::Leftovers &found)
{
    const QString extension = QLatin1Char('.') + dieDataExtension();
    *taken = false;
    if (handOff_.held()) {
        if (QFileInfo::exists(handOff_.path()) && handOff_.path().endsWith(extension))
            return true;
        handOff_.release(true); // this run's file of the other separator
    }
    QString why;
    if (!handOff_.take(folder_ + QStringLiteral("/DieData"), extension, kHandOffNames, &found, &why)) {
        sv_.prompter.message(QStringLiteral("The die data file %1 was not written.\n%2")
                                 .arg(folder_ + QStringLiteral("/DieData") + extension, why),
                             QStringLiteral("Export %1 Die Data").arg(dieDataExtension().toUpper()),
                             MsgIcon::Warning);
        tellLeftovers(found, false);
        return false;
    }
    *taken = true;
    return true;
}

void ExchangeController::tellLeftovers(const HandOffFile::Leftovers &found, bool handedOff)
{
    if (found.empty())
        return;
    QStringList said;
    for (const QString &f : std::as_const(found.takenOver))
        said << (handedOff ? QStringLiteral("%1 was left by a program that did not end; this hand-off takes it over.")
                           : QStringLiteral("%1 was left by a program that did not end and is removed with this "
                                            "hand-off, which failed."))
                    .arg(f);
    for (const QString &f : std::as_const(found.removed))
        said << QStringLiteral("%1 was left by a program that did not end and is removed.").arg(f);
    for (const QString &f : std::as_const(found.kept))
        said << QStringLiteral("%1 was left by a program that did not end and holds changes that were never "
                               "read back; it stays.")
                    .arg(f);
    sv_.prompter.message(said.join(QLatin1Char('\n')), QStringLiteral("Excel Export"), MsgIcon::Information);
}

QString HandOffAnswerWord(Answer answer)
{
    return answer == Answer::Yes  ? QStringLiteral("Update=Yes")
           : answer == Answer::No ? QStringLiteral("Update=No")
                                  : QStringLiteral("Update=Cancel");
}

std::optional<Answer> ReadHandOffAnswerWord(QStringView word)
{
    for (const Answer a : {Answer::Yes, Answer::No, Answer::Cancel})
        if (word.compare(HandOffAnswerWord(a), Qt::CaseInsensitive) == 0)
            return a;
    return std::nullopt;
}

std::optional<HandOffWords> ReadHandOffWords(QStringView words)
{
    HandOffWords out;
    qsizetype from = 0;
    while (from < words.size() && words[from] == QLatin1Char(' '))
        ++from;
    if (from == words.size())
        return out;
    qsizetype end = from;
    while (end < words.size() && words[end] != QLatin1Char(' '))
        ++end;
    out.update = ReadHandOffAnswerWord(words.mid(from, end - from));
    if (!out.update || !ReadReadBackWords(words.mid(end), &out.rows))
        return std::nullopt;
    return out;
}

bool ExchangeController::ExportToExcelCommand(std::optional<Answer> update, const std::optional<QString> &cameBack)
{
    ProgramState &s = sv_.state;
    if (s.Pads.empty()) {
        sv_.prompter.message(QStringLiteral("No Database to Update"), QStringLiteral("Excel Export Error"),
                             MsgIcon::Warning);
        return false;
    }
    // A line that says what came back, or that answers for itself while a script runs, needs no
    // spreadsheet: a script never starts one that a script named, and a person could not edit
    // the table before its answer anyway. So a run log replays where there is none.
    const bool spreadsheet = !cameBack && !(update && s.ScriptRunning);
    if (spreadsheet && (s.ExcelPath.isEmpty() || s.ExcelPath == QLatin1String("NONE"))) {
        sv_.prompter.message(QStringLiteral("Excel Not Available."), QStringLiteral("Properties Error"),
                             MsgIcon::Warning);
        return false;
    }
    // The logged line names the hand-off file: a program folder whose name that line cannot
    // keep is refused before anything is written.
    if (!FileNameLoggable(sv_.prompter, folder_ + QStringLiteral("/DieData.") + dieDataExtension()))
        return false;
    // The table handed off, and what the line says came back: rows that name lines the table
    // does not have fail the line before anything is written.
    const QStringList handedOff = DieDataProblem(s).isEmpty() ? DieDataLines(s, bondPadTab()) : QStringList();
    std::optional<QStringList> given;
    if (cameBack && !handedOff.isEmpty() && !(given = ReadBackLines(*cameBack, handedOff)))
        return false;

    // Until the spreadsheet runs, a failure leaves the hand-off file as the command found it:
    // one made now goes, the run's earlier one is put back. The file goes in place before the
    // spreadsheet opens it, and its set holds the earlier one until then.
    std::optional<KeptFiles> kept(std::in_place, sv_);
    const QString before = handOff_.recorded();
    bool taken = false;
    HandOffFile::Leftovers found;
    if (!takeHandOff(&taken, found))
        return false;
    const QString path = handOff_.path();
    auto undo = [&] {
        kept->putBack();
        if (taken)
            handOff_.release(true);
        else
            handOff_.record(before);
        tellLeftovers(found, false);
    };
    if (!writeDieData(path, handedOff)) {
        undo();
        return false;
    }
    if (QString why; !kept->placeNow(&why)) {
        undo();
        if (!why.isEmpty())
            sv_.prompter.message(QStringLiteral("The die data file %1 was not written.\n%2").arg(path, why),
                                 QStringLiteral("Export %1 Die Data").arg(dieDataExtension().toUpper()),
                                 MsgIcon::Warning);
        return false;
    }
    handOff_.record();
    QString reason;
    if (spreadsheet && (!hooks.startProgram || !hooks.startProgram(s.ExcelPath, {path}, &reason))) {
        undo();
        if (reason.isEmpty())
            reason = QStringLiteral("No program starter is set.");
        sv_.prompter.message(NotStartedMessage(QStringLiteral("The spreadsheet"), s.ExcelPath, reason),
                             QStringLiteral("Excel Error"), MsgIcon::Critical);
        return false;
    }
    kept.reset();
    tellLeftovers(found, true);
    // The rows a line gives are what the spreadsheet left in the file: they go into it, as it
    // wrote them, so that the file is the same for the answer and after it.
    if (given && *given != handedOff) {
        if (QString why; !writeLines(s, path, *given, &why))
            sv_.prompter.message(QStringLiteral("The die data file %1 was not written.\n%2").arg(path, why),
                                 QStringLiteral("Export %1 Die Data").arg(dieDataExtension().toUpper()),
                                 MsgIcon::Warning);
    }
    // The answer goes into the line, so that a replay reads the table back, or leaves it, as the
    // person did: answered in the window, or given by the line itself.
    Answer answer =
        update ? *update
               : sv_.prompter.question(QStringLiteral("Update Database?\nYes reads the die data file %1 back.").arg(path),
                                       QStringLiteral("Excel Return"), Buttons::YesNoCancel, MsgIcon::Question);
    if (answer != Answer::Yes && answer != Answer::No)
        answer = Answer::Cancel;
    // What came back: the rows given, or the file as the spreadsheet left it. The line carries
    // them, whatever the answer: No leaves an edited file in the program folder, and the replay
    // leaves the same one. A file that is gone or cannot be read gave nothing back; one that
    // Yes could not read onto the pads is logged so too, as it changed nothing.
    QStringList back = handedOff;
    if (given) {
        back = *given;
    } else if (spreadsheet && handOff_.stamp() != handOff_.recorded()) {
        QString why;
        if (answer == Answer::Yes && !ReadyToRead(sv_.prompter, {path}))
            back.clear();
        else if (!readLines(path, back, &why)) {
            back = answer == Answer::Yes ? QStringList() : handedOff;
            if (answer == Answer::Yes)
                sv_.prompter.message(QStringLiteral("The die data file %1 was not read.\n%2").arg(path, why),
                                     QStringLiteral("Import %1 Die Data").arg(dieDataExtension().toUpper()),
                                     MsgIcon::Warning);
        }
    }
    // A file saved again with the table as it went holds nothing of the person's: it goes with
    // the run, as the replay's does.
    if (!given && back == handedOff)
        handOff_.record();
    if (answer == Answer::Yes && !ImportDieDataRows(path, back))
        back.clear();
    const QString rows = ReadBackWord(handedOff, back);
    LogCommand(sv_, QStringLiteral("FE2XL>FileExportToExcel=") + QuotedWord(path) + QLatin1Char(' ')
                        + HandOffAnswerWord(answer) + (rows.isEmpty() ? QString() : QLatin1Char(' ') + rows));
    if (answer == Answer::Yes) {
        handOff_.record();
        CkBPData(s);
    }
    sv_.view.drawDieData();
    return true;
}

} // namespace tess

#include "exchange/DataSheet.h"

namespace tess {

QString ExchangeController::dataSheetDefaultName() const
{
    const ProgramState &s = sv_.state;
    return s.WorkFolder + s.Part + (bondPadTab() ? QStringLiteral("_wb") : QStringLiteral("_die"))
           + QStringLiteral(".doc");
}

bool ExchangeController::ExportDataSheetTo(const QString &path)
{
    ProgramState &s = sv_.state;
    KeptScales scales(s);
    bool ok = true;
    if (!s.Pads.empty()) {
        QString reason;
        ok = WriteDataSheet(s, path, bondPadTab(), &reason);
        if (!ok)
            sv_.prompter.message(QStringLiteral("The data sheet %1 was not written.\n%2").arg(path, reason),
                                 QStringLiteral("Export Data Sheet"), MsgIcon::Warning);
        else if (!s.WordPath.isEmpty() && s.WordPath != QLatin1String("NONE") && hooks.startProgram) {
            // The word processor only shows the data sheet: written, it stays, and the command
            // succeeds with the start's failure said.
            QString why;
            if (!hooks.startProgram(s.WordPath, {path}, &why))
                sv_.prompter.message(NotStartedMessage(QStringLiteral("The word processor"), s.WordPath, why)
                                         + QStringLiteral("\nThe data sheet %1 was written.").arg(path),
                                     QStringLiteral("Export Data Sheet"), MsgIcon::Warning);
        }
    }
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
    // A data sheet written is logged; with no pads nothing is.
    if (ok && !s.Pads.empty())
        scales.keep();
    return ok;
}

void ExchangeController::ExportDataSheetCommand()
{
    ProgramState &s = sv_.state;
    if (s.Pads.empty())
        return;
    const QString path = sv_.prompter.saveFile(QStringLiteral("Export Data Sheet"), dataSheetDefaultName(),
                                               QStringLiteral("Data Sheet File|*.doc|All Files|*.*"));
    if (path.isEmpty()) {
        // A cancel logs nothing: the view is restored, the scales the layer stores are not.
        KeptScales scales(s);
        sv_.view.drawBackgroundLayer();
        sv_.view.drawDieData();
        return;
    }
    if (ExportDataSheetTo(path))
        LogCommand(sv_, QStringLiteral("FEDSA>FileExportDataSheetAs=") + CommandFileArg(path, QStringLiteral(".doc")));
}

} // namespace tess
