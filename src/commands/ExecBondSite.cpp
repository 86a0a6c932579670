/*
 * Carries out bond site editor lines by driving the editor's controller instead of its window.
 * ExecBondSiteEditor is the way in: it notes the tab, list and selection, runs RunBondSiteEditor
 * and puts them back if that fails. RunBondSiteEditor opens or cancels the editor itself, and for
 * the two tabs builds a Replay, which picks the action by the first token and the number of
 * tokens. The list PL and ProgramState's Pads run in parallel, index i meaning the same pad in
 * both, so the list must be loaded and synced before a pad is marked.
 */
#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "editors/BondSiteController.h"
#include "mainwin/MainController.h"

#include <QSet>

#include <functional>
#include <optional>

namespace tess {

namespace {

using BC = BondSiteController;

// Finds the controller in the context or, failing that, in the main controller, and returns null
// when there is neither. It also brings the list up to date with the pads, which the methods of
// Replay rely on when they use a list index on Pads.
BC *bondSiteWindow(CommandContext &ctx)
{
    BC *c = ctx.get<BC>();
    if (!c)
        if (MainController *mc = ctx.get<MainController>())
            c = &mc->bondSite();
    if (c) {
        c->load();
        c->SyncList();
    }
    return c;
}

// The replay of the editor on one tab (0 "CBP:SBP" for BSECS, 1 "BDP:SDP" for BSEBS).
struct Replay {
    // These refer to the caller's objects, so a Replay must not outlive the call that builds it.
    CommandContext &ctx;
    const CommandSplit &cmd;
    BC &c;
    int tab;

    ProgramState &s() { return ctx.state; }
    QString head() const { return tab == 0 ? QStringLiteral("BSECS>") : QStringLiteral("BSEBS>"); }
    void log(const QString &rest) { ctx.log(head() + rest); }

