// The Wilson activity model: parameters, kernel and the method front.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "kvalfug/actoption.h"
#include "kvalfug/wilson.h"

namespace kvalfug {

namespace {
constexpr double kNoParam = 1e35;
}

void WILSPAR(std::span<const double> a, int32_t form, int32_t nc, double t, std::span<const double> v,
             std::span<double> lam, std::span<double> dlam) {
  if (form != 1) return;
  const std::size_t n = static_cast<std::size_t>(nc);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t e = j * n + i;
      if (a[e] > kNoParam) {
        lam[e] = 1.0;
        dlam[e] = 0.0;
      } else {
        lam[e] = v[j] / v[i] * std::exp(-a[e] / t);
        dlam[e] = lam[e] * a[e] / (t * t);
      }
    }
}

void WILSKERN(int32_t mode, int32_t ld, int32_t nc, std::span<const double> x, std::span<double> lng,
              std::span<double> dlngt, std::span<double> dlngx, double& gex, double& hex, std::span<double> s,
              std::span<double> d, std::span<const double> lam, std::span<const double> dlam) {
  const std::size_t n = static_cast<std::size_t>(nc), l = static_cast<std::size_t>(ld);
  auto L = [&](std::size_t i, std::size_t j) { return lam[j * n + i]; };
  auto DL = [&](std::size_t i, std::size_t j) { return dlam[j * n + i]; };
  // v/S_i, and 0 where S_i is 0: there (an absent component whose every
  // Lambda(i, j) with a present j underflows) ln S_i is held at -40, a
  // constant, whose derivatives are 0.
  auto over_s = [&](double v, std::size_t i) { return s[i] > 0.0 ? v / s[i] : 0.0; };
  gex = 0.0;
  hex = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double si = 0.0, di = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      si += x[j] * L(i, j);
      di += x[j] * DL(i, j);
    }
    s[i] = si;
    d[i] = di;
    double li = -40.0;
    if (datamgr::FUZZYCMP(si, 0.0) > 0 && si > 0.0) li = std::max(std::log(si), -40.0);
    lng[i] = 1.0 - li;
    dlngt[i] = -over_s(di, i);
    gex -= x[i] * li;
    if (x[i] != 0.0) hex += x[i] * di / si;
  }
  // The sums over k weigh by x_k: an absent component adds nothing, even
  // where its S_k is too small to divide by (a large a(k, j)/T).
  for (std::size_t i = 0; i < n; ++i) {
    double sl = 0.0, sd = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      if (x[k] == 0.0) continue;
      sl += x[k] * L(k, i) / s[k];
      sd += x[k] / s[k] * (DL(k, i) - L(k, i) * d[k] / s[k]);
    }
    lng[i] -= sl;
    dlngt[i] -= sd;
  }
  if (mode < 3) return;
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i <= j; ++i) {
      double v = -over_s(L(i, j), i) - over_s(L(j, i), j);
      for (std::size_t k = 0; k < n; ++k)
        if (x[k] != 0.0) v += x[k] * (L(k, i) / s[k]) * (L(k, j) / s[k]);
      dlngx[j * l + i] = v;
      dlngx[i * l + j] = v;
    }
}

void NKWILS(ActModel& m) {
  const std::size_t n = static_cast<std::size_t>(m.nc), n2 = n * n;
  const auto lam = m.cache.subspan(0, n2), dlam = m.cache.subspan(n2, n2);
  if (ACTCACHE(m.idata, m.cache[2 * n2], m.t)) {
    const auto a = m.rdata.subspan(0, n2);
    WILSPAR(a, 1, m.nc, m.t, m.rdata.subspan(n2, n), lam, dlam);
    if (m.idata[1] == 1) {
      // Lambda given directly; a missing parameter keeps the Lambda = 1 that WILSPAR set.
      for (std::size_t e = 0; e < n2; ++e) {
        if (a[e] <= kNoParam) lam[e] = a[e];
        dlam[e] = 0.0;
      }
      for (std::size_t i = 0; i < n; ++i) lam[i * n + i] = 1.0;
    }
  }
  if (ACTOPTREFUSE(m, "NKWILS")) return;
  const int32_t mode = ktderv_x(m.ktderv) != 0 ? 3 : 2;
  WILSKERN(mode, m.nc, m.nc, m.x, m.lng, m.dlngt, m.dlngx, m.gex, m.hex, m.work.subspan(0, n), m.work.subspan(n, n),
           lam, dlam);
}

}  // namespace kvalfug
