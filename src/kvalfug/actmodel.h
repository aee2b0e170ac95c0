// The argument list that every liquid activity-coefficient model takes, the
// request word KTDERV and the temperature-cache rule of the models.
//
// KTDERV: units digit 1 asks temperature derivatives, tens digit the diagonal
// composition term, hundreds digit not 0 the composition derivatives.
// Cache: integer method-data word 5 is the cache mode (1 recompute on every
// call, 2 keep by temperature), word 6 the cache-valid flag; the temperature
// the cached pair parameters belong to is the last used entry of the cache.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

// Units: T in K, P in kPa. Vectors hold NC values, matrices NC x NC column
// by column. lng: ln gamma; dlngt: d ln gamma/dT (1/K); diag: the diagonal
// composition term; dlngx: the composition derivatives n d ln gamma_i/dn_j;
// gex: G^E/RT; hex: H^E/RT^2 (1/K).
struct ActModel {
  // inputs
  std::span<const double> x;
  double t = 0.0, p = 0.0;
  int32_t nc = 0;
  int32_t ktderv = 0;
  std::span<double> rdata;    // the model's real method data (the group contribution writes Psi into it)
  std::span<int32_t> idata;   // its integer method data (words 5 and 6: cache mode and flag)
  std::span<double> cache;    // cache part of the real parameter area
  std::span<int32_t> icache;  // cache part of the integer scratch area
  std::span<double> work;     // work part of the real parameter area
  std::span<int32_t> iwork;   // the integer scratch area
  // outputs
  std::span<double> lng, dlngt, diag, dlngx;
  double gex = 0.0, hex = 0.0;
  std::span<const int32_t> flags;  // the caller's per-component flags
  int32_t status = 0;              // 0; 100 when the model does not serve the request; kXpNoData (11) when data it needs are not in the database
};

// The digits of KTDERV.
constexpr int32_t ktderv_t(int32_t k) { return k % 10; }
constexpr int32_t ktderv_d(int32_t k) { return k / 10 % 10; }
constexpr int32_t ktderv_x(int32_t k) { return k / 100 % 10; }

// The cache rule: true when the pair parameters are to be recomputed at t
// (mode word 1, flag word 0, or a cached temperature that differs from t by
// FUZZYCMP). When it recomputes in mode 2 it sets the flag to 1 and stores t
// in cached_t.
bool ACTCACHE(std::span<int32_t> idata, double& cached_t, double t);

}  // namespace kvalfug
