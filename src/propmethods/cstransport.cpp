// CSTRANSPORT and its steps: the Ely-Hanley extended corresponding-states
// viscosity and thermal conductivity with methane as reference fluid.
//
// Constants: methane's 32-term modified Benedict-Webb-Rubin equation, its
// viscosity and conductivity correlations and the shape-factor coefficients
// as Ely and Hanley give them (NBS Technical Note 1039, 1981; Ind. Eng. Chem.
// Fundam. 20 (1981) 323 and 22 (1983) 90); reduced collision integral of
// Neufeld, Janzen and Aziz, J. Chem. Phys. 57 (1972) 1100, with
// epsilon/k = 148.6 K for methane.
#include "propmethods/cstransport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"

namespace propmethods {

namespace {

constexpr double kTc0 = 190.555, kRhoc0 = 10.23, kZc0 = 0.283742, kW0 = 0.011314, kM0 = 16.043;
constexpr double kR = 0.08205616, kGamma = 0.0096, kRhocGcc = 0.1628;
constexpr double kA[4] = {0.090569, -0.862762, 0.316636, -0.465684};
constexpr double kB[4] = {0.394901, -1.023545, -0.932813, -0.754639};
constexpr double kN[33] = {0.0,  // N1..N32 from index 1
                           -0.01184347314485,     0.7540377272657,      -12.25769717554,      626.0681393432,
                           -34906.54409121,       0.0005301046385532,   -0.2875764479978,     50.11947936427,
                           -28215.62800903,       -2.064957753744e-05,  0.01285951844828,     -1.106266656726,
                           0.0003060813353408,    -0.003174982181302,   5.191608004779,       -0.0003074944210271,
                           1.071143181503e-05,    -0.009290851745353,   0.0001610140169312,   34698.30970789,
                           -1370878.559048,       179.0105676252,       1615880.743238,       0.6265306650288,
                           18.20173769533,        0.001449888505811,    -31.59999123798,      -5.290335668451e-06,
                           0.001694350244152,     8.612049038886e-09,   -2.598235689063e-06,  3.153374374912e-05};

// Methane's first density coefficient A + B (C - ln(T/F))^2 and dense-fluid
// term constants j1..j7, of the viscosity and of the conductivity.
struct RefCorr {
  double a, b, c, f;
  std::array<double, 7> j;
};
constexpr RefCorr kVisc{1.6969859271, -0.13337234608, 1.4, 168.0,
                        {-10.239160427, 174.22822961, 17.460545674, -2847.6328289, 0.13368502192, 142.07239767,
                         5002.066972}};
constexpr RefCorr kCond{-0.25276292, 0.33432859, 1.12, 168.0,
                        {-7.1459133124, 81.320940624, 12.421571211, -950.9830826, 0.49351814597, 41.451388244,
                         590.88703746}};

// Dilute-gas viscosity of methane, micropoise.
double dilutevisc(double t) {
  const double ts = t / 148.6;
  const double omega = 1.16145 * std::pow(ts, -0.14874) + 0.52487 * std::exp(-0.7732 * ts) +
                       2.16178 * std::exp(-2.43787 * ts);
  return 7.67035 * std::sqrt(t) / omega;
}

// First density and dense-fluid terms of a methane correlation at the
// reference density rho (g/cm3) and temperature t.
double densityterms(const RefCorr& k, double rho, double t) {
  const double l = k.c - std::log(t / k.f);
  const double first = (k.a + k.b * l * l) * rho;
  const auto& j = k.j;
  const double th = rho / kRhocGcc - 1.0;
  const double base = j[0] + j[1] / t;
  const double dense = std::exp(base + std::pow(rho, 0.1) * (j[2] + j[3] / std::pow(t, 1.5)) +
                                th * std::sqrt(rho) * (j[4] + j[5] / t + j[6] / (t * t))) -
                       std::exp(base);
  return first + dense;
}

double theta(double w, double tp, double vp) {
  return 1.0 + (w - kW0) * (kA[0] + kA[1] * std::log(tp) + (kA[2] + kA[3] / tp) * (vp - 0.5));
}
double phi(double w, double zc, double tp, double vp) {
  return (1.0 + (w - kW0) * (kB[0] * (vp + kB[1]) + kB[2] * (vp + kB[3]) * std::log(tp))) * kZc0 / zc;
}

// The converged corresponding-states state of a mixture.
struct EcsState {
  std::vector<double> x, f, h;  // normalised composition (0 = absent), shape factors
  double fx = 1.0, hx = 1.0, t0 = 0.0, rho0 = 0.0;
};

// Cube roots of the volume factors and square roots of the energy factors
// of the components present (0 for the absent), for the pair rules:
// h_ij = ((h_i^(1/3) + h_j^(1/3)) / 2)^3, f_ij = (f_i f_j)^(1/2).
void roots(const EcsState& s, std::vector<double>& hc, std::vector<double>& fs) {
  hc.assign(s.x.size(), 0.0);
  fs.assign(s.x.size(), 0.0);
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    if (s.x[i] <= 0.0) continue;
    hc[i] = std::cbrt(s.h[i]);
    fs[i] = std::sqrt(s.f[i]);
  }
}

// Shape-factor iteration from the start value v of the reduced volume (2.0
// liquid, 0.5 vapour); t in K, p in atm. false on failure.
bool ECSSHAPE(EcsState& s, double t, double p, double v, const CsTransData& d) {
  const std::size_t n = s.x.size();
  s.f.assign(n, 0.0);
  s.h.assign(n, 0.0);
  const bool vapourstart = std::fabs(v - 0.5) <= 1e-12;
  for (std::size_t i = 0; i < n; ++i) {
    if (s.x[i] <= 0.0) continue;
    s.f[i] = d.tc[i] / kTc0;
    s.h[i] = kRhoc0 / d.rhoc[i];
    if (vapourstart) {
      const double tp = t / d.tc[i];
      s.f[i] *= theta(d.omega[i], tp, 0.5);
      s.h[i] *= phi(d.omega[i], d.zc[i], tp, 0.5);
    }
  }
  const bool liquid = v >= 1.0;
  double fprev = 1.0, hprev = 1.0;
  std::vector<double> fmix, hmix, hc, fs;
  for (int pass = 0; pass < 15; ++pass) {
    double hx = 0.0, fh = 0.0;
    roots(s, hc, fs);
    for (std::size_t i = 0; i < n; ++i) {
      if (s.x[i] <= 0.0) continue;
      for (std::size_t j = 0; j < n; ++j) {
        if (s.x[j] <= 0.0) continue;
        const double c = 0.5 * (hc[i] + hc[j]);
        const double hij = c * c * c;
        hx += s.x[i] * s.x[j] * hij;
        fh += s.x[i] * s.x[j] * fs[i] * fs[j] * hij;
      }
    }
    const double fx = fh / hx;
    const double t0 = t / fx, p0 = p * hx / fx;
    const double start = liquid ? 3.0 * kRhoc0 : p0 / (kR * t0);
    double rho0 = 0.0;
    if (!REFDENSITY(p0, t0, start, rho0)) return false;
    fmix = s.f;
    hmix = s.h;
    for (std::size_t i = 0; i < n; ++i) {
      if (s.x[i] <= 0.0) continue;
      const double tp = std::clamp(t0 * s.f[i] / d.tc[i], 0.5, 2.0);
      const double vp = std::clamp(s.h[i] * d.rhoc[i] / rho0, 0.5, 2.0);
      s.f[i] = theta(d.omega[i], tp, vp) * d.tc[i] / kTc0;
      s.h[i] = phi(d.omega[i], d.zc[i], tp, vp) * kRhoc0 / d.rhoc[i];
    }
    const bool done = std::fabs(fx / fprev - 1.0) <= 1e-5 && std::fabs(hx / hprev - 1.0) <= 1e-5;
    fprev = fx;
    hprev = hx;
    if (done) {
      // The state is the one the mixing of this pass produced.
      s.f = fmix;
      s.h = hmix;
      s.fx = fx;
      s.hx = hx;
      s.t0 = t0;
      s.rho0 = rho0;
      return true;
    }
  }
  return false;
}

// Mixture molecular weights of the viscosity and of the conductivity scaling
// (Ely and Hanley 1981, 1983), with M_ij = 2 M_i M_j / (M_i + M_j):
//   Mv = [sum x_i x_j (M_ij f_ij)^(1/2) h_ij^(4/3)]^2 / (fx hx^(8/3)),
//   Mc^(-1/2) = sum x_i x_j f_ij^(1/2) h_ij^(4/3) M_ij^(-1/2) / (fx^(1/2) hx^(4/3)).
void ECSMIXPROP(const EcsState& s, const CsTransData& d, double& mvisc, double& mcond) {
  double sv = 0.0, sc = 0.0;
  const std::size_t n = s.x.size();
  std::vector<double> hc, fs;
  roots(s, hc, fs);
  for (std::size_t i = 0; i < n; ++i) {
    if (s.x[i] <= 0.0) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (s.x[j] <= 0.0) continue;
      const double mij = 2.0 * d.mw[i] * d.mw[j] / (d.mw[i] + d.mw[j]);
      const double fij = fs[i] * fs[j];
      const double c = 0.5 * (hc[i] + hc[j]);
      const double h43 = (c * c) * (c * c);  // h_ij^(4/3)
      const double sm = std::sqrt(mij);
      const double sf = std::sqrt(fij);
      sv += s.x[i] * s.x[j] * sm * sf * h43;
      sc += s.x[i] * s.x[j] * sf * h43 / sm;
    }
  }
  mvisc = sv * sv / (s.fx * std::pow(s.hx, 8.0 / 3.0));
  const double r = sc / (std::sqrt(s.fx) * std::pow(s.hx, 4.0 / 3.0));
  mcond = 1.0 / (r * r);
}

}  // namespace

