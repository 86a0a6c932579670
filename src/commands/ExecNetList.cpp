#include "commands/ExecNetList.h"

#include "commands/CommandContext.h"
#include "commands/CommandFiles.h"
#include "commands/CommandLine.h"
#include "commands/CommandTable.h"
#include "commands/KeptForCommand.h"
#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/HeldPreset.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "netlist/NetListController.h"
#include "netlist/LoadAnswers.h"
#include "netlist/NetListControllerShared.h"
#include "netlist/PinListFile.h"
#include "paddialogs/InputDatController.h"

#include <QDir>
#include <QFileInfo>

namespace tess {

namespace {

QDateTime fileTime(const QString &path)
{
    return QFileInfo(path).lastModified();
}

// The file a resolved name means: the name itself, else the one file of its folder whose name
// differs only in letter case (chip.pinlist finds chip.PinList). Empty when there is none.
QString existingFile(const QString &name)
{
    if (FileExists(name))
        return name;
    const QFileInfo fi(name);
    const QStringList found = QDir(fi.path()).entryList(QDir::Files);
    for (const QString &f : found)
        if (f.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return fi.path() + QLatin1Char('/') + f;
    return QString();
}

// FLNL: with a name the net list is read into the open design; without, the menu command.
bool ExecLoadNetList(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    if (!nl)
        return false;
    if (!cmd.hasArgs())
        return nl->LoadNetListCommand();
    ProgramState &s = ctx.state;
    bool exact = false;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact);
    if (!given)
        return false;
    // An extracted net list is read as NLX writes it: its ".xwrl" is no name without extension.
    const QString extension =
        exact || EndsWithExtension(*given, u".xwrl") ? QString() : QStringLiteral(".wrl");
    const QString resolved = ResolveCommandFileName(s, *given, extension);
    if (!CommandFileUsable(ctx, *given, resolved) || !ReadyToRead(ctx.prompter, {resolved}))
        return false;
    const QString name = existingFile(resolved);
    if (name.isEmpty())
        return false;
    // Read aside first: a net list that cannot be read changes nothing and logs nothing.
    if (!nl->NetListLoadable(name))
        return false;
    // Its reports may still fail (a full disk, a folder that takes no files): the design then
    // stays on the net list it had, and its reports on their old bytes, as a replay, which does
    // not run the line, leaves them.
    KeptForCommand before(ctx);
    s.NLFiln = name;
    s.NLDateTime = fileTime(name);
    s.NetListPath = name;
    s.WorkFolder = PathOnly(name);
    nl->ShowFileInView(name);
    // Logged once the net list was read: one that cannot be read logs nothing.
    const bool loaded = nl->DoDoLoadNetlist() && before.putFilesInPlace();
    if (loaded) {
        ctx.log(QStringLiteral("FLNL>FileLoadNetList=") + CommandFileArg(name, netlistfiles::kNetListExtensions));
        nl->ShowSettingsInProperties();
    } else {
        before.putBack();
    }
    return loaded;
}

// FLPL: the pin list load without its file dialog; its questions are answered by the words
// after a quoted name (LoadAnswers.h), else asked unless a script runs.
bool ExecLoadPinList(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    if (!nl)
        return false;
    if (!cmd.hasArgs())
        return nl->LoadPinListCommand();
    ProgramState &s = ctx.state;
    bool exact = false;
    QString words;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact, &words);
    const std::optional<LoadAnswers> answers = ReadLoadAnswerWords(words);
    if (!given || !answers || answers->programFolder)
        return false;
    const QString extension = exact ? QString() : QStringLiteral(".pinlist");
    // ToProgramFolder: the start's load, of a copy in the program folder; a name without a folder
    // names a pin list there already.
    const bool bare = !given->contains(QLatin1Char('/')) && !given->contains(QLatin1Char('\\'));
    QString resolved;
    if (answers->toProgramFolder && bare) {
        resolved = programFile(*given);
        if (!extension.isEmpty() && !EndsWithExtension(resolved, extension))
            resolved += extension;
    } else {
        resolved = ResolveCommandFileName(s, *given, extension);
    }
    if (!CommandFileUsable(ctx, *given, resolved) || !ReadyToRead(ctx.prompter, {resolved}))
        return false;
    QString name = existingFile(resolved);
    if (name.isEmpty())
        return false;
    // Checked before the line is logged (the load's own lines follow it): a pin list that
    // cannot be read, or that gives no die size or finds no blank die for the blank die a
    // script makes, logs nothing. A blank die that a person chose meets what it met then.
    const bool scriptMakesBlankDie =
        s.ScriptRunning && s.DiePicFile.isEmpty() && answers->die == LoadAnswers::Die::Unasked;
    if (!nl->PinListLoadable(name, scriptMakesBlankDie))
        return false;
    // The line is logged with the answers taken on the way (read once the steps ran).
    QString line;
    // A file of the load that cannot be written (the copy, the net list, its reports, the blank
    // die, the project) fails the line.
    return LoggedWhenAllWritten(ctx, line, [&] {
        QString logged = name;
        if (answers->toProgramFolder) {
            QString why;
            // Into the command's set, with the load's files: a load that fails leaves no copy.
            const QString copy = CopyToProgramFolder(name, programFolder(), &why,
                                                     [&s](const QString &path, const QByteArray &bytes, QString *why) {
                                                         return SaveWholeFile(s, path, bytes, why);
                                                     });
            if (copy.isEmpty()) {
                ctx.prompter.message(QStringLiteral("The pin list cannot be copied to %1: %2")
                                         .arg(programFile(FileNameOnly(name)), why),
                                     QStringLiteral("File access error"), MsgIcon::Warning);
                return false;
            }
            if (bare)
                logged = FileNameOnly(name);
            name = copy;
        }
        LoadAnswers taken;
        {
            HeldPreset preset(s, &ProgramState::PinListFromCommand);
            s.FilnFileName = name;
            nl->LoadPinListCommand(*answers, taken);
        }
        if (GivenDieNotLoaded(*answers, taken))
            return false;
        line = QStringLiteral("FLPL>FileLoadPinList=") + LoadLineArg(logged, QStringLiteral(".pinlist"), taken);
        return true;
    });
}

// The steps of FLPLA once its pin list reads: the pin rows, the net list made from them, a
// blank die of the pin list's size with one pad per pin, and the project saved beside the pin
// list. False at the first step that fails, which has said why.
bool buildProjectFromPinList(NetListController &nl, ProgramState &s, Services &svc, const QString &name,
                             const QStringList &lines)
{
    s.PinList = name;
    s.PinListDateTime = fileTime(name);
    s.PinListShown = name;
    TellSkippedPinRows(svc.prompter, LoadPinList(s, lines), name);

    const QString netList = StripExtension(name) + QStringLiteral("wrl");
    s.NLFiln = netList;
    if (!nl.CreateNetFromPin())
        return false;

    bool dieLoaded = false;
    {
        HeldPreset preset(s, &ProgramState::DieFileFromCommand);
        ScopedValue<bool> script(s.ScriptRunning, true);
        s.FilnFileName = programFile(QStringLiteral("BlankDie.bmp"));
        dieLoaded = nl.LoadDiePictureCommand();
    }
    nl.ShowSettingsInProperties();
    if (!dieLoaded)
        return false;

    const QString project = StripExtension(netList) + QStringLiteral("prj");
    NameProjectFile(svc, project);
    s.FilnFileName = project;
    nl.ShowNetListView(4);
    {
        HeldPreset preset(s, &ProgramState::SaveAsPreset);
        ScopedValue<bool> quiet(s.CalledByCode, true);
        if (!SaveProjectAsCommand(svc))
            return false;
    }
    if (s.Hooks.showOuterTab)
        s.Hooks.showOuterTab(svc, 1);
    if (s.Hooks.showToolTab)
        s.Hooks.showToolTab(svc, 0);
    if (s.Hooks.layOutMainWindow)
        s.Hooks.layOutMainWindow(svc);
    svc.view.updateMenus();
    return true;
}

// FLPLA: a whole project from a pin list without a question: net list from the pins, a blank
// die of the pin list's size with one pad per pin, saved beside the pin list.
bool ExecLoadPinListAuto(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    if (!nl || !cmd.hasArgs())
        return false;
    ProgramState &s = ctx.state;
    Services svc = ctx.services();
    bool exact = false;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact);
    if (!given)
        return false;
    const QString resolved = ResolveCommandFileName(s, *given, exact ? QString() : QStringLiteral(".pinlist"));
    if (!CommandFileUsable(ctx, *given, resolved) || !ReadyToRead(ctx.prompter, {resolved}))
        return false;
    const QString name = existingFile(resolved);
    if (name.isEmpty())
        return false;
    QStringList lines;
    QString error;
    if (!NetListController::ReadTextLines(name, lines, &error)) {
        ctx.prompter.message(QStringLiteral("The pin list ") + name + QStringLiteral(" cannot be read: ")
                                 + error,
                             QStringLiteral("File access error"), MsgIcon::Warning);
        return false;
    }
    // Checked aside before anything changes (the load always makes a blank die): a pin list
    // that cannot be loaded changes nothing and logs nothing.
    if (!nl->PinListLinesLoadable(lines, name, true))
        return false;
    // Its files (the net list, its reports, the blank die, the project) may still fail to be
    // written: the command then fails and leaves all as it found them, the blank die made for a
    // project that was not saved taken away with the rest.
    return LoggedWhenAllWritten(
        ctx, QStringLiteral("FLPLA>FileLoadPinListAuto=") + CommandFileArg(name, QStringLiteral(".pinlist")),
        [&] { return buildProjectFromPinList(*nl, s, svc, name, lines); });
}

