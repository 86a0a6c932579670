#pragma once

#include "commands/CommandContext.h"
#include "core/KeptDesign.h"
#include "core/KeptFiles.h"
#include "mainwin/MainController.h"
#include "netlist/NetListController.h"
#include "paddialogs/InputDatController.h"
#include "paddialogs/SplitRingController.h"

#include <functional>
#include <optional>

namespace tess {

// What a command that builds on the design in several steps, any of which may fail (a file
// that cannot be written half way), finds: the design, the files it replaces or makes, and the
// windows whose state its steps change (the die size dialog, the Split Ring Editor, the main
// window's tabs, which the die view takes its tab from). Put back, all of it is as the command
// found it, so that the lines after it act as they do in a replay, which does not run the
// failed line.
class KeptForCommand {
public:
    explicit KeptForCommand(CommandContext &ctx) : ctx_(ctx), files_(ctx.services()), design_(ctx.state)
    {
        if (InputDatController *d = ctx.get<InputDatController>())
            inputDat_ = d->kept();
        if (SplitRingController *r = splitRing())
            splitRing_ = r->kept();
        if (MainController *mc = ctx.get<MainController>())
            tabs_ = mc->keptTabs();
    }

    // The files the command wrote go in place together; false: they could not (the person was
    // told why), and the command is to be put back.
    bool putFilesInPlace() { return files_.commit(); }

    void putBack()
    {
        files_.putBack();
        design_.putBack(ctx_.state);
        if (MainController *mc = ctx_.get<MainController>(); mc && tabs_)
            mc->putBackTabs(*tabs_);
        if (InputDatController *d = ctx_.get<InputDatController>(); d && inputDat_)
            d->putBack(*inputDat_);
        if (SplitRingController *r = splitRing(); r && splitRing_)
            r->putBack(*splitRing_);
        if (NetListController *nl = ctx_.get<NetListController>())
            nl->ShowDesignPutBack();
    }

private:
    SplitRingController *splitRing() const
    {
        if (SplitRingController *r = ctx_.get<SplitRingController>())
            return r;
        MainController *mc = ctx_.get<MainController>();
        return mc ? &mc->splitRing() : nullptr;
    }

    CommandContext &ctx_;
    KeptFiles files_;
    KeptDesign design_;
    std::optional<InputDatController::Kept> inputDat_;
    std::optional<SplitRingController::Kept> splitRing_;
    std::optional<MainController::KeptTabs> tabs_;
};

// Runs the steps of a command that writes several files, and logs `line`, then the steps' own
// lines held meanwhile, only when the steps did their part (false: one failed and said why)
// and every file was written and put in place. Else nothing is logged, and the design, its
// files and the windows are as the command found them, as a replay, which does not run the
// line, has them. What the steps say on their way otherwise (a cancelled Save As) is no failure.
// `line` is read once the steps ran, so that they may complete it (a loader's answers).
bool LoggedWhenAllWritten(CommandContext &ctx, const QString &line, const std::function<bool()> &steps);

} // namespace tess
