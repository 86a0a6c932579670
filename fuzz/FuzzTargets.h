#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tess::fuzz {

// One reader's target: feeds the bytes of one input to the reader's logic.
using TargetFunction = void (*)(const QByteArray &data);
struct Target {
    const char *name;
    TargetFunction run;
};

const std::vector<Target> &targets();
const Target *findTarget(const QString &name);

// Once per process: a Qt application on the offscreen platform (unless one exists) and a
// private working folder that is also the current folder, so that whatever a target writes
// stays there.
void initFuzzing();
// The working folder, with "/" at its end.
QString FuzzFolder();
// A folder of the source tree (fixtures copied into the working folder come from there).
QString SourcePath(const QString &relative);
// Whether an input names places outside the working folder ("/" or "\" in it): the targets
// that run commands or name files drop such inputs instead of running them.
bool NamesOtherPlaces(const QByteArray &data);
// Now and then removes what the inputs wrote into the working folder, keeping its fixtures.
void ForgetWrittenFiles();

void runProject(const QByteArray &data);
void runPinList(const QByteArray &data);
void runNetList(const QByteArray &data);
void runDiePicture(const QByteArray &data);
void runSettings(const QByteArray &data);
void runLanguage(const QByteArray &data);
void runCommandLine(const QByteArray &data);
void runInterpreter(const QByteArray &data);
void runRunLog(const QByteArray &data);
void runZephKld(const QByteArray &data);
void runZephSetup(const QByteArray &data);
void runKldImport(const QByteArray &data);
void runKldPinList(const QByteArray &data);
void runDieData(const QByteArray &data);
void runHandOff(const QByteArray &data);
void runReadBack(const QByteArray &data);
void runTargetReport(const QByteArray &data);
void runViewerKld(const QByteArray &data);
void runHelpRtf(const QByteArray &data);
void runDxfSetup(const QByteArray &data);
void runDxfTemplate(const QByteArray &data);
void runStackedKld(const QByteArray &data);
void runStitchFile(const QByteArray &data);
void runReplay(const QByteArray &data);
void runFileSetRecord(const QByteArray &data);
void runStartReport(const QByteArray &data);

} // namespace tess::fuzz