void ENSKOGSOLVE(std::span<double> h, std::span<double> y, int32_t n, double& eta) {
  const auto m = static_cast<std::size_t>(n);
  const std::vector<double> rhs(y.begin(), y.begin() + n);
  // Gaussian elimination with partial pivoting; y becomes H^-1 Y.
  for (std::size_t k = 0; k < m; ++k) {
    std::size_t piv = k;
    for (std::size_t i = k + 1; i < m; ++i)
      if (std::fabs(h[k * m + i]) > std::fabs(h[k * m + piv])) piv = i;
    if (piv != k) {
      for (std::size_t j = 0; j < m; ++j) std::swap(h[j * m + k], h[j * m + piv]);
      std::swap(y[k], y[piv]);
    }
    for (std::size_t i = k + 1; i < m; ++i) {
      const double f = h[k * m + i] / h[k * m + k];
      for (std::size_t j = k; j < m; ++j) h[j * m + i] -= f * h[j * m + k];
      y[i] -= f * y[k];
    }
  }
  for (std::size_t k = m; k-- > 0;) {
    double v = y[k];
    for (std::size_t j = k + 1; j < m; ++j) v -= h[j * m + k] * y[j];
    y[k] = v / h[k * m + k];
  }
  eta = 0.0;
  for (std::size_t i = 0; i < m; ++i) eta += rhs[i] * y[i];
}

