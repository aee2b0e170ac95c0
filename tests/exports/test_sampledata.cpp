// The samples' heating values and kinematic viscosities as a client reads
// them, checked against the combustion enthalpies and the liquid
// viscosities and densities of published tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dbbuild/correlations.h"
#include "resultsfixture.h"

namespace exptest {
namespace {

// Enthalpies of formation at 298.15 K, kJ/mol, with their stated
// uncertainties: J. D. Cox, D. D. Wagman, V. A. Medvedev, CODATA Key Values
// for Thermodynamics, Hemisphere (1989).
struct Key {
  double hf, u;
};
constexpr Key kCO2{-393.51, 0.13}, kWaterLiquid{-285.830, 0.040}, kWaterGas{-241.826, 0.040}, kSO2{-296.81, 0.20};

// Atoms of carbon, hydrogen and sulphur of each component key.
struct Formula {
  int c, h, s;
};
const std::map<std::string, Formula> kFormula = {
    {"N2", {0, 0, 0}},  {"CO2", {0, 0, 0}}, {"H2O", {0, 0, 0}},  {"H2S", {0, 2, 1}},   {"C1", {1, 4, 0}},
    {"C2", {2, 6, 0}},  {"C3", {3, 8, 0}},  {"IC4", {4, 10, 0}}, {"NC4", {4, 10, 0}}, {"IC5", {5, 12, 0}},
    {"NC5", {5, 12, 0}}, {"NC6", {6, 14, 0}}, {"NC8", {8, 18, 0}}};

// The samples with their descriptions and the library key of each component.
struct Sample {
  std::string name;
  dbbuild::DbDesc desc;
  std::vector<std::string> keys;
};
Sample sampledesc(const std::string& name) {
  const std::string path = source("data/samples/" + name + ".json");
  Sample s{name, dbbuild::read_description(path, source("data/components.tsv")), {}};
  std::ifstream in(path);
  const json d = json::parse(in);
  for (const json& c : d["components"]) s.keys.push_back(c["library"].get<std::string>());
  return s;
}

// Real word k of a stream's main record as described (0 when not given).
double word(const dbbuild::Stream& st, int k) { return st.reals.count(k) ? st.reals.at(k) : 0.0; }

class SampleData : public ResultsTest {
 protected:
  // Opens the build's copy of the sample.
  void opensample(const Sample& s) {
    if (s.name == "gasplant") {
      int ncomp = 0, nstrm = 0, nunit = 0;
      open_counted(sample(), ncomp, nstrm, nunit);
    } else {
      openplant();
    }
  }
};

// Each component's gross heating value is the heat of its stoichiometric
// combustion at 298.15 K to carbon dioxide, liquid water and sulphur
// dioxide, the net one with the water as vapour (its heat of vaporisation
// the difference of the two water enthalpies), from the component's
// enthalpy of formation of data/components.tsv (TRC, NBS and Stull tables)
// and the CODATA key values of the products, within the key values' stated
// uncertainties. Nitrogen, carbon dioxide and water burn to nothing: 0.
TEST_F(SampleData, ComponentHeatingValuesAreTheHeatOfCombustion) {
  for (const char* name : {"gasplant", "isomplant"}) {
    const Sample s = sampledesc(name);
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
      SCOPED_TRACE(s.keys[i]);
      const auto f = kFormula.find(s.keys[i]);
      ASSERT_NE(f, kFormula.end());
      const auto& [c, h, sulphur] = f->second;
      const dbbuild::ComponentDesc& comp = s.desc.components[i];
      const bool burns = c + h + sulphur > 0;
      const double hf = comp.hform / 1000.0;  // kJ/mol
      const double gross = burns ? hf - c * kCO2.hf - h / 2.0 * kWaterLiquid.hf - sulphur * kSO2.hf : 0.0;
      const double vaporisation = kWaterGas.hf - kWaterLiquid.hf;
      const double net = burns ? gross - h / 2.0 * vaporisation : 0.0;
      const double u = c * kCO2.u + h / 2.0 * kWaterLiquid.u + sulphur * kSO2.u;
      EXPECT_NEAR(comp.ghv / 1000.0, gross, u);
      EXPECT_NEAR(comp.nhv / 1000.0, net, u + h / 2.0 * (kWaterGas.u + kWaterLiquid.u));
    }
  }
}

// Every stream with flow of both samples answers its gross and net heating
// values: the mole-fraction sum of the components' values over the molar
// volume of the ideal gas at the problem's standard conditions (60 F,
// 101.325 kPa), in kJ/m3 (set 1) and Btu/ft3 (set 2); free water alone has
// none (error flag 1).
TEST_F(SampleData, StreamHeatingValuesAreTheMoleFractionAverage) {
  const double vstd = 8.314462618 * (60.0 + 459.67) / 1.8 / 101.325;  // m3/kmol, R of CODATA 2018
  for (const char* name : {"gasplant", "isomplant"}) {
    SCOPED_TRACE(name);
    const Sample s = sampledesc(name);
    opensample(s);
    ASSERT_FALSE(HasFatalFailure());
    const auto water = std::find(s.keys.begin(), s.keys.end(), "H2O");
    int answered = 0;
    for (const dbbuild::Stream& st : s.desc.cases[0].streams) {
      if (st.status != 2 || !(word(st, 11) > 0.0)) continue;
      SCOPED_TRACE(st.id);
      const std::vector<float> z = values(reals("STREAM", "TotalComposition", st.id, 1));
      ASSERT_EQ(z.size(), s.keys.size());
      const bool freewater = water != s.keys.end() && z[static_cast<std::size_t>(water - s.keys.begin())] > 0.9995f;
      for (const bool gross : {true, false}) {
        const char* attr = gross ? "GrosHeatValue" : "NetHeatValue";
        const Reals si = reals("STREAM", attr, st.id, 1), english = reals("STREAM", attr, st.id, 2);
        if (freewater) {
          EXPECT_EQ(si.ierr, 1) << attr;
          continue;
        }
        double sum = 0.0;
        for (std::size_t i = 0; i < z.size(); ++i) {
          sum += z[i] * (gross ? s.desc.components[i].ghv : s.desc.components[i].nhv);
        }
        const double expected = sum / vstd;
        ASSERT_EQ(si.ierr, 0) << attr;
        EXPECT_EQ(si.idim, -1);
        EXPECT_NEAR(si.v[0], expected, 1e-5 * expected) << attr;
        EXPECT_NEAR(english.v[0], expected / kBtuIT * kFoot * kFoot * kFoot, 1e-5 * expected) << attr;
        ++answered;
      }
    }
    EXPECT_GT(answered, 0);
    PACLOS();
  }
}

// The kinematic viscosity of a pure liquid from Perry's tables (data/
// correlations.tsv, sources named there): DIPPR eq. 101 viscosity (Table
// 2-313) over the DIPPR eq. 105 density (or water's PPDS density of the VDI
// Heat Atlas), mm2/s.
class Perry {
 public:
  explicit Perry(const std::map<std::string, double>& mw)
      : table_(dbbuild::read_correlation_file(source("data/correlations.tsv"))), mw_(mw) {}
  double nu(const std::string& key, double t) const {
    const auto m = coef(key, 1222), r = coef(key, 1231);
    const double mu = std::exp(m[0] + m[1] / t + m[2] * std::log(t) + m[3] * std::pow(t, m[4]));
    double rho = 0.0;
    if (entry(key, 1231).form == 16) {
      rho = r[0] / std::pow(r[1], 1.0 + std::pow(1.0 - t / r[2], r[3])) * mw_.at(key);
    } else {
      const double tau = 1.0 - t / entry(key, 1231).tmax;
      rho = r[0] + r[1] * std::pow(tau, 0.35) + r[2] * std::pow(tau, 2.0 / 3.0) + r[3] * tau +
            r[4] * std::pow(tau, 4.0 / 3.0);
    }
    return mu / rho * 1e6;
  }
  // The range in which both correlations of the key hold.
  std::pair<double, double> range(const std::string& key) const {
    const dbbuild::CorrEntry &mu = entry(key, 1222), &rho = entry(key, 1231);
    return {std::max(mu.tmin, rho.tmin), std::min(mu.tmax, rho.tmax)};
  }

