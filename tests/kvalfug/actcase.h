// The ethanol-water binary with activity-coefficient K-value methods for the
// tests: the pure-component constants, the published vapour pressures, the
// Wilson, NRTL and UNIQUAC parameter sets and a database description with
// one method set per model and per liquid-reference and vapour option.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "uniquacref.h"

namespace acttest {

using eostest::json;

// Ethanol (1) and water (2): constants of the pure-component compilation
// (Tc, Pc in kPa, Zc, omega); vapour pressures by Perry's Handbook 8th ed.
// Table 2-8 (ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^C5).
inline const double kEtohVp[5] = {73.304, -7122.3, -7.1424, 2.8853e-06, 2};
inline const double kH2oVp[5] = {73.649, -7258.2, -7.3037, 4.1653e-06, 2};
inline double psat(const double* c, double t) {
  return 0.001 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
}
inline const double kTc[2] = {516.2, 647.3}, kPc[2] = {6383.475, 22048.321}, kZc[2] = {0.2484, 0.2294};
inline const double kW[2] = {0.635, 0.344};

// ln phi of every component of a Peng-Robinson vapour (largest root) of ethanol-water of composition y, by the published equation
// (Peng and Robinson 1976: m = 0.37464 + 1.54226 w - 0.26992 w^2, the quadratic mixing rule with k_ij = 0).
inline std::array<double, 2> pr_lnphi(const std::vector<double>& y, double t, double p) {
  const double R = 8.314471, s2 = std::sqrt(2.0);
  double a[2], b[2];
  for (int i = 0; i < 2; ++i) {
    const double m = 0.37464 + 1.54226 * kW[i] - 0.26992 * kW[i] * kW[i];
    const double al = std::pow(1.0 + m * (1.0 - std::sqrt(t / kTc[i])), 2);
    a[i] = eostest::kPr.omegaa * R * R * kTc[i] * kTc[i] / kPc[i] * al;
    b[i] = eostest::kPr.omegab * R * kTc[i] / kPc[i];
  }
  double am = 0.0, bm = 0.0, sa[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) sa[i] += y[j] * std::sqrt(a[i] * a[j]);
    am += y[i] * sa[i];
    bm += y[i] * b[i];
  }
  const double A = am * p / (R * R * t * t), B = bm * p / (R * t);
  double z = 1.0;
  for (int it = 0; it < 100; ++it) {
    const double f = z * z * z - (1 - B) * z * z + (A - 3 * B * B - 2 * B) * z - (A * B - B * B - B * B * B);
    const double df = 3 * z * z - 2 * (1 - B) * z + (A - 3 * B * B - 2 * B);
    z -= f / df;
  }
  std::array<double, 2> lnphi{};
  for (int i = 0; i < 2; ++i)
    lnphi[i] = b[i] / bm * (z - 1) - std::log(z - B) -
               A / (2 * s2 * B) * (2 * sa[i] / am - b[i] / bm) * std::log((z + (1 + s2) * B) / (z + (1 - s2) * B));
  return lnphi;
}

// A set whose K-value method is the activity code, its block written by the builder from the pair parameters.
inline json actset(const std::string& name, int code, const json& act, const json& setopts, int vapfug) {
  return json{{"name", name},
              {"codes", {{"1", code}, {"17", vapfug}}},
              {"options", {{"1", 4}}},
              {"set_options", setopts},
              {"method_data", json::array({json{{"records", {1}}, {"activity", act}}})}};
}

// The Peng-Robinson data of position 17 (the vapour and reference-fugacity method, code 102 or 106) from the
// constants of the components.
inline json prvapour() {
  return json{{"records", {17}}, {"eos", "PR"}, {"omega_a", eostest::kPr.omegaa}, {"omega_b", eostest::kPr.omegab}};
}

// Wilson (wilson.tsv CHEMSEP: a_ij in K, volumes cm3/mol), NRTL (nrtl.tsv GMEHLING2019, Gmehling et al. 2019
// problem P05.01b, and DECHEMA-I, DECHEMA Vol. I: B_ij in K, form 1) and UNIQUAC (uniquac.tsv DECHEMA: a_ij in K,
// form 3, with the r, q of its published check) of ethanol (1) - water (2).
inline const double kWilsonA[2] = {192.38083, 480.8011}, kWilsonV[2] = {58.6177, 18.0674};
struct NrtlSet {
  double b12, b21, alpha;
};
inline const NrtlSet kNrtlGmehling{-61.02498, 673.23598, 0.2974};
inline const NrtlSet kNrtlDechema{-29.166654, 624.86762, 0.2937};
inline const double kUniquacA[2] = {87.460058, 55.288076}, kUniquacR[2] = {2.11, 0.92}, kUniquacQ[2] = {1.97, 1.40};

inline json wilson() {
  return json{{"model", "WILSON"},
              {"pairs", {{"ETOH/H2O", {kWilsonA[0], kWilsonA[1]}}}},
              {"volumes", {{"ETOH", kWilsonV[0]}, {"H2O", kWilsonV[1]}}}};
}
inline json nrtl(const NrtlSet& s = kNrtlGmehling) {
  return json{{"model", "NRTL"}, {"pairs", {{"ETOH/H2O", {s.b12, s.b21, s.alpha}}}}};
}
inline json uniquac() {
  return json{{"model", "UNIQUAC"},
              {"pairs", {{"ETOH/H2O", {kUniquacA[0], kUniquacA[1]}}}},
              {"r", {{"ETOH", kUniquacR[0]}, {"H2O", kUniquacR[1]}}},
              {"q", {{"ETOH", kUniquacQ[0]}, {"H2O", kUniquacQ[1]}}}};
}

