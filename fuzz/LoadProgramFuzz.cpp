// Fuzzes the controller's program port from the bytes a peer sends to the scans that run them:
// the input up to the first zero byte is the received text, cut into lines and loaded as the
// controller loads it; the rest chooses the scan time and a few scans, each after writes of
// inputs and data registers as Modbus peers make them. Loading must either give a program or
// refuse with a line of the text, and end the same for the lines' words alone; the scans must
// stay within the device memory, leave the inputs as written and report faults only at
// statements the program holds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "core/device/DeviceModel.h"
#include "core/device/InstructionSet.h"
#include "core/plc/PlcProgram.h"
#include "core/plc/PlcRuntime.h"
#include "core/sheet/LadderFile.h"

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

// No statement that loads writes an input: the X bits are the inputs the scan took.
void CheckImage(const PlcRuntime& runtime) {
    const DeviceImage image = runtime.Image();
    for (const uint8_t bit : image.bits)
        Require(bit <= 1, "a device bit holds neither 0 nor 1");
    for (int n = 0; n < kDeviceCount; ++n) {
        Require(image.Bit(DeviceType::X, n) == runtime.Input(n),
                "an input differs from the value written to it");
    }
}

// The lines with their words joined by one blank each: only the words may count.
std::vector<std::string> PlainLines(const std::vector<std::string>& lines) {
    std::vector<std::string> plain;
    for (const std::string& line : lines) {
        std::string words;
        for (const std::string_view word : StatementWords(line))
            words += (words.empty() ? "" : " ") + std::string(word);
        plain.push_back(std::move(words));
    }
    return plain;
}

bool SameInstruction(const Instruction& a, const Instruction& b) {
    return a.code == b.code && a.aux == b.aux && a.level == b.level && a.slot == b.slot &&
           a.a == b.a && a.b == b.b && a.c == b.c;
}

bool SameProgram(const PlcProgram& a, const PlcProgram& b) {
    return std::equal(a.code.begin(), a.code.end(), b.code.begin(), b.code.end(),
                      SameInstruction) &&
           a.constants == b.constants && a.blockSlots == b.blockSlots &&
           a.memorySlots == b.memorySlots;
}

// Loading the plain lines must end as loading the lines did.
void CheckPlainLoad(const std::vector<std::string>& lines, const PlcProgram* loaded,
                    const ProgramError* refused) {
    try {
        const PlcProgram plain = LoadProgram(PlainLines(lines));
        Require(loaded && SameProgram(plain, *loaded), "the plain lines load another program");
    } catch (const ProgramError& e) {
        Require(refused && e.Line() == refused->Line() && e.Reason() == refused->Reason(),
                "the plain lines are refused otherwise");
    }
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
        CheckImage(runtime);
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
        CheckPlainLoad(lines, nullptr, &e);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load: %s\n", e.what());
        Finding("loading failed with an error other than a program error");
    }
    Require(!program.code.empty() && program.code.back().code == Code::End,
            "a loaded program does not end with END");
    CheckPlainLoad(lines, &program, nullptr);
    RunScans(in, std::move(program));
    return 0;
}
