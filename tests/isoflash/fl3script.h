// Test support for the three-phase stages: K-values scripted from a chosen
// answer. Each liquid handed to the K-value entry is taken for the
// reference liquid (X or Z) it lies nearer to, and gets the K-values of
// that liquid at the answer, K*_i exp(c (v_i - ref_i)), which equal the
// answer's y/x or y/z once the compositions are found; ln phi is ln K (an
// ideal vapour).
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "isoflash/fl3phase.h"

namespace fl3test {

using Vec = std::vector<double>;

struct Script {
  Vec x, z;          // the reference liquids
  Vec kx, kz;        // their K-values y/x and y/z
  double c = 0.0;    // composition dependence
  int calls = 0;     // evaluations made
  int failat = 0;    // the evaluation that fails (status 1); 0 none
  Vec lnphi;         // ln phi of the last evaluation
};
inline Script SCRIPT;

inline int32_t scripted(int32_t nc, std::span<const double> y, std::span<const double> v, std::span<double> k, double,
                        double, int32_t, std::span<int32_t>, int32_t) {
  (void)y;
  Script& s = SCRIPT;
  if (++s.calls == s.failat) return 1;
  const auto n = static_cast<std::size_t>(nc);
  double dx = 0.0, dz = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    dx += (v[i] - s.x[i]) * (v[i] - s.x[i]);
    dz += (v[i] - s.z[i]) * (v[i] - s.z[i]);
  }
  const bool first = dx <= dz;
  const Vec& ref = first ? s.x : s.z;
  const Vec& kref = first ? s.kx : s.kz;
  s.lnphi.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    k[i] = kref[i] * std::exp(s.c * (v[i] - ref[i]));
    s.lnphi[i] = std::log(k[i]);
  }
  return 0;
}

inline void scriptedlnphi(int32_t nc, std::span<double> out) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) out[i] = SCRIPT.lnphi[i];
}

// The scripted K-values in place of the library's (restore with FL3K = Fl3K{}).
inline void scripton() {
  SCRIPT.calls = 0;
  isoflash::FL3K = {scripted, scriptedlnphi};
}

// A chosen answer: three phases with their fractions; the feed they make
// and the K-values y/x and y/z. A virtual liquid of fraction 0 may be
// given by compositions summing below 1: it is not formed.
struct Answer {
  Vec y, x, z;
  double ty, tx, tz;
  Vec feed, kx, kz;
  Answer(Vec y_, Vec x_, Vec z_, double ty_, double tx_, double tz_)
      : y(std::move(y_)), x(std::move(x_)), z(std::move(z_)), ty(ty_), tx(tx_), tz(tz_) {
    for (std::size_t i = 0; i < y.size(); ++i) {
      feed.push_back(ty * y[i] + tx * x[i] + tz * z[i]);
      kx.push_back(y[i] / x[i]);
      kz.push_back(y[i] / z[i]);
    }
  }
  // Scripts the K-values of this answer with composition dependence c.
  void script(double c = 0.0) const {
    SCRIPT.x = x;
    SCRIPT.z = z;
    SCRIPT.kx = kx;
    SCRIPT.kz = kz;
    SCRIPT.c = c;
    SCRIPT.failat = 0;
    scripton();
  }
};

}  // namespace fl3test
