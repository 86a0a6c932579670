#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecNetList.h"
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/ViewHooks.h"
#include "properties/PropController.h"
#include "core/TextHelpers.h"
#include "dieattach/AttachController.h"
#include "mainwin/MainController.h"

namespace tess {

namespace {

// DIW, DIH, DIT, DIBB: the die data box of the Properties window gets the value and commits it
// at once, so the line the window logs is what the design holds (no focus change is needed).
Executor dieInfo(int box)
{
    return [box](CommandContext &ctx, const CommandSplit &cmd) {
        // The back bias is a name: kept as typed, blanks and case included.
        const QString value = box == 3 ? cmd.args : cmd.tokens.value(0);
        if (box < 3 && cmd.tokens.size() != 1)
            return false;
        if (box < 3) {
            const auto value = numberToken(cmd.tokens[0]);
            if (!value || !(*value > 0))
                return false;
        }
        PropController *p = ctx.get<PropController>();
        if (!p)
            return false;
        p->DD[size_t(box)] = value;
        if (!p->commitBox(PropBox::DD, box, value))
            return false;
        if (box < 3) {
            ctx.view.drawBackgroundLayer();
            ScopedValue<bool> noClear(ctx.state.NoClear[0], true);
            ctx.view.drawDieData();
        }
        return true;
    };
}

// The Die Attach Pad window, loaded (not shown) when it is not loaded.
AttachController *attachWindow(CommandContext &ctx)
{
    AttachController *a = nullptr;
    if (MainController *m = ctx.get<MainController>())
        a = &m->attach();
    else
        a = ctx.get<AttachController>();
    if (a)
        a->load();
    return a;
}

// DA: the window filled from the settings and shown; it always succeeds.
bool ExecDieAttach(CommandContext &ctx, const CommandSplit &)
{
    MainController *m = ctx.get<MainController>();
    if (!m)
        return false;
    m->ShowDieAttachCommand();
    m->attach().UpdatePic();
    m->attach().changed();
    return true;
}

enum class Range { NotNegative, Any };

// DASR, DASC, DASW, DAM, DARW, DARCNT: the value goes into its box as the person would type
// it, and Enter moves on, which commits (and logs) the box.
Executor value(int box, bool whole, Range range, bool formatted)
{
    return [=](CommandContext &ctx, const CommandSplit &cmd) {
        if (cmd.tokens.size() != 1)
            return false;
        const std::optional<float> typed = numberToken(cmd.tokens[0], whole);
        if (!typed)
            return false;
        // The range holds for the value as the box keeps it, in the present precision, as the
        // window's own refusal reads it.
        const std::optional<float> v =
            whole ? typed : std::optional<float>(TextToNumber(FormatNumber(*typed, ctx.state.DiePrecision)));
        if (range == Range::NotNegative && *v < 0)
            return false;
        AttachController *a = attachWindow(ctx);
        if (!a)
            return false;
        a->setFocus(box);
        a->V[size_t(box)] = formatted ? FormatNumber(*typed, ctx.state.DiePrecision) : cmd.tokens[0];
        a->HandleAttachValueKeyUp(box, 13);
        a->changed();
        return true;
    };
}

// DAO: the Ortho box, logged as its click logs it, so a replayed run log keeps the choice.
bool ExecDieAttachOrtho(CommandContext &ctx, const CommandSplit &cmd)
{
    if (cmd.tokens.size() != 1 || cmd.tokens[0].isEmpty())
        return false;
    AttachController *a = attachWindow(ctx);
    if (!a)
        return false;
    a->Ortho = CapitalAsRead(cmd.tokens[0].at(0)) != QLatin1Char('N');
    a->OrthoMouseUp();
    a->changed();
    return true;
}

// DASS, DASH, DASN, DARC, DARS, DARB, DARN: an option chosen anew, its picture, its line.
Executor option(int index)
{
    return [index](CommandContext &ctx, const CommandSplit &) {
        AttachController *a = attachWindow(ctx);
        if (!a)
            return false;
        a->Opt[size_t(index)] = false;
        a->ChooseOption(index);
        a->UpdatePic();
        a->HandleAttachOptionMouseUp(index);
        a->changed();
        return true;
    };
}

Executor button(int index)
{
    return [index](CommandContext &ctx, const CommandSplit &) {
        AttachController *a = attachWindow(ctx);
        if (!a)
            return false;
        a->HandleDieAttachButton(index);
        a->changed();
        return true;
    };
}

} // namespace

// Executors of the die size, die info and die attach pad commands. Codes left unregistered fail like unknown codes
// until their subsystem is built.
void registerDieSizeAttachExecutors(ExecutorRegistry &reg)
{
    registerDieSizeDialogExecutors(reg);
    reg.registerExecutor("DIW", dieInfo(0));
    reg.registerExecutor("DIH", dieInfo(1));
    reg.registerExecutor("DIT", dieInfo(2));
    reg.registerExecutor("DIBB", dieInfo(3));

    // The Die Attach Pad window.
    reg.registerExecutor("DA", ExecDieAttach);
    reg.registerExecutor("DASR", value(0, true, Range::NotNegative, false));
    reg.registerExecutor("DASC", value(1, true, Range::NotNegative, false));
    // 0 is what the settings start with (a count of 0 connects nothing): taken as the window takes it.
    reg.registerExecutor("DASW", value(2, false, Range::NotNegative, true));
    reg.registerExecutor("DAM", value(3, false, Range::Any, true));
    reg.registerExecutor("DARW", value(4, false, Range::NotNegative, false));
    reg.registerExecutor("DARCNT", value(5, true, Range::NotNegative, true));
    reg.registerExecutor("DAO", ExecDieAttachOrtho);
    reg.registerExecutor("DASS", option(0));
    reg.registerExecutor("DASH", option(1));
    reg.registerExecutor("DASN", option(6));
    reg.registerExecutor("DARC", option(2));
    reg.registerExecutor("DARS", option(3));
    reg.registerExecutor("DARB", option(4));
    reg.registerExecutor("DARN", option(5));
    reg.registerExecutor("DAAPPLY", button(0));
    reg.registerExecutor("DACANCEL", button(1));
    reg.registerExecutor("DAOK", button(2));
}

} // namespace tess
