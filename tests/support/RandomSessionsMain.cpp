// random_sessions FIRST COUNT [--no-shrink] [--print] [--at FILE] [--shrink-on TEXT]: runs the random sessions of
// the seeds FIRST to FIRST + COUNT - 1 through the replay check, prints the report of each
// session that does not replay (its seed and its shortest failing session) and at the end the
// figures of the run: sessions, lines, codes drawn and reached, time. --print prints the
// sessions instead of running them; --at writes the seed about to run into FILE, so that a run
// that crashed can say on which seed; --shrink-on TEXT shrinks a failing session to the shortest
// whose report still holds TEXT.
// random_sessions --one FILE sample|generated [--failing]: runs the session of FILE on that design
// (with the files of the failing commands beside it) and prints the check's report.
// --events FIRST,REPLAY (either run: milliseconds, or "never") sets how often window events get
// through while the lines run, in the first run and in the replay: "0,never" against "never,0"
// finds sessions whose design depends on when events are processed, without a loaded machine.
// --failing puts one to three commands that fail half way (a file they write cannot be written)
// or name a missing file into each session at random lines: what they leave must replay too.
// SIGTERM or SIGINT ends a run after the session it is in, with the figures of the sessions run.

#include "commands/CommandTable.h"
#include "support/RandomSessions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <ctime>

using namespace tess::test;

namespace {

// "--events FIRST,REPLAY" into the options; false when it is malformed.
bool readEventsPace(const QStringList &args, ReplayOptions &options)
{
    const qsizetype at = args.indexOf(QStringLiteral("--events"));
    if (at < 0)
        return true;
    const QStringList two = args.value(at + 1).split(QLatin1Char(','));
    if (two.size() != 2)
        return false;
    int ms[2];
    for (int i = 0; i < 2; ++i) {
        bool ok = true;
        ms[i] = two[i] == QLatin1String("never") ? ReplayOptions::kNever : two[i].toInt(&ok);
        if (!ok || ms[i] < 0)
            return false;
    }
    options.firstRunEventsMs = ms[0];
    options.replayEventsMs = ms[1];
    return true;
}

volatile std::sig_atomic_t stopAsked = 0;

void askStop(int)
{
    stopAsked = 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The minimal platform paints into memory without the offscreen one's threaded fills and
    // runs a session in half the time; both runs of the check see the same platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--one")) {
        QTemporaryDir folder, failingFolder;
        SessionDesign d =
            args.value(3) == QLatin1String("generated") ? writeGeneratedDesign(folder.path()) : sampleSessionDesign();
        if (args.contains(QStringLiteral("--failing"))) {
            writeFailingFiles(failingFolder.path());
            addFailingFiles(d, failingFolder.path());
        }
        ReplayOptions options;
        options.shrink = false;
        if (!readEventsPace(args, options)) {
            std::fprintf(stderr, "--events FIRST,REPLAY: milliseconds or never\n");
            return 2;
        }
        const ReplayResult r = checkReplay(readSession(args.value(2)), d.design, options);
        std::printf("%s", qPrintable(r.report()));
        return r.passed ? 0 : 1;
    }
    bool okFirst = false, okCount = false;
    const quint64 first = args.value(1).toULongLong(&okFirst);
    const qint64 count = args.value(2).toLongLong(&okCount);
    ReplayOptions paced;
    if (!okFirst || !okCount || count < 0 || !readEventsPace(args, paced)) {
        std::fprintf(stderr, "usage: random_sessions FIRST COUNT [--no-shrink] [--print] [--at FILE] [--shrink-on TEXT] "
                             "[--events FIRST,REPLAY] [--failing]\n");
        return 2;
    }
    const bool shrink = !args.contains(QStringLiteral("--no-shrink"));
    const bool print = args.contains(QStringLiteral("--print"));
    const qsizetype atOption = args.indexOf(QStringLiteral("--at"));
    const QString atFile = atOption > 0 ? args.value(atOption + 1) : QString();
    const qsizetype onOption = args.indexOf(QStringLiteral("--shrink-on"));
    const QString shrinkOn = onOption > 0 ? args.value(onOption + 1) : QString();

