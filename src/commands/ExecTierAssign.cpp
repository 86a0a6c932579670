#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/DiePad.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "fanout/FanOutController.h"
#include "mainwin/MainController.h"
#include "tiers/AssignController.h"
#include "tiers/Snap.h"
#include "tiers/TierSettings.h"

#include <QHash>

#include <algorithm>

#include <cmath>

namespace tess {

namespace {

// The Tier Assignment window's controller: the one a test provides, else the main window's.
AssignController *assignController(CommandContext &ctx)
{
    AssignController *a = ctx.get<AssignController>();
    if (!a)
        if (MainController *mc = ctx.get<MainController>())
            a = &mc->assign();
    return a;
}

// The same, loaded (hidden) when it is not loaded yet.
AssignController *assignWindow(CommandContext &ctx)
{
    AssignController *a = assignController(ctx);
    if (a)
        a->load();
    return a;
}

// ASP, ASPP, ASN: the key option, chosen only (its handler runs when the choice changes).
Executor keyOption(int option, const char *line)
{
    return [option, line](CommandContext &ctx, const CommandSplit &) {
        AssignController *a = assignWindow(ctx);
        if (!a)
            return false;
        if (a->Opt != option) {
            a->Opt = option;
            a->HandleTierKeyOption(option);
        }
        ctx.log(QString::fromLatin1(line));
        return true;
    };
}

// ASAPPLY, ASRESET, ASCANCEL: a button; Apply and Reset write the line their mouse-up writes,
// Cancel's line comes from the window's close.
Executor button(int index, const char *line)
{
    return [index, line](CommandContext &ctx, const CommandSplit &) {
        AssignController *a = assignWindow(ctx);
        if (!a)
            return false;
        a->HandleTierAssignButton(index);
        if (line)
            ctx.log(QString::fromLatin1(line));
        return true;
    };
}

bool ExecAssignSplit(CommandContext &ctx, const CommandSplit &cmd)
{
    const auto yes = yesNoArgument(cmd, true);
    if (!yes)
        return false;
    const int n = cmd.code.right(1).toInt();
    if (n < 1 || n > 4)
        return false;
    AssignController *a = assignWindow(ctx);
    if (!a)
        return false;
    a->SplitBox[size_t(n - 1)] = *yes;
    const QString t = QString::number(n);
    ctx.log(QStringLiteral("AS") + t + QStringLiteral(">AssignSplit") + t
            + (*yes ? QStringLiteral("=Yes") : QStringLiteral("=No")));
    return true;
}

bool ExecAssignAuto(CommandContext &ctx, const CommandSplit &cmd)
{
    const auto yes = yesNoArgument(cmd, true);
    if (!yes)
        return false;
    AssignController *a = assignWindow(ctx);
    if (!a)
        return false;
    a->Auto = *yes;
    ctx.log(*yes ? QStringLiteral("ASA>AssignAuto=Yes") : QStringLiteral("ASA>AssignAuto=No"));
    return true;
}

// The row of the part an ASPN text names among parts, -1 for none. The whole text names the
// part, read in capitals as every word without quotes is; a name in double quotes is the text
// inside them, case kept. Where that names no part the whole text is read as it stands, as
// older logs wrote a name beginning with a quote ("q7 for the part "q7).
int assignPartRow(const QStringList &parts, const QString &args)
{
    const QString inside = argsAfterWords(args, 0);
    const int quoted = inside != args ? findNameIndex(parts, inside) : -1;
    return quoted >= 0 ? quoted : findNameIndex(parts, CapitalsAsRead(args));
}

bool ExecAssignPartName(CommandContext &ctx, const CommandSplit &cmd)
{
    // A name of no part is refused before the window loads: loading it without a net list
    // turns to the net list tab (and asks for one), which the replay, without the line, skips.
    const AssignController *shut = assignController(ctx);
    if (shut && !shut->loaded && assignPartRow(shut->mainParts ? shut->mainParts() : QStringList(), cmd.args) < 0)
        return false;
    AssignController *a = assignWindow(ctx);
    if (!a)
        return false;
    const int row = assignPartRow(a->Parts, cmd.args);
    if (row < 0)
        return false;
    a->PartsText = a->Parts[row];
    a->SelectTierComponent();
    return true;
}

bool ExecAssignMove(CommandContext &ctx, const CommandSplit &cmd)
{
    // A move without names fails: the window's buttons log none.
    if (cmd.parenTokens.size() != 2 || cmd.tokens.isEmpty())
        return false;
    int lists[2];
    for (int k = 0; k < 2; ++k) {
        const auto v = numberToken(cmd.parenTokens[k], true);
        if (!v || *v < 0 || *v > 4)
            return false;
        lists[k] = int(*v);
    }
    // A name without a row is passed over: a script run on several dies names nets that some
    // of them lack. When no name has a row the line succeeds, changes nothing and logs
    // nothing; a shut window stays shut, as loading it redraws and its lists would hold the
    // tiers of now, which a replay without the line does not see.
    const AssignController *shut = assignController(ctx);
    const bool wasLoaded = shut && shut->loaded;
    if (shut && !wasLoaded) {
        QStringList keys;
        for (const DiePad &p : ctx.state.Pads) {
            const auto t = PadTierIndex(p);
            if ((t ? *t + 1 : 0) == lists[0])
                keys << AssignController::PadKey(p, std::clamp(ctx.state.PinOpt, 0, 2));
        }
        if (std::none_of(cmd.tokens.begin(), cmd.tokens.end(),
                         [&](const QString &name) { return findNameIndex(keys, name) >= 0; }))
            return true;
    }
    AssignController *a = assignWindow(ctx);
    if (!a)
        return false;
    std::vector<AssignEntry> &source = a->Lst[size_t(lists[0])];
    // The names as the rows spell them: exact first, else the first row equal ignoring case.
    QStringList rows;
    rows.reserve(qsizetype(source.size()));
    for (AssignEntry &e : source) {
        e.selected = false;
        rows << e.text;
    }
    QSet<QString> wanted;
    for (const QString &name : cmd.tokens) {
        const int r = findNameIndex(rows, name);
        if (r >= 0)
            wanted.insert(rows[r]);
    }
    for (AssignEntry &e : source)
        e.selected = wanted.contains(e.text);
    if (a->CleanLst(lists[0], lists[1]) == 0) {
        // Only marked rows matched: nothing moved, and Auto applies nothing either.
        if (!wasLoaded)
            a->unloadQuietly();
        return true;
    }
    if (a->Auto)
        a->HandleTierAssignButton(AssignController::Apply);
    return true;
}

// Tier values: tier number and value, through the tier page's own commit (a value equal to the
// stored one succeeds and logs nothing).
bool ExecFanOutValue(CommandContext &ctx, const CommandSplit &cmd)
{
    const auto info = TierFieldForCode(cmd.code);
    if (!info)
        return false;
    const auto tier = numberToken(cmd.tokens.value(0), true);
    if (!tier || *tier < 1 || *tier > 4)
        return false;
    const auto value = numberToken(cmd.tokens.value(1));
    if (!value || !hasCounts(cmd, 2, 0))
        return false;
    return CommitTierValue(ctx.services(), int(*tier) - 1, info->field, cmd.tokens[1]).outcome != TierCommit::Refused;
}

// Tier options: tier number and a word of which the first letter counts.
bool ExecFanOutTierOption(CommandContext &ctx, const CommandSplit &cmd)
{
    const auto info = TierOptionForCode(cmd.code);
    if (!info)
        return false;
    const auto tier = numberToken(cmd.tokens.value(0), true);
    if (!tier || *tier < 1 || *tier > 4)
        return false;
    const bool oneToken = info->option == TierOption::Active && hasCounts(cmd, 1, 0);
    if (!oneToken && !hasCounts(cmd, 2, 0))
        return false;
    int choice = 0;
    if (!oneToken) {
        const QString &word = cmd.tokens[1];
        const int at = word.isEmpty() ? -1 : int(QByteArray(info->letters).indexOf(char(word.at(0).toLatin1())));
        if (at < 0)
            return false;
        choice = at;
    }
    SetTierOption(ctx.services(), int(*tier) - 1, info->option, choice);
    return true;
}

// Arguments are ignored, as for every inline command.
bool ExecFanOut(CommandContext &ctx, const CommandSplit &)
{
    MainController *mc = ctx.get<MainController>();
    if (!mc)
        return false;
    return FanOutCommand(
        ctx.services(), [mc] { return mc->toolAvailable(mc->fanOut()); },
        [mc, &ctx] { mc->fanOut().show(ctx.state.ToolsAlwaysOnTop); });
}

} // namespace

void registerTierAssignExecutors(ExecutorRegistry &reg)
{
    for (const char *code : {"ASS1", "ASS2", "ASS3", "ASS4", "AS1", "AS2", "AS3", "AS4"})
        reg.registerExecutor(code, ExecAssignSplit);
    reg.registerExecutor("ASPN", ExecAssignPartName);
    reg.registerExecutor("ASA", ExecAssignAuto);
    reg.registerExecutor("ASM", ExecAssignMove);
    reg.registerExecutor("ASP", keyOption(0, "ASP>AssignPin"));
    reg.registerExecutor("ASPP", keyOption(1, "ASPP>AssignPkgPin"));
    reg.registerExecutor("ASN", keyOption(2, "ASN>AssignNet"));
    reg.registerExecutor("ASAPPLY", button(AssignController::Apply, "ASAPPLY>AssignApply"));
    reg.registerExecutor("ASRESET", button(AssignController::Reset, "ASRESET>AssignReset"));
    reg.registerExecutor("ASCANCEL", button(AssignController::Cancel, nullptr));
    for (const char *code : {"FOTD", "FOTB", "FOPW", "FOPH", "FOWW", "FOW2W", "FOW2P", "FOP2P", "FOMWL", "FOMWA"})
        reg.registerExecutor(code, ExecFanOutValue);
    for (const char *code : {"FOTA", "FOTSH", "FOTT", "FOTST", "FOPO", "FOPE"})
        reg.registerExecutor(code, ExecFanOutTierOption);
    reg.registerExecutor("FO", ExecFanOut);
}

} // namespace tess
