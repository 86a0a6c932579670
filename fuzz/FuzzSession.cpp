#include "FuzzSession.h"
#include "FuzzTargets.h"

#include "commands/CommandContext.h"
#include "core/ProjectLoad.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "dieview/Navigation.h"
#include "netlist/DiePicture.h"

#include <QFile>
#include <QImage>

namespace tess::fuzz {

void InstallDiePictureHook(ProgramState &state)
{
    state.Hooks.loadDiePicture = [&state](Services &sv) {
        if (!state.DieFileName.startsWith(FuzzFolder()))
            return false;
        // As the open found it with its project, as the program reads it.
        const QImage img = ReadPictureNow(state, state.DieFileName);
        if (img.isNull())
            return false;
        TakeDiePicture(state, img, state.DieFileName, false);
        ScopedValue<bool> quiet(state.CalledByCode, true);
        NavTBclk(sv, QStringLiteral("ZoomAll"));
        return true;
    };
}

namespace {
QByteArray smallDesign()
{
    static const QByteArray text = [] {
        QFile f(SourcePath(QStringLiteral("fuzz/seeds/project/small.prj")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return text;
}

} // namespace

const ProgramState &SmallDesign()
{
    static const ProgramState *design = [] {
        auto *s = new ProgramState; // kept to the end of the process
        ScriptedPrompter prompter;
        ViewHooks view;
        Services sv{*s, prompter, view};
        s->FilnFileName = FuzzFolder() + QStringLiteral("small.prj");
        ScopedValue<bool> quiet(s->ScriptRunning, true);
        DoDoOpenText(sv, smallDesign());
        s->Hooks = {};
        return s;
    }();
    return *design;
}

namespace {
// The state of a session that has just opened the small design, read once per process:
// reading the project again for every input cost more than most inputs do. Its hooks are
// left out; they belong to the session that read it.
const ProgramState *openedDesign = nullptr;
} // namespace

Session::Session()
{
    CommandContext &ctx = interp.context();
    ctx.provide<MainController>(&main);
    ctx.provide<NetListController>(&netList);
    netList.InstallProjectHooks();
    InstallDiePictureHook(state);
    // A WAIT of any length passes at once: waiting is what it is asked to do.
    interp.registry().registerExecutor("WAIT", [](CommandContext &, const CommandSplit &) { return true; });
    interp.scriptEventIntervalMs = 0;
    // No helper programs are started.
    state.WordPath = state.ExcelPath = state.AdobePath = state.BrowserPath = state.PicturePath =
        state.PowerPointPath = state.DXFPath = QStringLiteral("NONE");
    SetDieViewSize(state, 9000, 6750);
    SetOverviewWidth(state, 2400);
    if (openedDesign) {
        const ProjectHooks hooks = state.Hooks;
        state = *openedDesign;
        state.Hooks = hooks;
        return;
    }
    Services sv{state, prompter, view};
    state.FilnFileName = FuzzFolder() + QStringLiteral("small.prj");
    {
        ScopedValue<bool> quiet(state.ScriptRunning, true);
        DoDoOpenText(sv, smallDesign());
    }
    auto *opened = new ProgramState(state); // kept to the end of the process
    opened->Hooks = {};
    openedDesign = opened;
}

} // namespace tess::fuzz
