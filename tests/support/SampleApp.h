#pragma once

// The program started in-process on a copy of the sample design, in folders of its own: the
// built program folder's settings, language file and bitmaps, nobody asked, the window shown.

#include "mainwin/ui/TessalineApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tess::test {

struct SampleApp {
    QTemporaryDir home, work;
    std::unique_ptr<TessalineApp> app;

    // Starts the program and opens the sample project; false when either fails.
    bool start()
    {
        const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
        for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), work.filePath(f.fileName()));
        for (const QFileInfo &f : QDir(QStringLiteral(BIN_DIR)).entryInfoList({"*.ini", "*.bmp"}, QDir::Files))
            QFile::copy(f.filePath(), home.filePath(f.fileName()));
        TessalineApp::Options o;
        o.programFolder = home.path();
        o.interactive = false;
        app = std::make_unique<TessalineApp>(o);
        return app->start(QString(), true) == -1
               && app->interpreter.ExecuteCommand("FLP=" + work.filePath(QStringLiteral("Chip328.prj")));
    }
};

} // namespace tess::test
