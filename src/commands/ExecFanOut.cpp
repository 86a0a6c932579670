#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/TextHelpers.h"
#include "fanout/FanOutController.h"

#include <cmath>

namespace tess {

namespace {

// One plain token, or any number of plain tokens without a parenthesised one; the first is read.
bool firstTokenAccepted(const CommandSplit &cmd)
{
    return cmd.tokens.size() == 1 || cmd.parenTokens.isEmpty();
}

// The Fan Out window, loaded without being shown.
FanOutController *fanOutWindow(CommandContext &ctx)
{
    FanOutController *fo = ctx.get<FanOutController>();
    if (fo)
        fo->load();
    return fo;
}

// A check box of the Fan Out window: -1 .. 7 are the option boxes, 8 Keep Pin Order, 9 Keep Edges.
Executor toggle(int box)
{
    return [box](CommandContext &ctx, const CommandSplit &cmd) {
        bool on = true;
        if (cmd.hasArgs()) {
            if (!firstTokenAccepted(cmd) || cmd.tokens.isEmpty() || cmd.tokens[0].isEmpty())
                return false;
            const QChar first = CapitalAsRead(cmd.tokens[0].at(0));
            if (first != QLatin1Char('Y') && first != QLatin1Char('N'))
                return false;
            on = first == QLatin1Char('Y');
        }
        FanOutController *fo = fanOutWindow(ctx);
        if (!fo)
            return false;
        QString line;
        if (box < 8) {
            fo->FoOpt[size_t(box)] = on;
            fo->HandleFanOutOptionClick(box);
            line = fo->optionLine(box);
        } else if (box == 8) {
            fo->Order = on;
            line = fo->orderLine();
        } else {
            fo->Edgs = on;
            line = fo->edgsLine();
        }
        ctx.log(line);
        fo->notify();
        return true;
    };
}

bool ExecFanOutEffort(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!firstTokenAccepted(cmd))
        return false;
    const QString token = cmd.tokens.isEmpty() ? QString() : cmd.tokens[0];
    const std::optional<float> value = numberToken(token, true);
    if (!value || *value < 0 || *value > 10)
        return false;
    FanOutController *fo = fanOutWindow(ctx);
    if (!fo)
        return false;
    fo->Effort = int(std::nearbyint(double(*value)));
    ctx.log(QStringLiteral("FOE>FanOutEffort=") + QString::number(fo->Effort));
    fo->notify();
    return true;
}

bool ExecFanOutTierOverRun(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!firstTokenAccepted(cmd))
        return false;
    const QString token = cmd.tokens.isEmpty() ? QString() : cmd.tokens[0];
    const std::optional<float> value = numberToken(token);
    // The percentage the window's box holds it to.
    if (!value || *value < 0 || *value > 100)
        return false;
    FanOutController *fo = fanOutWindow(ctx);
    if (!fo)
        return false;
    fo->TOR = token;
    ctx.log(QStringLiteral("FOTO>FanOutTierOverRun=") + fo->TOR);
    fo->notify();
    return true;
}

} // namespace

// Executors of the fan-out value and option commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerFanOutExecutors(ExecutorRegistry &reg)
{
    const std::pair<const char *, int> boxes[] = {{"FOCB", 0}, {"FOCG", 1}, {"FOCA", 2}, {"FOL", 3},
                                                  {"FOR", 4},  {"FOT", 5},  {"FOB", 6},  {"FOAC", 7},
                                                  {"FOKP", 8}, {"FOKE", 9}};
    for (const auto &[code, box] : boxes)
        reg.registerExecutor(code, toggle(box));
    reg.registerExecutor("FOE", ExecFanOutEffort);
    reg.registerExecutor("FOTO", ExecFanOutTierOverRun);

    // The Fan Out window's buttons and its All / Selected choice.
    auto choose = [](int option, const char *line) {
        return [option, text = QString::fromLatin1(line)](CommandContext &ctx, const CommandSplit &) {
            FanOutController *fo = fanOutWindow(ctx);
            if (!fo)
                return false;
            fo->Opt = option;
            ctx.log(text);
            fo->notify();
            return true;
        };
    };
    auto button = [](int index) {
        return [index](CommandContext &ctx, const CommandSplit &) {
            // Cancel on a window that is not open logs its line and changes nothing. Loaded
            // afresh, it would put the window's starting boxes into the fan-out options: a
            // replay meets this line after a close that logged it behind its own line (Clear
            // History), which had already taken the boxes the user left.
            if (index == 2) {
                FanOutController *open = ctx.get<FanOutController>();
                if (open && !open->loaded) {
                    ctx.log(QStringLiteral("FOCANCEL>FanOutCancel"));
                    return true;
                }
            }
            FanOutController *fo = fanOutWindow(ctx);
            if (!fo)
                return false;
            fo->HandleFanOutButton(index);
            // Cancel has closed the window.
            if (index != 2)
                fo->notify();
            return true;
        };
    };
    reg.registerExecutor("FOA", choose(0, "FOA>FanOutAll"));
    reg.registerExecutor("FOS", choose(1, "FOS>FanOutSelected"));
    reg.registerExecutor("FOCLEAR", button(0));
    reg.registerExecutor("FOEXE", button(1));
    reg.registerExecutor("FOCANCEL", button(2));
}

} // namespace tess
