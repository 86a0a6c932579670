// The main window's start-up (its load handler and first activation) and its shut-down.

#include "mainwin/MainController.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/KeptScales.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ToolWindowController.h"
#include "mainwin/MainControllerShared.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <utility>

namespace tess {

using namespace mainctl;

void MainController::applyLargeFontMarks()
{
    static const QStringList skipped{QStringLiteral("DoSplitRingEditor"), QStringLiteral("DoAttachPointEditor"),
                                     QStringLiteral("DoFastStart"), QStringLiteral("DoCommandList"),
                                     QStringLiteral("DoSplitJoinX"), QStringLiteral("DoSplitJoinXX"),
                                     QStringLiteral("DoStchAbort")};
    for (const MenuItem &it : menus.items()) {
        if (it.separator || it.isMenu || it.picture == 0 || skipped.contains(it.name)
            || it.name.startsWith(QLatin1String("DoLoad")))
            continue;
        menus.item(it.name).checked = true;
    }
}

MainController::StartResult MainController::FormLoad(const StartOptions &o)
{
    ProgramState &s = state_;
    // 1-3
    s.SuppressRedraw = true;
    call(actions.installWheelHook);
    // 4: the path given on the command line; surrounding quotes are dropped.
    s.PendingPinList.clear();
    startupCopyInto_.clear();
    QString path = o.commandLine;
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    // Messages name the file as it was typed.
    const QString typedPath = path;
    startupTypedPath_ = typedPath;
    startupWarning_.clear();
    // A name relative to the folder the program was started in is kept whole: the recent list and
    // the run log keep it, and both must still find the file from elsewhere.
    // Without a current folder (it was removed) the name finds no file and stays as typed: taken
    // as empty, the last project would open in its place.
    if (const QString whole = WholePath(path); !whole.isEmpty())
        path = whole;
    startupPath_ = path;
    // 5-10
    s.DebugSwitch.clear();
    s.DocLinks.clear();
    s.Pads.clear();
    if (o.twipsPerPixelX < 15)
        applyLargeFontMarks();
    s.CommandHistory.clear();
    // 11: the run log
    CreateRunLog(services_, o.programFolder, o.now);
    // 12-15
    s.CrLf = QStringLiteral("\r\n");
    s.FormFeed = QString(QChar(12));
    s.CommaSeparated = QLocale::system().toString(1.1) == QLatin1String("1.1");
    s.FieldSeparator = s.CommaSeparated ? QStringLiteral(",") : QStringLiteral("\t");
    s.NoNeighbour = 1e27f;
    s.TwipsPerPixelX = o.twipsPerPixelX;
    s.TwipsPerPixelY = o.twipsPerPixelY;
    s.NoClear[1] = o.twipsPerPixelX > 14;
    // 16: settings
    call(actions.loadSys);
    // 17-18
    s.SplitRings.clear();
    s.SplitRingMove = 0;
    view_->setMainGeometryTwips(mainLeft, mainTop, mainWidth, mainHeight);
    // 19-20
    LoadLanguage();
    view_->showSplash();
    // 21-22
    caption = kTitle + versionText();
    RefreshRecent();
    // 23
    if (s.LoadLast) {
        setChecked(QStringLiteral("DoLoadLastProjectOnStart"), true);
        bars.TB5.button(6).value = true;
    }
    s.PickedPads = {-1, -1};
    s.DiePrecision = QStringLiteral("0.000");
    s.Pads.clear();
    s.SplitRings.clear();
    s.SplitRingMove = 0;
    s.DieFontSize = QStringLiteral("8");
    s.ClickDrag = false;
    s.DynamicSnap = false;
    s.Pi = float(4 * std::atan(1.0));
    s.HalfPi = double(s.Pi) / 180 * 90;
    // 24
    call(actions.doNewX);
    UpdateMenus();
    // 25
    StartResult result = StartResult::Running;
    const QString upper = path.toUpper();
    // Its load is logged by its name: one holding a line end cannot stand in that line, and is
    // neither opened nor copied.
    const QString refused = QStringLiteral("the file name %1 holds a line end, which its logged line cannot keep; "
                                           "it is not opened.")
                                .arg(ShownControlCharacters(path));
    if (upper.endsWith(QLatin1String("PRJ"))) {
        if (HoldsLineEnd(path))
            startupWarning_ = refused;
        else
            startProjectFromCommandLine(path);
    }
    if (upper.endsWith(QLatin1String("PINLIST"))) {
        if (HoldsLineEnd(path)) {
            startupWarning_ = refused;
            FormUnload();
            result = StartResult::PinListRefused;
        } else if (!ReadyToRead(prompter_, {path})) {
            // Another program's set still half in place there: the person was told what to do.
            startupWarning_ = QStringLiteral("the pin list %1 is not loaded.").arg(typedPath);
            FormUnload();
            result = StartResult::PinListRefused;
        } else if (fileExists(path)) {
            const QString target = o.programFolder + QLatin1Char('/') + fileNameOnly(path);
            // A program folder whose name holds a line end loads the original. Else the load
            // copies it there with its own files, so that a load that fails leaves the program
            // folder as it found it (the file there, of that name, too); the same file named
            // another way is never copied onto itself.
            s.PendingPinList = path;
            if (HoldsLineEnd(o.programFolder))
                startupWarning_ = QStringLiteral("the pin list cannot be copied to %1: its name holds a line end, "
                                                 "which its logged line cannot keep; %2 is loaded instead.")
                                      .arg(ShownControlCharacters(target), typedPath);
            else if (QFileInfo(target).canonicalFilePath() != QFileInfo(path).canonicalFilePath() && target != path)
                startupCopyInto_ = o.programFolder;
        } else {
            FormUnload();
            result = StartResult::PinListMissing;
        }
    }
    if (path.isEmpty() && s.LoadLast && actions.openRecent)
        actions.openRecent(0);
    if (result != StartResult::Running)
        return result;
    // 26-28
    LoadToolBars();
    processEvents();
    s.SuppressRedraw = true;
    changed();
    return StartResult::Running;
}

void MainController::startProjectFromCommandLine(const QString &path)
{
    if (!ReadyToRead(prompter_, {path}) || !fileExists(path))
        return;
    state_.FilnFileName = path;
    call(actions.checkFileList);
    if (actions.openRecent)
        actions.openRecent(0);
}

void MainController::FormActivate()
{
    ProgramState &s = state_;
    processEvents();
    {
        // An activation logs nothing and comes when the window system delivers it: its
        // redraw must not store the ring scales, or the design would depend on that moment.
        KeptScales scales(s);
        ScopedValue<bool> nc(s.NoClear[0], true);
        drawDieData();
    }
    if (!s.PendingPinList.isEmpty()) {
        call(actions.doNewX);
        const QString pinList = s.PendingPinList;
        s.PendingPinList.clear();
        // Logged as a line that copies the pin list into the program folder it replays in.
        if (actions.loadPinListAtStart)
            actions.loadPinListAtStart(pinList, startupPath_, std::exchange(startupCopyInto_, QString()));
    }
    view_->focusCommandBox();
}

void MainController::FormUnload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    ProgramState &s = state_;
    s.SuppressRedraw = true;
    call(actions.removeWheelHook);
    s.Closing = true;
    log(QStringLiteral("EXIT>Exit"));
    const QRect g = view_->mainGeometryTwips();
    if (g.isValid()) {
        mainLeft = g.left();
        mainTop = g.top();
        mainWidth = g.width();
        mainHeight = g.height();
    }
    // The settings take every tool window's place; a window not open is loaded for it.
    for (ToolWindowController *w : toolWindows())
        w->load();
    call(actions.saveSys);
    for (ToolWindowController *w : toolWindows())
        w->close();
    // A tool window's cancel clears the flag; the program closes all the same, and a script
    // that ran EXIT ends here rather than running the lines after it.
    s.Closing = true;
    view_->quit();
}

