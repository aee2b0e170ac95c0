// Sour-water element and charge balances at fixed constants: the pH secant
// start and the three-variable Newton solve (SWBALANCE), its residuals
// (SWROOT) and the ammonia and carbon-dioxide balances (GPSWAT).
#include <algorithm>
#include <cmath>

#include "datamgr/msgfail.h"
#include "datamgr/textutil.h"
#include "kvalfug/sourwater.h"

namespace kvalfug {

namespace {

using Kvec = std::array<double, kSwReactions>;

// K'j by its number from 1.
constexpr double kp(const Kvec& k, int j) { return k[static_cast<std::size_t>(j - 1)]; }

// The species that follow from S1, S3, S4, S9 and ST by the equilibria.
void species(const Kvec& k, SwBalanceState& s, double st) {
  auto& S = s.S;
  const double oh = S[3] / S[1];
  S[2] = kp(k, 1) * S[1] * st / S[3];
  S[5] = kp(k, 2) * S[1] * S[4] / S[3];
  S[6] = s.A4 / (1.0 + kp(k, 3) * oh + kp(k, 4) * oh * oh);
  S[7] = S[6] * kp(k, 3) * oh;
  S[8] = S[6] * kp(k, 4) * oh * oh;
  S[10] = kp(k, 5) * S[3] * S[9] / st;
  S[11] = kp(k, 6) * S[3] * S[3] * S[9] / (S[1] * st);
  S[12] = kp(k, 7) * S[3] * S[4] * S[9] / (S[1] * st);
  S[13] = kp(k, 8) * S[1] * S[12] / S[3];
  S[14] = kp(k, 9) * S[4] * S[12] / S[3];
}

double total(const SwBalanceState& s) {
  double t = s.Arest;
  for (int i = 1; i <= 14; ++i) t += s.S[static_cast<std::size_t>(i)];
  return t;
}

// The pH trial of the secant start: the species at y = pH and the log of
// the ratio of positive to negative charge.
double phtrial(const Kvec& k, SwBalanceState& s, double st, double y) {
  auto& S = s.S;
  S[2] = std::pow(10.0, -y);
  S[3] = kp(k, 1) * S[1] * st / S[2];
  GPSWAT(k, s, st);
  species(k, s, st);
  return std::log((S[2] + S[5]) / (S[3] + S[7] + 2.0 * S[8] + S[10] + 2.0 * S[11] + S[12]));
}

// Solves the 3 x 3 system a x = b by elimination with partial pivoting.
std::array<double, 3> solve3(std::array<std::array<double, 3>, 3> a, std::array<double, 3> b) {
  for (int c = 0; c < 3; ++c) {
    int piv = c;
    for (int r = c + 1; r < 3; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[piv][c])) piv = r;
    }
    std::swap(a[c], a[piv]);
    std::swap(b[c], b[piv]);
    for (int r = c + 1; r < 3; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < 3; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::array<double, 3> x{};
  for (int r = 2; r >= 0; --r) {
    double v = b[r];
    for (int k = r + 1; k < 3; ++k) v -= a[r][k] * x[k];
    x[r] = v / a[r][r];
  }
  return x;
}

double maxabs(const std::array<double, 3>& r) { return std::max({std::abs(r[0]), std::abs(r[1]), std::abs(r[2])}); }

}  // namespace

void GPSWAT(const Kvec& k, SwBalanceState& s, double st) {
  if (s.status != 0) return;
  auto& S = s.S;
  const double a2 = s.A2, a3 = s.A3;
  const double r = 1.0 + S[3] * (kp(k, 5) + kp(k, 6) * S[3] / S[1]) / st;
  const double t = kp(k, 7) * (S[3] / S[1] + kp(k, 8)) / st;
  const double v = kp(k, 7) * kp(k, 9) / (S[1] * st);
  const double l = 1.0 + kp(k, 2) * S[1] / S[3];
  const bool noa2 = datamgr::FUZZYCMP2(a2, 0.0) == 0, noa3 = datamgr::FUZZYCMP2(a3, 0.0) == 0;
  if (noa2 || noa3) {
    S[4] = noa2 ? 0.0 : a2 / l;
    S[9] = noa3 ? 0.0 : a3 / r;
    return;
  }
  if (a2 * a3 <= 0.0) return;
  double a = a2 / l;
  for (int it = 1;; ++it) {
    if (it > 50) {
      // The balances follow from stored reaction data: their failure is the
      // K-value evaluation's status, not the end of the run.
      datamgr::ISSUEFAIL(1990020004, "GPSWAT");
      s.status = 1;
      return;
    }
    const double c = r + a * (t + v * a);
    const double g = a * (t + 2.0 * v * a);
    const double f = l * a - a2 + a3 * g / c;
    const double fp = l + a3 * (t + 4.0 * v * a - g * g / (a * c)) / c;
    const double delta = std::clamp(f / fp, -0.5 * a, 0.5 * a);
    a -= delta;
    if (std::abs(delta / a) < 1e-10) break;
  }
  S[4] = a;
  S[9] = a3 / (r + a * (t + v * a));
}

void SWROOT(const Kvec& k, const std::array<double, 3>& u, SwBalanceState& s, std::array<double, 3>& res) {
  auto& S = s.S;
  S[1] = u[0];
  S[3] = std::exp(u[1]);
  const double st = u[2];
  GPSWAT(k, s, st);
  species(k, s, st);
  res[0] = (S[1] + S[3] + 2.0 * S[9] + 3.0 * S[10] + 3.0 * S[11] + 2.0 * S[12] + 2.0 * S[13] + S[14]) /
               (s.A1 + 2.0 * s.A3) -
           1.0;
  res[1] = (S[3] + S[7] + 2.0 * S[8] + S[10] + 2.0 * S[11] + S[12]) / (S[2] + S[5]) - 1.0;
  res[2] = total(s) / st - 1.0;
}

int32_t SWBALANCE(const Kvec& k, std::span<const double> A, SwSpecies& sp) {
  SwBalanceState s;
  s.A1 = A[0];
  s.A2 = A[1];
  s.A3 = A[2];
  s.A4 = A[3];
  for (std::size_t i = 4; i < A.size(); ++i) s.Arest += A[i];
  auto& S = s.S;
  double st = s.A1 + s.A2 + s.A3 + s.A4 + s.Arest;
  S[1] = s.A1;

  // Start: a secant search on the pH for charge neutrality at fixed water.
  double y0 = -0.5 * std::log10(kp(k, 1) * S[1] * st);
  for (int it = 0; it < 50 && s.status == 0; ++it) {
    const double y1 = y0 + y0 / 1000.0;
    const double f0 = phtrial(k, s, st, y0);
    const double f1 = phtrial(k, s, st, y1);
    if (f1 == f0) break;
    const double delta = std::clamp(f0 * (y1 - y0) / (f1 - f0), -0.5 * std::abs(y0), 0.5 * std::abs(y0));
    y0 -= delta;
    S[1] = s.A1 - S[3] - S[5] + S[7] + 2.0 * S[8] + S[11] + S[12] - S[13];
    st = total(s);
    if (std::abs(delta) < 0.001) break;
  }
  S[3] = kp(k, 1) * S[1] * st / std::pow(10.0, -y0);

  // Newton on (S1, ln S3, ST) with a forward-difference Jacobian.
  std::array<double, 3> u{S[1], std::log(S[3]), st}, r{};
  SWROOT(k, u, s, r);
  for (int it = 0; it < 50 && s.status == 0 && maxabs(r) >= 1e-6; ++it) {
    std::array<std::array<double, 3>, 3> jac{};
    for (int c = 0; c < 3; ++c) {
      std::array<double, 3> up = u, rp{};
      const double h = u[c] * 1e-6;
      up[c] += h;
      SWROOT(k, up, s, rp);
      for (int q = 0; q < 3; ++q) jac[q][c] = (rp[q] - r[q]) / h;
    }
    const std::array<double, 3> dx = solve3(jac, {-r[0], -r[1], -r[2]});
    for (int c = 0; c < 3; ++c) u[c] += dx[c];
    SWROOT(k, u, s, r);
  }

  if (s.status != 0) return s.status;
  st = u[2];
  sp.ST = st;
  const auto nn = A.size();
  sp.xm.assign(nn, 0.0);
  sp.xm[0] = S[1] / st;
  sp.xm[1] = S[4] / st;
  sp.xm[2] = S[9] / st;
  sp.xm[3] = S[6] / st;
  for (std::size_t i = 4; i < nn; ++i) sp.xm[i] = A[i] / st;
  constexpr std::array<int, kSwIons> ions{2, 3, 5, 7, 8, 10, 11, 12};
  for (std::size_t j = 0; j < kSwIons; ++j) sp.xi[j] = S[static_cast<std::size_t>(ions[j])] / st;
  sp.xo[0] = S[13] / st;
  sp.xo[1] = S[14] / st;
  return 0;
}

}  // namespace kvalfug