 private:
  const dbbuild::CorrEntry& entry(const std::string& key, int type) const { return table_.at({key, type}); }
  std::vector<double> coef(const std::string& key, int type) const {
    std::vector<double> c;
    for (const dbbuild::CorrCoef& x : entry(key, type).coef) c.push_back(x.value);
    return c;
  }
  dbbuild::CorrTable table_;
  std::map<std::string, double> mw_;
};

// ASTM D341-09: Z = v + 0.7 + exp(-1.47 - 1.84 v - 0.51 v^2) and its
// inverse v = (Z - 0.7) - exp(-0.7487 - 3.295 z + 0.6119 z^2 - 0.3193 z^3),
// z = Z - 0.7, with ln ln Z = A + B ln T.
double d341z(double v) { return v + 0.7 + std::exp(-1.47 - 1.84 * v - 0.51 * v * v); }
double d341nu(double a, double b, double t) {
  const double z = std::exp(std::exp(std::min(a + b * std::log(t), 4.45))) - 0.7;
  return z - std::exp(std::clamp(-0.7487 - 3.295 * z + 0.6119 * z * z - 0.3193 * z * z * z, -30.0, 50.0));
}
// The viscosity blending index of method 373, a polynomial in L = ln v with
// straight lines below 0.2 and above 10000 mm2/s, and its inverse by
// bisection (the index falls as the viscosity rises).
double index373(double v) {
  const double l = std::log(v);
  if (v <= 0.2) return -36.021172 * l + 63.01676;
  if (v >= 10000.0) return -1.8928559 * l + 29.552456;
  return 72.0509 - 22.1322 * l + 4.35618 * l * l - 0.458592 * l * l * l + 0.0184378 * l * l * l * l;
}
double viscosity373(double index) {
  double lo = std::log(1e-3), hi = std::log(1e6);
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (index373(std::exp(mid)) > index ? lo : hi) = mid;
  }
  return std::exp(0.5 * (lo + hi));
}

