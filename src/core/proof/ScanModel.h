// A loaded program's scan as a transition system over decision diagrams: every device after
// the scan as a function of the state before it and of the scan's inputs, computed by running
// the instructions symbolically in the order and with the stacks the controller's scan uses.
#pragma once

#include <bdd.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/plc/PlcRuntime.h"
#include "core/proof/WordDiagrams.h"

namespace vornlet::proof {

// The decision-diagram variables of one proof: inputs shared by every model in it, state
// variables of each model apart. Starts BuDDy if nothing has yet.
class ProofSpace {
public:
    ProofSpace();
    int NewVariable();
    // The variable of input X n during the scan, the same for every model of this space.
    int InputVariable(int n);
    const std::map<int, int>& Inputs() const { return inputs_; }

private:
    int first_ = 0;
    int next_ = 0;
    std::map<int, int> inputs_;
};

// What a variable of a model stands for.
struct StateVariable {
    enum class Kind { Bit, WordBit, Memory };
    Kind kind = Kind::Bit;
    int index = 0;  // the bit or word index of the device memory, or the memory slot
    int bit = 0;    // of a word
    int variable = 0;
    bdd next;  // its value after the scan
};

// A variable of the scan that no state determines: an input, a timer's choice of when its
// contact closes, a bit of a timer's value, a bit of a product or quotient of unknown words.
struct FreeVariable {
    enum class Kind { Input, TimerClosing, TimerValue, Result };
    Kind kind = Kind::Input;
    int device = 0;  // X n, or the timer number
    int variable = 0;
};

// Thrown where a program cannot be modelled (a budget, an instruction form).
class ModelLimit : public VornletError {
public:
    explicit ModelLimit(const std::string& text) : VornletError(text, Failure::Undecided) {}
};

class ScanModel {
public:
    // keptBits and keptWords: device-memory indexes a property or a comparison reads beyond
    // what the program itself keeps (X bits among them hold the scan's input afterwards).
    ScanModel(ProofSpace& space, const PlcProgram& program, const std::set<int>& keptBits,
              const std::set<int>& keptWords);

    // A device as it stands after a scan, over this model's state variables: the state itself.
    bdd BitNow(int bitIndex) const;
    WordBits WordNow(int wordIndex) const;

    const std::vector<StateVariable>& State() const { return state_; }
    const std::vector<FreeVariable>& Free() const { return free_; }
    // The conjunction of the free variables, to quantify them away.
    bdd FreeCube() const;
    // The start: every state variable zero.
    bdd StartState() const;
    // Replaces every state variable by its value after the scan.
    bdd AfterScan(const bdd& f) const;
    // True when the model lets more happen than the scan can: timers whose contacts may close
    // at any time, products and quotients of unknown words that may take any value.
    bool IsAbstraction() const { return abstract_; }
    const PlcProgram& Program() const { return program_; }

private:
    void FindState(const std::set<int>& keptBits, const std::set<int>& keptWords);
    void Run();
    int StateVar(StateVariable::Kind kind, int index, int bit);

    ProofSpace& space_;
    PlcProgram program_;
    std::vector<StateVariable> state_;
    std::map<std::pair<int, int>, size_t> bitSlot_;   // (bit index, 0) -> state_
    std::map<std::pair<int, int>, size_t> wordSlot_;  // (word index, bit) -> state_
    std::map<int, size_t> memorySlot_;
    std::vector<FreeVariable> free_;
    std::set<int> readTimerValues_;
    std::set<int> keptInputs_;
    bool abstract_ = false;
    std::shared_ptr<bddPair> after_;
};

}  // namespace vornlet::proof