// ln gamma of the three models at T and x by the equations of the parameter files' headers, written out
// for the binary (pair matrices with a zero diagonal).
inline std::array<double, 2> wilson_lng(const std::vector<double>& x, double t) {
  const double a[2][2] = {{0.0, kWilsonA[0]}, {kWilsonA[1], 0.0}};
  double lam[2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) lam[i][j] = kWilsonV[j] / kWilsonV[i] * std::exp(-a[i][j] / t);
  std::array<double, 2> g{};
  for (int i = 0; i < 2; ++i) {
    double s = 0.0, sum = 0.0;
    for (int j = 0; j < 2; ++j) s += x[j] * lam[i][j];
    for (int k = 0; k < 2; ++k) sum += x[k] * lam[k][i] / (x[0] * lam[k][0] + x[1] * lam[k][1]);
    g[i] = 1.0 - std::log(s) - sum;
  }
  return g;
}
inline std::array<double, 2> nrtl_lng(const NrtlSet& p, const std::vector<double>& x, double t) {
  const double tau[2][2] = {{0.0, p.b12 / t}, {p.b21 / t, 0.0}};
  double g[2][2], s[2] = {0.0, 0.0}, c[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) g[i][j] = std::exp(-p.alpha * tau[i][j]);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 2; ++k) {
      s[i] += x[k] * g[k][i] * tau[k][i];
      c[i] += x[k] * g[k][i];
    }
  std::array<double, 2> lng{};
  for (int i = 0; i < 2; ++i) {
    lng[i] = s[i] / c[i];
    for (int j = 0; j < 2; ++j) lng[i] += x[j] * g[i][j] / c[j] * (tau[i][j] - s[j] / c[j]);
  }
  return lng;
}
// UNIQUAC (z = 10, q' = q) of the pair with the set's a_ij: tau = exp(-a/T).
inline std::array<double, 2> uniquac_lng(const std::vector<double>& x, double t) {
  const double a[2][2] = {{0.0, kUniquacA[0]}, {kUniquacA[1], 0.0}};
  const std::vector<double> g =
      uniquacref::lngamma(x, kUniquacR, kUniquacQ, [&](std::size_t i, std::size_t j) { return std::exp(-a[i][j] / t); });
  return {g[0], g[1]};
}

// Code 210 data of the two components: Vc (m3/kmol), Tc, Pc, omega, dipole moment (debye), association 0.
inline const std::vector<double> kVirial{0.167, 0.056, 516.2, 647.3, 6383.475, 22048.321,
                                         0.635, 0.344, 1.69,  1.85,  0.0,      0.0};

// Sets 1 to 7: Wilson, NRTL and UNIQUAC with an ideal vapour and no corrections; Wilson with the Poynting
// correction of the Rackett volume; Wilson with the reference correction by the Peng-Robinson and by the virial
// vapour; Wilson with the Poynting correction of the stored volumes, which these components do not have.
inline json description() {
  json comps = json::array(
      {json{{"id", "ETOH"}, {"tc", kTc[0]}, {"pc", kPc[0]}, {"zc", kZc[0]}, {"omega", kW[0]}, {"mw", 46.069}},
       json{{"id", "H2O"}, {"tc", kTc[1]}, {"pc", kPc[1]}, {"zc", kZc[1]}, {"omega", kW[1]}, {"mw", 18.015}}});
  auto vp = [](const char* id, const double* c) {
    return json{{"component", id}, {"form", 20},    {"unit", "K"},
                {"log", 1},        {"basis", 1},    {"factor", 0.001},
                {"tmin", 250.0},   {"tmax", 510.0}, {"coefficients", {c[0], c[1], c[2], c[3], c[4]}}};
  };
  json corr = json::array({json{{"type", 1001}, {"set", 1}, {"entries", {vp("ETOH", kEtohVp), vp("H2O", kH2oVp)}}}});
  json virset = actset("WILSON-VIR", 404, wilson(), json{{"24", 1}}, 210);
  virset["method_data"].push_back(json{{"records", {17}}, {"block", {{"real", json::array({kVirial})}}}});
  json refset = actset("WILSON-REF", 404, wilson(), json{{"24", 1}}, 106);
  refset["method_data"].push_back(prvapour());
  json sets = json::array({actset("WILSON", 404, wilson(), json::object(), 107),
                           actset("NRTL", 401, nrtl(), json::object(), 107),
                           actset("UNIQUAC", 403, uniquac(), json::object(), 107),
                           // Poynting with the Rackett volume (word 9 = 302), no reference correction.
                           actset("WILSON-POY", 404, wilson(), json{{"8", 1}, {"9", 302}}, 107),
                           // Reference correction by the Peng-Robinson vapour (code 106 at position 17, which
                           // serves the pure vapours of the reference; the vapour mixture has no route with it).
                           refset,
                           // Reference correction by the virial vapour (code 210 at position 17).
                           virset,
                           // Poynting with the stored volumes, which these components do not have.
                           actset("WILSON-POY0", 404, wilson(), json{{"8", 1}}, 107)});
  return json{{"name", "ACT"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr}};
}

}  // namespace acttest
