/*
 * Runs the commands that drive the split ring editor from typed or replayed lines. One executor
 * serves all the codes: it finds and loads the editor, brings its list into line with the
 * program's split rings, then picks a branch by the code and the number of plain tokens. Adding,
 * moving and removing the ticked splits go through the editor's own buttons, and those branches
 * write no log line here; the ones that set values or change the table directly log and redraw
 * themselves. A false result means that the line was refused.
 */
#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "mainwin/MainController.h"
#include "paddialogs/SplitRingController.h"

namespace tess {

namespace {

// Takes the context's own editor first and the main window's second; null when there is neither.
// It loads the editor on each call, so the commands can work on its values before anyone has
// opened it.
SplitRingController *editor(CommandContext &ctx)
{
    SplitRingController *d = ctx.get<SplitRingController>();
    if (!d)
        if (MainController *mc = ctx.get<MainController>())
            d = &mc->splitRing();
    if (d)
        d->load();
    return d;
}

// A number in plain form, as the boxes take it from a command.
QString plain(float v)
{
    return PlainNumber(double(v), 6);
}

void drawSplits(CommandContext &ctx)
{
    ctx.view.drawBackgroundLayer();
    ctx.view.drawDieData();
}

// The order of the branches matters: a line without tokens is settled first, then the forms with
// one token, and what those leave falls through to the forms that take several.
bool ExecSplitRingEditor(CommandContext &ctx, const CommandSplit &cmd)
{
    const QString &code = cmd.code;
    ProgramState &s = ctx.state;
    if (code == QLatin1String("SRE") && !cmd.hasArgs()) {
        MainController *mc = ctx.get<MainController>();
        return mc && mc->DoSplitRingEditor_Click();
    }
    if (code == QLatin1String("SRECANCEL")) {
        SplitRingController *d = ctx.get<SplitRingController>();
        if (!d)
            if (MainController *mc = ctx.get<MainController>())
                d = &mc->splitRing();
        if (!d)
            return false;
        // Loaded first, so that the close acts on a loaded editor even when none was open.
        d->load();
        d->close();
        return true;
    }
    SplitRingController *d = editor(ctx);
    if (!d)
        return false;
    // Another part of the program may have changed the table while the editor was loaded.
    if (d->SplitLst.size() != int(s.SplitRings.size())) {
        // The branches below use an editor row as an index into SplitRings, so both lists must
        // have the same length before they run.
        d->SetTierOptions();
        d->LoadList();
    }
    if (!cmd.parenTokens.isEmpty() && cmd.hasArgs())
        return false;
    const QStringList &t = cmd.tokens;
    // The place in the list is the editor's button number, which is why it starts with an empty
    // text: SREML is 1 and SREMC is 5. Other codes give -1.
    static const QStringList moves{"", "SREML", "SREMU", "SREMR", "SREMD", "SREMC"};
    const int move = int(moves.indexOf(code));

    if (t.isEmpty()) {
        if (code == QLatin1String("SREA")) {
            d->HandleSplitRingButton(0);
            return true;
        }
        if (move > 0) {
            if (!d->AnySplitSelected())
                return false;
            d->HandleSplitRingButton(move);
            return true;
        }
        if (code == QLatin1String("SRER")) {
            if (!d->AnySplitSelected())
                return false;
            d->HandleSplitRingButton(6);
            return true;
        }
        return false;
    }

    if (t.size() == 1) {
        const QString &v = t[0];
        // A quoted empty name ("") is a token too.
        const QChar first = v.isEmpty() ? QChar() : v.at(0);
        // SREMC, at 5, is left out because it takes no step. For the other moves the number
        // becomes the editor's step before the button runs, and it stays set afterwards.
        if (move > 0 && move < 5) {
            if (!numberToken(v) || !d->AnySplitSelected())
                return false;
            d->Stp = plain(TextToNumber(v));
            d->HandleSplitRingButton(move);
            return true;
        }
        if (code == QLatin1String("SRET")) {
            const auto n = numberToken(v, true);
            if (!n || *n < 1 || *n > 4 || !d->TirEnabled[size_t(*n - 1)])
                return false;
            // Tiers count from 1 in the command and from 0 in the editor: tier 3 is stored as 2. A
            // tier that the editor has disabled was refused above.
            d->TirChosen = int(*n) - 1;
            ctx.log(QStringLiteral("SRET>SplitRingEditorTier=") + v);
            if (d->changed)
                d->changed();
            return true;
        }
        if (code == QLatin1String("SRES")) {
            if (!numberToken(v))
                return false;
            d->Stp = plain(TextToNumber(v));
            ctx.log(QStringLiteral("SRES>SplitRingEditorStep=") + d->Stp);
            return true;
        }
        if (code == QLatin1String("SREG")) {
            if (!numberToken(v) || TextToNumber(v) <= 0)
                return false;
            d->SRGap = plain(TextToNumber(v));
            ctx.log(QStringLiteral("SREG>SplitRingEditorGap=") + d->SRGap);
            // Ticked splits take the new gap at once; with none ticked only the editor's own value
            // changes. The number is read back from the text just logged, so the rings hold the
            // same gap as the line says.
            if (d->AnySplitSelected()) {
                for (int i = 0; i < int(d->Ticks.size()) && i < int(s.SplitRings.size()); ++i)
                    if (d->Ticks[size_t(i)])
                        s.SplitRings[size_t(i)].Gap = TextToNumber(d->SRGap);
                drawSplits(ctx);
            }
            return true;
        }
        if (code == QLatin1String("SREE") && QStringLiteral("TLBR").contains(first)) {
            // The letter's place in TLBR is the edge number, so a token starting with L gives 1.
            d->EdgeClick(int(QStringLiteral("TLBR").indexOf(first)));
            return true;
        }
        if (code == QLatin1String("SRELS") && (first == 'A' || first == 'N' || first == 'L')) {
            const int n = int(s.SplitRings.size());
            for (int i = 0; i < n && i < int(d->Ticks.size()); ++i) {
                // L ticks the last split and clears the others: of three splits, only index 2
                // stays on. The editor's tick and the split's Sel are set together because they
                // hold the same choice.
                const bool on = first == 'A' || (first == 'L' && i == n - 1);
                d->Ticks[size_t(i)] = on;
                s.SplitRings[size_t(i)].Sel = on;
            }
            ctx.log(first == 'A'   ? QStringLiteral("SRELS>SplitRingEditorListSelect=ALL")
                    : first == 'N' ? QStringLiteral("SRELS>SplitRingEditorListSelect=None")
                                   : QStringLiteral("SRELS>SplitRingEditorListSelect=Last"));
            drawSplits(ctx);
            if (d->changed)
                d->changed();
            return true;
        }
        if (code == QLatin1String("SRER") && first == 'A') {
            s.SplitRings.clear();
            // Reloaded after the clearing, so that the editor does not keep rows for splits that
            // are gone.
            d->LoadList();
            ctx.log(QStringLiteral("SRER>SplitRingEditorListSelect=All"));
            drawSplits(ctx);
            return true;
        }
    }

    if (code == QLatin1String("SREA")) {
        // Three tokens are tier, edge and gap: "3 L 5" sets TirChosen to 2, clicks edge 1 and sets
        // the gap to 5 before the add. An edge letter outside TLBR leaves the edge as it was. With
        // another count the tokens are not read and the editor's present choices apply.
        if (t.size() == 3) {
            const auto tier = numberToken(t[0], true);
            if (!tier || *tier < 1 || *tier > 4 || !numberToken(t[2]))
                return false;
            d->TirChosen = int(*tier) - 1;
            const QChar e = t[1].isEmpty() ? QChar() : t[1].at(0);
            if (QStringLiteral("TLBR").contains(e))
                d->EdgeClick(int(QStringLiteral("TLBR").indexOf(e)));
            d->SRGap = t[2];
        }
        d->HandleSplitRingButton(0);
        return true;
    }
    if (code == QLatin1String("SRELS") && (t[0].startsWith('Y') || t[0].startsWith('N'))) {
        const bool on = t[0].startsWith('Y');
        // The rows follow the letter (also when written together with it, as "Y1").
        QStringList rows = t.mid(1);
        if (t[0].size() > 1)
            rows.prepend(t[0].mid(1));
        if (rows.isEmpty())
            return false;
        const int n = int(d->Ticks.size());
        for (const QString &r : rows) {
            const auto v = numberToken(r);
            if (!v || *v <= 0 || *v > n)
                return false;
        }
        for (const QString &r : rows) {
            const int i = int(TextToNumber(r)) - 1;
            d->Ticks[size_t(i)] = on;
            s.SplitRings[size_t(i)].Sel = on;
        }
        ctx.log(QStringLiteral("SRELS>SplitRingEditorSeleceList=") + (on ? QStringLiteral("Y ") : QStringLiteral("N "))
                + rows.join(QLatin1Char(':')));
        ctx.view.processEvents();
        drawSplits(ctx);
        if (d->changed)
            d->changed();
        return true;
    }
    if (code == QLatin1String("SRER")) {
        const int n = int(d->Ticks.size());
        // Each number is checked before the table is touched, so one bad number refuses the whole
        // line and removes nothing.
        for (const QString &r : t) {
            const auto v = numberToken(r, true);
            if (!v || *v < 1 || *v > n)
                return false;
        }
        // Rows are marked first and dropped in one pass, because erasing them one by one would
        // shift the numbers still to come. Repeats fall together and the log runs in rising order:
        // "3 1 3" removes two splits and logs 1:3.
        std::vector<bool> removed(size_t(n), false);
        for (const QString &r : t)
            removed[size_t(TextToNumber(r) - 1)] = true;
        QStringList numbers;
        std::vector<RingSplit> kept;
        for (int i = 0; i < n; ++i) {
            if (removed[size_t(i)])
                numbers << QString::number(i + 1);
            else
                kept.push_back(s.SplitRings[size_t(i)]);
        }
        s.SplitRings = kept;
        d->LoadList();
        ctx.log(QStringLiteral("SRER>SplitRingEditorRemove=") + numbers.join(QLatin1Char(':')));
        drawSplits(ctx);
        return true;
    }
    return false;
}

} // namespace

// Executors of the split ring editor's commands.
void registerSplitRingExecutors(ExecutorRegistry &reg)
{
    // A code added here also needs its branch in the executor, which otherwise ends by returning
    // false.
    for (const char *code : {"SRE", "SRET", "SRES", "SREE", "SREG", "SREML", "SREMR", "SREMU", "SREMD", "SREA", "SRER",
                             "SRELS", "SREMC", "SRECANCEL"})
        reg.registerExecutor(code, ExecSplitRingEditor);
}

} // namespace tess
