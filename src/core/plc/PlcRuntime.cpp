// One scan: the statements run in order on the device memory; each result lives in the
// block-stack slot the loader gave it, so the loop reads no text and checks no stack.
#include "core/plc/PlcRuntime.h"

#include <algorithm>

namespace vornlet {

namespace {

constexpr int kValueMax = 32767;
// A timer's value is its time in units of 100 ms, at most kValueMax.
constexpr int kTimerUnitMs = 100;
// This comes to 32767 * 100 + 99 = 3276799 ms, the longest time that still divides down to 32767,
// so the cast to int16_t in OutTimer never overflows.
constexpr int32_t kTimerMsCap = kValueMax * kTimerUnitMs + (kTimerUnitMs - 1);

// The casts rely on DeviceType numbering the bit banks as they lie in memory, X first at 0;
// reordering the enumerators would move these offsets.
constexpr int kYBank = static_cast<int>(DeviceType::Y);
constexpr int kTBits = static_cast<int>(DeviceType::T) * kDeviceCount;
constexpr int kCBits = static_cast<int>(DeviceType::C) * kDeviceCount;
// D fills words 0 to 255, so T values start at 256 and C values at 512.
constexpr int kTWords = kDeviceCount;
constexpr int kCWords = 2 * kDeviceCount;

// A running timer's time after one more scan, held at the cap: a scan of any length, up to
// INT32_MAX ms, adds without overflow.
int32_t AddScan(int32_t ms, int scanMs) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{ms} + scanMs, kTimerMsCap));
}

// Keeps the low 16 bits, so arithmetic runs round instead of saturating: 32767 + 1 gives -32768,
// and -32768 - 1 gives 32767.
int16_t Wrap(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// Gives 1 only when now is 1 and the last call saw 0. Both must be exactly 0 or 1, since ^ 1
// serves as the negation. The call also stores now, so each memory slot needs exactly one call per
// scan.
uint8_t Rise(uint8_t now, uint8_t& last) {
    const uint8_t rose = now & (last ^ 1);
    last = now;
    return rose;
}

// The counterpart of Rise. Memory starts at 0, so the first scan can show a rise but no fall.
uint8_t Fall(uint8_t now, uint8_t& last) {
    const uint8_t fell = (now ^ 1) & last;
    last = now;
    return fell;
}

// The mask holds the outcomes that the comparison accepts; one shared bit makes it true, and the
// result is brought down to 0 or 1 for the bit logic.
uint8_t Compare(uint8_t mask, int16_t x, int16_t y) {
    return (OutcomeOf(x, y) & mask) != 0;
}

// Turns every rotation into one to the right by r, from 0 to 15. A negative n wraps: -3 becomes
// 13. Rotating 0x8001 left by 1 gives k = 1 and r = 15, so 1 | 0x10002 is cut to 0x0003. With r =
// 0 both shifts are by 0 and d comes back unchanged.
int16_t Rotate(int16_t d, int16_t n, bool right) {
    const auto u = static_cast<uint16_t>(d);
    const int k = ((n % 16) + 16) % 16;
    const int r = right ? k : (16 - k) % 16;
    return static_cast<int16_t>(static_cast<uint16_t>((u >> r) | (u << ((16 - r) % 16))));
}

// A shift by 16 or more clears d; by 0 or less leaves it.
int16_t Shift(int16_t d, int16_t n, bool right) {
    if (n <= 0)
        return d;
    if (n >= 16)
        return 0;
    // Unsigned, so a right shift brings in zeros, not copies of the sign: -32768 shifted right by
    // 1 gives 16384.
    const auto u = static_cast<uint16_t>(d);
    return static_cast<int16_t>(static_cast<uint16_t>(right ? u >> n : u << n));
}

}  // namespace

bool DeviceImage::Bit(DeviceType type, int n) const {
    return bits[static_cast<size_t>(BitIndex({type, n}))] != 0;
}

int16_t DeviceImage::Word(DeviceType type, int n) const {
    return words[static_cast<size_t>(WordIndex({type, n}))];
}

// The X bank is skipped by starting at Y, and T and C values are not compared, only their
// contacts. A timer that merely advances therefore gives no change.
std::vector<DeviceChange> ChangedDevices(const DeviceImage& before, const DeviceImage& after) {
    std::vector<DeviceChange> changes;
    for (int bank = kYBank; bank * kDeviceCount < kBitCount; ++bank) {
        for (int n = 0; n < kDeviceCount; ++n) {
            const auto i = static_cast<size_t>(bank * kDeviceCount + n);
            if (before.bits[i] != after.bits[i])
                changes.push_back({{static_cast<DeviceType>(bank), n}, after.bits[i]});
        }
    }
    for (int n = 0; n < kDeviceCount; ++n) {
        const auto i = static_cast<size_t>(n);
        if (before.words[i] != after.words[i])
            changes.push_back({{DeviceType::D, n}, after.words[i]});
    }
    return changes;
}

