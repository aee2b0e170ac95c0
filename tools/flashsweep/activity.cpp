// The sweep's liquid activity models, written out independently of the
// library: NRTL (Renon and Prausnitz 1968), Wilson (1964) and UNIQUAC
// (Abrams and Prausnitz 1975, z = 10, q' = q) with an ideal vapour, the
// vapour pressures of the DIPPR equation 101, and the model read from a
// database builder's description. The K-value is gamma_i Psat_i / P: the
// descriptions' sets carry option 4 at their K-value position, whose units
// digit is not 1, so the library applies no Poynting factor and no
// pure-liquid reference correction (src/kvalfug/accalc.cpp).
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "flashsweep/model.h"

namespace flashsweep {

namespace {

using nlohmann::json;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("activitymodel: " + what); }

// ln Psat (kPa) of the five DIPPR 101 coefficients c at t: ln(factor) +
// c0 + c1/T + c2 ln T + c3 T^c4, with its T-derivative.
double lnvp(const Vec& c, double factor, double t, double* dlndt = nullptr) {
  if (dlndt != nullptr) *dlndt = -c[1] / (t * t) + c[2] / t + c[3] * c[4] * std::pow(t, c[4] - 1.0);
  return std::log(factor) + c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]);
}

// The pair parameters into the matrices a (and alpha): "ID1/ID2" holds
// a_12, a_21 (and alpha_12 for NRTL).
void pairs(Model& m, const json& act, const std::map<std::string, std::size_t>& index) {
  const std::size_t n = m.names.size();
  m.a.assign(n, Vec(n, 0.0));
  m.alpha.assign(n, Vec(n, 0.0));
  for (const auto& [pair, v] : act.at("pairs").items()) {
    const std::size_t slash = pair.find('/');
    if (slash == std::string::npos || !index.count(pair.substr(0, slash)) || !index.count(pair.substr(slash + 1)))
      refuse("pair " + pair + " names no two components");
    const std::size_t i = index.at(pair.substr(0, slash)), j = index.at(pair.substr(slash + 1));
    if (v.size() != (m.liquid == Model::Nrtl ? 3u : 2u)) refuse("pair " + pair + " has a form not read here");
    m.a[i][j] = v[0].get<double>();
    m.a[j][i] = v[1].get<double>();
    if (m.liquid == Model::Nrtl) m.alpha[i][j] = m.alpha[j][i] = v[2].get<double>();
  }
}

// The per-component values of member key ("volumes", "r", "q").
Vec percomponent(const json& act, const char* key, const std::map<std::string, std::size_t>& index) {
  Vec out(index.size(), NAN);
  for (const auto& [id, v] : act.at(key).items()) out.at(index.at(id)) = v.get<double>();
  for (double v : out)
    if (std::isnan(v)) refuse(std::string("a component without ") + key);
  return out;
}

}  // namespace

Model activitymodel(const std::string& description_json) {
  const json d = json::parse(description_json);
  Model m;
  m.activity = true;
  std::map<std::string, std::size_t> index;
  for (const json& c : d.at("components")) {
    index[c.at("id").get<std::string>()] = m.names.size();
    m.names.push_back(c.at("id").get<std::string>());
    m.tc.push_back(c.at("tc").get<double>());
    m.pc.push_back(c.at("pc").get<double>());
    m.omega.push_back(c.at("omega").get<double>());
  }
  const std::size_t n = m.names.size();
  m.kij.assign(n, Vec(n, 0.0));
  if (d.at("method_sets").size() != 1) refuse("one method set is expected");
  const json& set = d.at("method_sets")[0];
  const json& codes = set.at("codes");
  const int code = codes.at("1").get<int>();
  m.liquid = code == 401 ? Model::Nrtl : code == 403 ? Model::Uniquac : code == 404 ? Model::Wilson : Model::Liquid(-1);
  if (m.liquid < 0) refuse("K-value code " + std::to_string(code) + " is not an activity model read here");
  if (codes.value("17", 107) != 107) refuse("the vapour is not ideal (code 107)");
  m.llmethod = codes.contains("2");
  const int option = set.contains("options") ? set["options"].value("1", 0) : 0;
  if (option % 10 == 1 || option / 10 % 10 == 1) refuse("a Poynting or reference correction is not modelled");
  for (const json& md : set.at("method_data"))
    if (md.contains("activity")) {
      const json& act = md["activity"];
      pairs(m, act, index);
      if (m.liquid == Model::Wilson) m.volume = percomponent(act, "volumes", index);
      if (m.liquid == Model::Uniquac) {
        m.r = percomponent(act, "r", index);
        m.q = percomponent(act, "q", index);
      }
    }
  if (m.a.empty()) refuse("no activity data");
  m.vp.assign(n, Vec());
  m.vpfactor.assign(n, 1.0);
  m.vptmin.assign(n, NAN);
  m.vptmax.assign(n, NAN);
  for (const json& corr : d.at("correlations")) {
    if (corr.at("type").get<int>() != 1001) continue;
    for (const json& e : corr.at("entries")) {
      const std::size_t i = index.at(e.at("component").get<std::string>());
      if (e.value("form", 0) != 20 || e.value("unit", "K") != "K" || e.value("log", 1) != 1 ||
          e.value("basis", 1) != 1 || e.at("coefficients").size() != 5)
        refuse("a vapour pressure other than DIPPR 101 in K");
      m.vp[i] = e.at("coefficients").get<Vec>();
      m.vpfactor[i] = e.value("factor", 1.0);
      m.vptmin[i] = e.value("tmin", NAN);
      m.vptmax[i] = e.value("tmax", NAN);
    }
  }
  for (const Vec& c : m.vp)
    if (c.empty()) refuse("a component without a vapour pressure");
  return m;
}

