#include "commands/CommandContext.h"
#include "commands/CommandFiles.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/HeldPreset.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "dxf/DXFselectController.h"
#include "dxf/DxfSetupFile.h"

#include <QDir>
#include <QFile>

namespace tess {

namespace {

// The DXF Select window, loaded hidden when it is not loaded (loading presses Default).
DXFselectController *dxfWindow(CommandContext &ctx)
{
    DXFselectController *d = ctx.get<DXFselectController>();
    if (d)
        d->load();
    return d;
}

// A check box: Yes when the argument begins with "Y".
Executor check(int index)
{
    return [index](CommandContext &ctx, const CommandSplit &cmd) {
        if (!hasCounts(cmd, 1, 0))
            return false;
        DXFselectController *d = dxfWindow(ctx);
        if (!d)
            return false;
        d->Chk[size_t(index)] = cmd.tokens[0].startsWith(QLatin1Char('Y'));
        ctx.log(d->chkLine(index));
        d->changed();
        return true;
    };
}

// The label height (box 0) or a wire box (1..5): the number formatted with the precision.
Executor box(int index)
{
    return [index](CommandContext &ctx, const CommandSplit &cmd) {
        if (!hasCounts(cmd, 1, 0))
            return false;
        DXFselectController *d = dxfWindow(ctx);
        if (!d)
            return false;
        const QString text = FormatNumber(TextToNumber(cmd.tokens[0]), ctx.state.DiePrecision);
        if (index == 0)
            d->TH = text;
        else
            d->WBsu[size_t(index - 1)] = text;
        ctx.log(d->boxLine(index));
        d->changed();
        return true;
    };
}

// The folder a bare name lies in: the work folder, the program folder while there is none.
// Only read, so that a line that fails leaves the work folder as it was.
QString bareNameFolder(const ProgramState &s)
{
    return s.WorkFolder.isEmpty() ? programFolder() + QLatin1Char('/') : s.WorkFolder;
}

// The setup file a command names: a bare name lies in the work folder, a name without an
// extension gets ".DXFsu" unless it was named exactly.
QString setupPath(const ProgramState &s, const QString &arg, bool exact)
{
    QString path = arg;
    if (FileNameOnly(arg).compare(arg, Qt::CaseInsensitive) == 0)
        path = bareNameFolder(s) + arg;
    if (!exact && !FileNameOnly(path).contains(QLatin1Char('.')))
        path += QStringLiteral(".DXFsu");
    return WholePath(path);
}

QString sameFolderKey(const QString &folder)
{
    const QString canonical = QDir(folder).canonicalPath();
    return canonical.isEmpty() ? QDir(folder).absolutePath() : canonical;
}

// The name a setup file line logs: without its folder when it lies in the folder a bare name
// is looked for in; elsewhere its full path, as the Browse and Save buttons log it, since a
// bare name would make the replay read or write another file.
QString loggedSetupName(const ProgramState &s, const QString &path)
{
    if (sameFolderKey(PathOnly(path)) == sameFolderKey(bareNameFolder(s)))
        return FileNameOnly(path);
    return path;
}

// A setup file named exactly is logged so, unless its name ends in ".DXFsu" anyway.
QString setupFileArg(const ProgramState &s, const QString &path, bool exact)
{
    const QString logged = loggedSetupName(s, path);
    return exact ? CommandFileArg(logged, QStringLiteral(".DXFsu")) : CommandFileArg(logged);
}

bool ExecBrowseSetupFile(CommandContext &ctx, const CommandSplit &cmd)
{
    bool exact = false;
    const std::optional<QString> name = CommandFileName(cmd.args, &exact);
    if (!name || !ctx.get<DXFselectController>())
        return false;
    const QString path = setupPath(ctx.state, *name, exact);
    if (!CommandFileUsable(ctx, *name, path))
        return false;
    QFile f(path);
    if (!FileExists(path) || !f.open(QIODevice::ReadOnly))
        return false;
    // A key line without "=" fails the command before anything changes.
    const DxfSetupValues v = ReadDxfSetup(f.readAll());
    if (!v.complete) {
        ctx.prompter.message(DxfSetupUnreadMessage(v, path), QStringLiteral("Load DXF/Zeph Setup File"),
                             MsgIcon::Warning);
        return false;
    }
    DXFselectController *d = dxfWindow(ctx);
    d->FileTitle = FileNameOnly(path);
    for (int k = 0; k < 5; ++k)
        if (v.values[size_t(k)])
            d->WBsu[size_t(k)] = FormatNumber(*v.values[size_t(k)], ctx.state.DiePrecision);
    ctx.log(QStringLiteral("DXFBSF>DXFBrowseSetupFile=") + setupFileArg(ctx.state, path, exact));
    d->changed();
    return true;
}

bool ExecSaveSetupFile(CommandContext &ctx, const CommandSplit &cmd)
{
    bool exact = false;
    const std::optional<QString> name = CommandFileName(cmd.args, &exact);
    if (!name)
        return false;
    DXFselectController *d = dxfWindow(ctx);
    if (!d)
        return false;
    const QString path = setupPath(ctx.state, *name, exact);
    if (!CommandFileUsable(ctx, *name, path))
        return false;
    QString why;
    if (!SaveWholeFile(path, DxfSetupBytes(d->WBsu), &why)) {
        ctx.prompter.message(QStringLiteral("The setup file %1 cannot be written: %2").arg(path, why),
                             QStringLiteral("Save DXF Setup File"), MsgIcon::Warning);
        return false;
    }
    d->FileTitle = FileNameOnly(path);
    ctx.log(QStringLiteral("DXFSSF>DXFSaveSetupFile=") + setupFileArg(ctx.state, path, exact));
    d->changed();
    return true;
}

// DXF2D, DXF3D, DXFDV, DXFOK, DXFCANCEL, DXFSU take no argument.
Executor plain(bool (*fn)(CommandContext &, DXFselectController &))
{
    return [fn](CommandContext &ctx, const CommandSplit &cmd) {
        if (!hasCounts(cmd, 0, 0))
            return false;
        DXFselectController *d = ctx.get<DXFselectController>();
        if (!d || !fn(ctx, *d))
            return false;
        d->changed();
        return true;
    };
}

bool view(CommandContext &, DXFselectController &d, bool threeD)
{
    d.load();
    d.ChooseView(threeD);
    d.ViewMouseUp(threeD);
    return true;
}

// FEDXFA: the drawing under the given name (or beside the project), with the R12 template
// and the options the dialog holds; no file is left behind when the export fails.
bool ExecExportDXF(CommandContext &ctx, const CommandSplit &cmd)
{
    DXFselectController *d = ctx.get<DXFselectController>();
    if (!d)
        return false;
    ProgramState &s = ctx.state;
    bool exact = false;
    const std::optional<QString> given = cmd.hasArgs() ? CommandFileName(cmd.args, &exact) : QString();
    if (!given)
        return false;
    const QString named = CommandExportName(s, *given, QStringLiteral("dxf"));
    if (named.isEmpty())
        return false;
    const QString name = ResolveCommandFileName(s, named, exact ? QString() : QStringLiteral(".dxf"));
    if (!CommandFileUsable(ctx, named, name))
        return false;
    // A name that cannot be written fails before the dialog's buttons log their lines.
    if (!SaveFile::canWrite(name))
        return false;
    bool written = false;
    {
        HeldPreset fromCommand(s, &ProgramState::FileFromCommand);
        s.DXFVersion = QStringLiteral("R12");
        if (d->visible) {
            d->HandleDXFOptionsButton(0);
        } else if (!d->loaded && d->optionsConfirmed) {
            // The options the last OK stored: an interactive export logs its OK line just before
            // this one, so its replay draws what the person chose, not the defaults. That OK
            // stands for the one pressed here, so a Cancel of another dialog since (the die size
            // dialog's close line replays as one) does not stop the export.
            s.DialogCancelled = false;
        } else {
            if (d->loaded)
                d->HandleDXFOptionsButton(3);
            else
                d->load();
            d->HandleDXFOptionsButton(0);
        }
        d->optionsConfirmed = false;
        written = ExportDXF(ctx.services(), *d, name);
    }
    if (!written || !FileExists(name))
        return false;
    ctx.log(QStringLiteral("FEDXFA>FileExportDXFAs=") + CommandFileArg(name, QStringLiteral(".dxf")));
    Services svc = ctx.services();
    if (s.Hooks.showSettingsInProperties)
        s.Hooks.showSettingsInProperties(svc);
    return true;
}

} // namespace

// Executors of the DXF option commands and of the DXF export under a name.
void registerDxfOptionExecutors(ExecutorRegistry &reg)
{
    const char *const checks[8] = {"DXFDO", "DXFAP", "DXFDP", "DXFWBP", "DXFW", "DXFR", "DXFG", "DXFT"};
    for (int i = 0; i < 8; ++i)
        reg.registerExecutor(checks[i], check(i));
    const char *const boxes[6] = {"DXFTH", "DXFBDLH", "DXFBDE", "DXFSDLH", "DXFSDE", "DXFSE"};
    for (int i = 0; i < 6; ++i)
        reg.registerExecutor(boxes[i], box(i));
    reg.registerExecutor("DXFBSF", ExecBrowseSetupFile);
    reg.registerExecutor("DXFSSF", ExecSaveSetupFile);
    reg.registerExecutor("DXF2D", plain([](CommandContext &c, DXFselectController &d) { return view(c, d, false); }));
    reg.registerExecutor("DXF3D", plain([](CommandContext &c, DXFselectController &d) { return view(c, d, true); }));
    reg.registerExecutor("DXFDV", plain([](CommandContext &, DXFselectController &d) { return d.DefaultWireValues(); }));
    reg.registerExecutor("DXFOK", plain([](CommandContext &, DXFselectController &d) {
        d.load();
        d.HandleDXFOptionsButton(0);
        return true;
    }));
    reg.registerExecutor("DXFCANCEL", plain([](CommandContext &, DXFselectController &d) {
        d.load();
        d.HandleDXFOptionsButton(1);
        return true;
    }));
    reg.registerExecutor("DXFSU", plain([](CommandContext &c, DXFselectController &d) {
        if (c.state.CurrentProjectFile.isEmpty())
            return false;
        d.show(true);
        c.log(QStringLiteral("DXFSU>DXFSetUp"));
        return true;
    }));
    reg.registerExecutor("FEDXFA", ExecExportDXF);
}

} // namespace tess
