// The quadratic mixing rule (TMMIXQ), method 108's rule (TMMIXBLEND), which
// returns the same block, and the linear co-volume rule they all share.
#include <array>
#include <cstddef>

#include "kvalfug/eosmix.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

void eos_linear_b(const EosPure& pure, int32_t level, int32_t nc, std::span<const double> y,
                  EosMix& mix) {
  const std::size_t n = static_cast<std::size_t>(nc);
  double b = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    b += y[i] * pure.b[i];
    mix.bbar[i] = pure.b[i];
  }
  mix.b = b;
  if (level >= 2) {
    mix.dbdt = 0.0;
    for (std::size_t i = 0; i < n; ++i) mix.dbbardt[i] = 0.0;
  }
  if (level >= 3) mix.d2bdt2 = 0.0;
  if (level == 4)
    for (std::size_t c = 0; c < n; ++c)
      for (std::size_t r = 0; r < n; ++r) mix.bmat[c * n + r] = pure.b[r];
}

namespace {

// The rule for nc > 1 at level L, each level's sums in loops of their own
// (the level decided once, not at every pair).
// With s_i = y_i sqrt(a_i): S_i = sum_j s_j k_ij, and for the derivatives
// S'_i = sum_j (s'_j k_ij + s_j k'_ij), K1_i = sum_j s_j k'_ij, K2_i = sum_j s_j k''_ij
// and P_i = sum_j s'_j k_ij, from which
// a'' = sum_i (2 s''_i S_i + s_i K2_i + 2 s'_i P_i + 4 s'_i K1_i).
template <int32_t L>
void mixq(const EosPure& pure, const EosPairs& pairs, std::size_t n, std::span<const double> y, EosMix& mix) {
  const auto sa = pure.sqrta, da = pure.dadt, d2a = pure.d2adt2;
  std::array<double, kEosMaxComp> s0, s1;
  for (std::size_t j = 0; j < n; ++j) {
    s0[j] = y[j] * sa[j];
    if constexpr (L >= 2) s1[j] = y[j] * da[j] / (2.0 * sa[j]);
  }
  double a = 0.0, dadt = 0.0, d2adt2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double sum = s0[i], k1sum = 0.0, k2sum = 0.0, psum = 0.0;
    if constexpr (L >= 2) psum = s1[i];
    const auto pair = [&](std::size_t j, std::size_t pq) {
      const double kij = pairs.k1[pq];
      sum += s0[j] * kij;
      if constexpr (L >= 2) {
        psum += s1[j] * kij;
        k1sum += s0[j] * pairs.dk1[pq];
        if constexpr (L >= 3) k2sum += s0[j] * pairs.d2k1[pq];
      }
    };
    // Pairs (j, i), j < i, lie at i (i - 1)/2 + j; pairs (i, j), j > i, at j (j - 1)/2 + i.
    const std::size_t row = i * (i - 1) / 2;
    for (std::size_t j = 0; j < i; ++j) pair(j, row + j);
    for (std::size_t j = i + 1, pq = row + 2 * i; j < n; pq += j, ++j) pair(j, pq);
    const double si = s0[i];
    a += si * sum;
    mix.abar[i] = 2.0 * sa[i] * sum;
    if constexpr (L >= 2) {
      const double s1i = s1[i];
      const double sum1 = psum + k1sum;
      dadt += si * sum1 + s1i * sum;
      mix.dabardt[i] = 2.0 * sa[i] * sum1 + da[i] / sa[i] * sum;
      if constexpr (L >= 3) {
        const double s2i = y[i] * (d2a[i] / (2.0 * sa[i]) - da[i] * da[i] / (4.0 * sa[i] * sa[i] * sa[i]));
        d2adt2 += 2.0 * s2i * sum + si * k2sum + 2.0 * s1i * psum + 4.0 * s1i * k1sum;
      }
    }
  }
  mix.a = a;
  for (std::size_t i = 0; i < n; ++i) mix.abar[i] -= a;
  if constexpr (L >= 2) {
    mix.dadt = dadt;
    for (std::size_t i = 0; i < n; ++i) mix.dabardt[i] -= dadt;
  }
  if constexpr (L >= 3) mix.d2adt2 = d2adt2;
  if constexpr (L == 4)
    for (std::size_t c = 0; c < n; ++c) {
      const double two_sc = 2.0 * sa[c], abc = mix.abar[c];
      double* col = mix.amat.data() + c * n;
      for (std::size_t r = 0; r < c; ++r) col[r] = two_sc * sa[r] * pairs.k1[c * (c - 1) / 2 + r] - abc;
      col[c] = two_sc * sa[c] - abc;
      for (std::size_t r = c + 1; r < n; ++r) col[r] = two_sc * sa[r] * pairs.k1[r * (r - 1) / 2 + c] - abc;
    }
}

}  // namespace

void TMMIXQ(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
            std::span<const double> y, EosMix& mix) {
  if (level < 1 || level > 4) return;
  const std::size_t n = static_cast<std::size_t>(nc);
  KVCHECKCOMP("TMMIXQ", y.first(n));
  if (nc == 1) {
    // The pure component's values whatever its fraction: b = b1 as a = a1.
    const auto sa = pure.sqrta, da = pure.dadt, d2a = pure.d2adt2;
    mix.a = sa[0] * sa[0];
    mix.abar[0] = mix.a;
    if (level >= 2) mix.dadt = mix.dabardt[0] = da[0];
    if (level >= 3) mix.d2adt2 = d2a[0];
    if (level == 4) mix.amat[0] = mix.a;
    const double one = 1.0;
    eos_linear_b(pure, level, nc, std::span(&one, 1), mix);
    return;
  }
  if (nc > kEosMaxComp) KVFATAL("TMMIXQ", "TOO MANY COMPONENTS");
  switch (level) {
    case 1: mixq<1>(pure, pairs, n, y, mix); break;
    case 2: mixq<2>(pure, pairs, n, y, mix); break;
    case 3: mixq<3>(pure, pairs, n, y, mix); break;
    default: mixq<4>(pure, pairs, n, y, mix); break;
  }
  eos_linear_b(pure, level, nc, y, mix);
}

void TMMIXBLEND(const EosPure& pure, const EosPairs& pairs, int32_t level, int32_t nc,
                std::span<const double> y, EosMix& mix) {
  TMMIXQ(pure, pairs, level, nc, y, mix);
}

}  // namespace kvalfug
