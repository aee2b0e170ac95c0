// The key selection and trial compositions shared by the liquid-liquid
// split (TLSPLT) and the second-liquid check (FLAS3L).
#pragma once

#include <cstdint>
#include <span>

#include "isoflash/llsplit.h"

namespace isoflash {

// xl1 := 1 - eps at a and eps at b, xl2 := eps at a and 1 - eps at b, 0
// elsewhere (a, b from 1).
void LLTRIAL(std::span<double> xl1, std::span<double> xl2, int32_t nc, int32_t a, int32_t b, double eps);

// KCLLE on a.xl1 and a.xl2 (mode 0 both liquids, 1 or 2 one left out);
// false when it failed (status above 1).
bool LLEVAL(const LlArgs& a, int32_t mode);

// Chooses the missing keys from the components with x above 5e-7: the
// first key by the strongest distribution over all pairs (or the given
// key), its partner by the smallest distribution coefficient below 1; for
// the split (check false) also the second candidate, the smallest dcoef/x
// below 2e6, and with two components the other one without evaluation.
// The check (true) tests only dcoef(j) and 1/dcoef(m) per pair. A stored
// split is put back into xl1 and xl2. False: no first key, or a failed
// evaluation.
bool LLKEYS(const LlArgs& a, bool check, double eps, int32_t& partner1, int32_t& partner2);

}  // namespace isoflash
