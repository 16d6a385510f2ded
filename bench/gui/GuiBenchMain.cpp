// The main of the GUI benchmarks: the editor's application object (its key preview routes
// keys to the main window as in the program), offscreen unless a platform is chosen, then the
// benchmarks.
#include <benchmark/benchmark.h>

#include "gui/app/VornletApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vornlet::VornletApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
