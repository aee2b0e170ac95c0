// Test support of the Gibbs flash: databases with the cubic sets of the
// reference binaries (eostest) and of a five-component alkane mixture, one
// FLASGB call with its outputs, and the textbook two-constant cubic written
// out here (Poling, Prausnitz and O'Connell, The Properties of Gases and
// Liquids, 5th ed., eqs. 4-6.1 and 5-8.2 with van der Waals one-fluid
// mixing) for the checks that must not use the library's equation.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../kvalfug/cubicref.h"
#include "../propmethods/eosroutefix.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/gbeos.h"
#include "kvalfug/kcalc.h"
#include "isoflash/gibbsflash.h"
#include "propmethods/methodcodes.h"
#include "platform/units.h"
#include "propmethods/methoddata.h"

namespace gbtest {

using eostest::json;
using Vec = std::vector<double>;

// Methane, ethane, propane, n-butane and n-pentane: Tc (K), Pc (kPa) and
// the acentric factor of Poling et al., Appendix A; k_ij 0.02 for the pairs
// with methane, 0 otherwise.
struct Mixture {
  std::vector<std::string> ids;
  Vec tc, pc, w;
  double kij1;  // methane's pairs
};
inline const Mixture kAlkanes{{"C1", "C2", "C3", "NC4", "NC5"},
                              {190.56, 305.32, 369.83, 425.12, 469.7},
                              {4599.0, 4872.0, 4248.0, 3796.0, 3370.0},
                              {0.011, 0.099, 0.152, 0.200, 0.252},
                              0.02};

inline json alkanes(const eostest::Eos& e) {
  const int code = eostest::codes(e)[0];
  json comps = json::array(), kij = json::object();
  for (std::size_t i = 0; i < kAlkanes.ids.size(); ++i) {
    comps.push_back({{"id", kAlkanes.ids[i]}, {"tc", kAlkanes.tc[i]}, {"pc", kAlkanes.pc[i]},
                     {"omega", kAlkanes.w[i]}, {"mw", 50.0}});
    if (i > 0) kij["C1/" + kAlkanes.ids[i]] = kAlkanes.kij1;
  }
  json data{{"records", {1}}, {"eos", e.name}, {"code", code}, {"omega_a", e.omegaa}, {"omega_b", e.omegab},
            {"kij", kij}};
  return json{{"name", "ALK"},
              {"components", comps},
              {"method_sets",
               {{{"name", "ALK"},
                 {"codes", {{"1", code}}},
                 {"options", {{"1", 2}}},
                 {"method_data", json::array({data})}}}}};
}

// The textbook cubic of one equation for given constants: Z and ln phi of
// the liquid (smallest root above B) or the vapour (largest) root.
class Textbook {
 public:
  Textbook(const eostest::Eos& e, Vec tc, Vec pc, Vec w, std::vector<Vec> kij)
      : tc_(std::move(tc)), pc_(std::move(pc)), w_(std::move(w)), kij_(std::move(kij)), oa_(e.omegaa), ob_(e.omegab) {
    const bool pr = std::string(e.name) == "PR";
    u_ = pr ? 2.0 : 1.0;
    wq_ = pr ? -1.0 : 0.0;
    for (double o : w_) m_.push_back(pr ? 0.37464 + 1.54226 * o - 0.26992 * o * o : 0.480 + 1.574 * o - 0.176 * o * o);
  }
  static Textbook binary(const eostest::Eos& e, const eostest::System& s) {
    return Textbook(e, {s.tc[0], s.tc[1]}, {s.pc[0], s.pc[1]}, {s.w[0], s.w[1]}, {{0.0, s.kij}, {s.kij, 0.0}});
  }
  static Textbook alkanes(const eostest::Eos& e) {
    const std::size_t n = kAlkanes.tc.size();
    std::vector<Vec> k(n, Vec(n, 0.0));
    for (std::size_t j = 1; j < n; ++j) k[0][j] = k[j][0] = kAlkanes.kij1;
    return Textbook(e, kAlkanes.tc, kAlkanes.pc, kAlkanes.w, k);
  }