// FLDP: the die picture load without its file dialog.
bool ExecLoadDiePicture(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    if (!nl)
        return false;
    if (!cmd.hasArgs())
        return nl->LoadDiePictureCommand();
    ProgramState &s = ctx.state;
    QString words;
    const std::optional<QString> given = CommandFileName(cmd.args, nullptr, &words);
    const std::optional<LoadAnswers> answers = ReadLoadAnswerWords(words);
    if (!given || !answers
        || *answers != LoadAnswers{.dieSize = answers->dieSize, .programFolder = answers->programFolder})
        return false;
    // ProgramFolder: the file of that name in the program folder (the blank die's picture);
    // else taken as given, from the current folder, and kept whole.
    const bool inProgramFolder = answers->programFolder;
    if (inProgramFolder && (given->contains(QLatin1Char('/')) || given->contains(QLatin1Char('\\'))))
        return false;
    const QString name = inProgramFolder ? programFile(*given) : WholePath(*given);
    if (!CommandFileUsable(ctx, *given, name) || !ReadyToRead(ctx.prompter, {name})
        || !FileExists(inProgramFolder ? name : *given))
        return false;
    // A picture that does not load (it does not read, no die size for the blank die) leaves
    // the design, its files and the die size dialog as they were, and no line: the project
    // names no picture that was not loaded.
    KeptForCommand before(ctx);
    std::vector<QString> lines;
    bool loaded = false;
    {
        ScopedValue<std::vector<QString> *> hold(s.HeldLog, &lines);
        s.DieFileName = name;
        s.DiePicFile = name;
        s.DieDateTime = fileTime(name);
        HeldPreset preset(s, &ProgramState::DieFileFromCommand);
        ScopedValue<bool> logged(s.DiePictureCommand, true);
        s.FilnFileName = name;
        loaded = nl->LoadDiePictureCommand(*answers);
    }
    if (!loaded || !before.putFilesInPlace()) {
        before.putBack();
        return false;
    }
    for (const QString &line : lines)
        ctx.log(line);
    nl->ShowSettingsInProperties();
    return true;
}

