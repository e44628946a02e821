#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// The main of a benchmark of windows: an offscreen widgets application, the benchmarks the
// command line names (an argument they do not know is refused), then `cleanUp` while the
// application still stands.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}
