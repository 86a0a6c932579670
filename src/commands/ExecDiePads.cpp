/*
 * Turns typed pad commands and the die flip into changes of the pads in the shared program state.
 * A line arrives split into plain words and bracketed values; the executor checks them, finds the
 * pad by name, converts lengths by the scales, and then either writes the pad's centre and edges
 * itself or hands the work to the die tool controller. False means the line was refused. Accepted
 * changes are logged in a form that can be replayed, and the die is redrawn where its picture
 * changed. Registration at the end ties the codes to these functions, several of which serve a
 * whole family and branch on the code.
 */
#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "editing/PadEdges.h"
#include "mainwin/MainController.h"

#include <charconv>
#include <cmath>

namespace tess {

namespace {

// Sizes and moves need both scales: without them the command is refused with a message.
bool scales(CommandContext &ctx)
{
    // Lengths are multiplied by these factors, so with a scale of 0 a height of 10 would give Y1 =
    // Y2 = Y, a pad without size.
    if (ctx.state.ScaleX != 0 && ctx.state.ScaleY != 0)
        return true;
    ctx.prompter.message(QStringLiteral("Enter Die Size Information"), QStringLiteral("Die Size Error"),
                         MsgIcon::Information);
    return false;
}

bool numbers(const QStringList &tokens)
{
    for (const QString &t : tokens)
        if (!IsNumberText(t, false))
            return false;
    return true;
}

// Past the end of the list this gives an empty string, which lets callers with loose count checks
// ask for a word that was never typed. A negative index is not caught.
QString token(const QStringList &list, int i) { return i < list.size() ? list[i] : QString(); }

// An offset as logged: as typed when it reads back as one token, else the number it gave
// ("1 2" moved by 12), written so that it reads back to the same float.
QString offsetAsUsed(const QString &typed, float used)
{
    if (CommandArg(typed) == typed)
        return typed;
    // to_chars writes the shortest digits that give the same float, so 0.1f becomes 0.1 and not
    // 0.100000001. It adds no terminating null, hence the explicit length when the string is
    // built.
    char buf[32];
    const auto shortest = std::to_chars(buf, buf + sizeof buf, used);
    QString out = QString::fromLatin1(buf, shortest.ptr - buf);
    // The shortest text is tested with the program's own reader, since that is what a replay uses.
    // Nine significant digits are enough to tell any two floats apart.
    if (TextToNumber(out) != used)
        out = QString::number(double(used), 'g', 9);
    return out;
}

// DPPP, DPN, DPT, DPH, DPW, DPX, DPY: one value of a pad.
bool ExecDiePadValue(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    // Refused only when both tests fail: two words pass whatever else is there, and without
    // brackets any number of words passes. A missing value therefore reaches the branches below as
    // an empty string.
    if (!(cmd.tokens.size() == 2 || cmd.parenTokens.isEmpty()))
        return false;
    if (!scales(ctx))
        return false;
    const QString name = token(cmd.tokens, 0);
    QString value = token(cmd.tokens, 1);
    // Pads named alike but for case are told apart by the name as typed.
    const int i = findPadByName(s, firstWordAsTyped(cmd.args).isEmpty() ? name : firstWordAsTyped(cmd.args));
    if (i < 0)
        return false;
    const QString &code = cmd.code;
    DiePad &p = s.Pads[size_t(i)];
    // Taken as a copy of the pad's own name, which may differ in case from the typed one; the log
    // lines and the refresh loop at the end go by it.
    const QString padName = p.PadName;
    bool geometry = false;
    // A package pin or net is a name: kept as typed. The line reads both names as typed, so it
    // logs them so, the pad by its own name (of a1 and A1, the one the typed name found).
    if (code == QLatin1String("DPPP") || code == QLatin1String("DPN"))
        value = argsAfterWords(cmd.args, 1);
    if (code == QLatin1String("DPPP")) {
        p.PckagePin = value;
        ctx.log(QStringLiteral("DPPP>DiePadPackagePin=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ')
                + CommandArg(value, ArgCase::AsTyped));
    } else if (code == QLatin1String("DPN")) {
        p.Net = value;
        ctx.log(QStringLiteral("DPN>DiePadNet=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ')
                + CommandArg(value, ArgCase::AsTyped));
    } else if (code == QLatin1String("DPT")) {
        // Only the first letter decides, and the full word is stored and logged, so "Gnd" becomes
        // Ground. An empty value gives a null character, matches none of the three and is refused
        // before anything is written.
        const QChar c = value.isEmpty() ? QChar() : CapitalAsRead(value[0]);
        if (c == QLatin1Char('P'))
            value = QStringLiteral("Power");
        else if (c == QLatin1Char('G'))
            value = QStringLiteral("Ground");
        else if (c == QLatin1Char('S'))
            value = QStringLiteral("Signal");
        else
            return false;
        p.Typ = value;
        ctx.log(QStringLiteral("DPT>DiePadType=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ') + value);
    } else if (code == QLatin1String("DPH") || code == QLatin1String("DPW")) {
        const auto v = numberToken(value);
        // Written as a negated comparison so that a NaN is refused together with zero and negative
        // sizes.
        if (!v || !(*v > 0))
            return false;
        if (code == QLatin1String("DPH")) {
            ctx.log(QStringLiteral("DPH>DiePadHeight=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ') + value);
            // The centre stays and the edges move half the size each way. With Y = 100, ScaleY = 2
            // and a height of 10, the edges become 90 and 110.
            p.Y1 = p.Y - *v / 2 * s.ScaleY;
            p.Y2 = p.Y + *v / 2 * s.ScaleY;
        } else {
            ctx.log(QStringLiteral("DPW>DiePadWidth=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ') + value);
            p.X1 = p.X - *v / 2 * s.ScaleX;
            p.X2 = p.X + *v / 2 * s.ScaleX;
        }
        geometry = true;
    } else if (code == QLatin1String("DPX") || code == QLatin1String("DPY")) {
        if (!IsNumberText(value, false))
            return false;
        if (code == QLatin1String("DPX")) {
            ctx.log(QStringLiteral("DPX>DiePadX=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ') + value);
            // Half the present width, read before the centre changes so that the pad keeps its
            // size. Edges at 40 and 60 give 10, and a new centre of 100 puts them at 90 and 110.
            // The absolute value copes with edges stored in either order; afterwards X1 is the
            // smaller.
            const float w = std::fabs(p.X1 - p.X2) / 2;
            p.X = TextToX(s, value);
            p.X1 = p.X - w;
            p.X2 = p.X + w;
        } else {
            ctx.log(QStringLiteral("DPY>DiePadY=") + CommandArg(padName, ArgCase::AsTyped) + QLatin1Char(' ') + value);
            const float h = std::fabs(p.Y1 - p.Y2) / 2;
            p.Y = TextToY(s, value);
            p.Y1 = p.Y - h;
            p.Y2 = p.Y + h;
        }
        geometry = true;
    } else {
        return false;
    }
    // Only a new size or place needs the edges worked out again and the die redrawn; pin, net and
    // type leave the picture alone.
    if (geometry) {
        GetEdges(s);
        ctx.view.drawDieData();
    }
    DieToolController *tools = ctx.get<DieToolController>();
    // Pads sharing exactly this name are marked and shown one after the other, although only the
    // one found was changed. The marks last just for this step: the loop after it clears the
    // selection of all pads, including one made before the command.
    for (int k = 0; k < int(s.Pads.size()); ++k) {
        if (s.Pads[size_t(k)].PadName != padName)
            continue;
        s.Pads[size_t(k)].Selected = QStringLiteral("Y");
        if (tools && tools->host.showPadValues)
            tools->host.showPadValues(k);
    }
    for (DiePad &q : s.Pads)
        q.Selected.clear();
    return true;
}

bool ExecDiePadDelete(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    if (!(cmd.tokens.size() == 1 || cmd.parenTokens.isEmpty()))
        return false;
    // The bare line is a delete of an empty selection: it names no pad, not the one named "".
    if (cmd.tokens.isEmpty()) {
        ctx.log(QStringLiteral("DPD>DiePadDelete="));
        return true;
    }
    const QString name = token(cmd.tokens, 0);
    const int i = findPadByName(ctx.state, name);
    // Matching goes by the found pad's own name, so all pads with exactly that name are removed.
    // It is a copy because the test runs while pads are being taken out of the list.
    const QString padName = i >= 0 ? ctx.state.Pads[size_t(i)].PadName : name;
    // An unknown name is still logged and counts as success; it just removes nothing.
    ctx.log(QStringLiteral("DPD>DiePadDelete=") + CommandArg(name));
    if (i >= 0)
        tools->RemovePads([&](const DiePad &p) { return p.PadName == padName; });
    ctx.view.drawDieData();
    return true;
}

// DPCO (to a place), DPCORX, DPCORY (by a distance): a copy of a pad named by the next number.
bool ExecDiePadCopy(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    ProgramState &s = ctx.state;
    const QString &code = cmd.code;
    const bool place = code == QLatin1String("DPCO");
    if (place ? !(cmd.tokens.size() == 1 || cmd.parenTokens.size() == 2)
              : !(cmd.tokens.size() == 2 || cmd.parenTokens.isEmpty()))
        return false;
    // Any pad name is copied, not only numbers: the copy tool logs the names it copies.
    const int src = findPadByName(s, token(cmd.tokens, 0));
    if (src < 0)
        return false;
    // Index of the new pad, negative when the tool made none, which fails the command.
    int at;
    if (place) {
        const QString x = token(cmd.parenTokens, 0), y = token(cmd.parenTokens, 1);
        if (!numbers({x, y}))
            return false;
        at = tools->CopyPad(src, x, y);
    } else {
        if (!scales(ctx))
            return false;
        const QString value = token(cmd.tokens, 1);
        const DiePad &p = s.Pads[size_t(src)];
        const float offset = TextToNumber(value);
        float x = p.X, y = p.Y;
        QString line;
        if (code == QLatin1String("DPCORX")) {
            x += offset * s.ScaleX;
            line = QStringLiteral("DPCORX>DiePadCopyRelativeX=");
        } else {
            // Picture Y runs against the typed direction: from Y = 100 with ScaleY = 2, an offset
            // of 5 gives 90.
            y -= offset * s.ScaleY;
            line = QStringLiteral("DPCORY>DiePadCopyRelativeY=");
        }
        // The finished log line goes to the tool along with the place, so nothing is logged here.
        at = tools->CopyPadAt(src, x, y, line + CommandArg(p.PadName) + QLatin1Char(' ') + offsetAsUsed(value, offset));
    }
    if (at < 0)
        return false;
    ctx.view.drawDieData();
    return true;
}

bool ExecDiePadCreate(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    if (!(cmd.tokens.isEmpty() || cmd.parenTokens.size() == 4))
        return false;
    const QStringList p{token(cmd.parenTokens, 0), token(cmd.parenTokens, 1), token(cmd.parenTokens, 2),
                        token(cmd.parenTokens, 3)};
    // The last two values are the sizes and must be above zero. Arguments are checked before the
    // scales, so a malformed line fails without the die size message.
    if (!numbers(p) || !(TextToNumber(p[2]) > 0) || !(TextToNumber(p[3]) > 0))
        return false;
    if (!scales(ctx))
        return false;
    if (tools->CreatePad(p[0], p[1], p[2], p[3]) < 0)
        return false;
    ctx.view.drawDieData();
    return true;
}

bool ExecDiePadMove(CommandContext &ctx, const CommandSplit &cmd)
{
    ProgramState &s = ctx.state;
    const QString &code = cmd.code;
    const bool both = code == QLatin1String("DPMR");
    if (both ? !(cmd.tokens.size() == 1 || cmd.parenTokens.size() == 1)
             : !(cmd.tokens.size() == 2 || cmd.parenTokens.isEmpty()))
        return false;
    const QString name = token(cmd.tokens, 0);
    const int i = findPadByName(s, name);
    if (i < 0)
        return false;
    float dx = 0, dy = 0;
    QString line;
    if (both) {
        const QString a = token(cmd.parenTokens, 0), b = token(cmd.parenTokens, 1);
        if (!numbers({a, b}))
            return false;
        dx = TextToNumber(a);
        dy = TextToNumber(b);
        line = QStringLiteral("DPMR>DiePadMoveRelative=") + CommandArg(name) + QStringLiteral(" (") + a + QLatin1Char(':') + b
            + QLatin1Char(')');
    } else {
        const QString v = token(cmd.tokens, 1);
        if (!IsNumberText(v, false))
            return false;
        if (code == QLatin1String("DPMRX")) {
            dx = TextToNumber(v);
            line = QStringLiteral("DPMRX>DiePadMoveRelativeX=") + CommandArg(name) + QLatin1Char(' ') + v;
        } else {
            dy = TextToNumber(v);
            line = QStringLiteral("DPMRY>DiePadMoveRelativeY=") + CommandArg(name) + QLatin1Char(' ') + v;
        }
    }
    // The last check before the pad is touched: a refused move leaves it unchanged and unlogged.
    if (!scales(ctx))
        return false;
    DiePad &p = s.Pads[size_t(i)];
    // Centre and both edges shift by the same amount, which keeps the size. With dx = 5 and ScaleX
    // = 2, X, X1 and X2 each grow by 10; Y is subtracted, as in the relative copy.
    const float mx = dx * s.ScaleX, my = dy * s.ScaleY;
    p.X += mx;
    p.X1 += mx;
    p.X2 += mx;
    p.Y -= my;
    p.Y1 -= my;
    p.Y2 -= my;
    ctx.log(line);
    GetEdges(s);
    ctx.view.drawDieData();
    return true;
}

bool ExecDiePadEdit(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    // The counts must be exact here, because the words and bracketed values are indexed directly
    // below.
    if (!tools || !hasCounts(cmd, 1, 4))
        return false;
    const QStringList &p = cmd.parenTokens;
    if (!numbers(p) || !(TextToNumber(p[2]) > 0) || !(TextToNumber(p[3]) > 0))
        return false;
    if (!scales(ctx))
        return false;
    const int i = findPadByName(ctx.state, cmd.tokens[0]);
    if (i < 0)
        return false;
    if (tools->EditPad(i, p[0], p[1], p[2], p[3]) < 0)
        return false;
    ctx.view.drawDieData();
    return true;
}

// FLIP: the die flipped (Yes, flip chip) or not (No), as the flip leaves it and logs it. A die
// already so is left alone; a flip that cannot be made (no die picture to mirror) fails.
bool ExecFlipDie(CommandContext &ctx, const CommandSplit &cmd)
{
    MainController *mc = ctx.get<MainController>();
    const std::optional<bool> wanted = yesNoArgument(cmd, true);
    if (!mc || !wanted || !mc->actions.flipDie)
        return false;
    // The flip action is not told which state is wanted, so a die already in that state has to be
    // caught before the call.
    if (ctx.state.Technology == *wanted)
        return true;
    mc->actions.flipDie();
    // The action returns nothing that is used here; success is read from the state it leaves.
    return ctx.state.Technology == *wanted;
}

} // namespace

// The copy and move executors treat the last code of their family as the plain else case, so
// another code registered for them would run as the relative Y form. The value executor refuses
// codes it does not know.
void registerDiePadExecutors(ExecutorRegistry &reg)
{
    for (const char *code : {"DPPP", "DPN", "DPT", "DPH", "DPW", "DPX", "DPY"})
        reg.registerExecutor(code, ExecDiePadValue);
    reg.registerExecutor("DPD", ExecDiePadDelete);
    for (const char *code : {"DPCO", "DPCORX", "DPCORY"})
        reg.registerExecutor(code, ExecDiePadCopy);
    reg.registerExecutor("DPCR", ExecDiePadCreate);
    for (const char *code : {"DPMR", "DPMRX", "DPMRY"})
        reg.registerExecutor(code, ExecDiePadMove);
    reg.registerExecutor("DPE", ExecDiePadEdit);
    reg.registerExecutor("FLIP", ExecFlipDie);
}

} // namespace tess