  // ln phi of the normalised x on the root (true liquid); returns Z.
  double lnphi(const Vec& xin, double t, double p, bool liquid, Vec& out) const {
    const std::size_t n = xin.size();
    double s = 0.0;
    for (double v : xin) s += v;
    Vec x(n), ai(n), bi(n);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = xin[i] / s;
      const double al = 1.0 + m_[i] * (1.0 - std::sqrt(t / tc_[i]));
      ai[i] = oa_ * R * R * tc_[i] * tc_[i] / pc_[i] * al * al;
      bi[i] = ob_ * R * tc_[i] / pc_[i];
    }
    double a = 0.0, b = 0.0;
    Vec sa(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      b += x[i] * bi[i];
      for (std::size_t j = 0; j < n; ++j) sa[i] += x[j] * std::sqrt(ai[i] * ai[j]) * (1.0 - kij_[i][j]);
      a += x[i] * sa[i];
    }
    const double A = a * p / (R * R * t * t), B = b * p / (R * t);
    // Z^3 - (1 + B - u B) Z^2 + (A + w B^2 - u B - u B^2) Z - (A B + w B^2 + w B^3) = 0.
    const double c2 = -(1.0 + B - u_ * B), c1 = A + wq_ * B * B - u_ * B - u_ * B * B,
                 c0 = -(A * B + wq_ * B * B + wq_ * B * B * B);
    const double z = root(c2, c1, c0, B, liquid);
    const double d = std::sqrt(u_ * u_ - 4.0 * wq_);
    const double lg = std::log((2.0 * z + B * (u_ + d)) / (2.0 * z + B * (u_ - d)));
    out.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
      out[i] = bi[i] / b * (z - 1.0) - std::log(z - B) + A / (B * d) * (bi[i] / b - 2.0 * sa[i] / a) * lg;
    return z;
  }

  // sum x_i (ln x_i + ln phi_i) on the root of lower Gibbs energy.
  double gibbs(const Vec& x, double t, double p) const {
    double g = std::numeric_limits<double>::max();
    for (bool liquid : {true, false}) {
      Vec lp;
      lnphi(x, t, p, liquid, lp);
      double s = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] > 0.0) s += x[i] * (std::log(x[i]) + lp[i]);
      g = std::min(g, s);
    }
    return g;
  }

  // The smallest tangent-plane distance from the phase w (on the root of
  // lower Gibbs energy) over trial phases: successive substitution from
  // each pure component and from the Wilson-like vapour and liquid trials.
  double mintpd(const Vec& wref, double t, double p) const {
    const std::size_t n = wref.size();
    Vec lw, d(n);
    const bool liquid = gibbsroot(wref, t, p);
    lnphi(wref, t, p, liquid, lw);
    for (std::size_t i = 0; i < n; ++i) d[i] = std::log(wref[i]) + lw[i];
    std::vector<Vec> starts;
    for (std::size_t j = 0; j < n; ++j) {
      Vec s(n, 1e-3);
      s[j] = 1.0;
      starts.push_back(s);
    }
    Vec vap(n), liq(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double k = pc_[i] / p * std::exp(5.373 * (1.0 + w_[i]) * (1.0 - tc_[i] / t));
      vap[i] = wref[i] * k;
      liq[i] = wref[i] / k;
    }
    starts.push_back(vap);
    starts.push_back(liq);
    double best = std::numeric_limits<double>::max();
    for (Vec y : starts) {
      for (int it = 0; it < 500; ++it) {
        Vec ly;
        const bool yl = gibbsroot(y, t, p);
        lnphi(y, t, p, yl, ly);
        double change = 0.0;
        Vec yn(n);
        for (std::size_t i = 0; i < n; ++i) {
          yn[i] = std::exp(d[i] - ly[i]);
          change = std::max(change, std::fabs(yn[i] - y[i]));
        }
        y = yn;
        if (change < 1e-13) break;
      }
      // The distance of the normalised trial.
      double sy = 0.0;
      for (double v : y) sy += v;
      Vec yn(n), ly;
      for (std::size_t i = 0; i < n; ++i) yn[i] = y[i] / sy;
      lnphi(yn, t, p, gibbsroot(yn, t, p), ly);
      double tpd = 0.0;
      for (std::size_t i = 0; i < n; ++i) tpd += yn[i] * (std::log(yn[i]) + ly[i] - d[i]);
      best = std::min(best, tpd);
    }
    return best;
  }

  // True when the liquid root has the lower Gibbs energy (ties: liquid).
  bool gibbsroot(const Vec& x, double t, double p) const {
    Vec ll, lv;
    lnphi(x, t, p, true, ll);
    lnphi(x, t, p, false, lv);
    double gl = 0.0, gv = 0.0;
    double s = 0.0;
    for (double v : x) s += v;
    for (std::size_t i = 0; i < x.size(); ++i) {
      gl += x[i] / s * ll[i];
      gv += x[i] / s * lv[i];
    }
    return !(gv < gl);
  }

  static constexpr double R = 8.314471;

 private:
  // The real roots above B by the trigonometric or Cardano form, polished by
  // Newton steps; the smallest (liquid) or the largest.
  static double root(double c2, double c1, double c0, double bb, bool liquid) {
    const double q = (3.0 * c1 - c2 * c2) / 9.0, r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
    const double disc = q * q * q + r * r;
    std::vector<double> roots;
    if (disc > 0.0) {
      const double s = std::cbrt(r + std::sqrt(disc)), u = std::cbrt(r - std::sqrt(disc));
      roots.push_back(s + u - c2 / 3.0);
    } else {
      const double th = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
      for (int k = 0; k < 3; ++k)
        roots.push_back(2.0 * std::sqrt(-q) * std::cos((th + 2.0 * M_PI * k) / 3.0) - c2 / 3.0);
    }
    double best = liquid ? std::numeric_limits<double>::max() : -1.0;
    for (double z : roots) {
      for (int k = 0; k < 5; ++k) {
        const double f = ((z + c2) * z + c1) * z + c0, df = (3.0 * z + 2.0 * c2) * z + c1;
        if (df != 0.0) z -= f / df;
      }
      if (z <= bb) continue;
      best = liquid ? std::min(best, z) : std::max(best, z);
    }
    return best;
  }

  Vec tc_, pc_, w_, m_;
  std::vector<Vec> kij_;
  double oa_, ob_, u_ = 0.0, wq_ = 0.0;
};

