// The 10-psia K correlation of K method 105 (K10PSIK, K10PSI).
#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "kvalfug/kcorrel.h"
#include "propmethods/methoddata.h"

namespace kvalfug {

namespace {

// Cubics in x = 1000/TR of the boiling-point form: L = S1 + S2 y + S3 y^2.
constexpr double kS[3][4] = {
    {-8.96875, 23.386719, -10.859375, 0.42578125},
    {21.789062, -26.6875, 6.6679687, 3.0195312},
    {-10.121094, 14.6875, -13.527344, 0.546875},
};
// ln K10 of types 1 to 11 (types 1 and 2 share a row).
constexpr double kRow[11][4] = {
    {4.7898111, 2.3460989, -1.21537, 0.11282867},     {4.7898111, 2.3460989, -1.21537, 0.11282867},
    {5.6798019, 1.3576294, -1.57934, 0.17571006},     {5.4493074, 1.1407556, -1.802242, 0.18685094},
    {5.3237896, 1.2321399, -2.173322, 0.23501978},    {5.3225384, 1.1604048, -2.259131, 0.24595765},
    {4.2769156, 3.158301, -3.781072, 0.50379213},     {4.8147421, 2.1902566, -3.36431, 0.42713395},
    {5.1836605, 2.2095115, -1.828565, 0.21103894},    {6.2499228, 0.012092942, -1.239415, 0.10941982},
    {5.289196, 1.2177695, -2.186832, 0.22687254},
};
constexpr double kP10 = 68.94733;  // kPa in 10 psia
// exp(46.0517) is about 1e20, so the exponent limit agrees with the 1e-20 and 1e20 that replace
// K10 outside it.
constexpr double kLnMax = 46.0517;

double cubic(const double* c, double x) { return c[0] + x * (c[1] + x * (c[2] + x * c[3])); }
double slope(const double* c, double x) { return c[1] + x * (2.0 * c[2] + x * 3.0 * c[3]); }

}  // namespace

// D holds four blocks of n reals, one parameter after another, so component i reads D[i], D[n +
// i], D[2n + i] and D[3n + i]. The cubics in x depend on T alone and are evaluated once, before
// the component loop.
void K10PSIK(std::span<const int32_t> types, std::span<const double> D, double T, double P, std::span<double> K,
             std::span<double> dKdT) {
  const std::size_t n = types.size();
  // 1000/(1.8 T) with T in K; at 300 K x is 1.85185.
  const double x = 555.5556 / T;
  double S[3], dS[3];
  for (int j = 0; j < 3; ++j) {
    S[j] = cubic(kS[j], x);
    dS[j] = slope(kS[j], x);
  }
  for (std::size_t i = 0; i < n; ++i) {
    int32_t t = types[i];
    // An unknown type takes the boiling-point form, which also keeps the index t - 1 inside kRow.
    if (t < 0 || t > 12) t = 0;
    const double d0 = D[i], d1 = D[n + i], d2 = D[2 * n + i], d3 = D[3 * n + i];
    double k = 0.0, dk = 0.0;
    // K no longer depends on T here, so dk stays 0. At 100 kPa type 2 gets 275.79 and type 1,
    // after the factor below, 2757.9.
    if (T > 394.27 && (t == 1 || t == 2)) {
      k = 27578.93 / P;  // 4000 psia over P
    } else {
      if (t == 12) {
        // The vapour-pressure form holds up to 27.78 K above d3 and up to 172.37 kPa; past either
        // limit the component falls back to type 0, so K can jump there.
        if (T - d3 <= 27.78) {
          const double Tr = T / d1;
          const double a = -12.42839196 * d0 - 1.4091414, b = -0.4132035 * d0 - 0.3716114;
          // w is 0 at Tr = 1 (36 - 35 - 1), which makes pv equal d2 there.
          const double w = 36.0 / Tr - 35.0 - std::pow(Tr, 6);
          const double E = std::min(-b * w, kLnMax);
          const double pv = d2 * std::pow(Tr, a) * std::exp(E);
          if (pv <= 172.37) {
            K[i] = pv / P;
            // d ln pv/dTr times K, divided by d1 to turn a slope in Tr into one in T.
            dKdT[i] = (a / Tr + b * (6.0 * std::pow(Tr, 5) + 36.0 / (Tr * Tr))) * K[i] / d1;
            continue;
          }
        }
        t = 0;
      }
      double L, dL;
      if (t == 0) {
        const double y = 0.0018 * d3;
        L = S[0] + S[1] * y + S[2] * y * y;
        dL = dS[0] + dS[1] * y + dS[2] * y * y;
      } else {
        L = cubic(kRow[t - 1], x);
        dL = slope(kRow[t - 1], x);
      }
      const double k10 = L < -kLnMax ? 1e-20 : (L > kLnMax ? 1e20 : std::exp(L));
      k = k10 * kP10 / P;
      // dx/dT is -x/T, hence the minus sign.
      dk = -dL * k * x / T;
    }
    // Types 1 and 2 share a row and differ only by this factor, which K and its slope must both
    // take.
    if (t == 1) {
      k *= 10.0;
      dk *= 10.0;
    }
    K[i] = k;
    dKdT[i] = dk;
  }
}

void K10PSI(int32_t n, double T, double P, std::span<double> K, std::span<double> dKdT) {
  const auto& md = propmethods::METHODDATA;
  std::vector<int32_t> types(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) types[static_cast<std::size_t>(i)] = datamgr::iw(int64_t{md.idatabase} + 1 + i);
  const std::vector<double> D = propmethods::mdreals(1, 4 * n);
  K10PSIK(types, D, T, P, K.first(static_cast<std::size_t>(n)), dKdT.first(static_cast<std::size_t>(n)));
}

}  // namespace kvalfug
