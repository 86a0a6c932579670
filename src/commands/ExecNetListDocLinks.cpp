#include "commands/ExecNetList.h"
#include "commands/CommandContext.h"
#include "commands/CommandLine.h"
#include "commands/CommandTable.h"
#include "language/URLController.h"
#include "mainwin/MainController.h"

namespace tess {

namespace {

// URL: the File menu's Document Links item; with an argument text it does nothing.
bool ExecDocLinks(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!cmd.args.isEmpty())
        return true;
    MainController *mc = ctx.get<MainController>();
    return mc && mc->DoBrowserLinks_Click();
}

// URLCANCEL: closes the link dialog when it is loaded; its unload writes the line.
bool ExecDocLinksCancel(CommandContext &ctx, const CommandSplit &)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc)
        return false;
    mc->url().close(true);
    return true;
}

} // namespace

// Executors of the net list and document link commands.
void registerNetListDocLinkExecutors(ExecutorRegistry &reg)
{
    registerNetListExecutors(reg);
    reg.registerExecutor("URL", ExecDocLinks);
    reg.registerExecutor("URLCANCEL", ExecDocLinksCancel);
}

} // namespace tess