// FSPLA: the pin list writer without its dialog.
bool ExecSavePinListAs(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    if (!nl)
        return false;
    ProgramState &s = ctx.state;
    bool exact = false;
    const std::optional<QString> given = cmd.hasArgs() ? CommandFileName(cmd.args, &exact) : QString();
    if (!given)
        return false;
    QString name = *given;
    if (!cmd.hasArgs()) {
        const QString &project = s.CurrentProjectFile;
        if (project.size() < 3)
            return false;
        name = project.chopped(3) + QStringLiteral("pinlist");
    }
    const QString named = name;
    name = ResolveCommandFileName(s, named, exact ? QString() : QStringLiteral(".pinlist"));
    if (!CommandFileUsable(ctx, named, name))
        return false;
    bool saved = false;
    {
        HeldPreset preset(s, &ProgramState::FileFromCommand);
        s.FilnFileName = name;
        saved = nl->SavePinListCommand();
    }
    // A pin list that was not written (no die size, a file that cannot be written) is a failed
    // line: nothing logged.
    if (!saved)
        return false;
    ctx.log(QStringLiteral("FSPLA>FileSavePinListAs=") + CommandFileArg(name, QStringLiteral(".pinlist")));
    return true;
}

// NLX, NLXU: the extraction, with its dialog or into the named file. The line is logged only
// when the file was written.
bool ExecNetListExtract(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    ProgramState &s = ctx.state;
    if (!nl || s.WorkFolder.isEmpty() || s.Pads.empty())
        return false;
    const bool update = cmd.code == QLatin1String("NLXU");
    const QString line = update ? QStringLiteral("NLXU>NetListExtractUpdate=")
                                : QStringLiteral("NLX>NetListExtract=");
    if (!cmd.hasArgs()) {
        if (nl->ExtractNetList(update, false))
            ctx.log(line + CommandFileArg(s.FilnFileName, netlistfiles::kNetListExtensions));
        return true;
    }
    bool exact = false;
    const std::optional<QString> given = CommandFileName(cmd.args, &exact);
    if (!given)
        return false;
    QString name = ResolveCommandFileName(s, *given, QString());
    if (!CommandFileUsable(ctx, *given, name))
        return false;
    if (!exact && !EndsWithExtension(name, u".xwrl") && !EndsWithExtension(name, u".wrl"))
        name += QStringLiteral(".xwrl");
    s.FilnFileName = name;
    if (!nl->ExtractNetList(update, true))
        return false;
    ctx.log(line + CommandFileArg(name, netlistfiles::kNetListExtensions));
    return true;
}

