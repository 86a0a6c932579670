/*
 * Runs the command lines of stacked-die work, from opening the editor to moving the die, stitching
 * pads and reading or writing stitch files. One dispatcher takes the codes registered at the
 * bottom and picks a branch by comparing the code. Opening, closing and the direct stitch edits
 * come first and don't need the editor loaded; the later branches load its controller, put the
 * line's values into its fields and then call its handlers. Both routes share the program state,
 * where the pads and the stitch list live. A false result means the line was refused or its
 * handler failed.
 */
#include "commands/CommandContext.h"
#include "commands/CommandFiles.h"
#include "commands/CommandTable.h"
#include "commands/ExecutorHelpers.h"
#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/HeldPreset.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "editing/DieTools.h"
#include "editors/StackedController.h"
#include "editors/StackedDie.h"
#include "mainwin/MainController.h"

#include <QHash>

#include <algorithm>

namespace tess {

namespace {

using SC = StackedController;

// The Stacked Device Editor's controller, loaded (hidden) when it is not loaded yet.
SC *stackedWindow(CommandContext &ctx)
{
    SC *c = ctx.get<SC>();
    if (!c)
        if (MainController *mc = ctx.get<MainController>())
            c = &mc->stacked();
    if (c)
        c->load();
    return c;
}

// A step value into the step box, in the precision format; false when it is no number.
bool setStep(CommandContext &ctx, SC &c, const QString &token)
{
    const auto v = numberToken(token);
    if (!v)
        return false;
    c.Stp = FormatNumber(*v, ctx.state.DiePrecision);
    return true;
}

// Returns a reference to one table built on first use. ExecStackedDevice compares an iterator from
// one call with the end from another, which is valid only because both calls give the same hash.
const QHash<QString, int> &moveButtons()
{
    static const QHash<QString, int> m = {
        {"SDML", SC::Left},      {"SDMU", SC::Up},       {"SDMR", SC::Right},        {"SDMD", SC::Down},
        {"SDMUL", SC::UpLeft},   {"SDMUR", SC::UpRight}, {"SDMDR", SC::DownRight},   {"SDMDL", SC::DownLeft},
        {"SDMC", SC::Centre},    {"SDCCW", SC::RotateCCW}, {"SDCW", SC::RotateCW},   {"SDR", SC::Remove},
        {"SDPROP", SC::Properties},
    };
    return m;
}

// The last pad of a name (exact first, else without regard to case); -1 when none.
int lastPadNamed(const ProgramState &s, const QString &name)
{
    // Pass 0 looks for the exact spelling and pass 1 ignores case, both from the back. With pads
    // a1, A1, A1 in that order, "A1" gives 2, while "a1" gives 0 although later pads match it
    // loosely.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = int(s.Pads.size()) - 1; i >= 0; --i)
            if (pass == 0 ? s.Pads[size_t(i)].PadName == name
                          : s.Pads[size_t(i)].PadName.compare(name, Qt::CaseInsensitive) == 0)
                return i;
    return -1;
}

// A pad with no stitches refuses the line before the redraw and the log, so only a deletion that
// happened is recorded.
bool deleteStitch(CommandContext &ctx, const QString &pad)
{
    if (DeleteStitchesOf(ctx.state, pad) == 0)
        return false;
    ctx.view.drawDieData();
    ctx.log(QStringLiteral("SDDS>StackDeviceDeleteStitch=") + CommandArg(pad));
    return true;
}

bool makeStitch(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 2, 0))
        return false;
    const std::optional<NamePair> st = StitchPads(ctx.state).stitch(cmd.tokens[0], cmd.tokens[1]);
    if (!st)
        return false;
    ctx.state.Stitches.push_back(*st);
    ctx.view.drawDieData();
    // The names logged are those of the stored pair, not the words typed, so the line matches what
    // went into the list.
    ctx.log(QStringLiteral("SDSTCH>StackDeviceStitch=") + CommandArg(st->Name1) + QLatin1Char(':') + CommandArg(st->Name2));
    return true;
}

