// Fuzzes the controller's program port from the bytes a peer sends to the scans that run them:
// the input up to the first zero byte is the received text, cut into lines and loaded as the
// controller loads it; the rest chooses the scan time and a few scans, each after writes of
// inputs and data registers as Modbus peers make them. Loading must either give a program or
// refuse with a line of the text; the scans must stay within the device memory and report
// faults only at statements the program holds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "device/DeviceModel.h"
#include "plc/PlcProgram.h"
#include "plc/PlcRuntime.h"
#include "sheet/LadderFile.h"

namespace vornlet::fuzz {
namespace {

// Scan times a controller is started with; the scans count up timers by them.
int ScanMs(ByteReader& in) {
    static const int kScanMs[] = {1, 10, 100, 250, 1000};
    return kScanMs[in.Byte() % std::size(kScanMs)];
}

// Between scans, up to seven writes of an input or a data register.
void WriteFromOutside(ByteReader& in, PlcRuntime& runtime) {
    const int writes = in.Byte() % 8;
    for (int k = 0; k < writes; ++k) {
        const uint8_t what = in.Byte();
        const int n = in.Byte();
        if ((what & 1) != 0)
            runtime.SetInput(n, (what & 2) != 0);
        else
            runtime.SetRegister(n, static_cast<int16_t>(in.Between(-32768, 32767)));
    }
}

void CheckImage(const DeviceImage& image) {
    for (const uint8_t bit : image.bits)
        Require(bit <= 1, "a device bit holds neither 0 nor 1");
}

void RunScans(ByteReader& in, PlcProgram program) {
    const size_t statements = program.code.size();
    PlcRuntime runtime(std::move(program), ScanMs(in));
    const int scans = 1 + in.Byte() % 8;
    for (int scan = 0; scan < scans; ++scan) {
        WriteFromOutside(in, runtime);
        for (const RunFault& fault : runtime.Scan()) {
            Require(fault.statement >= 0 && static_cast<size_t>(fault.statement) < statements,
                    "a fault names a statement the program lacks");
            Require(!fault.reason.empty(), "a fault without a reason");
        }
        CheckImage(runtime.Image());
    }
}

}  // namespace
}  // namespace vornlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    using namespace vornlet::fuzz;
    ByteReader in(data, size);
    const std::vector<std::string> lines = SplitLines(in.UpToZero());
    PlcProgram program;
    try {
        program = LoadProgram(lines);
    } catch (const ProgramError& e) {
        const int last = std::max(1, static_cast<int>(lines.size()));
        Require(e.Line() >= 1 && e.Line() <= last, "a refusal names a line the text lacks");
        Require(!e.Reason().empty(), "a refusal without a reason");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load: %s\n", e.what());
        Finding("loading failed with an error other than a program error");
    }
    Require(!program.code.empty() && program.code.back().code == Code::End,
            "a loaded program does not end with END");
    RunScans(in, std::move(program));
    return 0;
}
