#include "commands/ExecNetList.h"
#include "commands/CommandFiles.h"
#include "commands/CommandInterpreter.h"
#include "commands/CommandTable.h"
#include "commands/KeptForCommand.h"
#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/HeldPreset.h"
#include "core/NewProject.h"
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/ProjectOpen.h"
#include "core/ProjectSave.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/PadEdges.h"
#include "exchange/ExchangeController.h"
#include "exchange/ReadBack.h"
#include "netlist/LoadAnswers.h"

#include <QFile>

namespace tess {

namespace {

void showSettingsInProperties(CommandContext &ctx)
{
    Services svc = ctx.services();
    if (ctx.state.Hooks.showSettingsInProperties)
        ctx.state.Hooks.showSettingsInProperties(svc);
}

// FLP: a recent-list number 1..4, or a project file name.
bool ExecLoadProject(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    Services svc = ctx.services();
    // The command's own load is logged, in a script too.
    ScopedValue<bool> command(s.LoadProjectCommand, true);
    if (!cmd.hasArgs())
        return OpenProjectCommand(svc);
    // A quoted name is a file name, whatever it holds.
    const float n = cmd.tokens.isEmpty() || cmd.args.startsWith(QLatin1Char('"')) ? 0.0f : TextToNumber(cmd.tokens[0]);
    if (n > 0 && n < 5) {
        if (n != 1 && n != 2 && n != 3 && n != 4)
            return false;
        return OpenRecentProjectCommand(svc, int(n) - 1);
    }
    bool exact = false;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact);
    if (!given)
        return false;
    const QString name = ResolveCommandFileName(s, *given, exact ? QString() : QStringLiteral(".prj"));
    if (!CommandFileUsable(ctx, *given, name) || !ReadyToRead(ctx.prompter, {name}) || !FileExists(name))
        return false;
    // Another kind of file is refused while the design on screen stays, as the line that is
    // then not logged leaves it on replay.
    if (RefusedAsNoProject(svc, name))
        return false;
    DoNewX(svc);
    {
        // A file that is there but cannot be opened fails the command.
        QFile probe(name);
        if (!probe.open(QIODevice::ReadOnly))
            return false;
    }
    s.FilnFileName = name;
    // A load that fails (its die picture missing, say) leaves an empty design: the command
    // fails, so that a script does not go on to save the empty design.
    const bool loaded = LoadProject(svc);
    ctx.view.updateMenus();
    if (ctx.interpreter)
        ctx.interpreter->letEventsThrough();
    ScopedValue<bool> noClear(s.NoClear[0], true);
    ctx.view.drawDieData();
    return loaded;
}

// FSPA: saves the project under the given name, or asks for one.
bool ExecSaveProjectAs(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    Services svc = ctx.services();
    if (!cmd.hasArgs())
        return SaveProjectAsCommand(svc);
    bool exact = false;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact);
    if (!given)
        return false;
    const QString name = ResolveCommandFileName(s, *given, exact ? QString() : QStringLiteral(".prj"));
    if (!CommandFileUsable(ctx, *given, name))
        return false;
    {
        HeldPreset fromCommand(s, &ProgramState::FileFromCommand);
        // The project read back after the save is part of this line, logged below: a line of
        // its own before it would load a file that does not exist yet when the log replays.
        ScopedValue<bool> inside(s.LoadInsideCommand, true);
        s.FilnFileName = name;
        if (!SaveProjectAsCommand(svc))
            return false;
    }
    if (!FileExists(name))
        return false;
    ctx.log(QStringLiteral("FSPA>FileSaveProjectAs=") + CommandFileArg(name, QStringLiteral(".prj")));
    showSettingsInProperties(ctx);
    return true;
}

// FEKLDA: the KLD file under the given name, or beside the project.
bool ExecExportKLD(CommandContext &ctx, const CommandSplit &cmd)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    ProgramState &s = ctx.state;
    bool exact = false;
    const std::optional<QString> given = cmd.hasArgs() ? CommandFileName(cmd.args, &exact) : QString();
    if (!given)
        return false;
    const QString named = CommandExportName(s, *given, QStringLiteral("kld"));
    if (named.isEmpty())
        return false;
    const QString name = ResolveCommandFileName(s, named, exact ? QString() : QStringLiteral(".kld"));
    if (!CommandFileUsable(ctx, named, name))
        return false;
    bool written = false;
    {
        HeldPreset fromCommand(s, &ProgramState::FileFromCommand);
        written = ex->ExportKLDTo(name);
    }
    if (!written || !FileExists(name))
        return false;
    ctx.log(QStringLiteral("FEKLDA>FileExportKLDAs=") + CommandFileArg(name, QStringLiteral(".kld")));
    showSettingsInProperties(ctx);
    return true;
}

