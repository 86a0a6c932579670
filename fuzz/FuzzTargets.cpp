/*
 * Maps target names to their run functions and prepares the process and folder they work in.
 * initFuzzing has to come first: it creates the application object if none exists, then makes one
 * temporary folder the current directory and fills it with fixtures. The list of fixture names
 * marks that setup as done and tells ForgetWrittenFiles what to leave in place.
 */
#include "FuzzTargets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace tess::fuzz {

const std::vector<Target> &targets()
{
    static const std::vector<Target> all = {
        {"project", runProject},
        {"pinlist", runPinList},
        {"netlist", runNetList},
        {"diepicture", runDiePicture},
        {"settings", runSettings},
        {"language", runLanguage},
        {"commandline", runCommandLine},
        {"interpreter", runInterpreter},
        {"runlog", runRunLog},
        {"zephkld", runZephKld},
        {"zephsetup", runZephSetup},
        {"kldimport", runKldImport},
        {"kldpinlist", runKldPinList},
        {"diedata", runDieData},
        {"handoff", runHandOff},
        {"readback", runReadBack},
        {"targetreport", runTargetReport},
        {"viewerkld", runViewerKld},
        {"helprtf", runHelpRtf},
        {"dxfsetup", runDxfSetup},
        {"dxftemplate", runDxfTemplate},
        {"stackedkld", runStackedKld},
        {"stitchfile", runStitchFile},
        {"replay", runReplay},
        {"filesets", runFileSetRecord},
        {"startreport", runStartReport},
    };
    return all;
}

// The match is exact and case-sensitive; an unknown name gives nullptr. The result points into a
// static table, so it stays valid.
const Target *findTarget(const QString &name)
{
    for (const Target &t : targets())
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

namespace {
QTemporaryDir *folder()
{
    // Never deleted, so the path stays usable until the process ends.
    static QTemporaryDir *dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tessaline-fuzz-XXXXXX"));
    return dir;
}

QStringList &fixtures()
{
    static QStringList names;
    return names;
}

void copyFixture(const QString &from, const QString &name)
{
    // QFile::copy does not overwrite, so an existing file of that name has to go first.
    QFile::remove(FuzzFolder() + name);
    QFile::copy(from, FuzzFolder() + name);
    fixtures() << name;
}
} // namespace

void initFuzzing()
{
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv, so both must outlive this call.
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives as long as the process; the replay target opens windows
    }
    // A filled fixture list means an earlier call already did the setup.
    if (!fixtures().isEmpty())
        return;
    QDir::setCurrent(folder()->path());
    // The program folder of the targets: its resources and nothing else.
    qputenv("TESSALINE_HOME", folder()->path().toLocal8Bit());
    copyFixture(SourcePath(QStringLiteral("resources/English.ini")), QStringLiteral("English.ini"));
    copyFixture(SourcePath(QStringLiteral("resources/BlankDie.bmp")), QStringLiteral("BlankDie.bmp"));
    copyFixture(SourcePath(QStringLiteral("tests/data/estimator/small.kld")), QStringLiteral("small.kld"));
    QImage die(200, 150, QImage::Format_RGB32);
    die.fill(Qt::darkGray);
    die.save(FuzzFolder() + QStringLiteral("die.bmp"), "BMP");
    // This picture is drawn, not copied by copyFixture, so its name is listed here; otherwise the
    // sweep would delete it.
    fixtures() << QStringLiteral("die.bmp");
}

void ForgetWrittenFiles()
{
    static int calls = 0;
    // Calls 1 to 255 return here, call 256 clears the folder, and the next sweep is call 512.
    if (++calls % 256 != 0)
        return;
    QDir dir(folder()->path());
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (fixtures().contains(fi.fileName()))
            continue;
        if (fi.isDir())
            QDir(fi.filePath()).removeRecursively();
        else
            QFile::remove(fi.filePath());
    }
}

QString FuzzFolder()
{
    return folder()->path() + QLatin1Char('/');
}

QString SourcePath(const QString &relative)
{
    return QStringLiteral(FUZZ_SOURCE_DIR "/") + relative;
}

// One slash or backslash anywhere is enough: "a/b" gives true, "die.bmp" false.
bool NamesOtherPlaces(const QByteArray &data)
{
    return data.contains('/') || data.contains('\\');
}

} // namespace tess::fuzz