    // A selected pad is marked twice, as checked in the list and as Selected in Pads. Both are
    // cleared together, or the list and the drawing would disagree. The current line stays where
    // it is.
    void clearSelection()
    {
        for (int i = 0; i < int(c.PL.size()); ++i) {
            c.PL[size_t(i)].checked = false;
            s().Pads[size_t(i)].Selected.clear();
        }
    }
    // CLEAR: the selection and the strip emptied. It logs the Clear button's line of its tab,
    // which replays as this form: unlogged, a replay would keep the pads selected.
    void clear()
    {
        clearSelection();
        c.Pic.clear();
        c.Changed();
        log(QStringLiteral("BondSiteEditorClear=CLEAR"));
    }
    // Sets both marks of one pad. It neither redraws nor reports a change, so callers can mark
    // many pads and do that once at the end.
    void mark(int i, bool on)
    {
        c.PL[size_t(i)].checked = on;
        s().Pads[size_t(i)].Selected = on ? QStringLiteral("Y") : QString();
    }
    // NoClear[0] is true just for this drawing; ScopedValue then puts its former value back.
    void redrawLightly()
    {
        ScopedValue<bool> nc(s().NoClear[0], true);
        ctx.view.drawDieData();
    }
    void refresh()
    {
        if (tab == 0)
            c.PlLstUD0();
        else
            c.PlLstUD1();
    }
    // Ends a list form: current line, list refresh, redraw, change notice. With rowFirst the
    // refresh already sees the first row as current; without it the refresh works with the row
    // left by the selection, and the first row becomes current afterwards. An empty list has -1 as
    // its current line.
    void finish(bool rowFirst)
    {
        if (rowFirst)
            c.PLCurrent = c.PL.empty() ? -1 : 0;
        refresh();
        if (!rowFirst)
            c.PLCurrent = c.PL.empty() ? -1 : 0;
        redrawLightly();
        c.Changed();
    }
    // A value box set from a number token; the value takes effect with a following Apply.
    bool setBox(int box, const QString &token, const char *line)
    {
        // Refused before the box is touched, so a bad number leaves the old value standing.
        if (!IsNumberText(token, false))
            return false;
        // The formatted text goes both into the box and into the log, so a replay starts from the
        // value the box held, not from the digits first typed.
        c.Dat[size_t(box)] = FormatNumber(TextToNumber(token), s().DiePrecision);
        c.SyncSnapEntries();
        ctx.log(QString::fromLatin1(line) + c.Dat[size_t(box)]);
        c.Changed();
        return true;
    }
    bool useBox(int box, const QString &word, const char *what)
    {
        // Just the first letter counts: "Y" and "Yes" tick the box, "N" and "No" clear it. An
        // empty word matches neither and fails.
        const QString first = CapitalsAsRead(word.left(1));
        if (first != QLatin1String("Y") && first != QLatin1String("N"))
            return false;
        // The line says what the command asked, whatever the read-out after the Apply shows.
        const bool yes = first == QLatin1String("Y");
        c.Chk[size_t(box)] = yes;
        c.Chk_MU(box);
        log(QStringLiteral("BondSiteEditorUse=") + QLatin1String(what) + (yes ? QStringLiteral(" Yes") : QStringLiteral(" No")));
        return true;
    }
    // Presses one of the editor's buttons. The boxes in checkFirst are ticked beforehand, so the
    // handler finds them on even if an earlier line switched them off; the reset forms pass none.
    // The line is logged after the handler, so it follows what the handler itself may write.
    void button(int index, std::initializer_list<int> checkFirst, const QString &line)
    {
        for (int box : checkFirst)
            c.Chk[size_t(box)] = true;
        c.HandleBondSiteButton(index);
        log(line);
    }
    // Sets each listed pad on or off, so it replaces the old selection and needs no clearing
    // first.
    void selectWhere(const std::function<bool(const DiePad &)> &wanted)
    {
        for (int i = 0; i < int(c.PL.size()); ++i)
            mark(i, wanted(s().Pads[size_t(i)]));
    }
    // Gives the index of the first pad of that name, or -1. The first pass wants the exact
    // spelling and the second ignores case, so "a1" finds a pad "a1" even when "A1" stands before
    // it. The optional condition must hold in both passes.
    int firstPad(const QString &name, const std::function<bool(const DiePad &)> &also = {}) const
    {
        const auto &pads = ctx.state.Pads;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < int(pads.size()); ++i) {
                const DiePad &p = pads[size_t(i)];
                const bool named = pass == 0 ? p.PadName == name : p.PadName.compare(name, Qt::CaseInsensitive) == 0;
                if (named && (!also || also(p)))
                    return i;
            }
        return -1;
    }
    // Each named pad added to the selection through the list's Shift release.
    QStringList addNamed(bool baseOnly)
    {
        // Collects the names as typed, one entry for each pad reached: a name two pads share is
        // entered twice, and a name of no pad is left out.
        QStringList names;
        for (int k = 1; k < cmd.tokens.size(); ++k) {
            const int meant = findPadByName(s(), cmd.tokens[k]);
            if (meant < 0)
                continue;
            // The typed name is first resolved to a pad's own spelling; the loop then compares
            // exactly and so reaches all pads of that name.
            const QString name = s().Pads[size_t(meant)].PadName;
            for (int i = 0; i < int(c.PL.size()); ++i) {
                const DiePad &p = s().Pads[size_t(i)];
                if (p.PadName != name || (baseOnly && p.SDPad))
                    continue;
                // The release handler acts on the current line, so this has to be set before each
                // call.
                c.PLCurrent = i;
                c.PL_MU(1);
                names << cmd.tokens[k];
            }
        }
        return names;
    }

