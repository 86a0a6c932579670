#include "commands/ExecNetList.h"
#include "commands/CommandContext.h"
#include "commands/CommandLine.h"
#include "commands/CommandTable.h"
#include "language/DocLinks.h"
#include "language/TTmpController.h"
#include "language/URLController.h"
#include "core/ProgramState.h"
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

// The Documentation window shows the links anew when it is open.
void showLinks(MainController &mc)
{
    if (mc.ttmp().loaded)
        mc.ttmp().UpdateDoc();
}

// URLADD: a link appended, as the window's Add URL and Add File do.
bool ExecDocLinkAdd(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    const std::optional<DocLink> link = DocLinkFromArgs(cmd.args);
    if (!mc || !link)
        return false;
    ctx.state.DocLinks.push_back(*link);
    showLinks(*mc);
    ctx.log(DocLinkAddLine(*link));
    return true;
}

// URLEDIT: the entry of the number (from 1) given the texts after it, as the window's Edit does.
bool ExecDocLinkEdit(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    const qsizetype tab = cmd.args.indexOf(QLatin1Char('\t'));
    bool ok = false;
    const int n = cmd.args.left(tab).trimmed().toInt(&ok);
    const std::optional<DocLink> link = tab < 0 ? std::nullopt : DocLinkFromArgs(cmd.args.mid(tab + 1));
    auto &links = ctx.state.DocLinks;
    if (!mc || !ok || n < 1 || n > int(links.size()) || !link)
        return false;
    links[size_t(n - 1)] = *link;
    showLinks(*mc);
    ctx.log(DocLinkEditLine(n - 1, *link));
    return true;
}

// URLREMOVE: the entry of the number (from 1) removed, as the window's Remove does.
bool ExecDocLinkRemove(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    bool ok = false;
    const int n = cmd.args.toInt(&ok);
    auto &links = ctx.state.DocLinks;
    if (!mc || !ok || n < 1 || n > int(links.size()))
        return false;
    links.erase(links.begin() + (n - 1));
    showLinks(*mc);
    ctx.log(DocLinkRemoveLine(n - 1));
    return true;
}

} // namespace

// Executors of the net list and document link commands.
void registerNetListDocLinkExecutors(ExecutorRegistry &reg)
{
    registerNetListExecutors(reg);
    reg.registerExecutor("URL", ExecDocLinks);
    reg.registerExecutor("URLCANCEL", ExecDocLinksCancel);
    reg.registerExecutor("URLADD", ExecDocLinkAdd);
    reg.registerExecutor("URLEDIT", ExecDocLinkEdit);
    reg.registerExecutor("URLREMOVE", ExecDocLinkRemove);
}

} // namespace tess
