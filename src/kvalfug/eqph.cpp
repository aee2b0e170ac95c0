// Sour-water speciation (EQPH): the fixed-point iteration on the
// activity-corrected constants, with its first estimate (SWINIT) and update
// (SWUPDATE), and the temperature cache of the constants (SWKEQ).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "datamgr/msgfail.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "kvalfug/sourwater.h"

namespace kvalfug {

namespace {

constexpr double kWaterMolal = 55.49;  // mol of water per kg
constexpr double kWaterMolal2 = 3079.0;

double ex(double e) { return std::exp(std::clamp(e, -60.0, 60.0)); }

// The nine constants on the mole-fraction basis from the ln K of the
// reactions (molality basis).
void keqtable(const std::array<double, kSwReactions>& l, std::array<double, kSwReactions>& k) {
  k[0] = ex(l[0]) / kWaterMolal2;
  k[1] = ex(l[0] + l[1]) / kWaterMolal;
  k[2] = ex(l[2]) * kWaterMolal;
  k[3] = ex(l[2] + l[3]) * kWaterMolal2;
  k[4] = ex(l[4]) * kWaterMolal;
  k[5] = ex(l[4] + l[5]) * kWaterMolal2;
  k[6] = ex(l[6] + l[7]) * kWaterMolal2;
  k[7] = ex(l[7]) / kWaterMolal;
  k[8] = ex(l[8] - l[7]);
}

std::array<double, 5 * kSwReactions> coefficients(const SwData& d) {
  std::array<double, 5 * kSwReactions> c{};
  auto it = c.begin();
  for (const auto* v : {&d.rA, &d.rB, &d.rC, &d.rD, &d.rE}) it = std::copy(v->begin(), v->end(), it);
  return c;
}

}  // namespace

double SWINIT(bool havepH, double pH, std::span<const double> A, SwSpecies& sp) {
  const auto& K = SWKEQ.K;
  const double w = std::accumulate(A.begin(), A.end(), 0.0);
  const double a1 = A[0], a2 = A[1], a3 = A[2], a4 = A[3];
  sp.Kp = K;
  sp.Kp[0] = K[0] * w;
  sp.Kp[4] = K[4] / w;
  sp.Kp[5] = K[5] / w;
  sp.Kp[6] = K[6] / w;

  // Hydroxide from the excess of base over the acid gases.
  const double acid = a3 + a4;
  const double e = a2 - a3 - a4;
  double oh = 0.0;
  if (e >= 0.0) {
    oh = e * sp.Kp[1] * a1 / acid;
  } else if (a3 < a4) {
    const double g = (1.0 - a2 / acid) * a4;
    oh = (a4 - g) * a1 / (g * sp.Kp[2]);
  } else {
    const double g = (1.0 - a2 / acid) * a3;
    oh = (a3 - g) / (g * sp.Kp[4]);
  }
  double h = sp.Kp[0] * a1 / (oh * w);
  const double estimate = -std::log10(h);
  const double held = std::clamp(estimate, 5.0, 12.0);
  if (havepH || held != estimate) {
    if (!havepH) pH = held;
    h = std::pow(10.0, -pH) * (a1 / w) / kWaterMolal;
    oh = sp.Kp[0] * a1 / (h * w);
  } else {
    pH = estimate;
  }

  // First species, as fractions of the apparent total.
  sp.xm.assign(A.size(), 0.0);
  sp.xm[0] = a1 / w;
  sp.xm[1] = 1e-6 * a2 / w;
  sp.xm[2] = 0.01 * a3 / w;
  sp.xm[3] = 0.01 * a4 / w;
  for (std::size_t i = 4; i < A.size(); ++i) sp.xm[i] = A[i] / w;
  sp.xi = {h, oh / w, (a2 - 1e-6 * a2) / w, 0.99 * a4 / w, 0.0, 0.99 * a3 / w, 0.0, 0.0};
  sp.xo = {0.0, 0.0};
  sp.ST = w;
  return pH;
}

void SWUPDATE(const SwData& d, const SwProps& pr, double T, SwSpecies& sp) {
  const auto& gm = sp.g.m;
  const auto& gi = sp.g.gi;
  const auto& go = sp.g.go;
  const std::array<double, kSwReactions> r{
      gi[0] * gi[1] / gm[0],
      gi[2] * gi[1] / (gm[0] * gm[1]),
      gi[3] * gm[0] / (gm[3] * gi[1]),
      gm[0] * gm[0] * gi[4] / (gm[3] * gi[1] * gi[1]),
      gi[5] / (gm[2] * gi[1]),
      gi[6] * gm[0] / (gm[2] * gi[1] * gi[1]),
      gi[7] * gm[0] / (gm[1] * gm[2] * gi[1]),
      go[0] * gi[1] / (gi[7] * gm[0]),
      go[1] * gi[1] / (gi[7] * gm[1]),
  };
  const double w = sp.ST;
  for (std::size_t j = 0; j < kSwReactions; ++j) sp.Kp[j] = SWKEQ.K[j] / r[j];

  double s1 = 0.0, s2 = 0.0;
  SWTCORR(d, pr, T, sp.xm, sp.xi, sp.xo, s1, s2);
  if (s1 > -0.25) sp.Kp[2] *= std::exp(-0.2 - s1 / (1.384 + 0.478 * s1));

  const double t4 = std::pow((T - 323.0) / 100.0, 4);
  sp.Kp[0] *= w;
  sp.Kp[4] = std::exp(0.1 - 1.673 * t4) * sp.Kp[4] / w;
  sp.Kp[5] /= w;
  sp.Kp[6] = std::exp(-s1 - 0.4) * sp.Kp[6] / w;
}

int32_t EQPH(bool havepH, double pH, const SwData& d, const SwProps& pr, double T, std::span<const double> A,
             SwSpecies& sp, bool current) {
  EqphState& st = EQPHSTATE;
  int32_t first = 0;
  datamgr::INIDAT(st.inislot, first);
  if (first == 1) st.T = -1.0;
  const auto coef = coefficients(d);
  // Temperatures 0.01 K apart are apart even where their difference rounds
  // just below 0.01.
  if (std::abs(T - st.T) >= 0.01 - 1e-9 || coef != st.coef) {
    std::array<double, kSwReactions> lnk{};
    SWEQK(d, T, lnk);
    keqtable(lnk, SWKEQ.K);
    st.T = T;
    st.coef = coef;
  }

  // The amounts on a basis of 1 in total: the W factors of the constants
  // assume it.
  const double sum = std::accumulate(A.begin(), A.end(), 0.0);
  std::vector<double> a(A.begin(), A.end());
  for (double& v : a) v /= sum;

  if (!current) SWINIT(havepH, pH, a, sp);
  st.count = 0;
  for (;;) {
    if (SWBALANCE(sp.Kp, a, sp) != 0) return 1;
    if (++st.count >= 100) {
      // The speciation follows from stored data: its failure is the K-value
      // evaluation's status, not the end of the run.
      datamgr::msgint(1) = st.count;
      datamgr::ISSUEFAIL(1990111203, "EQPH");
      return 1;
    }
    const std::array<double, kSwReactions> old = sp.Kp;
    SWACTCO(d, T, pr.V, sp.xm, sp.xi, sp.xo, sp.g);
    SWUPDATE(d, pr, T, sp);
    bool done = true;
    for (std::size_t j = 0; j < kSwReactions; ++j) {
      const double tol = std::abs(old[j]) < 1e-30 ? 1e-30 : 1e-4 * std::abs(old[j]);
      if (std::abs(sp.Kp[j] - old[j]) > tol) done = false;
    }
    if (done) return 0;
  }
}

}  // namespace kvalfug