double ENSKOGVISC(std::span<const double> x, std::span<const double> sigma, std::span<const double> mw, double t,
                  double rho, double sigmax, double mx) {
  constexpr double kPi6 = 0.523598776, kTwoPi3 = 2.094395104, kPi = 3.14159265358979;
  const std::size_t n = x.size();
  const double nd = 0.0006023 * rho;
  std::vector<double> xi(n);
  double z2 = 0.0, z3 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    xi[i] = x[i] > 0.0 ? x[i] : 1e-8;
    z2 += xi[i] * sigma[i] * sigma[i];
    z3 += xi[i] * sigma[i] * sigma[i] * sigma[i];
  }
  z2 *= kPi6 * nd;
  z3 *= kPi6 * nd;
  // Contact value of the hard-sphere pair distribution (Boublik-Mansoori-
  // Carnahan-Starling) and the pair quantities.
  auto contact = [&](double si, double sj) {
    const double d = si * sj / (si + sj), e = 1.0 - z3;
    return 1.0 / e + 3.0 * d * z2 / (e * e) + 2.0 * d * d * z2 * z2 / (e * e * e);
  };
  auto dilute = [&](double mij, double sij) { return 26.693 * std::sqrt(mij * t) / (sij * sij); };
  std::vector<double> h(n * n, 0.0), y(n);
  double bulk = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double yi = 1.0;
    for (std::size_t j = 0; j < n; ++j) {
      const double sij = 0.5 * (sigma[i] + sigma[j]);
      const double g = contact(sigma[i], sigma[j]);
      const double b = kTwoPi3 * nd * sij * sij * sij;
      const double msum = mw[i] + mw[j];
      const double e0 = dilute(2.0 * mw[i] * mw[j] / msum, sij);
      yi += 0.8 * xi[j] * mw[j] / msum * b * g;
      bulk += xi[i] * xi[j] * b * b * g * e0;
      if (i == j) {
        h[i * n + i] += xi[i] * xi[i] * g / e0;
      } else {
        const double c = xi[i] * xi[j] * g / (2.0 * e0) * mw[i] * mw[j] / (msum * msum);
        h[i * n + i] += c * (20.0 / 3.0 + 4.0 * mw[j] / mw[i]);
        h[j * n + i] -= c * 8.0 / 3.0;
      }
    }
    y[i] = xi[i] * yi;
  }
  double mix = 0.0;
  ENSKOGSOLVE(h, y, static_cast<int32_t>(n), mix);
  mix += 48.0 / (25.0 * kPi) * bulk;
  // The equivalent one fluid.
  const double b = kTwoPi3 * nd * sigmax * sigmax * sigmax;
  const double zx = kPi6 * nd * sigmax * sigmax * sigmax;
  const double g = (1.0 - 0.5 * zx) / ((1.0 - zx) * (1.0 - zx) * (1.0 - zx));
  const double yx = 1.0 + 0.4 * b * g;
  const double one = dilute(mx, sigmax) * (yx * yx / g + 48.0 / (25.0 * kPi) * b * b * g);
  return mix - one;
}