    // Runs the forms of one word. An empty result means the word is no form of this tab, which
    // differs from a form that ran and failed.
    std::optional<bool> oneTokenTab0(const QString &t)
    {
        // The word alone counts as Yes and is logged as "SU Yes" or "CU Yes", so its replay comes
        // through the form of two tokens.
        if (t == QLatin1String("SU") || t == QLatin1String("CU"))
            return useBox(t == QLatin1String("SU") ? 0 : 1, QStringLiteral("Y"), t == QLatin1String("SU") ? "SU" : "CU");
        if (t == QLatin1String("ST")) {
            // Boxes 2 to 5 stand for tiers 1 to 4, so ST without numbers clears all four.
            for (int i = 2; i <= 5; ++i)
                c.Chk[size_t(i)] = false;
            log(QStringLiteral("BondSiteEditorTier=ST"));
            c.Changed();
            return true;
        }
        if (t == QLatin1String("SAPPLY"))
            button(3, {0}, QStringLiteral("BondSiteEditorApply=SAPPLY"));
        else if (t == QLatin1String("SRESET"))
            button(4, {}, QStringLiteral("BondSiteEditorReset=SRESET"));
        else if (t == QLatin1String("CAPPLY"))
            button(2, {1}, QStringLiteral("BondSiteEditorApply=CAPPLY"));
        else if (t == QLatin1String("CRESET"))
            button(1, {}, QStringLiteral("BondSiteEditorReset=CRESET"));
        else if (t == QLatin1String("APPLY"))
            button(6, {1, 0}, QStringLiteral("BondSiteEditorApply=") + cmd.args);
        else if (t == QLatin1String("RESET"))
            button(7, {}, QStringLiteral("BondSiteEditorReset=") + cmd.args);
        else if (t == QLatin1String("CLEAR"))
            clear();
        else if (t == QLatin1String("LA") || t == QLatin1String("SLA") || t == QLatin1String("CLA")) {
            clearSelection();
            // LA takes all pads except those of the stacked die that have no tier, SLA the pads
            // that have a tier, and CLA the pads not on the stacked die.
            if (t == QLatin1String("LA"))
                selectWhere([](const DiePad &p) { return !p.SDPad || !p.Tier.isEmpty(); });
            else if (t == QLatin1String("SLA"))
                selectWhere([](const DiePad &p) { return !p.Tier.isEmpty(); });
            else
                selectWhere([](const DiePad &p) { return !p.SDPad; });
            finish(true);
            log(QStringLiteral("BondSiteEditorListAll=") + (t == QLatin1String("CLA") ? cmd.args : t));
        } else if (t == QLatin1String("SL") || t == QLatin1String("SLT") || t == QLatin1String("L")
                   || t == QLatin1String("CL")) {
            // Without names these forms leave nothing selected. They refresh directly instead of
            // through finish, so the current line is not moved to the first row here.
            clearSelection();
            c.PlLstUD0();
            redrawLightly();
            c.Changed();
            log(QStringLiteral("BondSiteEditorList=") + (t == QLatin1String("CL") ? cmd.args : CapitalsAsRead(cmd.args)));
        } else {
            return std::nullopt;
        }
        return true;
    }

    // Reads the second token unchecked, so it must be called with at least two.
    bool manyTokensTab0()
    {
        const QString &t = cmd.tokens[0];
        const QString &v = cmd.tokens[1];
        if (t == QLatin1String("SX"))
            return setBox(0, v, "BSECS>BondSiteEditorSBP_X=SX ");
        if (t == QLatin1String("SY"))
            return setBox(1, v, "BSECS>BondSiteEditorSBP_Y=SY ");
        if (t == QLatin1String("CX"))
            return setBox(2, v, "BSECS>BondSiteEditorCBP_X=CX ");
        if (t == QLatin1String("CY"))
            return setBox(3, v, "BSECS>BondSiteEditorCBP_Y=CY ");
        if (t == QLatin1String("SU") || t == QLatin1String("CU"))
            return useBox(t == QLatin1String("SU") ? 0 : 1, v, t == QLatin1String("SU") ? "SU" : "CU");
        if (t == QLatin1String("ST") || t == QLatin1String("SLT")) {
            // Tier numbers 1 to 4 only: each names a tier box.
            for (int k = 1; k < cmd.tokens.size(); ++k)
                if (cmd.tokens[k].size() != 1 || cmd.tokens[k] < QLatin1String("1") || cmd.tokens[k] > QLatin1String("4"))
                    return false;
            // From here on the tier numbers are known to be good, so a refused line has changed
            // neither boxes nor marks.
            if (t == QLatin1String("SLT"))
                clearSelection();
            for (int i = 2; i <= 5; ++i)
                c.Chk[size_t(i)] = false;
            // The box is the tier number plus one: tier 3 ticks box 4. The boxes were cleared just
            // before, so the line replaces the earlier choice instead of adding to it.
            for (int k = 1; k < cmd.tokens.size(); ++k)
                c.Chk[size_t(cmd.tokens[k].toInt() + 1)] = true;
            // ST stops at the boxes and leaves the selection alone; SLT goes on to select the pads
            // of those tiers.
            if (t == QLatin1String("ST")) {
                log(QStringLiteral("BondSiteEditorTier=") + cmd.args);
                c.Changed();
                return true;
            }
            for (int k = 1; k < cmd.tokens.size(); ++k) {
                // Pads store their tier as text counted from zero, so the token "3" selects the
                // pads whose Tier is "2".
                const QString tier = QString::number(cmd.tokens[k].toInt() - 1);
                for (int i = 0; i < int(c.PL.size()); ++i)
                    if (s().Pads[size_t(i)].Tier == tier)
                        mark(i, true);
            }
            finish(false);
            log(QStringLiteral("BondSiteEditorListTier=") + CapitalsAsRead(cmd.args));
            return true;
        }
        if (t == QLatin1String("SL") || t == QLatin1String("L") || t == QLatin1String("CL")) {
            clearSelection();
            // CL passes over stacked die pads, even where one shares a name with a base pad.
            const bool baseOnly = t == QLatin1String("CL");
            const QStringList names = addNamed(baseOnly);
            finish(!baseOnly);
            log(QStringLiteral("BondSiteEditorList=") + (baseOnly ? cmd.args : t + QLatin1Char(' ') + CommandArgList(names)));
            return true;
        }
        return false;
    }

