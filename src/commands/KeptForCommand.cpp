/*
 * Runs a command's steps as one unit: keeps the prior state, holds the steps' log lines aside,
 * then either commits and logs or puts everything back.
 */
#include "commands/KeptForCommand.h"

#include "core/ProgramState.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"

#include <vector>

namespace tess {

bool LoggedWhenAllWritten(CommandContext &ctx, const QString &line, const std::function<bool()> &steps)
{
    KeptForCommand before(ctx);
    // Files already unwritten before the steps must not fail this command, so only growth of the
    // list counts.
    const qsizetype unwritten = UnwrittenFiles().size();
    std::vector<QString> stepLines;
    bool done = false;
    {
        ScopedValue<std::vector<QString> *> hold(ctx.state.HeldLog, &stepLines);
        done = steps();
    }
    // The commit comes last, so no file goes in place after a failed step or write.
    if (!done || UnwrittenFiles().size() > unwritten || !before.putFilesInPlace()) {
        before.putBack();
        return false;
    }
    ctx.log(line);
    for (const QString &held : stepLines)
        ctx.log(held);
    return true;
}

} // namespace tess