// FCNP: the net list made from the pin list, into an existing file.
bool ExecNetFromPinList(CommandContext &ctx, const CommandSplit &cmd)
{
    NetListController *nl = ctx.get<NetListController>();
    const std::optional<QString> given = CommandFileName(cmd.args);
    if (!nl || !given)
        return false;
    const QString name = WholePath(*given);
    if (!CommandFileUsable(ctx, *given, name) || !FileExists(*given))
        return false;
    // The net list it writes becomes the design's: without its line a replay would not load it.
    // With its reports it goes in place whole, or the command fails and leaves all as it was.
    return LoggedWhenAllWritten(ctx, QStringLiteral("FCNP=") + CommandFileArg(name), [&] {
        ctx.state.NLFiln = name;
        return nl->CreateNetFromPin();
    });
}

// IDW, IDH: a value into the height (IDW) or width (IDH) box of the die size dialog.
bool ExecInputDieSize(CommandContext &ctx, const CommandSplit &cmd)
{
    InputDatController *dlg = ctx.get<InputDatController>();
    if (!dlg || cmd.tokens.size() != 1 || !cmd.parenTokens.isEmpty()
        || !IsNumberText(cmd.tokens[0], false))
        return false;
    const float v = TextToNumber(cmd.tokens[0]);
    if (v < 0)
        return false;
    const bool height = cmd.code == QLatin1String("IDW");
    const QString text = FormatNumber(v, ctx.state.DiePrecision);
    dlg->EnsureLoaded();
    dlg->SetText(height ? 0 : 1, text);
    ctx.log((height ? QStringLiteral("IDW=") : QStringLiteral("IDH=")) + text);
    return true;
}

// ID: the die size dialog with the project's die size, shown modeless.
bool ExecInputData(CommandContext &ctx, const CommandSplit &)
{
    InputDatController *dlg = ctx.get<InputDatController>();
    if (!dlg)
        return false;
    ProgramState &s = ctx.state;
    ctx.log(QStringLiteral("ID>InputData"));
    dlg->EnsureLoaded();
    dlg->SetText(0, s.DieHeight);
    dlg->SetText(1, s.DieWidth);
    dlg->ChooseOrigin(s.Center ? 1 : 0);
    if (dlg->showModeless)
        dlg->showModeless();
    return true;
}

bool ExecInputDataButton(CommandContext &ctx, const CommandSplit &cmd)
{
    InputDatController *dlg = ctx.get<InputDatController>();
    if (!dlg)
        return false;
    const bool wasLoaded = dlg->Loaded;
    dlg->EnsureLoaded();
    if (cmd.code == QLatin1String("IDOK")) {
        dlg->HandleDieSizeButton(0);
        if (dlg->Loaded) {
            // A size box reads 0: OK stored nothing and left the dialog open. The line fails
            // and leaves no dialog behind that it loaded, nor a view it fitted.
            if (!wasLoaded)
                dlg->Loaded = false;
            return false;
        }
        Services svc = ctx.services();
        if (ctx.state.Hooks.fitView)
            ctx.state.Hooks.fitView(svc);
    } else {
        dlg->HandleDieSizeButton(1);
    }
    return true;
}

} // namespace

void registerNetListFileExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("FLNL", ExecLoadNetList);
    reg.registerExecutor("FLPL", ExecLoadPinList);
    reg.registerExecutor("FLPLA", ExecLoadPinListAuto);
    reg.registerExecutor("FLDP", ExecLoadDiePicture);
    reg.registerExecutor("FSPLA", ExecSavePinListAs);
}

void registerNetListExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("NLX", ExecNetListExtract);
    reg.registerExecutor("NLXU", ExecNetListExtract);
    reg.registerExecutor("FCNP", ExecNetFromPinList);
}

void registerDieSizeDialogExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("IDW", ExecInputDieSize);
    reg.registerExecutor("IDH", ExecInputDieSize);
    reg.registerExecutor("ID", ExecInputData);
    reg.registerExecutor("IDOK", ExecInputDataButton);
    reg.registerExecutor("IDCANCEL", ExecInputDataButton);
}

} // namespace tess
