/*
 * Runs the registered benchmarks inside a Qt application object, a QApplication when BENCH_WIDGETS
 * is defined.
 */
#ifdef BENCH_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // Qt picks its platform while the application is constructed, so this must come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef BENCH_WIDGETS
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
