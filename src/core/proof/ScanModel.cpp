// The symbolic scan: the same walk over the loaded instructions as PlcRuntime::Scan, with a
// decision diagram where the runtime holds a bit. A device the program never writes keeps its
// start value, zero, so only written devices (and those a property reads) become state.
#include "core/proof/ScanModel.h"

#include <algorithm>

namespace vornlet::proof {

namespace {

constexpr int kTBits = static_cast<int>(DeviceType::T) * kDeviceCount;
constexpr int kCBits = static_cast<int>(DeviceType::C) * kDeviceCount;
constexpr int kXBits = kDeviceCount;  // X n is bit n
constexpr int kTWords = kDeviceCount;
constexpr int kCWords = 2 * kDeviceCount;

// The most decision-diagram nodes a word may take before the model lets it go free.
constexpr int kMostWordNodes = 400;
// The most nodes a bit (a result, a coil) may take before it goes free.
constexpr int kMostBitNodes = 4000;
// Compares of larger words are left free: their diagrams can grow as the product of both.
constexpr int kMostCompareNodes = 96;

int NodeCount(const WordBits& w) {
    return bdd_anodecount(w.data(), static_cast<int>(w.size()));
}

// Enough variables for the check's rungs and several models; BuDDy grows as needed.
constexpr int kFirstProofVariable = 4096;

// What an instruction reads and writes, by the runtime's own operand layout.
template <typename Visit>
void ForEachSlot(const Instruction& in, Visit&& visit) {
    const CodeLayout& layout = LayoutOf(in.code);
    visit(layout.a, static_cast<int>(in.a));
    visit(layout.b, static_cast<int>(in.b));
    visit(layout.c, static_cast<int>(in.c));
}

// A timer's contact is a bit the scan writes; a counter's value is a word as well.
void WrittenBits(const Instruction& in, std::set<int>& bits) {
    ForEachSlot(in, [&bits](const CodeSlot& slot, int value) {
        if ((slot.access & kFieldWritten) == 0)
            return;
        switch (slot.field) {
            case CodeField::Bit:
                bits.insert(value);
                break;
            case CodeField::Timer:
                bits.insert(kTBits + value);
                break;
            case CodeField::Counter:
                bits.insert(kCBits + value);
                break;
            case CodeField::CompareBits:
                for (int k = 0; k < 3; ++k)
                    bits.insert(value + k);
                break;
            default:
                break;
        }
    });
}

void WrittenWords(const Instruction& in, std::set<int>& words) {
    ForEachSlot(in, [&words](const CodeSlot& slot, int value) {
        if ((slot.access & kFieldWritten) == 0)
            return;
        if (slot.field == CodeField::Word)
            words.insert(value);
        else if (slot.field == CodeField::Counter)
            words.insert(kCWords + value);
    });
}

// The words an instruction reads as values.
void ReadWords(const Instruction& in, std::set<int>& words) {
    ForEachSlot(in, [&words](const CodeSlot& slot, int value) {
        if ((slot.access & kFieldRead) != 0 && slot.field == CodeField::Word)
            words.insert(value);
    });
}

bool ReadsBit(const Instruction& in) {
    const CodeSlot& a = LayoutOf(in.code).a;
    return a.field == CodeField::Bit && (a.access & kFieldRead) != 0;
}

bdd Rise(const bdd& now, bdd& last) {
    const bdd rose = now & !last;
    last = now;
    return rose;
}

bdd Fall(const bdd& now, bdd& last) {
    const bdd fell = (!now) & last;
    last = now;
    return fell;
}

}  // namespace

ProofSpace::ProofSpace() {
    if (!bdd_isrunning()) {
        bdd_init(1000000, 100000);
        bdd_gbc_hook(nullptr);
    }
    bdd_setmaxincrease(4000000);
    first_ = std::max(kFirstProofVariable, bdd_varnum());
    next_ = first_;
}

int ProofSpace::NewVariable() {
    if (next_ >= bdd_varnum())
        bdd_extvarnum(std::max(256, next_ + 1 - bdd_varnum()));
    return next_++;
}

int ProofSpace::InputVariable(int n) {
    if (const auto it = inputs_.find(n); it != inputs_.end())
        return it->second;
    const int v = NewVariable();
    inputs_.emplace(n, v);
    return v;
}

ScanModel::ScanModel(ProofSpace& space, const PlcProgram& program, const std::set<int>& keptBits,
                     const std::set<int>& keptWords)
    : space_(space), program_(program) {
    FindState(keptBits, keptWords);
    Run();
}

int ScanModel::StateVar(StateVariable::Kind kind, int index, int bit) {
    StateVariable s;
    s.kind = kind;
    s.index = index;
    s.bit = bit;
    s.variable = space_.NewVariable();
    state_.push_back(s);
    return s.variable;
}

void ScanModel::FindState(const std::set<int>& keptBits, const std::set<int>& keptWords) {
    std::set<int> bits;
    std::set<int> words;
    std::set<int> readWords;
    for (const Instruction& in : program_.code) {
        WrittenBits(in, bits);
        WrittenWords(in, words);
        ReadWords(in, readWords);
        if (in.code == Code::OutTimer)
            abstract_ = true;
    }
    readWords.insert(keptWords.begin(), keptWords.end());
    // A property that reads a timer's value keeps it as state: the value after the scan.
    for (const int w : keptWords) {
        if (w >= kTWords && w < kCWords)
            words.insert(w);
    }
    for (const int b : keptBits) {
        if (b < kXBits)
            keptInputs_.insert(b);
        else
            bits.insert(b);
    }
    // Variables in the order the program first names their devices, which keeps the diagrams
    // of one rung close together.
    std::set<int> placedBits;
    std::set<int> placedWords;
    const auto placeBit = [&](int b) {
        if (bits.count(b) != 0 && placedBits.insert(b).second) {
            StateVar(StateVariable::Kind::Bit, b, 0);
            bitSlot_[{b, 0}] = state_.size() - 1;
        }
    };
    std::vector<int> wordOrder;
    const auto placeWord = [&](int w) {
        if (words.count(w) != 0 && placedWords.insert(w).second)
            wordOrder.push_back(w);
    };
    for (const Instruction& in : program_.code) {
        std::set<int> touched;
        WrittenBits(in, touched);
        if (ReadsBit(in))
            touched.insert(in.a);
        for (const int b : touched)
            placeBit(b);
        std::set<int> wordsOfIt;
        WrittenWords(in, wordsOfIt);
        ReadWords(in, wordsOfIt);
        for (const int w : wordsOfIt)
            placeWord(w);
        if (ReadsBit(in) && in.a < kXBits)
            space_.InputVariable(in.a);
    }
    for (const int b : bits)
        placeBit(b);
    for (const int w : words)
        placeWord(w);
    // The bits of all words interleaved, the most significant first: compares and sums of two
    // words then have diagrams linear in the width instead of exponential.
    for (int k = 15; k >= 0; --k) {
        for (const int w : wordOrder) {
            StateVar(StateVariable::Kind::WordBit, w, k);
            wordSlot_[{w, k}] = state_.size() - 1;
        }
    }
    for (const int x : keptInputs_) {
        space_.InputVariable(x);
        StateVar(StateVariable::Kind::Bit, x, 0);
        bitSlot_[{x, 0}] = state_.size() - 1;
    }
    for (int m = 0; m < program_.memorySlots; ++m) {
        StateVar(StateVariable::Kind::Memory, m, 0);
        memorySlot_[m] = state_.size() - 1;
    }
    for (const int w : readWords) {
        if (w >= kTWords && w < kCWords)
            readTimerValues_.insert(w - kTWords);
    }
}

bdd ScanModel::BitNow(int bitIndex) const {
    const auto it = bitSlot_.find({bitIndex, 0});
    return it == bitSlot_.end() ? bddfalse : bdd_ithvar(state_[it->second].variable);
}

WordBits ScanModel::WordNow(int wordIndex) const {
    if (wordIndex >= kWordCount) {
        const size_t k = static_cast<size_t>(wordIndex - kWordCount);
        return ConstantWord(k < program_.constants.size() ? program_.constants[k] : 0);
    }
    WordBits w = ConstantWord(0);
    for (int k = 0; k < 16; ++k) {
        if (const auto it = wordSlot_.find({wordIndex, k}); it != wordSlot_.end())
            w[static_cast<size_t>(k)] = bdd_ithvar(state_[it->second].variable);
    }
    return w;
}

void ScanModel::Run() {
    // The device memory as the scan sees it, over the state before the scan and the inputs.
    std::vector<bdd> bits(kBitCount, bddfalse);
    for (const auto& [b, slot] : bitSlot_) {
        if (b.first >= kXBits)
            bits[static_cast<size_t>(b.first)] = bdd_ithvar(state_[slot].variable);
    }
    for (const auto& [x, variable] : space_.Inputs())
        bits[static_cast<size_t>(x)] = bdd_ithvar(variable);
    std::map<int, WordBits> words;
    const auto word = [&](int index) -> WordBits& {
        auto it = words.find(index);
        if (it == words.end())
            it = words.emplace(index, WordNow(index)).first;
        return it->second;
    };
    std::vector<bdd> memory(static_cast<size_t>(program_.memorySlots));
    for (const auto& [m, slot] : memorySlot_)
        memory[static_cast<size_t>(m)] = bdd_ithvar(state_[slot].variable);
    // A timer's value depends on the scan time, so wherever the program reads it, it is free:
    // any value before its coil runs in this scan, any value or zero after it.
    const auto freeWord = [&](FreeVariable::Kind kind, int device) {
        WordBits value;
        for (size_t k = 0; k < 16; ++k) {
            const int v = space_.NewVariable();
            free_.push_back({kind, device, v});
            value[k] = bdd_ithvar(v);
        }
        if (kind == FreeVariable::Kind::Result)
            abstract_ = true;
        return value;
    };
    const auto freeValue = [&](int t) { return freeWord(FreeVariable::Kind::TimerValue, t); };
    const auto compare = [&](uint8_t mask, const WordBits& a, const WordBits& b) {
        if (NodeCount(a) + NodeCount(b) <= kMostCompareNodes)
            return CompareWords(mask, a, b);
        const int v = space_.NewVariable();
        free_.push_back({FreeVariable::Kind::Result, -1, v});
        abstract_ = true;
        return bdd_ithvar(v);
    };
    for (const int t : readTimerValues_) {
        if (wordSlot_.count({kTWords + t, 0}) == 0)
            words.emplace(kTWords + t, freeValue(t));
    }
    for (const auto& [x, variable] : space_.Inputs())
        free_.push_back({FreeVariable::Kind::Input, x, variable});

    std::vector<bdd> r(static_cast<size_t>(std::max(1, program_.blockSlots)), bddfalse);
    std::vector<bdd> power(kNestingCount + 1, bddfalse);
    power[0] = bddtrue;
    std::vector<bdd> saved(kOutputStackDepth, bddfalse);
    for (const Instruction& in : program_.code) {
        bdd& cur = r[in.slot];
        const auto on = [&] { return cur & power[in.level]; };
        const auto bit = [&](int index) -> bdd& { return bits[static_cast<size_t>(index)]; };
        const auto mem = [&]() -> bdd& { return memory[in.c]; };
        // A box whose power and operands are already large would build its result from their
        // product: the words it writes are left free instead, before anything is built.
        {
            std::set<int> written;
            WrittenWords(in, written);
            if (!written.empty()) {
                std::set<int> read = written;
                ReadWords(in, read);
                int cost = bdd_nodecount(on());
                for (const int w : read)
                    cost += NodeCount(word(w));
                if (cost > kMostWordNodes) {
                    for (const int w : written)
                        word(w) = freeWord(FreeVariable::Kind::Result, w);
                    // A counter's contact and edge still follow, from its free value.
                    if (in.code == Code::OutCounter) {
                        mem() = on();
                        bit(kCBits + in.a) = !SignedLess(word(kCWords + in.a), word(in.b));
                    } else if (in.code == Code::RstCounter) {
                        bit(kCBits + in.a) &= !on();
                    }
                    continue;
                }
            }
        }
        switch (in.code) {
            case Code::Ld:
                cur = bit(in.a);
                break;
            case Code::Ldi:
                cur = !bit(in.a);
                break;
            case Code::Ldp:
                cur = Rise(bit(in.a), mem());
                break;
            case Code::Ldf:
                cur = Fall(bit(in.a), mem());
                break;
            case Code::And:
                cur &= bit(in.a);
                break;
            case Code::Ani:
                cur &= !bit(in.a);
                break;
            case Code::Andp:
                cur &= Rise(bit(in.a), mem());
                break;
            case Code::Andf:
                cur &= Fall(bit(in.a), mem());
                break;
            case Code::Or:
                cur |= bit(in.a);
                break;
            case Code::Ori:
                cur |= !bit(in.a);
                break;
            case Code::Orp:
                cur |= Rise(bit(in.a), mem());
                break;
            case Code::Orf:
                cur |= Fall(bit(in.a), mem());
                break;
            case Code::LdCmp:
                cur = compare(in.aux, word(in.a), word(in.b));
                break;
            case Code::AndCmp:
                cur &= compare(in.aux, word(in.a), word(in.b));
                break;
            case Code::OrCmp:
                cur |= compare(in.aux, word(in.a), word(in.b));
                break;
            case Code::Anb:
                cur &= r[in.slot + 1U];
                break;
            case Code::Orb:
                cur |= r[in.slot + 1U];
                break;
            case Code::Mps:
                saved[in.aux] = cur;
                break;
            case Code::Mrd:
            case Code::Mpp:
                cur = saved[in.aux];
                break;
            case Code::Inv:
                cur = !cur;
                break;
            case Code::OutBit:
                bit(in.a) = on();
                break;
            case Code::OutTimer: {
                // Any scan time: the contact may close in any scan the coil is on, and stays
                // closed while it stays on, unless its set value is a register that may change.
                const int v = space_.NewVariable();
                free_.push_back({FreeVariable::Kind::TimerClosing, in.a, v});
                const bool fixedPreset = in.b >= kWordCount;
                bdd& contact = bit(kTBits + in.a);
                const bdd powered = on();
                contact =
                    fixedPreset ? powered & (contact | bdd_ithvar(v)) : powered & bdd_ithvar(v);
                if (readTimerValues_.count(in.a) != 0)
                    word(kTWords + in.a) = WordIf(powered, freeValue(in.a), ConstantWord(0));
                break;
            }
            case Code::OutCounter: {
                WordBits& value = word(kCWords + in.a);
                const bdd counts = Rise(on(), mem()) & (!Equal(value, ConstantWord(32767)));
                value = WordIf(counts, Add(value, ConstantWord(1)), value);
                bit(kCBits + in.a) = !SignedLess(value, word(in.b));
                break;
            }
            case Code::SetBit:
                bit(in.a) |= on();
                break;
            case Code::RstBit:
                bit(in.a) &= !on();
                break;
            case Code::RstTimer: {
                const bdd powered = on();
                bit(kTBits + in.a) &= !powered;
                if (readTimerValues_.count(in.a) != 0)
                    word(kTWords + in.a) = WordIf(powered, ConstantWord(0), word(kTWords + in.a));
                break;
            }
            case Code::RstCounter: {
                const bdd powered = on();
                word(kCWords + in.a) = WordIf(powered, ConstantWord(0), word(kCWords + in.a));
                bit(kCBits + in.a) &= !powered;
                break;
            }
            case Code::RstWord:
                word(in.a) = WordIf(on(), ConstantWord(0), word(in.a));
                break;
            case Code::Pls:
                bit(in.a) = Rise(on(), mem());
                break;
            case Code::Plf:
                bit(in.a) = Fall(on(), mem());
                break;
            case Code::Inc:
                word(in.a) = WordIf(on(), Add(word(in.a), ConstantWord(1)), word(in.a));
                break;
            case Code::Dec:
                word(in.a) = WordIf(on(), Subtract(word(in.a), ConstantWord(1)), word(in.a));
                break;
            case Code::Mc:
                power[in.level + 1U] = on();
                break;
            case Code::Mcr:
                break;
            case Code::Mov:
                word(in.c) = WordIf(on(), word(in.a), word(in.c));
                break;
            case Code::Add:
                word(in.c) = WordIf(on(), Add(word(in.a), word(in.b)), word(in.c));
                break;
            case Code::Sub:
                word(in.c) = WordIf(on(), Subtract(word(in.a), word(in.b)), word(in.c));
                break;
            case Code::Mul: {
                // A product of two unknown words has no small diagram: it is left free.
                const WordBits& a = word(in.a);
                const WordBits& b = word(in.b);
                const bool exact = IsConstant(a) || IsConstant(b);
                word(in.c) = WordIf(
                    on(), exact ? Multiply(a, b) : freeWord(FreeVariable::Kind::Result, in.c),
                    word(in.c));
                break;
            }
            case Code::Div: {
                const WordBits divisor = word(in.b);
                const WordBits quotient = IsConstant(divisor)
                                              ? Divide(word(in.a), divisor)
                                              : freeWord(FreeVariable::Kind::Result, in.c);
                word(in.c) = WordIf(on() & (!IsZero(divisor)), quotient, word(in.c));
                break;
            }
            case Code::Wand:
                word(in.c) = WordIf(on(), BitwiseAnd(word(in.a), word(in.b)), word(in.c));
                break;
            case Code::Wor:
                word(in.c) = WordIf(on(), BitwiseOr(word(in.a), word(in.b)), word(in.c));
                break;
            case Code::Wxor:
                word(in.c) = WordIf(on(), BitwiseXor(word(in.a), word(in.b)), word(in.c));
                break;
            case Code::Cmp: {
                const bdd powered = on();
                const WordBits a = word(in.a);
                const WordBits b = word(in.b);
                bit(in.c) = bdd_ite(powered, compare(kOutcomeGreater, a, b), bit(in.c));
                bit(in.c + 1) = bdd_ite(powered, compare(kOutcomeEqual, a, b), bit(in.c + 1));
                bit(in.c + 2) = bdd_ite(powered, compare(kOutcomeLess, a, b), bit(in.c + 2));
                break;
            }
            case Code::Ror:
            case Code::Rol:
            case Code::Shr:
            case Code::Shl: {
                // A count that is no constant would multiply the diagram by the word's width at
                // every such box: the result is left free instead.
                const WordBits& count = word(in.b);
                const bool right = in.code == Code::Ror || in.code == Code::Shr;
                const bool rotate = in.code == Code::Ror || in.code == Code::Rol;
                const WordBits moved = !IsConstant(count)
                                           ? freeWord(FreeVariable::Kind::Result, in.c)
                                       : rotate ? Rotate(word(in.c), count, right)
                                                : Shift(word(in.c), count, right);
                word(in.c) = WordIf(on(), moved, word(in.c));
                break;
            }
            case Code::End:
                break;
        }
        if (in.code == Code::End)
            break;
        // A word whose diagrams grow past a bound is left free from here on: the model then
        // lets it take any value, which keeps every "holds" true and is caught by the replay.
        std::set<int> written;
        WrittenWords(in, written);
        for (const int w : written) {
            WordBits& value = word(w);
            if (NodeCount(value) > kMostWordNodes)
                value = freeWord(FreeVariable::Kind::Result, w);
        }
        // The same for the current result and the bits the instruction wrote.
        const auto bound = [&](bdd& b) {
            if (bdd_nodecount(b) > kMostBitNodes) {
                const int v = space_.NewVariable();
                free_.push_back({FreeVariable::Kind::Result, -1, v});
                abstract_ = true;
                b = bdd_ithvar(v);
            }
        };
        bound(cur);
        std::set<int> writtenBits;
        WrittenBits(in, writtenBits);
        for (const int b : writtenBits)
            bound(bit(b));
    }

    for (StateVariable& s : state_) {
        switch (s.kind) {
            case StateVariable::Kind::Bit:
                s.next = bits[static_cast<size_t>(s.index)];
                break;
            case StateVariable::Kind::WordBit:
                s.next = word(s.index)[static_cast<size_t>(s.bit)];
                break;
            case StateVariable::Kind::Memory:
                s.next = memory[static_cast<size_t>(s.index)];
                break;
        }
    }
    after_.reset(bdd_newpair(), bdd_freepair);
    for (const StateVariable& s : state_)
        bdd_setbddpair(after_.get(), s.variable, s.next);
}

bdd ScanModel::FreeCube() const {
    bdd cube = bddtrue;
    for (const FreeVariable& f : free_)
        cube &= bdd_ithvar(f.variable);
    return cube;
}

bdd ScanModel::StartState() const {
    bdd start = bddtrue;
    for (const StateVariable& s : state_)
        start &= bdd_nithvar(s.variable);
    return start;
}

bdd ScanModel::AfterScan(const bdd& f) const {
    return bdd_veccompose(f, after_.get());
}

}  // namespace vornlet::proof
