#pragma once

#include "core/Prompter.h"
#include "core/Services.h"
#include "exchange/HandOff.h"
#include "netlist/LoadAnswers.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tess {

class NetListController;

// Help the exchange commands take from the rest of the program; each is set by the program.
struct ExchangeHooks {
    // Re-places one pad's bond pad on its tier (SnapToTier). Unset: the bond pad stays
    // where the file put it.
    std::function<void(ProgramState &, int pad)> snapToTier;
    // Starts a program with an argument list, without waiting; false with a reason.
    std::function<bool(const QString &program, const QStringList &arguments, QString *errorText)> startProgram;
};

// The commands of the File menu's exchange files: the KLD package library, the die data
// table, the spreadsheet hand-off and the data sheet.
// The answer to the hand-off's question "Update Database?" as its line carries it, after the
// file's name in double quotes: "Update=Yes", "Update=No" or "Update=Cancel".
QString HandOffAnswerWord(Answer answer);
// Reads such a word (its name and value in any case); nullopt for any other text.
std::optional<Answer> ReadHandOffAnswerWord(QStringView word);
// What the hand-off's line carries after the file: the answer and, where the table came back
// otherwise than it was handed off, the rows that came back ("Rows=", exchange/ReadBack.h).
struct HandOffWords {
    std::optional<Answer> update;
    std::optional<QString> rows; // the items after "Rows="
};
// Reads those words: nothing, or the answer and then, if any, the rows. Nullopt for any other
// text, rows without an answer among it.
std::optional<HandOffWords> ReadHandOffWords(QStringView words);

class ExchangeController {
public:
    explicit ExchangeController(Services services, QString programFolder = QString());
    // Removes the run's hand-off file.
    ~ExchangeController();
    ExchangeController(const ExchangeController &) = delete;
    ExchangeController &operator=(const ExchangeController &) = delete;

    ExchangeHooks hooks;
    NetListController *netList = nullptr; // the pin list loader of KLD as Pin List

    // File > Export > KLD ... : asks for the file, writes it, logs "FEKLDA>FileExportKLDAs=".
    void ExportKLDCommand();
    // Writes the KLD file to a name a caller chose (FEKLDA, the viewer start): no dialog, no
    // log line; an empty file when there are no pads. A failure is shown; false then.
    bool ExportKLDTo(const QString &path);

    // File > Import > KLD ... : reads a KLD file onto the pads. With KLDFileFromCommand set
    // the file is the one in CDBFileName. Logs "FIKLD>FileImportKLD=" and is true when it
    // imported; false, with nothing logged, when it did not (no pads, no die scale, a file
    // that cannot be read, the dialog cancelled).
    bool ImportKLDCommand();

    // File > Import > KLD as Pin List ... : converts a KLD file into a pin list beside it and
    // loads that pin list. Its line is logged once the load's questions were answered, with the
    // answers (LoadAnswers.h), and the lines of the load's steps after it.
    void ImportKLDAsPinListCommand();
    // KLD2PL: the lines of the pin list made from the KLD file, nothing written yet. A file
    // that cannot be read is shown; false then.
    bool ConvertKLDToPinList(const QString &kldPath, const QString &pinListPath, QStringList &pinListLines);
    // Whether converted lines can be loaded as LoadConvertedPinList loads them; a load that
    // makes a blank die (unattended, without a die picture) needs a die size and the blank
    // die. Says why not; false then.
    bool ConvertedPinListLoadable(const QStringList &pinListLines, const QString &pinListPath, bool makesBlankDie);
    // Writes converted lines as the pin list file. A failure is shown, the old file kept; false.
    bool WriteConvertedPinList(const QString &pinListPath, const QStringList &pinListLines);
    // Loads a converted pin list as if the person had chosen it; the loader's result. The
    // answers `given` are taken without asking; `taken` receives every answer, for the line.
    bool LoadConvertedPinList(const QString &pinListPath, const LoadAnswers &given, LoadAnswers &taken);

    // File > Export > CSV ... (TSV ... where numbers take a decimal comma).
    void ExportDieCSVCommand();
    // Writes the die data table to a file (FECSVA, the spreadsheet hand-off); false, shown.
    bool ExportDieDataTo(const QString &path);
    // File > Import > CSV ...
    void ImportDieCSVCommand();
    // Reads a die data table onto the pads (FICSV); false, shown, when it cannot be read. The
    // lines read go into `read`.
    bool ImportDieDataFrom(const QString &path, QStringList *read = nullptr);
    // Reads lines of a die data table onto the pads as if read from `path`, which a failure names.
    bool ImportDieDataRows(const QString &path, const QStringList &lines);
    // The logged line of a die data table read from `path`. A file of the program folder, which
    // no replay in another program folder has, is named with the rows read, so that its line
    // replays without it; so is one whose rows a line gave (`carried`).
    QString dieDataImportLine(const QString &path, const QStringList &read, bool carried = false) const;
    // The caption of the CSV items of the Export and Import menus: "CSV ..." or "TSV ...".
    QString dieDataCaption() const;
    // The die data file's extension by the separator: "csv" or "tsv".
    QString dieDataExtension() const;

    // File > Export > to Excel ... : the spreadsheet hand-off. True when the table was handed
    // off (and logged); false, with nothing logged, the design and the hand-off file as they
    // were, after a refusal, a file that could not be written or a spreadsheet that could not
    // be started. The question "Update Database?" is asked unless `update` answers it; its
    // answer is logged in the line (Update=Yes, No or Cancel), and so are the rows of the table
    // as the spreadsheet left it where they differ from those handed off (Rows=), so that the
    // line replays both. Rows given (`cameBack`, the items of a logged line) stand for the
    // spreadsheet: it is not started and the table comes back as they say. Nor is it started
    // for a line that gives its answer while a script runs: no one could edit the table.
    bool ExportToExcelCommand(std::optional<Answer> update = std::nullopt,
                              const std::optional<QString> &cameBack = std::nullopt);
    // The run's own hand-off file in the program folder, empty before its first hand-off.
    const QString &handOffPath() const { return handOff_.path(); }

    // File > Export > Data Sheet ... : the data sheet document, opened with the word processor.
    void ExportDataSheetCommand();
    // Writes the data sheet to a name a caller chose (FEDSA): no dialog, no log line. Nothing
    // is written when there are no pads. A failure is shown; false then.
    bool ExportDataSheetTo(const QString &path);
    // The data sheet's default name: WorkFolder, the part, "_wb" or "_die", ".doc".
    QString dataSheetDefaultName() const;

    const QString &programFolder() const { return folder_; }

private:
    void exportFailed(const QString &path, const QString &reason);
    void snap(int pad);
    bool bondPadTab() const;
    void afterImport(bool padsRead);
    bool writeDieData(const QString &path, const QStringList &lines);
    bool inProgramFolder(const QString &path) const;
    bool takeHandOff(bool *taken, HandOffFile::Leftovers &found);
    // Tells what became of the files killed runs left, once the hand-off is done (handedOff) or
    // failed: a file it took over went with it then.
    void tellLeftovers(const HandOffFile::Leftovers &found, bool handedOff);

    Services sv_;
    QString folder_;
    HandOffFile handOff_;
};

inline constexpr const char *kKldFilter = "KLD Files|*.kld|All Files|*.*";

} // namespace tess
