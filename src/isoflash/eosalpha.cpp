// EOSALPHA and EOSMIX: the attraction parameters of the stability branch's
// cubic by alpha type, with the tabulated type 20, and its quadratic mixing
// rule.
#include <array>
#include <cmath>
#include <cstddef>

#include "datamgr/timing.h"
#include "numerics/splinecoef.h"
#include "isoflash/gbeos.h"
#include "kvalfug/tmalpha.h"

namespace isoflash {

namespace {

// Type 20: alpha against the reduced temperature at 28 points with the
// second derivatives of its spline.
constexpr int kKnots = 28;
constexpr std::array<double, kKnots> kTr = {
    0.41201,   0.4336984, 0.4553833, 0.4770682, 0.4987531, 0.520438,  0.542123,  0.5638079, 0.5854928, 0.6071777,
    0.6288626, 0.6505476, 0.6722324, 0.6939174, 0.7156023, 0.7372872, 0.7589722, 0.7806571, 0.802342,  0.8240269,
    0.8457118, 0.8673967, 0.8890817, 0.9107666, 0.9324515, 0.9541364, 0.9758213, 0.9975063};
constexpr std::array<double, kKnots> kAlpha = {
    1.0418, 1.019,  0.998,  0.9789, 0.9614, 0.9457, 0.9316, 0.9193, 0.9089, 0.9003, 0.8937, 0.8891, 0.8868, 0.8865,
    0.8885, 0.8928, 0.8991, 0.9076, 0.9179, 0.9299, 0.9431, 0.9569, 0.9708, 0.9838, 0.9948, 1.0026, 1.0056, 1.002};
constexpr std::array<double, kKnots> kAlpha2 = {
    0.0,     5.23113, 3.36409, 3.74089, 3.59386, 3.59272, 3.68956, 3.92109, 4.02487,  4.19728,
    4.39502, 4.56301, 4.652,   4.66895, 4.79737, 4.61646, 4.41315, 4.01356, 3.53076,  2.60874,
    1.5996,  -0.1404, -1.56094, -4.17269, -7.10165, -8.79912, -18.7745, 0.0};

kvalfug::AlphaValue tabulated(double tr, int32_t level) {
  std::array<double, kKnots> m = kAlpha2;  // read only with option 1
  double y[1], d[1], dd[1];
  const double xe[1] = {tr};
  numerics::SPLINECOEF(kTr, kAlpha, m, xe, y, d, dd, 1, level >= 3 ? 2 : level >= 2 ? 1 : 0);
  return {y[0], level >= 2 ? d[0] : 0.0, level >= 3 ? dd[0] : 0.0, std::sqrt(std::fabs(y[0]))};
}

}  // namespace

void EOSALPHA(std::span<const double> acrit, std::span<const double> params, std::span<const int32_t> types,
              int32_t level, int32_t ldp, int32_t nc, double t, std::span<const double> tc, std::span<double> sqrta,
              std::span<double> a, std::span<double> dadt, std::span<double> d2adt2) {
  const double stamp = datamgr::TIMERENTER(kTimeEOSALPHA);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
    const double tr = t / tc[i];
    const int32_t type = types[i];
    const double* c = params.data() + i * static_cast<std::size_t>(ldp);
    // Type 2 is [c1 + c0 (1 - Tr^c2)]^2: the K-value kernel's form 2 with
    // its first two parameters the other way round.
    const double swapped[3] = {c[1], c[0], c[2]};
    kvalfug::AlphaValue v{1e-16, 0.0, 0.0, 1e-8};
    if (type >= 1 && type <= 12) v = kvalfug::alpha_form(type, tr, type == 2 ? swapped : c, level);
    if (type == 20) v = tabulated(tr, level);
    kvalfug::alpha_store(v, acrit[i], tc[i], level, i, sqrta, a, dadt, d2adt2);
  }
  datamgr::TIMERLEAVE(kTimeEOSALPHA, stamp);
}

void EOSMIX(const kvalfug::EosPure& pure, const kvalfug::EosPairs& pairs, int32_t level, int32_t nc,
            std::span<const double> x, kvalfug::EosMix& mix) {
  const double stamp = datamgr::TIMERENTER(kTimeEOSMIX);
  kvalfug::TMMIXQ(pure, pairs, level, nc, x, mix);
  datamgr::TIMERLEAVE(kTimeEOSMIX, stamp);
}

}  // namespace isoflash