// Beyond a limit the library carries ln Psat on as a straight line in 1/T
// from the limit (the log types' extrapolation); so does the model.
double psat(const Model& m, std::size_t i, double t) {
  const double lo = m.vptmin[i], hi = m.vptmax[i];
  const double tb = t < lo ? lo : t > hi ? hi : NAN;
  if (std::isnan(tb)) return std::exp(lnvp(m.vp[i], m.vpfactor[i], t));
  double slope = 0.0;
  const double lb = lnvp(m.vp[i], m.vpfactor[i], tb, &slope);
  return std::exp(lb - (tb / t - 1.0) * tb * slope);
}

Vec lngamma(const Model& m, const Vec& x, double t) {
  const std::size_t n = x.size();
  Vec g(n, 0.0);
  if (m.liquid == Model::Nrtl) {
    // ln gamma_i = S_i / C_i + sum_j x_j G_ij / C_j (tau_ij - S_j / C_j),
    // S_i = sum_k x_k G_ki tau_ki, C_i = sum_k x_k G_ki.
    std::vector<Vec> tau(n, Vec(n)), gg(n, Vec(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) {
        tau[i][j] = m.a[i][j] / t;
        gg[i][j] = std::exp(-m.alpha[i][j] * tau[i][j]);
      }
    Vec s(n, 0.0), c(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < n; ++k) {
        s[i] += x[k] * gg[k][i] * tau[k][i];
        c[i] += x[k] * gg[k][i];
      }
    for (std::size_t i = 0; i < n; ++i) {
      g[i] = s[i] / c[i];
      for (std::size_t j = 0; j < n; ++j) g[i] += x[j] * gg[i][j] / c[j] * (tau[i][j] - s[j] / c[j]);
    }
  } else if (m.liquid == Model::Wilson) {
    // Lambda_ij = v_j / v_i exp(-a_ij / T); ln gamma_i = 1 - ln S_i - sum_k
    // x_k Lambda_ki / S_k, S_i = sum_j x_j Lambda_ij.
    std::vector<Vec> lam(n, Vec(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) lam[i][j] = m.volume[j] / m.volume[i] * std::exp(-m.a[i][j] / t);
    Vec s(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) s[i] += x[j] * lam[i][j];
    for (std::size_t i = 0; i < n; ++i) {
      g[i] = 1.0 - std::log(s[i]);
      for (std::size_t k = 0; k < n; ++k) g[i] -= x[k] * lam[k][i] / s[k];
    }
  } else {
    // The combinatorial part ln(Phi/x) + 5 q ln(theta/Phi) + l - (Phi/x)
    // sum x l, l = 5 (r - q) - (r - 1), and the residual q [1 - ln(sum_k
    // theta_k tau_ki) - sum_j theta_j tau_ij / sum_k theta_k tau_kj],
    // tau_ij = exp(-a_ij / T).
    double sr = 0.0, sq = 0.0, sl = 0.0;
    Vec th(n), l(n), den(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      sr += x[i] * m.r[i];
      sq += x[i] * m.q[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
      th[i] = x[i] * m.q[i] / sq;
      l[i] = 5.0 * (m.r[i] - m.q[i]) - (m.r[i] - 1.0);
      sl += x[i] * l[i];
    }
    const auto tau = [&](std::size_t i, std::size_t j) { return std::exp(-m.a[i][j] / t); };
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) den[j] += th[k] * tau(k, j);
    for (std::size_t i = 0; i < n; ++i) {
      double s2 = 0.0;
      for (std::size_t j = 0; j < n; ++j) s2 += th[j] * tau(i, j) / den[j];
      const double phix = m.r[i] / sr;
      g[i] = std::log(phix) + 5.0 * m.q[i] * std::log(m.q[i] / sq / phix) + l[i] - phix * sl +
             m.q[i] * (1.0 - std::log(den[i]) - s2);
    }
  }
  return g;
}

}  // namespace flashsweep