// Every stream of both samples with a hydrocarbon liquid answers its
// kinematic viscosity: the liquid's mass-fraction average of the components'
// blending indices (method 373 on basis 2, the samples' choice) turned back
// into a viscosity, each component's viscosity at the stream's temperature
// on the D341 line through Perry's v = mu / rho at 10 % and 50 % of the
// range in which both correlations hold. The constants the database holds
// are those lines. A stream without a hydrocarbon liquid has none (error
// flag 1).
TEST_F(SampleData, LiquidKinematicViscosityIsTheBlendOfPublishedViscosities) {
  for (const char* name : {"gasplant", "isomplant"}) {
    SCOPED_TRACE(name);
    const Sample s = sampledesc(name);
    std::map<std::string, double> mw;
    for (std::size_t i = 0; i < s.keys.size(); ++i) mw[s.keys[i]] = s.desc.components[i].mw;
    const Perry perry(mw);
    ASSERT_EQ(s.desc.methodsets.size(), 1u);
    const auto& props = s.desc.methodsets[0].set.sprops;
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].property, 1);
    EXPECT_EQ(props[0].method, 373);
    EXPECT_EQ(props[0].basis, 2);
    std::vector<double> a, b;
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
      SCOPED_TRACE(s.keys[i]);
      const auto [lo, hi] = perry.range(s.keys[i]);
      const double t1 = lo + 0.1 * (hi - lo), t2 = lo + 0.5 * (hi - lo);
      const double y1 = std::log(std::log(d341z(perry.nu(s.keys[i], t1))));
      const double y2 = std::log(std::log(d341z(perry.nu(s.keys[i], t2))));
      b.push_back((y2 - y1) / (std::log(t2) - std::log(t1)));
      a.push_back(y1 - b.back() * std::log(t1));
      // The file keeps seven decimals; the inverse of D341 returns v within
      // 0.3 % at both temperatures.
      EXPECT_NEAR(props[0].values[i], a.back(), 1e-6);
      EXPECT_NEAR(props[0].second[i], b.back(), 1e-6);
      for (const double t : {t1, t2}) {
        const double nu = perry.nu(s.keys[i], t);
        EXPECT_NEAR(d341nu(a.back(), b.back(), t), nu, 3e-3 * nu);
      }
    }
    opensample(s);
    ASSERT_FALSE(HasFatalFailure());
    int liquids = 0;
    for (const dbbuild::Stream& st : s.desc.cases[0].streams) {
      if (st.status != 2 || !(word(st, 11) > 0.0)) continue;
      SCOPED_TRACE(st.id);
      const Reals r = reals("STREAM", "LiqKineVisc", st.id, 1), si = reals("STREAM", "LiqKineVisc", st.id, 4);
      if (!(word(st, 25) > 0.0)) {
        EXPECT_EQ(r.ierr, 1);
        continue;
      }
      const double t = reals("STREAM", "Temperature", st.id, 1).v[0];
      const std::vector<float> x = values(reals("STREAM", "LiquidComposition", st.id, 1));
      double mass = 0.0, sum = 0.0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        mass += x[i] * mw[s.keys[i]];
        if (x[i] > 1e-30) sum += index373(d341nu(a[i], b[i], t)) * x[i] * mw[s.keys[i]];
      }
      const double expected = viscosity373(sum / mass);
      ASSERT_EQ(r.ierr, 0);
      EXPECT_EQ(r.idim, 41);
      EXPECT_NEAR(r.v[0], expected, 2e-4 * expected);                // cSt
      EXPECT_NEAR(si.v[0], expected * 1e-6, 2e-4 * expected * 1e-6);  // m2/s
      ++liquids;
    }
    // The gas plant's 17 streams with a hydrocarbon liquid; the
    // isomerization plant's streams are all vapour.
    EXPECT_EQ(liquids, name == std::string("gasplant") ? 17 : 0);
    PACLOS();
  }
}

}  // namespace
}  // namespace exptest
