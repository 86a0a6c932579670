#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace tess {

namespace {

enum class Mode { Replace, Add, Toggle };

Mode modeOf(const CommandSplit &cmd)
{
    if (cmd.tokens.isEmpty() || cmd.tokens[0].isEmpty())
        return Mode::Replace;
    const QChar c = CapitalAsRead(cmd.tokens[0][0]);
    if (c == QLatin1Char('S') || c == QLatin1Char('+'))
        return Mode::Add;
    if (c == QLatin1Char('C') || c == QLatin1Char('-'))
        return Mode::Toggle;
    return Mode::Replace;
}

// The pads the name tokens mean (as findPadByName matches a name: every pad of that name).
QSet<QString> namedPads(const ProgramState &s, const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names)
        if (const int i = findPadByName(s, n); i >= 0)
            out.insert(s.Pads[size_t(i)].PadName);
    return out;
}

bool ExecBlockSelect(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    ProgramState &s = ctx.state;
    const Mode mode = modeOf(cmd);
    if (!cmd.parenTokens.isEmpty() || cmd.tokens.size() < 2) {
        if (cmd.parenTokens.size() != 4)
            return false;
        const QStringList &p = cmd.parenTokens;
        if (mode != Mode::Replace)
            for (const QString &t : p)
                if (!IsNumberText(t, false))
                    return false;
        s.BandX1 = TextToX(s, p[0]);
        s.BandY1 = TextToY(s, p[1]);
        s.BandX2 = TextToX(s, p[2]);
        s.BandY2 = TextToY(s, p[3]);
        if (mode == Mode::Replace) {
            for (DiePad &pad : s.Pads)
                pad.Selected.clear();
            {
                ScopedValue<bool> code(s.CalledByCode, true);
                tools->BandSelect(1);
            }
            // Without a scale the corners have no user text: the line keeps them as typed,
            // which a replay turns into the same band.
            const CoordFrame f = CoordFrame::of(s);
            const bool scaled = f.hasScaleX() && f.hasScaleY();
            auto corner = [&](int k, const QString &text) { return scaled ? text : p[k]; };
            ctx.log(QStringLiteral("BS>BlockSelect=(") + corner(0, XToText(f, s.BandX1)) + QLatin1Char(':')
                    + corner(1, YToText(f, s.BandY1)) + QStringLiteral(") (") + corner(2, XToText(f, s.BandX2))
                    + QLatin1Char(':') + corner(3, YToText(f, s.BandY2)) + QLatin1Char(')'));
        } else {
            const std::vector<int> blockBefore = tools->BlockPads;
            std::vector<bool> before(s.Pads.size());
            for (size_t i = 0; i < s.Pads.size(); ++i)
                before[i] = !s.Pads[i].Selected.isEmpty();
            {
                ScopedValue<bool> code(s.CalledByCode, true);
                tools->BandSelect(mode == Mode::Add ? 1 : 2);
            }
            bool changed = false;
            for (size_t i = 0; i < s.Pads.size() && !changed; ++i)
                changed = before[i] != !s.Pads[i].Selected.isEmpty();
            // A band that changes no selection logs nothing: without a scale its corners have
            // no text, and its line would not read back.
            if (!changed) {
                tools->BlockPads = blockBefore;
                return false;
            }
            const CoordFrame f = CoordFrame::of(s);
            ctx.log((mode == Mode::Add ? QStringLiteral("BS>BlockSelect=Shift (") : QStringLiteral("BS>BlockSelect=Ctrl ("))
                    + XToText(f, s.BandX1) + QLatin1Char(':') + YToText(f, s.BandY1) + QStringLiteral(") (")
                    + XToText(f, s.BandX2) + QLatin1Char(':') + YToText(f, s.BandY2) + QLatin1Char(')'));
        }
    } else if (mode == Mode::Replace) {
        // The lines give the names as typed, those that match no pad too: a line of the
        // matched names alone can hold one name or none, which a replay reads as a window
        // select without its window, or begin with a name a replay reads as Shift or Ctrl.
        const QSet<QString> names = namedPads(s, cmd.tokens);
        for (DiePad &pad : s.Pads)
            pad.Selected = names.contains(pad.PadName) ? QStringLiteral("Y") : QString();
        ctx.log(QStringLiteral("BS>BlockSelect=") + CommandArgList(cmd.tokens));
        ctx.view.drawDieData();
    } else {
        const QStringList given = cmd.tokens.mid(1);
        const QSet<QString> names = namedPads(s, given);
        for (DiePad &pad : s.Pads) {
            if (!names.contains(pad.PadName))
                continue;
            if (mode == Mode::Add)
                pad.Selected = QStringLiteral("Y");
            else
                pad.Selected = pad.Selected.isEmpty() ? QStringLiteral("Y") : QString();
        }
        ctx.log((mode == Mode::Add ? QStringLiteral("BS>BlockSelect=Shift ") : QStringLiteral("BS>BlockSelect=CTRL "))
                + CommandArgList(given));
        ctx.view.drawDieData();
    }
    tools->TakeSelectionAsBlock();
    return true;
}

