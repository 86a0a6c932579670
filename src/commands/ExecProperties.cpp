#include "commands/CommandContext.h"
#include "commands/CommandFiles.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "mainwin/MainController.h"
#include "properties/PropController.h"

namespace tess {

namespace {

// The Properties window's controller: the commands work on its values whether or not the
// window is open.
PropController *propWindow(CommandContext &ctx)
{
    return ctx.get<PropController>();
}

// PROPFS: the label font size goes through the window's own commit, which stores and logs it.
bool ExecPropFontSize(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 1, 0))
        return false;
    const auto size = numberToken(cmd.tokens[0]);
    if (!size || !(*size >= 1 && *size <= MaxDieFontSize))
        return false;
    PropController *p = propWindow(ctx);
    if (!p || !p->commitBox(PropBox::Tin, 0, cmd.tokens[0]))
        return false;
    p->ShowTierSettings();
    ctx.view.drawDieData();
    return true;
}

// PROPCOMP: a component of the main window's component box becomes the current one.
bool ExecPropComponent(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 1, 0))
        return false;
    ProgramState &s = ctx.state;
    const int row = findNameIndex(s.NetListTab.PartsList, cmd.tokens[0]);
    if (row < 0)
        return false;
    MainController *mc = ctx.get<MainController>();
    if (!mc || !mc->actions.selectComponent)
        return false;
    s.NetListTab.PartsText = s.NetListTab.PartsList[row];
    mc->actions.selectComponent();
    if (PropController *p = ctx.get<PropController>(); p && p->loaded)
        p->ShowSettingsInProperties();
    return true;
}

// PROPWP, PROPADOBE, PROPXP: a helper program's path, given or chosen with the dialog. The path
// is only stored: starting the program is left to the commands that use it.
Executor programPath(int button)
{
    return [button](CommandContext &ctx, const CommandSplit &cmd) {
        if (!cmd.parenTokens.isEmpty())
            return false;
        PropController *p = propWindow(ctx);
        if (!p)
            return false;
        if (cmd.tokens.isEmpty()) {
            if (!p->Cmd0_Click(button))
                return false;
            const QString &stored = button == 0 ? ctx.state.ExcelPath
                                    : button == 1 ? ctx.state.WordPath
                                                  : ctx.state.AdobePath;
            // Chosen while a command ran: a script answers the dialog, so it counts as named by
            // the command.
            p->markSetByCommand(stored);
            return p->dialogFile == stored && FileExists(stored);
        }
        const std::optional<QString> path = CommandFileName(cmd.args);
        return path && p->setProgramPath(button, *path);
    };
}

// PROPBROWSER, PROPPICTURE, PROPPOWERPOINT, PROPDXF: the System page's other program paths,
// named by the line (their dialog has no command of its own).
Executor namedProgramPath(int button)
{
    return [button](CommandContext &ctx, const CommandSplit &cmd) {
        PropController *p = propWindow(ctx);
        const std::optional<QString> path = CommandFileName(cmd.args);
        return p && path && p->setProgramPath(button, *path);
    };
}

// WBPX, WBPY: the bond pad place typed on a pad's page, given as pad name:value.
Executor bondPadPlace(int box)
{
    return [box](CommandContext &ctx, const CommandSplit &cmd) {
        if (cmd.tokens.size() != 2 || !cmd.parenTokens.isEmpty() || !numberToken(cmd.tokens[1]))
            return false;
        const int pad = findPadByName(ctx.state, firstWordAsTyped(cmd.args));
        PropController *p = propWindow(ctx);
        return pad >= 0 && p && p->commitPadBox(pad, box, cmd.tokens[1]);
    };
}

// FOTN: a tier's net name, given as tier number and the name as typed (it may hold blanks).
bool ExecTierNetName(CommandContext &ctx, const CommandSplit &cmd)
{
    if (cmd.tokens.isEmpty() || !cmd.parenTokens.isEmpty())
        return false;
    bool ok = false;
    const int tier = cmd.tokens[0].toInt(&ok);
    if (!ok || tier < 1 || tier > 4)
        return false;
    PropController *p = propWindow(ctx);
    return p && p->commitBox(PropBox::Tin, 40 + tier, argsAfterWords(cmd.args, 1));
}

} // namespace

void registerPropertiesExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("PROPFS", ExecPropFontSize);
    reg.registerExecutor("PROPCOMP", ExecPropComponent);
    reg.registerExecutor("PROPXP", programPath(0));
    reg.registerExecutor("PROPWP", programPath(1));
    reg.registerExecutor("PROPADOBE", programPath(7));
    reg.registerExecutor("WBPX", bondPadPlace(11));
    reg.registerExecutor("WBPY", bondPadPlace(12));
    reg.registerExecutor("FOTN", ExecTierNetName);
    reg.registerExecutor("PROPBROWSER", namedProgramPath(8));
    reg.registerExecutor("PROPPICTURE", namedProgramPath(9));
    reg.registerExecutor("PROPPOWERPOINT", namedProgramPath(10));
    reg.registerExecutor("PROPDXF", namedProgramPath(11));
}

} // namespace tess
