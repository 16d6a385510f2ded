// Live images: the two last images, the history and the operand values read from them.
#include "core/live/LiveImages.h"

#include "core/device/InstructionSet.h"

namespace vornlet {

// Keeps the current image and the one before it, and hands both to the diagram after each change
// so that edge contacts can compare them. A scan or poll moves the pair on and joins the history,
// while a write between scans replaces the current image alone. The free functions read operand
// texts, for single values and for the device lists built once from the listing.
std::optional<int> OperandValue(const DeviceImage& image, std::string_view text) {
    const OperandParse parsed = ParseOperand(text);
    if (!parsed.operand)
        return std::nullopt;
    const Operand& operand = *parsed.operand;
    switch (operand.type) {
        case DeviceType::K:
            return operand.value;
        case DeviceType::D:
        case DeviceType::T:
        case DeviceType::C:
            return image.Word(operand.type, operand.value);
        default:
            return std::nullopt;
    }
}

std::vector<int> DevicesNamed(const std::vector<std::string>& listing, DeviceType type) {
    std::bitset<kDeviceCount> seen;
    for (const std::string& line : listing) {
        const std::vector<std::string_view> words = StatementWords(line);
        // Word 0 is the instruction, so operands start at 1.
        for (size_t k = 1; k < words.size(); ++k) {
            const OperandParse parsed = ParseOperand(words[k]);
            if (parsed.operand && parsed.operand->type == type)
                seen.set(static_cast<size_t>(parsed.operand->value));
        }
    }
    std::vector<int> devices;
    // Walking the bits gives ascending numbers without repeats: X3, X1, X3 in the listing yields
    // 1, 3.
    for (int n = 0; n < kDeviceCount; ++n) {
        if (seen.test(static_cast<size_t>(n)))
            devices.push_back(n);
    }
    return devices;
}

LiveImages::LiveImages(const std::vector<std::string>& listing, std::vector<std::string> rows,
                       std::vector<RungRows> rungs)
    : diagram_(std::move(rows), std::move(rungs)),
      inputs_(DevicesNamed(listing, DeviceType::X)),
      outputs_(DevicesNamed(listing, DeviceType::Y)) {
    // Done in the body because both images are declared after diagram_ and do not exist while it
    // is built.
    diagram_.SetImages(now_, before_);
}

void LiveImages::Take(const DeviceImage& image) {
    // Must come before now_ is overwritten, or both images would be equal and no edge contact
    // would pass.
    before_ = now_;
    now_ = image;
    diagram_.SetImages(now_, before_);
    history_.push_back(now_);
    // The 401st image drops the first, while count_ goes on to 401.
    if (history_.size() > kHistoryScans)
        history_.pop_front();
    ++count_;
}

void LiveImages::Amend(const DeviceImage& image) {
    // before_ and the history stay as the last Take left them.
    now_ = image;
    diagram_.SetImages(now_, before_);
}

void LiveImages::Clear() {
    forced_.reset();
    now_ = DeviceImage{};
    before_ = DeviceImage{};
    history_.clear();
    count_ = 0;
    diagram_.SetImages(now_, before_);
}

}  // namespace vornlet