// Renames one end of one stitch from the first pad to the second. A first walk finds which side
// the old name is on, the new pad must belong to that same die, and a second walk makes the
// change.
bool moveStitchEnd(CommandContext &ctx, const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 2, 0))
        return false;
    ProgramState &s = ctx.state;
    const QString &a = cmd.tokens[0], &b = cmd.tokens[1];
    // An end of that very spelling first; only when no stitch has one, an end equal to it
    // regardless of case.
    const bool exact = std::any_of(s.Stitches.begin(), s.Stitches.end(),
                                   [&](const NamePair &st) { return st.Name1 == a || st.Name2 == a; });
    const auto names = [&](const QString &end) {
        return exact ? end == a : end.compare(a, Qt::CaseInsensitive) == 0;
    };
    // There is no break in this loop, so later matches overwrite earlier ones. With stitches (P,
    // Q) and then (R, P), the name P first gives 1 and ends as 2. A stitch with the name at both
    // ends counts as 2, since Name2 is tested first.
    int endA = 0; // 1 stacked-die end, 2 base-die end; the last stitch naming a decides
    for (const NamePair &st : s.Stitches) {
        if (names(st.Name2))
            endA = 2;
        else if (names(st.Name1))
            endA = 1;
    }
    const int pb = lastPadNamed(s, b);
    // A stacked-die end may move only to a pad with SDPad set, and a base-die end only to one
    // without it. The pb test must stay ahead of the index.
    if (endA == 0 || pb < 0 || (endA == 1) != s.Pads[size_t(pb)].SDPad)
        return false;
    const QString newName = s.Pads[size_t(pb)].PadName;
    for (NamePair &st : s.Stitches) {
        QString &end = endA == 1 ? st.Name1 : st.Name2;
        if (names(end)) {
            // Logged before the assignment because end refers to the stitch's own name, and the
            // old name would be gone afterwards. Only the first stitch matching on the chosen side
            // changes.
            ctx.log(QStringLiteral("SDMS>StackDeviceMoveStitch=") + CommandArg(end) + QLatin1Char(':') + CommandArg(newName));
            end = newName;
            break;
        }
    }
    ctx.view.drawDieData();
    return true;
}

// SDSSF and SDLSF: the named file, or the project's stitch file beside it.
bool stitchFile(CommandContext &ctx, SC &c, const CommandSplit &cmd, bool load)
{
    ProgramState &s = ctx.state;
    bool exact = false;
    const std::optional<QString> given = cmd.args.isEmpty() ? QString() : CommandFileName(cmd.args, &exact);
    if (!given)
        return false;
    QString name = *given;
    if (name.isEmpty()) {
        if (s.CurrentProjectFile.size() < 3)
            return false; // a design never saved has no stitch file of its own
        // Swaps the last three characters for the new extension and keeps the dot: "abc.xyz"
        // becomes "abc.stch". The size test above keeps the length from going negative.
        name = s.CurrentProjectFile.left(s.CurrentProjectFile.size() - 3) + QStringLiteral("stch");
    }
    const QString path = ResolveCommandFileName(s, name, exact ? QString() : QStringLiteral(".stch"));
    // Only a load needs the file to exist already; a save may create it.
    if (!CommandFileUsable(ctx, name, path) || (load && !FileExists(path)))
        return false;
    c.FilnFileName = path;
    // This has to be a named local, so that it lives until the load or save below has returned.
    HeldPreset fromCommand(s, &ProgramState::FileFromCommand);
    return load ? c.LoadStch() : c.SaveStch();
}

bool selectPin(SC &c, int list, const CommandSplit &cmd)
{
    if (!hasCounts(cmd, 1, 0))
        return false;
    // Synced before the search, because the row found is an index into the list as it then stands.
    c.SyncPins();
    const auto &lines = c.Pins[size_t(list)];
    const int row = findNameIndex(int(lines.size()), [&](int i) -> const QString & { return lines[size_t(i)].text; },
                                  cmd.tokens[0]);
    if (row < 0)
        return false;
    // The row is set before the call, as the handler is passed only the list number.
    c.PinsCurrent[size_t(list)] = row;
    c.Pins_MU(list);
    return true;
}

int tickedCount(const SC &c, int list)
{
    int n = 0;
    for (const PinLine &l : c.Pins[size_t(list)])
        n += l.ticked ? 1 : 0;
    return n;
}

