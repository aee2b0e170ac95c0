// Methane/n-butane for the corresponding-states routes whose volume rule has
// an exponent that follows T (CSMIXSQRT: codes 212 and 216): the six blocks
// Tc, Pc, w, Vc, Zc, Vc^(1/3) as a set stores them, the composition 0.4/0.6
// and four states (phase word, T in K, P in kPa) at which the exponent lies
// between its limits. Tc (K), Pc (kPa), Vc (m3/kmol) and w of the PSRK
// appendix (Horstmann et al. 2005); Zc = Pc Vc/(R Tc).
#pragma once

#include <cmath>
#include <vector>

namespace pmtest {

inline std::vector<double> c1nc4_volume_rule_data() {
  const double tc[2] = {190.6, 425.2}, pc[2] = {4600.155, 3799.688}, vc[2] = {0.099, 0.255}, w[2] = {0.008, 0.193};
  std::vector<double> data(12);
  for (int i = 0; i < 2; ++i) {
    data[i] = tc[i];
    data[2 + i] = pc[i];
    data[4 + i] = w[i];
    data[6 + i] = vc[i];
    data[8 + i] = pc[i] * vc[i] / (8.314471 * tc[i]);
    data[10 + i] = std::cbrt(vc[i]);
  }
  return data;
}

inline const std::vector<double> kC1nc4Fractions{0.4, 0.6};

struct CsState {
  int phase;
  double t, p;
};
inline constexpr CsState kC1nc4States[] = {{1, 300.0, 1500.0}, {2, 250.0, 3000.0}, {1, 420.0, 4000.0}, {2, 330.0, 6000.0}};

}  // namespace pmtest
