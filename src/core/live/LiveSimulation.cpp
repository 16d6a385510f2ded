// The editor's simulation: scans on request, their images handed to the live images.
#include "core/live/LiveSimulation.h"

namespace vornlet {

// Runs the compiled listing scan by scan and copies the runtime's image into the live images after
// each scan or register write. The runtime is built from program_, which is kept so that a reset
// can start it afresh.
LiveSimulation::LiveSimulation(const std::vector<std::string>& listing,
                               std::vector<std::string> rows, std::vector<RungRows> rungs,
                               int scanMs)
    : program_(LoadProgram(listing)),
      runtime_(program_, scanMs),
      images_(listing, std::move(rows), std::move(rungs)) {}

std::vector<RunFault> LiveSimulation::Step() {
    std::vector<RunFault> faults = runtime_.Scan();
    images_.Take(runtime_.Image());
    return faults;
}

void LiveSimulation::Reset() {
    // Read from the old runtime before the assignment replaces it, so a reset keeps the scan time.
    runtime_ = PlcRuntime(program_, runtime_.ScanMs());
    images_.Clear();
}

void LiveSimulation::SetInput(int n, bool on) {
    runtime_.SetInput(n, on);
    // Only the mark is set; the diagram keeps its image until Step or SetRegister hands over
    // another.
    images_.MarkForced(n);
}

void LiveSimulation::SetRegister(int n, int16_t value) {
    runtime_.SetRegister(n, value);
    images_.Amend(runtime_.Image());
}

}  // namespace vornlet
