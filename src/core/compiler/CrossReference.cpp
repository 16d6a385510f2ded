// The cross reference: each cell's instruction words, as the compile would write them, read
// with the roles of the instruction set.
#include "core/compiler/CrossReference.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/codec/CellCodec.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/StatementTable.h"
#include "core/device/InstructionSet.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {

namespace {

// The controller's order of devices.
using DeviceKey = std::pair<int, int>;
// The type's enumerator value comes first and the number second, so the map's own sorting yields
// the order of the result: devices by type as the enumeration declares them, then by number, with
// no separate sort.
DeviceKey KeyOf(const Operand& device) {
    return {static_cast<int>(device.type), device.value};
}

// K and N operands are values written in the cell, so they get no entry in the reference.
bool NamesDevice(DeviceType type) {
    return type != DeviceType::K && type != DeviceType::N;
}

class ReferenceCollector {
public:
    void AddCell(const Cell& cell, int rung, int line, int column) {
        if (!cell.KindReadable())
            return;
        // A contact in column 0 starts its chain; elsewhere the AND form stands for it, and
        // both take their operands in the same roles.
        const InstructionWords words = CellInstructionWords(
            cell.Kind(), column == 0, [&cell](size_t k) { return cell.OperandOrEmpty(k); });
        if (words.count == 0)
            return;
        const std::span<const OperandRole> roles = OperandRolesOf(words.words[0]);
        if (roles.empty())
            return;
        const std::string mnemonic(words.words[0]);
        // Word 0 is the mnemonic, so word k is paired with roles[k - 1], and the shorter of the
        // two lists ends the loop. Of MOV K5 D10, K5 names no device and is passed over, while D10
        // is looked up with roles[1].
        for (size_t k = 1; k < words.count && k - 1 < roles.size(); ++k) {
            const OperandParse parsed = ParseOperand(words.words[k]);
            const OperandRole role = roles[k - 1];
            if (!parsed.operand || !NamesDevice(parsed.operand->type) ||
                !RoleAccepts(role, parsed.operand->type))
                continue;
            const DeviceReference reference{rung, line, column, mnemonic, role};
            Add(*parsed.operand, reference);
            // CMP writes three consecutive relays.
            if (role == OperandRole::CompareBits) {
                // With M10 as operand, M11 and M12 get the same reference, role included. The
                // bound leaves out numbers past the device range.
                for (int more = 1; more <= 2 && parsed.operand->value + more < kDeviceCount; ++more)
                    Add({parsed.operand->type, parsed.operand->value + more}, reference);
            }
        }
    }

    // Moves the entries out and leaves moved-from values behind, so it is called once, after the
    // last cell.
    std::vector<DeviceUses> Take() {
        std::vector<DeviceUses> uses;
        uses.reserve(devices_.size());
        for (auto& [key, device] : devices_)
            uses.push_back(std::move(device));
        return uses;
    }

private:
    // The first mention of a device creates its entry. References are appended as they come, so a
    // device named twice in one cell is listed twice.
    void Add(const Operand& device, const DeviceReference& reference) {
        DeviceUses& uses = devices_[KeyOf(device)];
        uses.device = device;
        (reference.Writes() ? uses.writes : uses.reads).push_back(reference);
    }

    std::map<DeviceKey, DeviceUses> devices_;
};

}  // namespace

std::vector<DeviceUses> CrossReference(std::span<const std::string> rows,
                                       std::span<const IndexRange> rungs) {
    ReferenceCollector collector;
    CellRow cells;
    for (size_t k = 0; k < rungs.size(); ++k) {
        // Both ends are clamped to the rows given: with 5 rows the last index is at most 4, and
        // with none it is -1, so the loop does not run.
        const int last = std::min(rungs[k].last, static_cast<int>(rows.size()) - 1);
        for (int r = std::max(rungs[k].first, 0); r <= last; ++r) {
            cells.Parse(rows[static_cast<size_t>(r)]);
            for (size_t c = 0; c < cells.Size(); ++c) {
                collector.AddCell(cells.At(static_cast<long long>(c)), static_cast<int>(k) + 1,
                                  r + 1, static_cast<int>(c));
            }
        }
    }
    return collector.Take();
}

std::vector<DeviceUses> SheetCrossReference() {
    // Must come first: the ranges passed below are the shared RungRowRanges, which have to match
    // the sheet as it is now.
    SegmentRungs();
    // Rows past LineCount are not read, and a negative LineCount counts as 0. The span views
    // LadderSheet itself without a copy.
    const size_t lines = std::min(LadderSheet.size(), static_cast<size_t>(std::max(LineCount, 0)));
    return CrossReference(std::span<const std::string>(LadderSheet.data(), lines), RungRowRanges);
}

std::string ReferencePlace(const DeviceReference& reference) {
    return "rung " + std::to_string(reference.rung) + " line " + std::to_string(reference.line);
}

}  // namespace vornlet