// One FLASGB call: the feed at T, P with x = y = z as the compositions of the
// K-value estimate, and its outputs.
struct Gibbs {
  int32_t print = 0, ifixlw = 0, iffail = -1, unit = 0, unit2 = 0;
  double fvapor = -1.0, fliqhc = -1.0, fwater = -1.0, ftotlq = -1.0, gflsh = -1.0, resid = -1.0, zv = 0.0, zl = 0.0;
  Vec x, y, k, xkstor;
  void run(const Vec& z, double t, double p) {
    const auto nc = static_cast<int32_t>(z.size());
    if (x.size() != z.size()) x = z;
    if (y.size() != z.size()) y = z;
    if (k.size() != z.size()) k.assign(z.size(), 1.0);
    xkstor.assign(z.size(), -1.0);
    isoflash::FLASGB({.unit = unit, .unit2 = unit2, .ncv = nc, .nc = nc, .initfl = 0, .print = print, .ieos = 1,
                      .kxflag = 0, .itpfix = 0, .iffail = iffail, .kderiv = 0, .ifixlw = ifixlw, .kxopt = 0,
                      .trate = 1.0, .z = z, .x = x, .y = y, .k = k, .t = t, .p = p, .gflsh = gflsh, .gtol = 1e-6,
                      .ftotlq = ftotlq, .fliqhc = fliqhc, .fwater = fwater, .fvapor = fvapor, .resid = resid,
                      .zv = zv, .zl = zl, .kpass = 0, .xkstor = xkstor});
  }
};

// The lines written to unit while f runs: the unit is opened on the file
// path for the call and closed after it.
template <class F>
std::vector<std::string> unitlines(int unit, const std::string& path, F f) {
  platform::open_sequential(unit, path, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
  f();
  platform::close_unit(unit, true);
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

inline int count(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The reference flash of a system and equation at T, P for the feed whose
// first fraction is z1 (an empty row when there is none).
inline cubicref::Flash reference(const std::string& system, const std::string& eos, double t, double p, double z1) {
  for (const cubicref::Flash& f : cubicref::flashes())
    if (f.system == system && f.eos == eos && f.t == t && f.p == p && f.z[0] == z1) return f;
  return {};
}

// The set of an equation under its own method code in the eostest databases.
inline int32_t ownset(const eostest::Eos& e) { return eostest::setnumber(e, eostest::codes(e)[0]); }

// The description of a reference binary whose sets estimate their first
// K-values by the Wilson correlation (option digit 2 of the K-value
// position), as the test databases hold no vapour-pressure correlations.
inline json description(const eostest::System& s) {
  json d = eostest::description(s);
  for (json& set : d["method_sets"]) set["options"] = {{"1", 2}};
  return d;
}

// The fixture: a set is selected as a flash finds it, with the pseudo-root
// switch of the fugacity routines at its open-time 0; the save switch is
// put back after.
class GibbsTest : public eostest::EosRouteTest {
 protected:
  static void pick(int32_t set) {
    select(set);
    propmethods::METHODDATA.iseudi = 0;
  }
  void TearDown() override {
    flashdrv::cflashctl(flashdrv::kCflSaveSwitch) = 0;
    flashdrv::cflashctl(kvalfug::kCflKxFlag) = 0;
    eostest::EosRouteTest::TearDown();
  }
};

}  // namespace gbtest
