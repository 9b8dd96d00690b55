#pragma once
// The main function of a window benchmark: the offscreen platform unless QT_QPA_PLATFORM says
// otherwise, an application object of type `App` (QApplication or one of its own), error boxes
// as warnings on standard error, then the benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "viewer/ui/Seams.h"

namespace lodestar::bench {

template <typename App = QApplication>
int RunWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    SetMessageBox([](QWidget*, MessageKind, const QString&, const QString& text) {
        qWarning("error box: %s", qPrintable(text));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lodestar::bench