namespace {

// Viscosity of the mixture, micropoise: methane's viscosity at the reference
// state scaled by sqrt(fx Mx/M0)/hx^(2/3), plus the hard-sphere correction
// for the differences in size and mass of the components.
double ECSVISC(const EcsState& s, double t, const CsTransData& d) {
  double mv = 0.0, mc = 0.0;
  ECSMIXPROP(s, d, mv, mc);
  const double rho = s.rho0 * kM0 / 1000.0;
  const double ref = dilutevisc(s.t0) + densityterms(kVisc, rho, s.t0);
  const double eta = ref * std::sqrt(s.fx * mv / kM0) / std::pow(s.hx, 2.0 / 3.0);
  // Hard-sphere diameters (angstrom) from the critical volumes, scaled on
  // methane's (97.751 cm3/mol, sigma^3 = 97.751/1.8418334).
  const std::size_t n = s.x.size();
  std::vector<double> sigma(n);
  double sx3 = 0.0;
  for (std::size_t i = 0; i < n; ++i) sigma[i] = std::cbrt(1000.0 / d.rhoc[i] / 1.8418334);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const double sij = 0.5 * (sigma[i] + sigma[j]);
      sx3 += s.x[i] * s.x[j] * sij * sij * sij;
    }
  return eta + ENSKOGVISC(s.x, sigma, d.mw.first(n), t, s.rho0 / s.hx, std::cbrt(sx3), mv);
}

// Translational conductivity of methane at the reference state, mW/(m K).
double REFTHCOND(double rho, double t0) {
  return 0.19434504 * dilutevisc(t0) + densityterms(kCond, rho, t0);
}

