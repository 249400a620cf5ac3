#include "ximagetransfer.h"

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // Benchmarks never open a window on a real screen, and the widgets need
    // a QApplication before the first one is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // On X, the pictures travel as they do in the editor.
    mobrex::SendXImagesInRequests();
    QApplication app(argc, argv);
    // The windows the benchmarks open and save maps in keep their recent
    // maps apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