// FIKLD: a KLD file read onto the pads; the import logs its own line.
bool ExecImportKLD(CommandContext &ctx, const CommandSplit &cmd)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    ProgramState &s = ctx.state;
    if (!cmd.hasArgs()) {
        ex->ImportKLDCommand();
        return true;
    }
    const std::optional<QString> name = CommandFileName(cmd.args);
    if (!name)
        return false;
    // Taken as given, from the current folder, and kept whole.
    const QString whole = WholePath(*name);
    if (!CommandFileUsable(ctx, *name, whole) || !ReadyToRead(ctx.prompter, {whole}) || !FileExists(*name))
        return false;
    s.CDBFileName = whole;
    bool imported = false;
    {
        HeldPreset preset(s, &ProgramState::KLDFileFromCommand);
        imported = ex->ImportKLDCommand();
    }
    showSettingsInProperties(ctx);
    // An import that did not happen (no pads, no die scale) is a failed line: it logged nothing.
    return imported;
}

// FIKLDAPL and FIKLDAPLA: a KLD file converted into a pin list beside it, which is loaded;
// the automatic form starts a new project and asks nothing.
bool importKLDAsPinList(CommandContext &ctx, const CommandSplit &cmd, bool automatic)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    ProgramState &s = ctx.state;
    Services svc = ctx.services();
    if (!cmd.hasArgs() && !automatic) {
        ex->ImportKLDAsPinListCommand();
        return true;
    }
    bool exact = false;
    QString words;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact, &words);
    // The words answer the load's questions (LoadAnswers.h); the automatic form asks none.
    const std::optional<LoadAnswers> answers = ReadLoadAnswerWords(words);
    if (!given || !answers || (automatic && answers->any()) || answers->toProgramFolder || answers->programFolder)
        return false;
    const QString name = ResolveCommandFileName(s, *given, exact ? QString() : QStringLiteral(".kld"));
    if (!CommandFileUsable(ctx, *given, name))
        return false;
    // Named as the menu's import names it, so that a logged menu import replays to the same file
    // where names differ by case.
    const QString pinList = name.left(name.size() - 3) + QStringLiteral("PinList");
    if (!ReadyToRead(ctx.prompter, {name}) || !FileExists(name))
        return false;
    // Converted and checked before anything is written or logged, so that an import that
    // cannot happen (no die size or no blank die for the blank die the automatic form makes)
    // fails, logs nothing and leaves no pin list behind.
    QStringList lines;
    if (!ex->ConvertKLDToPinList(name, pinList, lines))
        return false;
    const bool unattended = automatic || s.ScriptRunning;
    // The automatic form starts a new project, so its load always makes a blank die; a blank
    // die that a person chose meets on replay what it met then.
    if (!ex->ConvertedPinListLoadable(
            lines, pinList,
            automatic || (unattended && s.DiePicFile.isEmpty() && answers->die == LoadAnswers::Die::Unasked)))
        return false;
    // A file that cannot be written (the pin list, the net list, its reports, the blank die, the
    // project) fails the line, which is logged with the answers taken on the way (read once the
    // steps ran).
    QString line;
    const bool imported = LoggedWhenAllWritten(ctx, line, [&] {
        if (!ex->WriteConvertedPinList(pinList, lines))
            return false;
        if (automatic)
            DoNewX(svc);
        ScopedValue<bool> script(s.ScriptRunning, unattended);
        LoadAnswers taken;
        ex->LoadConvertedPinList(pinList, *answers, taken);
        if (GivenDieNotLoaded(*answers, taken))
            return false;
        line = (automatic ? QStringLiteral("FIKLDAPLA>FileImportKLDasPinListAuto=")
                          : QStringLiteral("FIKLDAPL>FileImportKLDasPinList="))
            + LoadLineArg(name, QStringLiteral(".kld"), taken);
        return true;
    });
    if (!imported)
        return false;
    if (s.Hooks.showOuterTab)
        s.Hooks.showOuterTab(svc, 1);
    if (s.Hooks.showToolTab)
        s.Hooks.showToolTab(svc, 0);
    ctx.view.updateMenus();
    return true;
}

bool ExecImportKLDAsPinList(CommandContext &ctx, const CommandSplit &cmd)
{
    return importKLDAsPinList(ctx, cmd, false);
}

bool ExecImportKLDAsPinListAuto(CommandContext &ctx, const CommandSplit &cmd)
{
    return importKLDAsPinList(ctx, cmd, true);
}