// Thermal conductivity of the mixture, mW/(m K): the translational part
// scaled by sqrt(M0/Mx) sqrt(fx)/hx^(2/3), plus the Eucken internal part of
// each component, 1.32 eta_i (cp_i - 5R/2)/M_i with eta_i its dilute-gas
// viscosity by corresponding states, mixed by the harmonic pair rule.
double ECSCOND(const EcsState& s, double t, const CsTransData& d) {
  double mv = 0.0, mc = 0.0;
  ECSMIXPROP(s, d, mv, mc);
  const double rho = s.rho0 * kM0 / 1000.0;
  const double tr = REFTHCOND(rho, s.t0) * std::sqrt(kM0 / mc) * std::sqrt(s.fx) / std::pow(s.hx, 2.0 / 3.0);
  const std::size_t n = s.x.size();
  std::vector<double> li(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (s.x[i] <= 0.0) continue;
    double cp = 0.0;
    for (int k = 6; k >= 0; --k) cp = cp * t + d.cp[7 * i + static_cast<std::size_t>(k)];
    const double eta = dilutevisc(t / s.f[i]) * std::sqrt(s.f[i] * d.mw[i] / kM0) / std::pow(s.h[i], 2.0 / 3.0);
    li[i] = (cp - 4.968) * 0.552288 * eta / d.mw[i];
  }
  double in = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (s.x[i] > 0.0 && s.x[j] > 0.0 && li[i] + li[j] != 0.0)
        in += s.x[i] * s.x[j] * 2.0 * li[i] * li[j] / (li[i] + li[j]);
  return tr + in;
}

// One search for the density of methane from start; false when it fails.
bool refattempt(double p0, double t0, double start, double& out) {
  const double rmax = 3.2 * kRhoc0;
  double lo = 0.0, hi = rmax;
  const bool sub = t0 <= kTc0;
  const bool vapourside = start < kRhoc0;
  if (sub) (vapourside ? hi : lo) = kRhoc0;
  double rho = std::clamp(start, lo, hi);
  double p = 0.0, dp = 0.0;
  for (int it = 0; it < 20; ++it) {
    MBWRPRES(rho, t0, p, dp);
    if (dp <= 0.01) break;
    const double d = p0 - p;
    if (d < 0.0) hi = std::min(hi, rho);
    else if (d > 0.0) lo = std::max(lo, rho);
    else {
      out = rho;
      return true;
    }
    const double step = d / dp;
    if (it > 0 && (std::fabs(d / p0) <= 1e-8 || std::fabs(step / rho) <= 1e-8)) {
      out = rho;
      return true;
    }
    rho += step;
    if (rho < 0.0 || rho > rmax) break;
  }
  for (int it = 0; it < 200; ++it) {
    rho = 0.5 * (lo + hi);
    MBWRPRES(rho, t0, p, dp);
    const double d = p - p0;
    if (std::fabs(d / p0) <= 1e-8) {
      out = rho;
      return true;
    }
    if (dp < 0.0) {
      // Inside the unstable loop: on the vapour side the root lies below,
      // on the liquid side above.
      (sub && rho < kRhoc0 ? hi : lo) = rho;
    } else if (std::fabs(dp) <= 1e-8 && std::fabs(d) > 1e-8) {
      return false;
    } else if (d < 0.0) {
      lo = rho;
    } else if (d > 0.0) {
      hi = rho;
    }
    if (std::fabs(lo / hi - 1.0) <= 1e-8) break;
  }
  // Bounds closed on a jump (a wrong side): no root on this side.
  MBWRPRES(rho, t0, p, dp);
  if (std::fabs((p - p0) / p0) > 1e-6) return false;
  out = rho;
  return true;
}

}  // namespace

