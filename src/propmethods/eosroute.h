// EOSROUTE: the equation-of-state route that the phase-property dispatchers
// and the fugacity routines take for every cubic method code: the stored
// method data of the block METHODDATA describes, the temperature-dependent
// pure-component and pair parameters (kept between calls at one
// temperature), the mixing routine of the code and the kernel (TMCUBIC, or
// TMHEXAM for code 122 with its designated component present).
//
// Stored method data (D real, I integer, from element 1; NB = max(1,
// NC(NC-1)/2), pair (m, n), m < n, at (n-1)(n-2)/2 + m):
//   D(1), D(2) d1, d2; D(3..) sqrt of the critical attraction parameters
//   A_i; then the co-volumes b_i; three alpha parameters per component;
//   Tc_i; from P0 = D(6NC+3) the pair kinds: a, b, c (stride NB) for 101,
//   102, 108, 124; a, a', b, b', c, c' (stride 2NB) for 111, 114; the same
//   and e, f for 116, 117, 121, 122, 502 (and on the fugacity route 503,
//   510, 511, 512). I(1..NC) the alpha form codes; the cache words CM
//   (mode: 1 recompute on every call, 2 keep by temperature), CV (valid)
//   and CL (level) are the last three integer words, for 122 I(NC+1..NC+3)
//   followed by the count of designated components and their numbers.
//   109, 112: the NRTL data after the equation-of-state part (real from
//   D(6NC+3), D_len - 7NC - 2 values; integer from I(NC+1)); 113: the
//   group-contribution data first and A, b, C, Tc and the form codes last
//   (the final 6NC reals and NC integers), d1 = d2 = 0.
// Pair factors: first group k = 1 - (a + b/T + c/T^2) (quadratic rule);
// codes with primed kinds k = a + b/T + c/T^2 and l from the primed kinds.
//
// Units: T in K, P in kPa; results of the kernels (Z, ln phi, HR/RT,
// SR/R + ln(101.325/P), ...) dimensionless. Level L: 1 values, 2 first
// temperature (and pressure) derivatives and departures, 3 second
// temperature derivatives and heat capacities, 4 also the composition
// derivatives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kvalfug/tmcubic.h"

namespace propmethods {

// The caller of the route: the dispatchers pass the pseudo-root switch
// ISEUDP, the fugacity routines ISEUDI and serve the liquid-liquid codes
// 503, 510, 511 and 512 as well.
enum class EosCaller { Dispatcher, Fugacity };

struct EosRouteCall {
  int32_t code = 0;
  int32_t phase = 1;  // 1 vapour, 2 liquid
  int32_t level = 1;
  int32_t nc = 0;
  double t = 0.0, p = 0.0;
  std::span<const double> y;  // normalised composition
  int32_t request = 0;        // derivative request word of the excess-energy models (KTDERV)
  EosCaller caller = EosCaller::Dispatcher;
  bool nocache = false;       // the vapour route of activity-coefficient methods keeps nothing
};

// The route's parameter area: the mixture block (recomputed on every call),
// the pure-component and pair results kept between calls with the
// temperature they belong to, and the work of the excess-energy models.
// Only one method-data block is in core and its cache words decide whether
// the kept values are used, so one area serves every method; it remembers
// the block key and component count it was filled for and refills itself
// for any other.
struct EosRouteArea {
  std::vector<double> abar, dabar, amat, bbar, dbbar, bmat;  // mixture
  std::vector<double> sqrta, a, dadt, d2adt2, b;              // pure components (cached)
  std::vector<double> acrit, params, tc;                      // their stored data
  std::vector<int32_t> forms;
  std::vector<double> k, dk, d2k, l, dl, d2l, e, f;           // pairs (cached)
  double tcache = -1.5e35;
  int32_t key = 0;  // method-data block the cached values belong to (0: none)
  int32_t nc = 0;
  // Excess-energy models: their data, results and work.
  std::vector<double> rdata, lng, dlngt, dlngx, diag, cache, work;
  std::vector<int32_t> idata, iwork;
  double gexv = 0.0, hexv = 0.0;  // G^E/RT and H^E/RT^2 of the model
  double dhexdt = 0.0;            // d(H^E/RT)/dT (1/K), by a difference of the model (levels 3 and 4)
};
inline EosRouteArea EOSROUTEAREA{};

// Runs the route into out (spans of NC, NC x NC for dlnphidn); status 0, the
// status of an excess-energy model that failed (the kernel is then not run),
// 100 for a code the route does not serve, or kXpNoData (11, after one
// message line) when no method-data block is in core, the set storing none
// for the property (nothing is computed then).
void EOSROUTE(const EosRouteCall& call, kvalfug::CubicOut& out, int32_t& status);

// Whether the route serves the method code for the caller (EOSROUTE answers
// status 100 for a code it does not).
bool EOSROUTESERVES(int32_t code, EosCaller caller);

// Whether the route serves the code but finds no method-data block in core
// (the set stores none for the property): then one message line is written
// and the caller answers its property missing (status 11).
bool EOSNODATA(int32_t code, EosCaller caller);

}  // namespace propmethods