    // The forms of one word on the stacked die tab. They run without asking whether a stacked die
    // is loaded.
    std::optional<bool> oneTokenTab1(const QString &t)
    {
        if (t == QLatin1String("SU") || t == QLatin1String("BU"))
            return useBox(t == QLatin1String("SU") ? 7 : 6, QStringLiteral("Y"), t == QLatin1String("SU") ? "SU" : "BU");
        if (t == QLatin1String("SAPPLY"))
            button(15, {7}, QStringLiteral("BondSiteEditorApply=SAPPLY"));
        else if (t == QLatin1String("SRESET"))
            button(14, {}, QStringLiteral("BondSiteEditorReset=SRESET"));
        else if (t == QLatin1String("BAPPLY"))
            button(12, {6}, QStringLiteral("BondSiteEditorApply=BAPPLY"));
        else if (t == QLatin1String("BRESET"))
            button(13, {}, QStringLiteral("BondSiteEditorReset=BRESET"));
        else if (t == QLatin1String("APPLY"))
            button(10, {6, 7}, QStringLiteral("BondSiteEditorApply=") + cmd.args);
        else if (t == QLatin1String("RESET"))
            button(9, {}, QStringLiteral("BondSiteEditorReset=") + cmd.args);
        else if (t == QLatin1String("CLEAR"))
            clear();
        else if (t == QLatin1String("SLA") || t == QLatin1String("BLA")) {
            const bool stacked = t == QLatin1String("SLA");
            // The flag chooses which end of the stitches the names come from: the stacked side for
            // SLA, the base side for BLA.
            const QSet<QString> stitched = StitchedPadNames(s(), stacked);
            // The name alone is not enough, since a base pad and a stacked pad can share one; the
            // pad must also be on the wanted die.
            selectWhere([&](const DiePad &p) { return p.SDPad == stacked && stitched.contains(p.PadName); });
            finish(false);
            log(QStringLiteral("BondSiteEditorListAll=") + (stacked ? t : cmd.args));
        } else if (t == QLatin1String("SL") || t == QLatin1String("L") || t == QLatin1String("BL")) {
            clearSelection();
            c.PlLstUD1();
            redrawLightly();
            c.Changed();
            log(QStringLiteral("BondSiteEditorList=") + (t == QLatin1String("BL") ? cmd.args : CapitalsAsRead(cmd.args)));
        } else {
            return std::nullopt;
        }
        return true;
    }

