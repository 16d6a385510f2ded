// Fuzzes reading a device comment file: the input is the whole file. Reading must either give
// a table or fail with a message that names the file and a line of it; a table read must come
// back unchanged from its own text, and the records kept before a damage must be a table that
// writes and reads back the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "core/device/DeviceComments.h"

namespace {

void CheckRoundTrip(const vornlet::DeviceComments& table) {
    const std::string text = vornlet::DeviceCommentsText(table);
    try {
        vornlet::fuzz::Require(vornlet::ParseDeviceComments(text, "f") == table,
                               "a table read back from its own text differs");
    } catch (const vornlet::DeviceCommentsError&) {
        vornlet::fuzz::Finding("the text of a table cannot be read");
    }
}

size_t LineCount(std::string_view text) {
    size_t lines = 1;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
            ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vornlet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DeviceComments partial;
    try {
        CheckRoundTrip(ParseDeviceComments(text, "f", &partial));
    } catch (const DeviceCommentsError& error) {
        fuzz::Require(error.File() == "f", "the message names another file");
        fuzz::Require(error.Line() >= 1 && error.Line() <= LineCount(text),
                      "the message names a line the file does not have");
        CheckRoundTrip(partial);
    }
    return 0;
}
