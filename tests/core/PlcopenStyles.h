// Vornlet's own PLCopen export rewritten the way other tools write LD networks: without wire
// routes, elements in another order, at another pitch with positions off by a little, and
// operands as IEC locations or as declared names, for the import's tests.
#pragma once

#include <random>
#include <string>

namespace vornlet::testing {

struct PlcopenStyle {
    bool dropRoutes = false;
    bool shuffle = false;
    double pitchX = 1;  // scale of element positions
    double pitchY = 1;
    double jitter = 0;           // at most this share of a row's pitch, either way
    bool addresses = false;      // %IX0.1, %MW12, T#5s, 5 instead of X001, D012, K50, K5
    bool names = false;          // declared variables "V_X001 AT %IX0.1 : BOOL" in their place
    bool global = false;         // the declarations in a configuration's globalVars
    bool wiredOperands = false;  // block operands from inVariable elements, not expressions
};

// A random style from the generator; at least one thing differs from Vornlet's own.
PlcopenStyle RandomStyle(std::mt19937& random);

// The project document written in style.
std::string RewriteInStyle(const std::string& document, const PlcopenStyle& style,
                           std::mt19937& random);

}  // namespace vornlet::testing
