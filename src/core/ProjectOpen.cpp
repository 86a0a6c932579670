#include "core/ProjectOpen.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/KeptFiles.h"
#include "core/NewProject.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

namespace tess {

namespace {
void showViews(Services &svc, bool visible)
{
    if (svc.state.Hooks.showDieViewAndToolbars)
        svc.state.Hooks.showDieViewAndToolbars(svc, visible);
}
} // namespace

bool OpenProjectCommand(Services &svc)
{
    ProgramState &s = svc.state;
    const bool hadDesign = !s.WorkFolder.isEmpty();
    if (hadDesign) {
        const Answer a = svc.prompter.question(
            QStringLiteral("This will clear the current project.  Do you want to continue?"),
            QStringLiteral("Load Project"), Buttons::YesNo, MsgIcon::Question);
        if (a != Answer::Yes)
            return false;
    }

    s.SuppressRedraw = true;
    showViews(svc, false);
    // Without a work folder nothing was asked: the settings made on the empty design (a back
    // bias, the tiers) are cleared only once a file is chosen, so a cancel changes nothing.
    if (hadDesign)
        DoNewX(svc);

    const QString path = svc.prompter.openFile(QStringLiteral("Open Project"), s.WorkFolder + QStringLiteral("*.prj"),
                                               QStringLiteral("Project File (*.prj);;All Files (*)"));
    bool done = false;
    // A file of another kind is refused as a cancel leaves the design: cleared where there was
    // one, as the New its line replays clears it; so is one that a set of files still being put
    // in place covers.
    if (path.isEmpty() || !ReadyToRead(svc.prompter, {path}) || RefusedAsNoProject(svc, path)) {
        // A design there was is cleared all the same; the line of the New replays that, and a
        // line that logged something has done something: it succeeds.
        if (hadDesign) {
            LogCommand(svc, QStringLiteral("FN>FileNew"));
            done = true;
        }
    } else {
        // The die tools come forward only for a file to open: a cancel leaves the tool tab as
        // it was, since the New its line replays does not change it.
        if (s.Hooks.showToolTab)
            s.Hooks.showToolTab(svc, 0);
        if (!hadDesign)
            DoNewX(svc);
        s.FilnFileName = path;
        if (DoDoOpen(svc)) {
            s.SuppressRedraw = true;
            CheckFileList(svc);
            done = true;
        }
    }

    if (s.Hooks.showSettingsInProperties)
        s.Hooks.showSettingsInProperties(svc);
    svc.view.updateMenus();
    showViews(svc, true);
    s.SuppressRedraw = false;
    return done;
}

bool OpenRecentProjectCommand(Services &svc, int n)
{
    ProgramState &s = svc.state;
    if (n < 0 || n > 3)
        return false;
    const QString entry = s.recentProjects[n];
    if (entry.isEmpty())
        return false;

    // A set cut short may have made or replaced the project: it is finished or undone first.
    if (!ReadyToRead(svc.prompter, {entry, programFile(entry)}))
        return false;
    QString path;
    if (FileExists(FileNow(s, entry)))
        path = entry;
    else if (FileExists(FileNow(s, programFile(entry))))
        path = programFile(entry);
    if (path.isEmpty()) {
        // Say so before anything is cleared: the design on screen stays.
        ReportFileNotFound(svc.prompter, entry);
        return false;
    }
    // The load logs the path: one found in a program folder whose name holds a line end is
    // refused while the design on screen stays.
    if (!FileNameLoggable(svc.prompter, path) || RefusedAsNoProject(svc, path))
        return false;

    s.SuppressRedraw = true;
    DoNewX(svc);
    s.FilnFileName = path;
    const bool loaded = LoadProject(svc);

    if (n > 0) {
        for (int i = n; i > 0; --i)
            s.recentProjects[i] = s.recentProjects[i - 1];
        s.recentProjects[0] = path;
    }
    svc.view.updateMenus();
    s.SuppressRedraw = false;
    if (s.Hooks.layOutMainWindow)
        s.Hooks.layOutMainWindow(svc);
    return loaded;
}

bool LoadProject(Services &svc)
{
    svc.state.NetListPath.clear();
    return DoDoOpen(svc);
}

void CheckFileList(Services &svc)
{
    ProgramState &s = svc.state;
    QStringList &c = s.recentProjects;
    const QString f = s.FilnFileName;
    // The reload below follows a step that logged its own line.
    ScopedValue<bool> reload(s.LoadProjectCommand, false);

    for (int n = 0; n < 4; ++n) {
        if (!c[n].isEmpty() && c[n] == f) {
            OpenRecentProjectCommand(svc, n);
            svc.view.updateMenus();
            showViews(svc, true);
            return;
        }
    }

    // The new name goes on top when the used entries are the first ones; a list with gaps
    // stays as it is.
    int used = 0;
    while (used < 4 && !c[used].isEmpty())
        ++used;
    bool gaps = false;
    for (int n = used; n < 4; ++n)
        gaps = gaps || !c[n].isEmpty();
    if (!gaps) {
        for (int n = std::min(used, 3); n > 0; --n)
            c[n] = c[n - 1];
        c[0] = f;
    }
    if (!c[0].isEmpty())
        OpenRecentProjectCommand(svc, 0);
}

QString QuickPickText(const ProgramState &state, int n)
{
    if (n < 0 || n > 3 || state.recentProjects[n].isEmpty())
        return {};
    const QString name = FileNameOnly(state.recentProjects[n]);
    // A name of four characters or fewer has no extension to cut; show it whole.
    return name.size() > 4 ? name.left(name.size() - 4) : name;
}

void ToggleLoadLastProjectCommand(Services &svc)
{
    ProgramState &s = svc.state;
    s.LoadLast = !s.LoadLast;
    if (s.Hooks.showSettingsInProperties)
        s.Hooks.showSettingsInProperties(svc);
    LogCommand(svc, s.LoadLast ? QStringLiteral("OLL>LoadLastOnStart=Yes")
                               : QStringLiteral("OLL>LoadLastOnStart=No"));
}

} // namespace tess