bool ExecStackedDevice(CommandContext &ctx, const CommandSplit &cmd)
{
    const QString &code = cmd.code;
    // A file name may hold parentheses: the file lines read their whole argument as the name.
    const bool fileLine = code == QLatin1String("SDL") || code == QLatin1String("SDSSF") || code == QLatin1String("SDLSF");
    if (!cmd.parenTokens.isEmpty() && !fileLine)
        return false;
    if (code == QLatin1String("SDE")) {
        if (cmd.hasArgs())
            return false;
        MainController *mc = ctx.get<MainController>();
        if (!mc || !mc->toolAvailable(mc->stacked()))
            return false;
        mc->stacked().show(true);
        ctx.log(QStringLiteral("SDE>StackedDeviceEditor"));
        return true;
    }
    if (code == QLatin1String("SDCANCEL")) {
        if (cmd.hasArgs())
            return false;
        // Looks the controller up without stackedWindow, so nothing is loaded just to be closed.
        // With no controller the line still succeeds.
        if (SC *c = ctx.get<SC>() ? ctx.get<SC>() : (ctx.get<MainController>() ? &ctx.get<MainController>()->stacked() : nullptr))
            c->close();
        return true;
    }
    if (code == QLatin1String("SDDS"))
        return hasCounts(cmd, 1, 0) && deleteStitch(ctx, cmd.tokens[0]);
    if (code == QLatin1String("SDSTCH"))
        return makeStitch(ctx, cmd);
    if (code == QLatin1String("SDMS"))
        return moveStitchEnd(ctx, cmd);

    SC *c = stackedWindow(ctx);
    if (!c)
        return false;
    const int n = int(cmd.tokens.size());
    const auto button = moveButtons().constFind(code);
    if (button != moveButtons().constEnd()) {
        // Moves and rotations accept an optional step: SDML with 5 puts 5 in the box first, SDML
        // alone uses the box as it is, and SDMC with 5 is refused.
        const bool takesStep = code != QLatin1String("SDMC") && code != QLatin1String("SDR")
                               && code != QLatin1String("SDPROP");
        // Taken before setStep overwrites the box; it is both handed to the button handler and
        // used to undo a failed press. A token that is no number needs no undo, since setStep then
        // writes nothing.
        const QString before = c->Stp;
        if (n == 1 && takesStep) {
            if (!setStep(ctx, *c, cmd.tokens[0]))
                return false;
        } else if (n != 0) {
            return false;
        }
        if (c->HandleStackedDeviceButton(*button, before))
            return true;
        // A press that failed logged nothing: its step leaves the box too, or a key's line
        // moving by the box's step would move by it in the session only.
        c->Stp = before;
        c->Changed();
        return false;
    }
    if (code == QLatin1String("SDPNP") || code == QLatin1String("SDP2P")) {
        const auto yes = yesNoArgument(cmd, true);
        if (!yes)
            return false;
        if (code == QLatin1String("SDPNP")) {
            // The flag is written before its handler runs, so the handler sees the new choice.
            c->PandP = *yes;
            c->PandP_MU();
        } else {
            c->Stch = *yes;
            c->Stch_MU();
        }
        return true;
    }
    if (code == QLatin1String("SDIB") || code == QLatin1String("SDIA")) {
        if (n != 0)
            return false;
        c->B4_Click(code == QLatin1String("SDIB") ? 0 : 1);
        return true;
    }
    if (code == QLatin1String("SDX")) {
        c->SyncPins();
        // Needs at least one of the two modes on and exactly one ticked pin in each list; none or
        // two in either list refuses the line.
        if (n != 0 || !(c->Stch || c->PandP) || tickedCount(*c, 0) != 1 || tickedCount(*c, 1) != 1)
            return false;
        return c->HandleStackedDeviceButton(SC::Execute);
    }
    if (code == QLatin1String("SDS")) {
        // The count is tested first, so tokens[0] is not read from an empty list.
        if (n != 1 || !setStep(ctx, *c, cmd.tokens[0]))
            return false;
        c->TD = c->Stp;
        ctx.log(QStringLiteral("SDS>StackDeviceStep=") + c->Stp);
        return true;
    }
    if (code == QLatin1String("SDL")) {
        bool exact = false;
        const std::optional<QString> name = CommandFileName(cmd.args, &exact);
        if (!name)
            return false;
        const QString path = ResolveCommandFileName(ctx.state, *name, exact ? QString() : QStringLiteral(".kld"));
        // The checks come before the two file fields are written, so a refused line leaves them as
        // they were.
        if (!CommandFileUsable(ctx, *name, path) || !ReadyToRead(ctx.prompter, {path}) || !FileExists(path))
            return false;
        c->FilePath0 = FileNameOnly(*name);
        c->FilnFileName = path;
        HeldPreset fromCommand(ctx.state, &ProgramState::FileFromCommand);
        return c->HandleStackedDeviceButton(SC::Browse);
    }
    if (code == QLatin1String("SDSSF") || code == QLatin1String("SDLSF"))
        return stitchFile(ctx, *c, cmd, code == QLatin1String("SDLSF"));
    if (code == QLatin1String("SDSL1") || code == QLatin1String("SDSL2"))
        return selectPin(*c, code == QLatin1String("SDSL1") ? 0 : 1, cmd);
    // Reached by a code that is registered but has no branch, after the editor has already been
    // loaded.
    return false;
}

} // namespace

// Executors of the stacked device editor commands: each sets the editor's controls and presses
// the button or calls the handler the user would, so the handler writes the line; the stitch
// edits change the stitch list themselves and log their own line.
void registerStackedExecutors(ExecutorRegistry &reg)
{
    // A code added here also needs a branch in ExecStackedDevice or an entry in moveButtons, or
    // its line will fail.
    for (const char *code : {"SDE", "SDL", "SDR", "SDS", "SDCW", "SDCCW", "SDIB", "SDIA", "SDX", "SDPNP", "SDP2P",
                             "SDSSF", "SDLSF", "SDPROP", "SDSL1", "SDSL2", "SDML", "SDMR", "SDMD", "SDMU", "SDMUR",
                             "SDMUL", "SDMDR", "SDMDL", "SDMC", "SDDS", "SDMS", "SDSTCH", "SDCANCEL"})
        reg.registerExecutor(code, ExecStackedDevice);
}

} // namespace tess
