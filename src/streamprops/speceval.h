// SPECEVAL: the value of a specification or control item (one term, or two
// joined by an operator), its target, error and tolerance, and whether it
// is met; SPECCOMBINE and SPECINVERT, its operator and the operator's
// inverse.
#pragma once

#include <cstdint>

namespace streamprops {

// Digits of the option word: ten-thousands 1 an NC item (else a VS item),
// thousands the amount flag of the stream terms, hundreds 1 the target
// only, tens not 0 the inverted mode (the target moved onto term 1), units
// the option of the unit-parameter term. NOTMET: 0 met, 1 not met or not
// tested, -1 when term 1 (or, inverted, term 2) has no value: SPCALC is
// then missing (-1.5e35).
void SPECEVAL(int32_t item, int32_t option, double& spvalu, double& spcalc, double& error, double& sptol,
              int32_t& notmet);

// Operators 1 +, 2 -, 3 / (a when b is 0), 4 x; a for any other operator
// or a missing b.
double SPECCOMBINE(int32_t op, double a, double b);
// The target that term 1 must reach for the combination to give t.
// Operator 4 with b of 0 gives 1e30 (-1e30 for a negative t); t for other
// operators.
double SPECINVERT(int32_t op, double t, double b);

}  // namespace streamprops
