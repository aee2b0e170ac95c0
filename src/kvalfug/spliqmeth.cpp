// The amine absorption model (SPLIQMETH): molalities of the liquid, the
// amine constants, the pH from the charge balance, the K-values of carbon
// dioxide, hydrogen sulphide, water and the amines, their temperature
// derivatives and the heats of absorption.
#include <algorithm>
#include <cmath>

#include "kvalfug/spliq.h"

namespace kvalfug {

namespace {

constexpr double kWaterMolalDefault = 55.50929780738274;  // mol/kg, 1/Mw without water in the data
constexpr double kHeatScale = 44.01 / 1.9872;              // Btu/lb to degR (per lbmol over R)

double at(std::span<const double> v, int32_t pos) { return pos > 0 ? v[static_cast<std::size_t>(pos - 1)] : 0.0; }

// The loading correlation of an amine constant (T in K; v molality and X
// mole fraction of the amine; xa, xb of carbon dioxide and hydrogen sulphide).
double loadingka(double T, double v, double X, double xa, double xb) {
  const double g1 = (146.3561 * v - 55.0239) / T + 0.637126 - 0.0616999 * v;
  const double e1 = (1.0 - xb / X) * g1 + 0.117413 * v - 4.692379 - (109.10418 * v + 4917.2524) / T;
  const double e2 = 1.422533 - 0.843009 * v - (6489.6589 - 352.97934 * v) / T;
  const double e3 = 1.0765816 * v - 7.100413 + (1742.4131 - 407.10586 * v) / T;
  const double num = xa * (e3 * std::sqrt(xa / X) + e2) + xb * e1;
  const double L = xa + xb > 0.0 ? num / (xa + xb) : num / X;
  if (L < -50.0) return 1.9305019305019306e-22;
  if (L > 50.0) return 5.18e21;
  return std::exp(L);
}

double tableconst(std::span<const double> c, double TR) {
  return std::exp(c[0] + c[1] / TR + c[2] / (TR * TR) + c[3] / (TR * TR * TR) + c[4] / (TR * TR * TR * TR));
}

// One pass of the model at temperature T.
struct Pass {
  double KCO2 = 0.0, KH2S = 0.0;
  std::array<double, kSpliqMaxAmines> Kam{};
  double c = 0.0, s = 0.0, HCO2 = 0.0, HH2S = 0.0;
};

}  // namespace

void SPLIQMETH(int32_t mode, double P, std::span<const double> PS, std::span<const double> DPS, double T,
               std::span<const double> x, std::span<double> K, std::span<double> dKdT, const SpliqData& d,
               SpliqHeats& out) {
  out = SpliqHeats{};
  const int n = d.n;
  const double Mw = d.water > 0 ? at(d.mw, d.water) : 1.0 / kWaterMolalDefault;
  const double invMw = d.water > 0 ? 1.0 / Mw : kWaterMolalDefault;
  const double xw = at(x, d.water), xa = at(x, d.co2), xb = at(x, d.h2s);
  std::array<double, kSpliqMaxAmines> X{}, M{}, m{};
  double S = xw, SM = xw * Mw;
  for (int k = 0; k < n; ++k) {
    X[k] = at(x, d.pos[k]);
    M[k] = at(d.mw, d.pos[k]);
    S += X[k];
    SM += X[k] * M[k];
  }
  if (S < 1e-6) return;
  // S Mbar is SM: kg of solvent per mol of liquid.
  double msum = 0.0;
  for (int k = 0; k < n; ++k) msum += m[k] = X[k] / SM;
  const double mC = xa / SM, mS = xb / SM;

  const int passes = mode == 2 ? 2 : 1;
  std::array<Pass, 2> pass{};
  for (int ip = 0; ip < passes; ++ip) {
    const double Tp = ip == 0 ? T : T + kSpliqDT;
    const double TR = 1.8 * Tp;
    std::array<double, kSpliqMaxAmines> Ka{}, Kb{};
    int count = 0;
    for (int k = 0; k < n; ++k) {
      const std::span<const double> a(d.ka.data() + 5 * k, 5), b(d.kb.data() + 5 * k, 5);
      if (d.form[k] == 0) {
        Ka[k] = tableconst(a, TR);
        Kb[k] = std::all_of(b.begin(), b.end(), [](double v) { return v == 0.0; }) ? 0.0 : tableconst(b, TR);
      } else {
        Ka[k] = X[k] > 0.0 ? loadingka(Tp, m[k], X[k], xa, xb) : 0.0;
      }
      if (Kb[k] > 0.0) ++count;
    }
    const std::array<double, 7> F = spliqfixed(TR);
    const std::span<const double, 5> K04(F.data(), 5);
    std::array<double, kSpliqMaxAmines> carb{}, prot{}, freeam{};
    SpliqSpecies sp{};
    const auto balance = [&](double pH) {
      return SPLIQBAL(pH, K04, m, Ka, mC, Kb, mS, msum > 0.0, count, n, carb, sp, prot, freeam);
    };
    int32_t status = 0;
    double res = 0.0;
    const double pH = SPLIQROOT(1e-6, 100, status, 0.0, -std::log10(F[0]), res, balance);
    balance(pH);  // the species at the root
    Pass& r = pass[ip];
    r.c = sp[2];
    r.s = sp[5];
    r.HH2S = F[5];
    r.HCO2 = F[6];
    const double rC = mC > 0.0 ? r.c / mC : 0.001;
    const double rS = mS > 0.0 ? r.s / mS : 0.001;
    double E = 1.0;
    if (d.swA > 0 || d.swB > 0) {
      out.corr = 2;
      const double y = 1.0 - d.q;
      const double z = 3.4782608695652177 * (1.000001 - y) + y;
      E = std::exp(8.0 * y * y / (z * z));
    }
    const double Pbar = P / 100.0;
    r.KCO2 = invMw * r.HCO2 * E / Pbar * rC;
    if (r.HH2S <= 0.0 || rS <= 0.0) {
      r.KH2S = 0.0;
    } else if (std::log(r.HH2S) + std::log(invMw) + std::log(rS) - std::log(Pbar) > 80.59) {
      r.KH2S = 1e35;
    } else {
      r.KH2S = invMw * r.HH2S / Pbar * rS;
    }
    for (int k = 0; k < n; ++k) {
      const double v = at(PS, d.pos[k]) + (ip == 1 ? kSpliqDT * at(DPS, d.pos[k]) : 0.0);
      r.Kam[k] = v / P;
      if (m[k] > 0.0) r.Kam[k] *= std::max(freeam[k] / m[k], 0.1);
    }
  }

  const Pass& p1 = pass[0];
  auto put = [](std::span<double> v, int32_t pos, double val) {
    if (pos > 0) v[static_cast<std::size_t>(pos - 1)] = val;
  };
  put(K, d.water, at(PS, d.water) / P);
  put(K, d.co2, p1.KCO2);
  put(K, d.h2s, p1.KH2S);
  for (int k = 0; k < n; ++k) put(K, d.pos[k], p1.Kam[k]);
  double LC = 0.0, LS = 0.0;
  if (mode == 2) {
    const Pass& p2 = pass[1];
    put(dKdT, d.water, at(DPS, d.water) / P);
    put(dKdT, d.co2, (p2.KCO2 - p1.KCO2) / kSpliqDT);
    put(dKdT, d.h2s, (p2.KH2S - p1.KH2S) / kSpliqDT);
    for (int k = 0; k < n; ++k) put(dKdT, d.pos[k], (p2.Kam[k] - p1.Kam[k]) / kSpliqDT);
    if (d.co2 > 0 && p1.c > 0.0 && p2.c > 0.0) LC = std::log((p2.c * p2.HCO2) / (p1.c * p1.HCO2));
    if (d.h2s > 0 && p1.s > 0.0 && p2.s > 0.0) LS = std::log((p2.s * p2.HH2S) / (p1.s * p1.HH2S));
  }
  // Heats over R (degR): d ln(c H)/d(1/TR) by the difference of the passes.
  const double TR = 1.8 * T;
  const double D = 1.0 / TR - 1.0 / (TR - 0.02);
  const double X1 = X[0];
  out.qh2s = LS / D;
  if (d.swA > 0) {
    out.qco2 = (467.0 * X1 + 807.2) * kHeatScale;
    out.qh2s *= 0.92;
  } else if (d.swB > 0) {
    out.qco2 = (0.6837 * (TR - 459.67) + 288.4 * X1 + 407.7) * kHeatScale;
  } else if (d.swC > 0 && X1 > 0.0) {
    out.qco2 = std::exp(std::max(-1.31643 * xa / X1, -65.0)) * 1086.3 * kHeatScale;
  } else {
    out.qco2 = LC / D;
  }
  const double fC = mC > 0.0 ? (mC - p1.c) / mC : 0.0;
  const double fS = mS > 0.0 ? (mS - p1.s) / mS : 0.0;
  out.o4 = xa * out.qco2 * fC;
  out.o5 = xb * out.qh2s * fS;
}

}  // namespace kvalfug