// FICSV: a die data table read onto the pads. A line that carries the rows read (a table of
// the program folder, which a replay in another one does not have) reads them, not the file.
bool ExecImportDieCSV(CommandContext &ctx, const CommandSplit &cmd)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    ProgramState &s = ctx.state;
    if (!cmd.hasArgs()) {
        ex->ImportDieCSVCommand();
        return true;
    }
    QString words;
    const std::optional<QString> given = CommandFileName(cmd.args, nullptr, &words);
    std::optional<QString> rows;
    if (!given || !ReadReadBackWords(words, &rows))
        return false;
    const QString name = WholePath(*given);
    if (!CommandFileUsable(ctx, *given, name))
        return false;
    QStringList read;
    if (rows) {
        const std::optional<QStringList> lines = ReadBackLines(*rows, {});
        if (!lines || !ex->ImportDieDataRows(name, *lines))
            return false;
        read = *lines;
    } else {
        if (!ReadyToRead(ctx.prompter, {name}) || !FileExists(*given))
            return false;
        // Logged once the table was read onto the pads: a table that cannot be read logs nothing.
        if (!ex->ImportDieDataFrom(name, &read))
            return false;
    }
    s.FilnFileName = name;
    ctx.log(ex->dieDataImportLine(name, read, rows.has_value()));
    CkBPData(s);
    ctx.view.drawDieData();
    showSettingsInProperties(ctx);
    return true;
}

// The extensions FECSVA adds none to.
const QStringList DieDataExtensions{QStringLiteral(".csv"), QStringLiteral(".tsv")};

// FECSVA: the die data table under the given name, or beside the project.
bool ExecExportDieCSV(CommandContext &ctx, const CommandSplit &cmd)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    ProgramState &s = ctx.state;
    const QString ext = QLatin1Char('.') + ex->dieDataExtension();
    bool exact = false;
    const std::optional<QString> given = cmd.hasArgs() ? CommandFileName(cmd.args, &exact) : QString();
    if (!given)
        return false;
    const QString named = CommandExportName(s, *given, ex->dieDataExtension());
    if (named.isEmpty())
        return false;
    const QString name = ResolveCommandFileName(
        s, named, exact || EndsWithExtension(named, u".csv") || EndsWithExtension(named, u".tsv") ? QString() : ext);
    if (!CommandFileUsable(ctx, named, name))
        return false;
    if (!ex->ExportDieDataTo(name) || !FileExists(name))
        return false;
    ctx.log(QStringLiteral("FECSVA>FileExportCSVAs=") + CommandFileArg(name, DieDataExtensions));
    showSettingsInProperties(ctx);
    return true;
}

// FEDSA: the data sheet under the given name, or the default name in WorkFolder.
bool ExecExportDataSheet(CommandContext &ctx, const CommandSplit &cmd)
{
    ExchangeController *ex = ctx.get<ExchangeController>();
    if (!ex)
        return false;
    ProgramState &s = ctx.state;
    CommandWorkFolder(s);
    bool exact = false;
    const std::optional<QString> given =
        cmd.hasArgs() ? CommandFileName(cmd.args, &exact) : ex->dataSheetDefaultName();
    if (!given)
        return false;
    const QString name = ResolveCommandFileName(s, *given, exact ? QString() : QStringLiteral(".doc"));
    if (!CommandFileUsable(ctx, *given, name))
        return false;
    bool written = false;
    {
        HeldPreset fromCommand(s, &ProgramState::FileFromCommand);
        s.FilnFileName = name;
        written = ex->ExportDataSheetTo(name);
    }
    if (!written || !FileExists(name))
        return false;
    ctx.log(QStringLiteral("FEDSA>FileExportDataSheetAs=") + CommandFileArg(name, QStringLiteral(".doc")));
    showSettingsInProperties(ctx);
    return true;
}

} // namespace

void registerFileExecutors(ExecutorRegistry &reg)
{
    registerNetListFileExecutors(reg);

    reg.registerExecutor("FLP", ExecLoadProject);
    reg.registerExecutor("FSPA", ExecSaveProjectAs);
    reg.registerExecutor("FEKLDA", ExecExportKLD);
    reg.registerExecutor("FIKLD", ExecImportKLD);
    reg.registerExecutor("FIKLDAPL", ExecImportKLDAsPinList);
    reg.registerExecutor("FIKLDAPLA", ExecImportKLDAsPinListAuto);
    reg.registerExecutor("FICSV", ExecImportDieCSV);
    reg.registerExecutor("FECSVA", ExecExportDieCSV);
    reg.registerExecutor("FEDSA", ExecExportDataSheet);
}

} // namespace tess