    // Handles the forms with a value or names on this tab. The caller lets it run just when a
    // stacked die file is set.
    bool stackedTab()
    {
        const QString &t = cmd.tokens[0];
        // A line of one word can also arrive here, so a missing second token is read as an empty
        // string.
        const QString v = cmd.tokens.value(1);
        if (t == QLatin1String("BX"))
            return setBox(4, v, "BSEBS>BondSiteEditorBDP_X=BX ");
        if (t == QLatin1String("BY"))
            return setBox(5, v, "BSEBS>BondSiteEditorBDP_Y=BY ");
        if (t == QLatin1String("SX"))
            return setBox(7, v, "BSEBS>BondSiteEditorSDP_X=SX ");
        if (t == QLatin1String("SY"))
            return setBox(6, v, "BSEBS>BondSiteEditorSDP_Y=SY ");
        if (t == QLatin1String("BU") || t == QLatin1String("SU"))
            return useBox(t == QLatin1String("BU") ? 6 : 7, v, t == QLatin1String("BU") ? "BU" : "SU");
        if (t == QLatin1String("L")) {
            clearSelection();
            addNamed(false);
            c.PL_MU(1);
            finish(false);
            log(QStringLiteral("BondSiteEditorList=") + cmd.args);
            return true;
        }
        // Both forms select through the stitches and mark the pad at the Name1 end. SL compares
        // the typed name with Name1, BL with Name2. With a stitch from "S1" to "7", "SL S1" and
        // "BL 7" both mark pad S1.
        if (t == QLatin1String("SL") || t == QLatin1String("BL")) {
            clearSelection();
            const bool byStacked = t == QLatin1String("SL");
            QStringList names;
            int last = -1;
            for (int k = 1; k < cmd.tokens.size(); ++k) {
                const QString &name = cmd.tokens[k];
                int pick = -1;
                // A stitch of that very spelling first, then one equal regardless of case.
                for (int pass = 0; pass < 2 && pick < 0; ++pass)
                    for (const NamePair &st : s().Stitches) {
                        const QString &end = byStacked ? st.Name1 : st.Name2;
                        if (pass == 0 ? end != name : end.compare(name, Qt::CaseInsensitive) != 0)
                            continue;
                        // A stitch whose pad cannot be found is passed over and the search goes on
                        // with the next one.
                        pick = firstPad(byStacked ? name : st.Name1);
                        if (pick >= 0)
                            break;
                    }
                // SL also accepts a stacked pad without a stitch, provided it has a tier. BL has
                // no such second way, because without a stitch nothing leads from the base name to
                // a stacked pad.
                if (pick < 0 && byStacked)
                    pick = firstPad(name, [](const DiePad &p) { return p.SDPad && !p.Tier.isEmpty(); });
                if (pick < 0)
                    continue;
                mark(pick, true);
                names << name;
                last = pick;
            }
            // The old selection is already cleared at this point; ExecBondSiteEditor restores it
            // when this returns false.
            if (names.isEmpty())
                return false;
            c.PLCurrent = last; // the release works on a selected line
            c.PL_MU(1);
            finish(false);
            log(QStringLiteral("BondSiteEditorList=") + t + QLatin1Char(' ') + CommandArgList(names));
            return true;
        }
        return false;
    }
};

// Picks the action by command code. It may load the editor, switch its tab or clear marks before
// it finds that a line is no good, so it must be called through ExecBondSiteEditor, which undoes
// that.
bool RunBondSiteEditor(CommandContext &ctx, const CommandSplit &cmd)
{
    const QString &code = cmd.code;
    if (code == QLatin1String("BSE")) {
        if (cmd.hasArgs())
            return false;
        MainController *mc = ctx.get<MainController>();
        if (!mc || !mc->toolAvailable(mc->bondSite()))
            return false;
        mc->bondSite().show(true);
        ctx.log(QStringLiteral("BSE>BondSiteEditor"));
        return true;
    }
    if (code == QLatin1String("BSECANCEL")) {
        if (cmd.hasArgs())
            return false;
        // Looked up directly and not through bondSiteWindow, which would load the list just to
        // close the editor again. Without a controller the drawing is still renewed and the line
        // still logged.
        BC *c = ctx.get<BC>();
        if (!c)
            if (MainController *mc = ctx.get<MainController>())
                c = &mc->bondSite();
        if (c)
            c->close();
        // Lets pending window events be handled before the drawing is renewed.
        ctx.view.processEvents();
        {
            ScopedValue<bool> nc(ctx.state.NoClear[0], true);
            ctx.view.drawDieData();
        }
        ctx.log(QStringLiteral("BSECANCEL>BondSiteEditorCancel"));
        return true;
    }
    BC *c = bondSiteWindow(ctx);
    if (!c)
        return false;
    const int tab = code == QLatin1String("BSECS") ? 0 : 1;
    // Set before the arguments are checked, because the handlers called below work on the
    // controller's present tab.
    c->APT = tab;
    if (!cmd.parenTokens.isEmpty())
        return false;
    Replay r{ctx, cmd, *c, tab};
    const int n = int(cmd.tokens.size());
    if (n == 0) {
        // The BDP:SDP tab turns back without a stacked die: the line did nothing and fails.
        c->APT_MU();
        return c->APT == tab;
    }
    // An unknown single word fails on this tab, as no other form takes one.
    if (tab == 0)
        return n == 1 ? r.oneTokenTab0(cmd.tokens[0]).value_or(false) : r.manyTokensTab0();
    // Here an unknown single word is not yet a failure: it goes on to the stacked die forms below.
    if (n == 1)
        if (const auto done = r.oneTokenTab1(cmd.tokens[0]))
            return *done;
    // "SU Yes" and "BU Yes" are also the lines the one-word forms write, which work without a
    // stacked die: their replay must too.
    const QString &first = cmd.tokens[0];
    if (n == 2 && (first == QLatin1String("SU") || first == QLatin1String("BU")))
        return r.useBox(first == QLatin1String("BU") ? 6 : 7, cmd.tokens[1], first == QLatin1String("BU") ? "BU" : "SU");
    // The remaining forms need a stacked die, so an empty file name refuses them before a box or a
    // mark is changed.
    return !ctx.state.SD_FileName.isEmpty() && r.stackedTab();
}

// A line that fails logs nothing, so it leaves the editor and the selection as it found them:
// loaded by the failing line, the editor's list would hold the pads selected then, where a
// replay loads it later; a list form that found no name has cleared the selection already.
bool ExecBondSiteEditor(CommandContext &ctx, const CommandSplit &cmd)
{
    // Found without loading it, so that the state noted below is the one from before the command.
    BC *c = ctx.get<BC>();
    if (!c)
        if (MainController *mc = ctx.get<MainController>())
            c = &mc->bondSite();
    const bool wasLoaded = c && c->loaded;
    const int tab = c ? c->APT : 0;
    // A full copy, because a load or a sync during the run can change the controller's own list.
    const std::vector<BondSiteLine> list = c ? c->PL : std::vector<BondSiteLine>{};
    const int current = c ? c->PLCurrent : -1;
    const std::vector<QString> selected = selectionMarks(ctx.state);
    const bool ok = RunBondSiteEditor(ctx, cmd);
    // Success keeps the new state. Without a controller no form can have reached a pad, so there
    // is nothing to put back.
    if (ok || !c)
        return ok;
    if (c->loaded && !wasLoaded) {
        // The log is held while the editor closes, so undoing a failed line does not add a line of
        // its own.
        ScopedValue<bool> quiet(ctx.state.LogHeld, true);
        c->close();
    } else if (c->loaded) {
        // The list goes back as it was, also when the failing line refilled it for pads made
        // since: the next line syncs it then, with the marks of its own time, as a replay does.
        c->APT = tab;
        c->PL = list;
        c->PLCurrent = current;
        c->Changed();
    }
    // Needed in both cases, and done last so that the noted marks stand whatever closing the
    // editor or reporting the change did to them.
    restoreSelectionMarks(ctx.state, selected);
    return ok;
}

} // namespace

// Executors of the bond site editor commands: they set the editor's boxes, list and tab and call
// its handlers, and log their own line besides the lines those handlers write.
void registerBondSiteExecutors(ExecutorRegistry &reg)
{
    // All four codes go through the wrapper, so a refused open or cancel is undone in the same way
    // as a refused tab line.
    for (const char *code : {"BSE", "BSECS", "BSEBS", "BSECANCEL"})
        reg.registerExecutor(code, ExecBondSiteEditor);
}

} // namespace tess