// BDPM, BDPMX, BDPMY (die pads) and BWBPM, BWBPMX, BWBPMY (bond pads).
bool ExecBlockMove(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    ProgramState &s = ctx.state;
    const QString &code = cmd.code;
    const bool bond = code.startsWith(QLatin1String("BW"));
    const QString base = bond ? QStringLiteral("BWBPM") : QStringLiteral("BDPM");
    const QString suffix = code.mid(base.size()); // "", "X" or "Y"
    QString dx = QStringLiteral("0"), dy = QStringLiteral("0");
    QStringList names;
    if (suffix.isEmpty()) {
        if (cmd.parenTokens.size() != 2 || !IsNumberText(cmd.parenTokens[0], false)
            || !IsNumberText(cmd.parenTokens[1], false))
            return false;
        dx = cmd.parenTokens[0];
        dy = cmd.parenTokens[1];
        names = cmd.tokens;
    } else {
        if (cmd.tokens.isEmpty() || !IsNumberText(cmd.tokens[0], false))
            return false;
        (suffix == QLatin1String("X") ? dx : dy) = cmd.tokens[0];
        names = cmd.tokens.mid(1);
    }
    if (s.ScaleX == 0 || s.ScaleY == 0) {
        ctx.prompter.message(QStringLiteral("Enter Die Size Information"), QStringLiteral("Die Size Error"),
                             MsgIcon::Information);
        return false;
    }
    // A move of no pad changes nothing and logs nothing: its line would carry no names, and
    // a replay would move whatever is selected then.
    if (!names.isEmpty() && !anyPadNamed(s, names))
        return false;
    if (!names.isEmpty())
        markNamedPads(s, names);
    if (std::none_of(s.Pads.begin(), s.Pads.end(), [](const DiePad &p) { return !p.Selected.isEmpty(); }))
        return false;
    const float mx = PictureDistance(dx, s.ScaleX);
    const float my = -PictureDistance(dy, s.ScaleY);
    if (bond)
        tools->MoveSelectedBondPads(mx, my);
    else
        tools->MoveSelectedDiePads(mx, my);
    QStringList moved;
    for (const DiePad &p : s.Pads)
        if (!p.Selected.isEmpty())
            moved << p.PadName;
    // A name a pad left in place shares (a manual renumbering under way gives two pads one
    // number) would move that pad too on replay: the line then names none and moves the
    // selection, which the lines before it rebuilt.
    const QSet<QString> movedNames(moved.begin(), moved.end());
    for (const DiePad &p : s.Pads)
        if (p.Selected.isEmpty() && movedNames.contains(p.PadName)) {
            moved.clear();
            break;
        }
    const QString longName = bond ? QStringLiteral("BlockWBPMove") : QStringLiteral("BlockDiePadMove");
    QString line;
    if (suffix.isEmpty())
        line = code + QLatin1Char('>') + longName + QStringLiteral("=(") + dx + QLatin1Char(':') + dy + QStringLiteral(") ");
    else
        line = code + QLatin1Char('>') + longName + suffix + QLatin1Char('=') + cmd.tokens[0] + QLatin1Char(' ');
    ctx.log(moved.isEmpty() ? line.trimmed() : line + CommandArgList(moved));
    ctx.view.drawDieData();
    tools->TakeSelectionAsBlock();
    return true;
}

bool ExecBlockDiePadDelete(CommandContext &ctx, const CommandSplit &cmd)
{
    DieToolController *tools = ctx.get<DieToolController>();
    if (!tools)
        return false;
    // Names of no pad delete nothing and fail: the bare line a replay would get deletes
    // whatever is selected then.
    if (!cmd.tokens.isEmpty() && !anyPadNamed(ctx.state, cmd.tokens))
        return false;
    if (!cmd.tokens.isEmpty())
        markNamedPads(ctx.state, cmd.tokens);
    const QStringList gone = tools->RemovePads([](const DiePad &p) { return !p.Selected.isEmpty(); });
    // A deleted name a kept pad shares (a stacked-die pad, a renumbering under way) would
    // delete that pad too on replay: the line then names none and deletes the selection,
    // which the lines before it rebuilt.
    ctx.log(gone.isEmpty() || tools->NameLeftBehind(gone)
                ? QStringLiteral("BDPD>BlockDiePadDelete")
                : QStringLiteral("BDPD>BlockDiePadDelete=") + CommandArgList(gone));
    ctx.view.drawDieData();
    return true;
}

} // namespace

void registerBlockSelectExecutors(ExecutorRegistry &reg)
{
    reg.registerExecutor("BS", ExecBlockSelect);
    for (const char *code : {"BDPM", "BDPMX", "BDPMY", "BWBPM", "BWBPMX", "BWBPMY"})
        reg.registerExecutor(code, ExecBlockMove);
    reg.registerExecutor("BDPD", ExecBlockDiePadDelete);
}

} // namespace tess
