// Start-up of the designer up to its empty main window, without the window itself: the run
// log, the settings file, the language file with its labels and tool tips applied to the
// menus and toolbars, and the reset to an empty project.
#include "core/NewProject.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "language/LanguageFile.h"
#include "mainwin/MainController.h"
#include "mainwin/SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

static void BM_MainWindowStartUp(benchmark::State &st)
{
    QTemporaryDir dir;
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/English.ini"), dir.filePath("English.ini"));
    QFile ini(dir.filePath(QStringLiteral("Tessaline.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("ExcelPath=NONE\r\nWordPath=NONE\r\nAdobePath=NONE\r\nBrowserPath=NONE\r\n"
              "PicturePath=NONE\r\nPowerPointPath=NONE\r\nDoLoad0=/w/Chip7.prj\r\n");
    ini.close();
    for (auto _ : st) {
        ProgramState state;
        ScriptedPrompter prompter;
        MainController c(state, prompter);
        Settings settings;
        Services sv = c.services();
        c.actions.loadSys = [&] {
            LoadSysOptions o;
            o.folder = dir.path();
            loadSys(settings, prompter, o);
        };
        c.actions.loadLanguage = [&] { return loadLanguageFile(languageFilePath(dir.path()), state); };
        c.actions.doNewX = [&] { DoNewX(sv); };
        state.ToolTip = true; // apply the tool tips too
        MainController::StartOptions o;
        o.programFolder = dir.path();
        benchmark::DoNotOptimize(c.FormLoad(o));
    }
}
BENCHMARK(BM_MainWindowStartUp)->Unit(benchmark::kMillisecond);