// The stacks are sized from program_, not from the moved-from parameter, so program_ must stay
// declared before them. Each holds at least one slot because Scan forms a reference to r[in.slot]
// for every statement, END included.
PlcRuntime::PlcRuntime(PlcProgram program, int scanMs)
    : program_(std::move(program)),
      scanMs_(scanMs),
      words_(kWordCount, 0),
      results_(static_cast<size_t>(std::max(1, program_.blockSlots)), 0),
      remembered_(static_cast<size_t>(std::max(1, program_.memorySlots)), 0) {
    // Constants follow the device words, so an operand index reads a constant just as it reads a
    // register; the first one is word 768.
    words_.insert(words_.end(), program_.constants.begin(), program_.constants.end());
}

// Copies only the device words; the constants behind them stay out of the image.
DeviceImage PlcRuntime::Image() const {
    DeviceImage image;
    image.bits = bits_;
    std::copy_n(words_.begin(), kWordCount, image.words.begin());
    return image;
}

// Relies on what the loader worked out: END closes the code, and slots, levels and operand indexes
// are in range. Nothing is checked again here.
std::vector<RunFault> PlcRuntime::Scan() {
    std::vector<RunFault> faults;
    std::copy(inputs_.begin(), inputs_.end(), bits_.begin());
    uint8_t* const r = results_.data();
    uint8_t* const bits = bits_.data();
    int16_t* const w = words_.data();
    uint8_t* const mem = remembered_.data();
    // One entry per zone depth. Entry 0 stands for statements outside any zone and stays 1, so
    // their outputs depend on the current result alone.
    std::array<uint8_t, kNestingCount + 1> power{};
    power[0] = 1;
    std::array<uint8_t, kOutputStackDepth> saved{};
    const Instruction* const code = program_.code.data();
    // The loop has no bound of its own; only END leaves it.
    for (size_t i = 0;; ++i) {
        // A copy: the stores below go through byte pointers, which could alias it.
        const Instruction in = code[i];
        uint8_t& cur = r[in.slot];
        // The result that reaches an output: the current one within every open zone's power.
        const auto on = [&] { return static_cast<uint8_t>(cur & power[in.level]); };
        switch (in.code) {
            case Code::Ld:
                cur = bits[in.a];
                break;
            case Code::Ldi:
                cur = bits[in.a] ^ 1;
                break;
            case Code::Ldp:
                cur = Rise(bits[in.a], mem[in.c]);
                break;
            case Code::Ldf:
                cur = Fall(bits[in.a], mem[in.c]);
                break;
            case Code::And:
                cur &= bits[in.a];
                break;
            case Code::Ani:
                cur &= bits[in.a] ^ 1;
                break;
            case Code::Andp:
                // &= always evaluates its right side, so the edge memory follows the device even
                // when cur is already 0. A short-circuiting && would skip the update and report a
                // stale edge later.
                cur &= Rise(bits[in.a], mem[in.c]);
                break;
            case Code::Andf:
                cur &= Fall(bits[in.a], mem[in.c]);
                break;
            case Code::Or:
                cur |= bits[in.a];
                break;
            case Code::Ori:
                cur |= bits[in.a] ^ 1;
                break;
            case Code::Orp:
                cur |= Rise(bits[in.a], mem[in.c]);
                break;
            case Code::Orf:
                cur |= Fall(bits[in.a], mem[in.c]);
                break;
            case Code::LdCmp:
                cur = Compare(in.aux, w[in.a], w[in.b]);
                break;
            case Code::AndCmp:
                cur &= Compare(in.aux, w[in.a], w[in.b]);
                break;
            case Code::OrCmp:
                cur |= Compare(in.aux, w[in.a], w[in.b]);
                break;
            case Code::Anb:
                // The newer block's result lies one slot above the one it joins, and in.slot
                // already names the lower. With r[0] = 1 and r[1] = 0, ANB leaves 0 and ORB leaves
                // 1.
                cur &= r[in.slot + 1];
                break;
            case Code::Orb:
                cur |= r[in.slot + 1];
                break;
            case Code::Mps:
                saved[in.aux] = cur;
                break;
            // Reading and popping are the same here: the stack depth was settled at load time, so
            // aux alone picks the entry.
            case Code::Mrd:
            case Code::Mpp:
                cur = saved[in.aux];
                break;
            case Code::Inv:
                cur ^= 1;
                break;
            case Code::OutBit:
                // Written on every scan, so the device drops to 0 when its result or its zone goes
                // off, unlike SetBit, which leaves it on.
                bits[in.a] = on();
                break;
            case Code::OutTimer: {
                // Losing the result or the zone's power restarts the time from 0. With 30 ms scans
                // the value becomes 1 on the fourth scan, at 120 ms, because the time is kept in
                // ms and only the value is rounded down.
                int32_t& ms = timerMs_[in.a];
                ms = on() ? AddScan(ms, scanMs_) : 0;
                const auto value = static_cast<int16_t>(ms / kTimerUnitMs);
                w[kTWords + in.a] = value;
                // The ms > 0 test keeps the contact off in a stopped timer whose set value is 0 or
                // less.
                bits[kTBits + in.a] = ms > 0 && value >= w[in.b];
                break;
            }
            case Code::OutCounter: {
                int16_t& value = w[kCWords + in.a];
                // Rise stands first so that its memory is updated even when the count is held at
                // 32767.
                if (Rise(on(), mem[in.c]) && value < kValueMax)
                    ++value;
                // Compared on every scan, not just on a count, so a changed set value acts at
                // once.
                bits[kCBits + in.a] = value >= w[in.b];
                break;
            }
            case Code::SetBit:
                bits[in.a] |= on();
                break;
            case Code::RstBit:
                // A result of 1 gives the mask 0 and clears the bit; a result of 0 gives 1 and
                // leaves it.
                bits[in.a] &= on() ^ 1;
                break;
            case Code::RstTimer:
                if (on()) {
                    // The time in ms must go too, or OutTimer would carry on from it and bring the
                    // old value back.
                    timerMs_[in.a] = 0;
                    w[kTWords + in.a] = 0;
                    bits[kTBits + in.a] = 0;
                }
                break;
            case Code::RstCounter:
                if (on()) {
                    // The counter's remembered result is left alone, so an input that stays on
                    // through the reset is not counted again until it has gone off.
                    w[kCWords + in.a] = 0;
                    bits[kCBits + in.a] = 0;
                }
                break;
            case Code::RstWord:
                if (on())
                    w[in.a] = 0;
                break;
            case Code::Pls:
                // The edge lasts one scan: on the next, Rise gives 0 and the bit is cleared.
                bits[in.a] = Rise(on(), mem[in.c]);
                break;
            case Code::Plf:
                bits[in.a] = Fall(on(), mem[in.c]);
                break;
            case Code::Inc:
                // Acts on every scan while the result is on, not just on its rise; 32767 wraps to
                // -32768.
                if (on())
                    w[in.a] = Wrap(w[in.a] + 1);
                break;
            case Code::Dec:
                if (on())
                    w[in.a] = Wrap(w[in.a] - 1);
                break;
            case Code::Mc:
                // on() already includes the power of the enclosing zones, so a zone nested in one
                // that is off is off as well. The entry is set before the statements inside the
                // zone read it.
                power[in.level + 1] = on();
                break;
            case Code::Mcr:
                // Nothing to undo: the statements after it carry a lower level and so read another
                // power entry.
                break;
            case Code::Mov:
                if (on())
                    w[in.c] = w[in.a];
                break;
            case Code::Add:
                if (on())
                    w[in.c] = Wrap(w[in.a] + w[in.b]);
                break;
            case Code::Sub:
                if (on())
                    w[in.c] = Wrap(w[in.a] - w[in.b]);
                break;
            case Code::Mul:
                // The product of two 16-bit values fits in 32 bits before it is cut: 300 * 300 =
                // 90000 becomes 24464.
                if (on())
                    w[in.c] = Wrap(int32_t{w[in.a]} * w[in.b]);
                break;
            case Code::Div:
                if (on()) {
                    // A zero divisor leaves the destination as it was and the scan goes on. The
                    // quotient is taken in 32 bits, so -32768 / -1 = 32768 wraps to -32768.
                    if (w[in.b] == 0)
                        faults.push_back({static_cast<int>(i), "division by zero"});
                    else
                        w[in.c] = Wrap(int32_t{w[in.a]} / w[in.b]);
                }
                break;
            case Code::Wand:
                if (on())
                    w[in.c] = static_cast<int16_t>(w[in.a] & w[in.b]);
                break;
            case Code::Wor:
                if (on())
                    w[in.c] = static_cast<int16_t>(w[in.a] | w[in.b]);
                break;
            case Code::Wxor:
                if (on())
                    w[in.c] = static_cast<int16_t>(w[in.a] ^ w[in.b]);
                break;
            case Code::Cmp:
                if (on()) {
                    // Three consecutive bits take greater, equal and less: 5 against 3 gives 1, 0,
                    // 0. While the result is off they keep their last outcome.
                    bits[in.c] = w[in.a] > w[in.b];
                    bits[in.c + 1] = w[in.a] == w[in.b];
                    bits[in.c + 2] = w[in.a] < w[in.b];
                }
                break;
            case Code::Ror:
            case Code::Rol:
                // Works in place, so the word turns again on every scan while the result is on.
                if (on())
                    w[in.c] = Rotate(w[in.c], w[in.b], in.code == Code::Ror);
                break;
            case Code::Shr:
            case Code::Shl:
                if (on())
                    w[in.c] = Shift(w[in.c], w[in.b], in.code == Code::Shr);
                break;
            case Code::End:
                return faults;
        }
    }
}

}  // namespace vornlet