void MBWRPRES(double rho, double t, double& p, double& dpdrho) {
  // Coefficients of rho^k of the polynomial part (k = 2..9) and of the
  // exponential part (k = 3, 5, ..., 13), kept for the last temperature.
  static struct {
    double t = -1.0;
    double b[10]{}, e[6]{};
  } sums;
  if (datamgr::FUZZYCMP2(t, sums.t) != 0) {
    const double* n = kN;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double b[10] = {0.0,
                          0.0,
                          n[1] * t + n[2] * std::sqrt(t) + n[3] + n[4] / t + n[5] / t2,
                          n[6] * t + n[7] + n[8] / t + n[9] / t2,
                          n[10] * t + n[11] + n[12] / t,
                          n[13],
                          n[14] / t + n[15] / t2,
                          n[16] / t,
                          n[17] / t + n[18] / t2,
                          n[19] / t2};
    const double e[6] = {n[20] / t2 + n[21] / t3, n[22] / t2 + n[23] / t4, n[24] / t2 + n[25] / t3,
                         n[26] / t2 + n[27] / t4, n[28] / t2 + n[29] / t3, n[30] / t2 + n[31] / t3 + n[32] / t4};
    std::copy(std::begin(b), std::end(b), sums.b);
    std::copy(std::begin(e), std::end(e), sums.e);
    sums.t = t;
  }
  p = rho * kR * t;
  dpdrho = kR * t;
  double rk = rho;  // rho^(k-1)
  for (int k = 2; k <= 9; ++k) {
    p += sums.b[k] * rk * rho;
    dpdrho += k * sums.b[k] * rk;
    rk *= rho;
  }
  const double r2 = rho * rho;
  const double g = std::exp(-kGamma * r2);
  double rkm1 = r2;  // rho^(k-1), k = 3, 5, ..., 13
  for (int m = 0; m < 6; ++m) {
    const int k = 3 + 2 * m;
    p += g * sums.e[m] * rkm1 * rho;
    dpdrho += g * sums.e[m] * (k * rkm1 - 2.0 * kGamma * rkm1 * r2);
    rkm1 *= r2;
  }
  if (datamgr::FUZZYCMP2(p, 0.0) == 0) p = 1e-20;
}

bool REFDENSITY(double p0, double t0, double start, double& rho) {
  double s = start;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (refattempt(p0, t0, s, rho)) return true;
    s = s >= kRhoc0 ? 0.01 : 3.0 * kRhoc0;
  }
  return false;
}

void CSTRANSPORT(std::span<const double> x, double t, double p, int32_t phase, int32_t property, int32_t& flag,
                 int32_t n, double& result, const CsTransData& data) {
  flag = 0;
  result = 0.0;
  if (property != 1 && property != 2) {
    flag = property;
    return;
  }
  // The composition is taken on a unit scale over the components present.
  EcsState s;
  s.x.assign(x.begin(), x.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(x)));
  double sum = 0.0;
  for (double v : s.x) sum += v > 0.0 ? v : 0.0;
  if (!(sum > 0.0)) {
    flag = -1;
    return;
  }
  for (double& v : s.x) v = v > 0.0 ? v / sum : 0.0;
  if (!ECSSHAPE(s, t, p / 101.325, phase == 1 ? 2.0 : 0.5, data)) {
    flag = -1;
    return;
  }
  const double v = property == 1 ? ECSVISC(s, t, data) * 1e-7 : ECSCOND(s, t, data) * 0.001;
  if (!std::isfinite(v)) {
    flag = property;
    return;
  }
  result = v;
}

void CSTRANSPORT(std::span<const double> x, double t, double p, int32_t phase, int32_t property, int32_t& flag,
                 int32_t n, double& result) {
  flag = 0;
  result = 0.0;
  if (property != 1 && property != 2) {
    flag = property;
    return;
  }
  if (phase == 1)
    property == 1 ? MDLIQV() : MDLIQC();
  else
    property == 1 ? MDVAPV() : MDVAPC();
  const auto m = static_cast<std::size_t>(std::max(n, 0));
  const std::size_t need = (property == 1 ? 5 : 12) * m;
  if (METHODDATA.rdatalen < static_cast<int32_t>(need) || m == 0) {
    flag = -1;
    return;
  }
  const std::vector<double> v = mdreals(1, static_cast<int32_t>(need));
  const std::span<const double> all(v);
  const CsTransData d{all.subspan(0, m),     all.subspan(m, m),     all.subspan(2 * m, m),
                      all.subspan(3 * m, m), all.subspan(4 * m, m), property == 2 ? all.subspan(5 * m, 7 * m)
                                                                                  : std::span<const double>{}};
  CSTRANSPORT(x, t, p, phase, property, flag, n, result, d);
}

}  // namespace propmethods
