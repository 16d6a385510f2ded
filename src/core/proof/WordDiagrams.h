// 16-bit words as vectors of decision diagrams, least significant bit first, with the
// controller's arithmetic on them: two's complement, wrap-around, signed compares.
#pragma once

#include <bdd.h>

#include <array>
#include <cstdint>

namespace vornlet::proof {

using WordBits = std::array<bdd, 16>;

WordBits ConstantWord(int16_t value);
bool IsConstant(const WordBits& w);
WordBits WordIf(const bdd& condition, const WordBits& then, const WordBits& otherwise);

WordBits Add(const WordBits& a, const WordBits& b);
WordBits Subtract(const WordBits& a, const WordBits& b);
WordBits Multiply(const WordBits& a, const WordBits& b);
// Truncated toward zero, the 32-bit quotient wrapped to 16 bits; b must not be zero.
WordBits Divide(const WordBits& a, const WordBits& b);
WordBits BitwiseAnd(const WordBits& a, const WordBits& b);
WordBits BitwiseOr(const WordBits& a, const WordBits& b);
WordBits BitwiseXor(const WordBits& a, const WordBits& b);
// d rotated by n modulo 16 (right or left), or shifted with zeros coming in: by 16 or more
// cleared, by 0 or less unchanged.
WordBits Rotate(const WordBits& d, const WordBits& n, bool right);
WordBits Shift(const WordBits& d, const WordBits& n, bool right);

bdd Equal(const WordBits& a, const WordBits& b);
bdd SignedLess(const WordBits& a, const WordBits& b);
bdd IsZero(const WordBits& a);

// The outcome mask of a compare (greater 1, equal 2, less 4) applied to a and b.
bdd CompareWords(uint8_t mask, const WordBits& a, const WordBits& b);

}  // namespace vornlet::proof
