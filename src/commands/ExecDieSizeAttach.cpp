#include "commands/CommandContext.h"
#include "commands/CommandTable.h"
#include "commands/ExecNetList.h"
#include "commands/ExecutorHelpers.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/ViewHooks.h"
#include "properties/PropController.h"

namespace tess {

namespace {

// DIW, DIH, DIT, DIBB: the die data box of the Properties window gets the value and commits it
// at once, so the line the window logs is what the design holds (no focus change is needed).
Executor dieInfo(int box)
{
    return [box](CommandContext &ctx, const CommandSplit &cmd) {
        if (cmd.tokens.size() != 1)
            return false;
        if (box < 3) {
            const auto value = numberToken(cmd.tokens[0]);
            if (!value || !(*value > 0))
                return false;
        }
        PropController *p = ctx.get<PropController>();
        if (!p)
            return false;
        p->DD[size_t(box)] = cmd.tokens[0];
        if (!p->commitBox(PropBox::DD, box, cmd.tokens[0]))
            return false;
        if (box < 3) {
            ctx.view.drawBackgroundLayer();
            ScopedValue<bool> noClear(ctx.state.NoClear[0], true);
            ctx.view.drawDieData();
        }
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
}

} // namespace tess