bool MainController::DesignChanged() const
{
    // The lines after the last New, project load or save tell whether the design changed:
    // views, tabs, tool windows, cancels and file outputs that leave the design alone do not count.
    static const QStringList unchanged{
        QStringLiteral("ZA"), QStringLiteral("ZI"), QStringLiteral("ZO"), QStringLiteral("ZW"), QStringLiteral("PAN"),
        QStringLiteral("PU"), QStringLiteral("PR"), QStringLiteral("PD"), QStringLiteral("PL"), QStringLiteral("T1"),
        QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("M"), QStringLiteral("CANCEL"), QStringLiteral("PROP"),
        QStringLiteral("EXIT"), QStringLiteral("UD"), QStringLiteral("RD"), QStringLiteral("WAIT"), QStringLiteral("3D"),
        QStringLiteral("RSH"), QStringLiteral("PRINT"), QStringLiteral("URL"), QStringLiteral("AS"), QStringLiteral("FO"),
        QStringLiteral("DA"), QStringLiteral("SRE"), QStringLiteral("BSE"), QStringLiteral("SDE"), QStringLiteral("SJ"),
        QStringLiteral("RM"), QStringLiteral("OCHNR"), QStringLiteral("OLL"), QStringLiteral("SFC"), QStringLiteral("FSPLA"), QStringLiteral("NLX"),
        QStringLiteral("FEKLD"), QStringLiteral("FEDS"), QStringLiteral("FEXL"), QStringLiteral("FEDXFA")};
    static const QStringList clean{QStringLiteral("FN"), QStringLiteral("FLP"), QStringLiteral("FSP"),
                                   QStringLiteral("FSPA")};
    const auto &h = state_.CommandHistory;
    for (auto i = h.size(); i-- > 0;) {
        const QString &line = h[i].Command;
        if (line.startsWith(QLatin1Char('*')))
            continue;
        QString code = CapitalsAsRead(line.section(QLatin1Char('>'), 0, 0).section(QLatin1Char('='), 0, 0).trimmed());
        if (clean.contains(code))
            return false;
        if (code.endsWith(QLatin1String("CANCEL")) || unchanged.contains(code))
            continue;
        return true;
    }
    return false;
}

bool MainController::QueryClose()
{
    if (unloaded_ || state_.ScriptRunning || !DesignChanged())
        return true;
    // Yes saves to the project file, which the question names; without one the Save Project
    // dialog asks for it.
    QString text = QStringLiteral("The project has changed since it was last saved.  Do you want to save it?");
    if (!state_.CurrentProjectFile.isEmpty())
        text += QStringLiteral("\nYes saves it to the project file %1.").arg(state_.CurrentProjectFile);
    const Answer a = prompter_.question(text, QStringLiteral("Exit"), Buttons::YesNoCancel, MsgIcon::Question);
    if (a == Answer::No)
        return true;
    if (a != Answer::Yes)
        return false;
    const bool saved = state_.CurrentProjectFile.isEmpty() ? run(actions.saveProjectAs) : run(actions.saveProject);
    return saved && !DesignChanged();
}

bool MainController::ExitCommand(bool ask)
{
    if (ask && !QueryClose())
        return false;
    FormUnload();
    return true;
}

} // namespace tess
