#include "core/ProjectSave.h"

#include "core/CommandLog.h"
#include "core/HeldPreset.h"
#include "core/KeptDesign.h"
#include "core/KeptFiles.h"
#include "core/KeptScales.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/ProjectOpen.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

#include <optional>
#include <vector>

namespace tess {

namespace {
const QString kTitle = QStringLiteral("Save Project");

void saveFailed(Services &svc, const QString &text)
{
    svc.prompter.message(text, kTitle, MsgIcon::Warning);
    svc.view.updateMenus();
}
} // namespace

bool WriteProjectFile(ProgramState &state, const QString &path, QString *errorText)
{
    const QByteArray bytes = ProjectFileBytes(state);
    return SaveWholeFile(state, SlashPath(path), bytes, errorText);
}

bool SaveProjectAsCommand(Services &svc)
{
    ProgramState &s = svc.state;
    QString name;
    QString logLine;
    if (!s.FileFromCommand) {
        if (s.SaveAsPreset) {
            // Without a project file there is nothing to save to; writing "<folder>*.prj"
            // would leave a stray file.
            if (s.CurrentProjectFile.isEmpty()) {
                saveFailed(svc, QStringLiteral("The project has no file yet. Use \"Save Project as ...\" "
                                               "to choose one."));
                return false;
            }
            name = s.CurrentProjectFile;
            if (!s.CalledByCode)
                logLine = QStringLiteral("FSP>FileSaveProject=") + CommandFileArg(name);
        } else {
            const QString start = !s.CurrentProjectFile.isEmpty() ? s.CurrentProjectFile
                                                                  : s.WorkFolder + QStringLiteral("*.prj");
            name = svc.prompter.saveFile(kTitle, start,
                                         QStringLiteral("Project File (*.prj);;All Files (*)"));
            if (name.isEmpty()) {
                svc.view.updateMenus();
                return false;
            }
            if (!FileNameOnly(name).contains(QLatin1Char('.')))
                name += QStringLiteral(".prj");
            if (!s.CalledByCode)
                logLine = QStringLiteral("FSPA>FileSaveProjectAs=") + CommandFileArg(name, QStringLiteral(".prj"));
        }
        if (name == QLatin1String("*.prj"))
            return false;
        s.FilnFileName = name;
    } else {
        name = s.FilnFileName;
    }

    const QString fileName = FileNameOnly(name);
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('*')) || fileName.contains(QLatin1Char('?'))) {
        saveFailed(svc, QStringLiteral("The project cannot be saved as \"%1\".").arg(name));
        return false;
    }

    // The project and the reports of its net list, which opening it again below writes, go in
    // place together. Alone, a save that cannot put them in place logs nothing and leaves the
    // design, its name and the recent projects as it found them, as a replay without its line.
    const bool alone = s.CommandFiles == nullptr;
    std::optional<KeptDesign> before;
    const QStringList recentBefore = s.recentProjects;
    if (alone)
        before.emplace(s);
    KeptFiles files(svc);
    QString error;
    if (!WriteProjectFile(s, name, &error)) {
        files.putBack();
        saveFailed(svc, QStringLiteral("The project file %1 could not be written: %2\n"
                                       "The file on disk is unchanged.").arg(name, error));
        return false;
    }

    // The lines of the opening (its own, after a Save As chosen in the dialog) follow the save's.
    std::vector<QString> openLines;
    {
        ScopedValue<std::vector<QString> *> hold(s.HeldLog, &openLines);
        s.CurrentProjectFile = name;
        s.ProjectPath = name;
        if (!s.SaveAsPreset)
            CheckFileList(svc);
        s.recentProjects[0] = name;
    }
    if (!files.commit()) {
        if (alone) {
            KeptScales scales(s);
            before->putBack(s);
            s.recentProjects = recentBefore;
            if (s.Hooks.showSettingsInProperties)
                s.Hooks.showSettingsInProperties(svc);
            if (s.Hooks.layOutMainWindow)
                s.Hooks.layOutMainWindow(svc);
            svc.view.drawBackgroundLayer();
            svc.view.drawDieData();
        }
        svc.view.updateMenus();
        return false;
    }
    if (!logLine.isEmpty())
        LogCommand(svc, logLine);
    for (const QString &line : openLines)
        LogCommand(svc, line);
    svc.view.updateMenus();
    return true;
}

bool SaveProjectCommand(Services &svc)
{
    ProgramState &s = svc.state;
    // The name comes from a pin list loaded, say, while the file of that name holds another
    // design: Save asks before it replaces that one.
    const QString &name = s.CurrentProjectFile;
    if (!s.ScriptRunning && !name.isEmpty() && !SameFilePath(name, s.ProjectPath)
        && FileExists(FileNow(s, SlashPath(name))) && !ReplaceFileAnsweredYes(svc.prompter, name)) {
        svc.view.updateMenus();
        return false;
    }
    bool ok = false;
    {
        HeldPreset preset(svc.state, &ProgramState::SaveAsPreset);
        ok = SaveProjectAsCommand(svc);
    }
    if (svc.state.Hooks.layOutMainWindow)
        svc.state.Hooks.layOutMainWindow(svc);
    return ok;
}

void NameProjectFile(Services &svc, const QString &path)
{
    svc.state.CurrentProjectFile = path;
    svc.view.updateMenus();
}

} // namespace tess
