#include "commands/ExecNetList.h"
#include "commands/CommandFiles.h"
#include "commands/CommandInterpreter.h"
#include "commands/CommandTable.h"
#include "core/NewProject.h"
#include "core/ProgramState.h"
#include "core/ProjectOpen.h"
#include "core/ProjectSave.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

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
    if (!cmd.hasArgs()) {
        OpenProjectCommand(svc);
        return true;
    }
    const float n = cmd.tokens.isEmpty() ? 0.0f : TextToNumber(cmd.tokens[0]);
    if (n > 0 && n < 5) {
        if (n != 1 && n != 2 && n != 3 && n != 4)
            return false;
        OpenRecentProjectCommand(svc, int(n) - 1);
        return true;
    }
    const QString name = ResolveCommandFileName(s, cmd.args, QStringLiteral(".prj"));
    if (!FileExists(name))
        return false;
    DoNewX(svc);
    {
        // A file that is there but cannot be opened fails the command.
        QFile probe(name);
        if (!probe.open(QIODevice::ReadOnly))
            return false;
    }
    s.FilnFileName = name;
    s.ProjectPath = name;
    LoadProject(svc);
    ctx.view.updateMenus();
    if (ctx.interpreter)
        ctx.interpreter->letEventsThrough();
    ScopedValue<bool> noClear(s.NoClear[0], true);
    ctx.view.drawDieData();
    return true;
}

// FSPA: saves the project under the given name, or asks for one.
bool ExecSaveProjectAs(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    Services svc = ctx.services();
    if (!cmd.hasArgs()) {
        SaveProjectAsCommand(svc);
        return true;
    }
    const QString name = ResolveCommandFileName(s, cmd.args, QStringLiteral(".prj"));
    {
        ScopedValue<bool> fromCommand(s.FileFromCommand, true);
        s.FilnFileName = name;
        if (!SaveProjectAsCommand(svc))
            return false;
    }
    s.CurrentProjectFile = name;
    s.ProjectPath = name;
    if (!FileExists(name))
        return false;
    ctx.log(QStringLiteral("FSPA>FileSaveProjectAs=") + name);
    showSettingsInProperties(ctx);
    return true;
}

} // namespace

void registerFileExecutors(ExecutorRegistry &reg)
{
    registerNetListFileExecutors(reg);

    reg.registerExecutor("FLP", ExecLoadProject);
    reg.registerExecutor("FSPA", ExecSaveProjectAs);
}

} // namespace tess
