// Ripple-carry circuits over decision diagrams: the scan's word arithmetic, bit by bit.
#include "core/proof/WordDiagrams.h"

#include <algorithm>
#include <vector>

namespace vornlet::proof {

namespace {

using Bits = std::vector<bdd>;

// a + b + carry over equal widths, the carry out of the top dropped.
Bits AddBits(const Bits& a, const Bits& b, bdd carry) {
    Bits sum(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The sum bit needs the carry coming in, so it is taken before the next line replaces it
        // with the carry going out.
        sum[i] = a[i] ^ b[i] ^ carry;
        carry = (a[i] & b[i]) | (carry & (a[i] ^ b[i]));
    }
    return sum;
}

// Unsigned a < b over equal widths.
bdd LessBits(const Bits& a, const Bits& b) {
    bdd less = bddfalse;
    // The walk goes from the lowest bit up and a differing bit overrides what came before, so the
    // highest difference decides. For 5 < 6 (101 and 110), bit 0 says no, bit 1 says yes, and the
    // equal bit 2 keeps the yes.
    for (size_t i = 0; i < a.size(); ++i)
        less = ((!a[i]) & b[i]) | ((!(a[i] ^ b[i])) & less);
    return less;
}

Bits ToBits(const WordBits& w) {
    return Bits(w.begin(), w.end());
}

WordBits ToWord(const Bits& bits) {
    WordBits w;
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = bits[i];
    return w;
}

// Inverts the bits and adds one through the carry in. -32768 comes back as itself: 0x8000 inverts
// to 0x7FFF, and one more is 0x8000 again.
WordBits Negate(const WordBits& a) {
    Bits inverted(16);
    for (size_t i = 0; i < 16; ++i)
        inverted[i] = !a[i];
    return ToWord(AddBits(inverted, Bits(16, bddfalse), bddtrue));
}

// The result is to be read as unsigned: -32768 stays 0x8000, which is then the right magnitude
// 32768.
WordBits Magnitude(const WordBits& a) {
    return WordIf(a[15], Negate(a), a);
}

// Unsigned 16-bit quotient by restoring division; the remainder carries a 17th bit.
WordBits UnsignedQuotient(const WordBits& a, const WordBits& b) {
    Bits divisor = ToBits(b);
    // The divisor gets a zero 17th bit because LessBits and AddBits expect both operands to have
    // the same width as the remainder.
    divisor.push_back(bddfalse);
    Bits remainder(17, bddfalse);
    WordBits quotient;
    for (int i = 15; i >= 0; --i) {
        // Shifts left by one, from the top down, so that each place reads its neighbour before
        // that is overwritten. Going upwards would copy bit 0 into all places.
        for (int k = 16; k > 0; --k)
            remainder[static_cast<size_t>(k)] = remainder[static_cast<size_t>(k - 1)];
        remainder[0] = a[static_cast<size_t>(i)];
        const bdd fits = !LessBits(remainder, divisor);
        Bits inverted(17);
        for (size_t k = 0; k < 17; ++k)
            inverted[k] = !divisor[k];
        // Subtracts the divisor by adding its inverse and one. Whether it fits can depend on the
        // diagram variables, so the difference is formed in any case and chosen bit by bit below.
        // For 7 / 2 the last three rounds see remainders 1, 3 and 3, which gives the quotient bits
        // 0, 1, 1, that is 3.
        const Bits reduced = AddBits(remainder, inverted, bddtrue);
        for (size_t k = 0; k < 17; ++k)
            remainder[k] = bdd_ite(fits, reduced[k], remainder[k]);
        quotient[static_cast<size_t>(i)] = fits;
    }
    return quotient;
}

}  // namespace

WordBits ConstantWord(int16_t value) {
    WordBits w;
    // Shifting the unsigned form reads out the two's complement pattern; -1 gives sixteen true
    // bits.
    const auto u = static_cast<uint16_t>(value);
    for (size_t i = 0; i < 16; ++i)
        w[i] = ((u >> i) & 1U) != 0 ? bddtrue : bddfalse;
    return w;
}

// Equal functions share one node in a reduced ordered diagram, so comparing with the two terminals
// also finds bits that were computed but came out constant.
bool IsConstant(const WordBits& w) {
    return std::all_of(w.begin(), w.end(),
                       [](const bdd& b) { return b == bddtrue || b == bddfalse; });
}

// The condition is a diagram itself: the choice is made per assignment of the variables, and both
// words must be built beforehand.
WordBits WordIf(const bdd& condition, const WordBits& then, const WordBits& otherwise) {
    WordBits w;
    for (size_t i = 0; i < 16; ++i)
        w[i] = bdd_ite(condition, then[i], otherwise[i]);
    return w;
}

WordBits Add(const WordBits& a, const WordBits& b) {
    return ToWord(AddBits(ToBits(a), ToBits(b), bddfalse));
}

WordBits Subtract(const WordBits& a, const WordBits& b) {
    Bits inverted(16);
    for (size_t i = 0; i < 16; ++i)
        inverted[i] = !b[i];
    return ToWord(AddBits(ToBits(a), inverted, bddtrue));
}

// Adds a shifted left by i for each set bit i of b. Bits above 15 are dropped, and the low 16 are
// the same for signed and unsigned factors: -1 * 3 is 0xFFFF * 3 = 0x2FFFD, cut to 0xFFFD, which
// is -3.
WordBits Multiply(const WordBits& a, const WordBits& b) {
    Bits product(16, bddfalse);
    for (size_t i = 0; i < 16; ++i) {
        Bits partial(16, bddfalse);
        for (size_t k = i; k < 16; ++k)
            partial[k] = a[k - i] & b[i];
        product = AddBits(product, partial, bddfalse);
    }
    return ToWord(product);
}

// Divides the magnitudes and negates where the signs differ, which truncates toward zero: -7 / 2
// gives 3, then -3. For -32768 / -1 the quotient 0x8000 is kept and reads as -32768, the wrapped
// result.
WordBits Divide(const WordBits& a, const WordBits& b) {
    const WordBits quotient = UnsignedQuotient(Magnitude(a), Magnitude(b));
    return WordIf(a[15] ^ b[15], Negate(quotient), quotient);
}

WordBits BitwiseAnd(const WordBits& a, const WordBits& b) {
    WordBits w;
    for (size_t i = 0; i < 16; ++i)
        w[i] = a[i] & b[i];
    return w;
}

WordBits BitwiseOr(const WordBits& a, const WordBits& b) {
    WordBits w;
    for (size_t i = 0; i < 16; ++i)
        w[i] = a[i] | b[i];
    return w;
}

WordBits BitwiseXor(const WordBits& a, const WordBits& b) {
    WordBits w;
    for (size_t i = 0; i < 16; ++i)
        w[i] = a[i] ^ b[i];
    return w;
}

namespace {

// The word shifted or rotated by a fixed count k from 0 to 15.
WordBits Moved(const WordBits& d, int k, bool right, bool rotate) {
    WordBits w;
    for (int i = 0; i < 16; ++i) {
        // Bit i of the result comes from this bit of d. In a rotation to the left by 3, bit 0
        // would come from -3; adding 16 before the remainder makes that 13.
        const int from = right ? i + k : i - k;
        if (from >= 0 && from < 16)
            w[static_cast<size_t>(i)] = d[static_cast<size_t>(from)];
        else if (rotate)
            w[static_cast<size_t>(i)] = d[static_cast<size_t>((from + 16) % 16)];
        else
            w[static_cast<size_t>(i)] = bddfalse;
    }
    return w;
}

// The count's low four bits equal k.
bdd LowBitsAre(const WordBits& n, int k) {
    bdd match = bddtrue;
    for (size_t i = 0; i < 4; ++i)
        match &= ((k >> i) & 1) != 0 ? n[i] : !n[i];
    return match;
}

}  // namespace

// The low four bits match at most one k, so at most one of the moved words is chosen, and a count
// of 0 or 16 leaves d. A negative count works through its low bits too: -1 ends in 15, so it
// rotates by 15.
WordBits Rotate(const WordBits& d, const WordBits& n, bool right) {
    WordBits w = d;
    for (int k = 1; k < 16; ++k)
        w = WordIf(LowBitsAre(n, k), Moved(d, k, right, true), w);
    return w;
}

WordBits Shift(const WordBits& d, const WordBits& n, bool right) {
    bdd high = bddfalse;  // some bit from 4 to 14 set: a count of 16 or more when positive
    for (size_t i = 4; i < 15; ++i)
        high |= n[i];
    const bdd positive = (!n[15]) & (!IsZero(n));
    WordBits w = d;
    // This loop looks at the low four bits alone, so a count of 17 is moved by 1 here; the test of
    // high below replaces that with zero.
    for (int k = 1; k < 16; ++k)
        w = WordIf(LowBitsAre(n, k), Moved(d, k, right, false), w);
    const WordBits cleared = ConstantWord(0);
    // The sign is tested outside the test of high, because a negative count such as -1 has high
    // bits set as well and must leave d unchanged.
    return WordIf(!positive, d, WordIf(high, cleared, w));
}

bdd Equal(const WordBits& a, const WordBits& b) {
    bdd same = bddtrue;
    for (size_t i = 0; i < 16; ++i)
        same &= !(a[i] ^ b[i]);
    return same;
}

bdd SignedLess(const WordBits& a, const WordBits& b) {
    Bits x = ToBits(a);
    Bits y = ToBits(b);
    // Inverting both sign bits turns the signed order into the unsigned one: -1 becomes 0x7FFF and
    // 0 becomes 0x8000, so -1 is the smaller.
    x[15] = !x[15];
    y[15] = !y[15];
    return LessBits(x, y);
}

bdd IsZero(const WordBits& a) {
    bdd zero = bddtrue;
    for (size_t i = 0; i < 16; ++i)
        zero &= !a[i];
    return zero;
}

// The outcomes chosen by the mask are joined by or: 3 accepts greater or equal, 5 accepts unequal,
// and 0 accepts nothing. Greater is the less-than test with its operands swapped.
bdd CompareWords(uint8_t mask, const WordBits& a, const WordBits& b) {
    bdd accepted = bddfalse;
    if ((mask & 1) != 0)
        accepted |= SignedLess(b, a);
    if ((mask & 2) != 0)
        accepted |= Equal(a, b);
    if ((mask & 4) != 0)
        accepted |= SignedLess(a, b);
    return accepted;
}

}  // namespace vornlet::proof