    const bool failing = args.contains(QStringLiteral("--failing"));

    QTemporaryDir generatedFolder, failingFolder;
    SessionDesign sample = sampleSessionDesign();
    SessionDesign generated = writeGeneratedDesign(generatedFolder.path());
    if (failing) {
        writeFailingFiles(failingFolder.path());
        addFailingFiles(sample, failingFolder.path());
        addFailingFiles(generated, failingFolder.path());
    }
    SessionFigures figures;
    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpuStart = std::clock();
    for (qint64 i = 0; i < count && print; ++i) {
        const quint64 seed = first + quint64(i);
        Choices choices(seed);
        const SessionDesign &design = seed % 2 == 0 ? sample : generated;
        QStringList lines = drawSession(choices, design);
        if (failing)
            lines = insertFailingCommands(seed, lines);
        std::printf("* seed %llu on the %s design\n%s\n", static_cast<unsigned long long>(seed),
                    qPrintable(design.name), qPrintable((design.design.opening + lines).join(QLatin1Char('\n'))));
    }
    if (print)
        return 0;
    std::signal(SIGTERM, askStop);
    std::signal(SIGINT, askStop);
    qint64 run = 0;
    for (qint64 i = 0; i < count && !stopAsked; ++i, ++run) {
        if (!atFile.isEmpty()) {
            QFile at(atFile);
            if (at.open(QIODevice::WriteOnly | QIODevice::Truncate))
                at.write(QByteArray::number(first + quint64(i)) + '\n');
        }
        ReplayOptions options = paced;
        options.shrink = shrink;
        if (!shrinkOn.isEmpty())
            options.sameFailure = [&](const ReplayResult &r) { return r.diff.contains(shrinkOn); };
        const SeededSession s = runSeed(first + quint64(i), sample, generated, options, failing);
        figures.add(s);
        if (!s.result.passed) {
            std::printf("FAILED %s\n", qPrintable(s.report()));
            std::fflush(stdout);
        }
        if ((i + 1) % 250 == 0) {
            std::fprintf(stderr, "%lld sessions, %lld failed, %.0f s\n", static_cast<long long>(i + 1),
                         static_cast<long long>(figures.failedSessions), double(wall.elapsed()) / 1000.0);
            std::fflush(stderr);
        }
    }
    int drawable = 0;
    for (const tess::CommandInfo &c : tess::CommandTable::all())
        drawable += QString::fromLatin1(c.code) != QLatin1String("EXIT") && QString::fromLatin1(c.code) != QLatin1String("STOP");
    QStringList notReached;
    for (const tess::CommandInfo &c : tess::CommandTable::all())
        if (!figures.codesReached.contains(QString::fromLatin1(c.code)))
            notReached << QString::fromLatin1(c.code);
    QStringList reached(figures.codesReached.begin(), figures.codesReached.end());
    reached.sort();
    std::printf("seeds %llu to %llu: %lld sessions, %lld lines, %lld failed; codes drawn %lld, reached %lld of %d "
                "(%d drawable); %.1f s wall, %.1f s CPU\nnot reached: %s\nreached: %s\n",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + quint64(run) - 1),
                static_cast<long long>(figures.sessions), static_cast<long long>(figures.lines),
                static_cast<long long>(figures.failedSessions), static_cast<long long>(figures.codesDrawn.size()),
                static_cast<long long>(figures.codesReached.size()), int(tess::CommandTable::all().size()), drawable,
                double(wall.elapsed()) / 1000.0, double(std::clock() - cpuStart) / CLOCKS_PER_SEC,
                qPrintable(notReached.join(QLatin1Char(' '))), qPrintable(reached.join(QLatin1Char(' '))));
    return figures.failedSessions == 0 ? 0 : 1;
}
