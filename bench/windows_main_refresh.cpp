// The main window's refresh after a change, on the sample design: every menu item, toolbar
// button, tab, option, box and label brought into line with the controller, as after each key.
#include "core/ProgramState.h"
#include "mainwin/ui/TessalineApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tess;

static void BM_MainWindowRefresh(benchmark::State &st)
{
    QTemporaryDir home, work;
    const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    for (const QFileInfo &f : bin.entryInfoList({"*.ini", "*.bmp"}, QDir::Files))
        QFile::copy(f.filePath(), home.filePath(f.fileName()));
    for (const QFileInfo &f : QDir(QStringLiteral(SOURCE_DIR "/examples/Chip328")).entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), work.filePath(f.fileName()));
    TessalineApp::Options o;
    o.programFolder = home.path();
    o.interactive = false;
    TessalineApp app(o);
    if (app.start(QString(), true) != -1
        || !app.interpreter.ExecuteCommand("FLP=" + work.filePath(QStringLiteral("Chip328.prj")))) {
        st.SkipWithError("the sample design did not open");
        return;
    }
    app.window.show();
    app.window.menuAction(QStringLiteral("DoRotateDie"))->trigger();
    QApplication::processEvents();
    int turn = 0;
    for (auto _ : st) {
        // The angle moves and the window catches up.
        turn = (turn + 1) % 18000;
        app.controller.rotValue = turn;
        app.controller.rotValText = QString::number(turn / 100.0);
        app.window.sync();
    }
}
BENCHMARK(BM_MainWindowRefresh)->Unit(benchmark::kMicrosecond);
