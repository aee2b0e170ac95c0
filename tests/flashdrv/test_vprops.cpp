// The property export on the cubic reference binaries: compressibility
// factors against tests/kvalfug/data/cubic_phase_props.csv, the wet volume
// Z R T / P of that root, the heat capacity against the enthalpy's change
// per kelvin; the entropy of an absent phase; and, on the sample gas plant
// (free water, transport methods), the transport values against the stream
// transport routine called directly, the entropy of liquid water alone
// against IAPWS-95, the water of a wet gas, the
// component vapour pressures at published normal boiling points,
// single-precision water properties at published saturation states, and
// the vapour of a composition that is a liquid, against the set's cubic.
#include <gtest/gtest.h>

#include <cmath>

#include "flashdrv/vecphprop.h"
#include "flashdrv/waterprop.h"
#include "gasplantpr.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/transport.h"
#include "simdb/srslot.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

constexpr double kR = 8.314471;

std::string idof(const std::string& eos) { return eos == "PR" ? "FEEDPR" : "FEEDSRK"; }

// The binaries' sets have no transport methods: every call ends in -13
// with the other properties written.
constexpr int kNoTransport = -13;

TEST_F(VflashTest, CompressibilityAndWetVolumeOfEachRoot) {
  int rows = 0;
  for (const eostest::System* s : ufltest::systems) {
    open(s->name);
    for (const cubicref::Row& r : cubicref::rows()) {
      if (r.system != s->name || r.nroots != 3) continue;
      SCOPED_TRACE(r.system + " " + r.eos + " " + r.root + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
      const Vp o = vprops(idof(r.eos), r.t, r.p, r.x, r.root == 'V' ? 1 : 2);
      EXPECT_EQ(o.ierr, kNoTransport);
      EXPECT_NEAR(o.props[6], r.z, 2e-6 + 1e-5 * r.z);
      const double volume = r.z * kR * r.t / r.p;  // m3/kmol: per kmol/h of feed, m3/h
      EXPECT_NEAR(o.props[8], volume, 1e-5 * volume);
      EXPECT_NEAR(o.props[7], volume, 1e-5 * volume);  // no water: dry = wet
      EXPECT_EQ(o.props[2], 0.0);
      ++rows;
    }
  }
  EXPECT_EQ(rows, 96);
}

// PROPS(6) is the change of PROPS(4) per kelvin (central difference over
// +-0.5 K), within 1e-4 relative.
TEST_F(VflashTest, HeatCapacityIsTheEnthalpysChangePerKelvin) {
  open("C2-NC7");
  struct Case {
    double t, p;
    Vec z;
    int phase;
  } cases[] = {{300.0, 100.0, {0.6, 0.4}, 1}, {400.0, 1000.0, {0.2, 0.8}, 1}, {250.0, 1000.0, {0.2, 0.8}, 2},
               {350.0, 5000.0, {0.6, 0.4}, 2}};
  for (const Case& c : cases) {
    for (const char* id : {"FEEDPR", "FEEDSRK"}) {
      SCOPED_TRACE(std::string(id) + " T=" + std::to_string(c.t) + " phase " + std::to_string(c.phase));
      const Vp mid = vprops(id, c.t, c.p, c.z, c.phase);
      const Vp lo = vprops(id, c.t - 0.5, c.p, c.z, c.phase), hi = vprops(id, c.t + 0.5, c.p, c.z, c.phase);
      EXPECT_EQ(mid.ierr, kNoTransport);
      const double cp = hi.props[3] - lo.props[3];
      EXPECT_GT(mid.props[5], 0.0);
      EXPECT_NEAR(cp, mid.props[5], 1e-4 * mid.props[5]);
    }
  }
}

// The entropy of a phase the composition does not form is that of the
// whole composition as the phase (the entropy routine called directly),
// and the composition given as amounts comes back normalised.
TEST_F(VflashTest, EntropyOfAnAbsentPhaseTakesTheOverallComposition) {
  open("C2-NC7");
  struct Case {
    double t, p;
    int phase;
  } cases[] = {{250.0, 5000.0, 1}, {450.0, 100.0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Vec z{1.2, 0.8};
    const int debug = 0, ncomp = 2, nprops = 0;
    const double pres = c.p * 1000.0;
    std::array<double, 9> props;
    props.fill(-7.0);
    int ierr = 0;
    VPROPS(&debug, "FEEDPR", 6, &c.t, &pres, z.data(), &c.phase, &ncomp, &nprops, props.data(), &ierr);
    EXPECT_EQ(ierr, kNoTransport);
    EXPECT_DOUBLE_EQ(z[0], 0.6);
    const Vec x{0.6, 0.4};
    double s = 0.0, ds = 0.0, zf = c.phase == 1 ? 1.0 : 0.0;
    int32_t st = 0;
    if (c.phase == 1) {
      propmethods::VAPENTROPY(2, c.t, c.p, x, s, ds, zf, 0, 0, st);
    } else {
      propmethods::LIQENTROPY(2, c.t, c.p, x, s, ds, zf, 0, 0, std::vector<int32_t>{0, 0}, st);
    }
    EXPECT_NEAR(props[4], 1000.0 * s, 2e-6 * std::fabs(1000.0 * s) + 1.0);
    for (std::size_t k = 3; k < 9; ++k) EXPECT_NE(props[k], -7.0) << k;  // written whatever NPROPS says
  }
}

// The enthalpy and heat capacity of either phase are those of the whole
// composition taken as that phase, also where it splits (the enthalpy
// routines called directly, 1000 x their kJ/kmol).
TEST_F(VflashTest, EnthalpyOfAPhaseIsThatOfTheWholeComposition) {
  open("C2-NC7");
  const Vec z{0.6, 0.4};
  const double t = 350.0, p = 3000.0;  // two phases
  for (int phase : {1, 2}) {
    const Vp o = vprops("FEEDPR", t, p, z, phase);
    EXPECT_EQ(o.ierr, kNoTransport);
    double h = 0.0, cp = 0.0;
    if (phase == 1) {
      double tt = t, hw = 0.0, dhw = 0.0, zf = 1.0, dep = 0.0;
      int32_t st = 0, partial = 0;
      propmethods::VAPENTHALPY(2, tt, p, z, h, cp, hw, dhw, zf, 1, st, partial, dep);
    } else {
      std::vector<double> hl(2);
      int32_t pflag = 0;
      propmethods::LiqEnthalpyOut out;
      propmethods::LIQENTHALPY(2, t, p, z, 1, pflag, hl, out);
      h = out.h, cp = out.dhdt;
    }
    EXPECT_NEAR(o.props[3], 1000.0 * h, 2e-6 * std::fabs(1000.0 * h) + 20.0) << phase;
    EXPECT_NEAR(o.props[5], 1000.0 * cp, 1e-5 * 1000.0 * cp) << phase;
  }
}

// Liquid water alone (the gas plant's free water): the entropy and heat
// capacity of liquid water, IAPWS-95 at 1000 kPa (tests/propmethods/
// waterref.tsv: s 0.3669673 and 0.7033512 kJ/(kg K), cp 4.178719 and
// 4.179273 kJ/(kg K); 18.015 kg/kmol), within 1 %: the water routine's
// correlations.
TEST_F(VflashTest, LiquidOfWaterAloneHasTheEntropyOfLiquidWater) {
  open("GASPLANT");
  Vec z(13, 0.0);
  z[3] = 1.0;  // H2O
  struct Case {
    double t, s, cp;  // K, kJ/(kg K), kJ/(kg K)
  } cases[] = {{298.15, 0.3669673, 4.178719}, {323.15, 0.7033512, 4.179273}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const Vp o = vprops("WELL-01", c.t, 1000.0, z, 2);
    ASSERT_EQ(o.ierr, 0);
    const double s = 1000.0 * 18.015 * c.s, cp = 1000.0 * 18.015 * c.cp;  // J/(kmol K)
    EXPECT_NEAR(o.props[4], s, 0.01 * s);
    EXPECT_NEAR(o.props[5], cp, 0.01 * cp);
  }
}

// Gas plant: the stream's phase against the transport routine called
// directly on the stream with its total composition taken as the phase.
TEST_F(VflashTest, TransportValuesEqualTheStreamTransportRoutine) {
  open("GASPLANT");
  const dbbuild::DbDesc desc = dbbuild::parse_description(gasplant().dump(), builtdb::source("data/components.tsv"));
  for (const auto& [id, phase] : {std::pair<std::string, int>{"SEP-VAP", 1}, {"LTS-LIQ", 2}}) {
    SCOPED_TRACE(id);
    const dbbuild::Stream* s = nullptr;
    for (const dbbuild::Stream& x : desc.cases[0].streams)
      if (x.id == id) s = &x;
    ASSERT_NE(s, nullptr);
    const double t = s->reals.at(1), p = s->reals.at(2);
    const Vp o = vprops(id, t, p, s->total, phase);
    ASSERT_EQ(o.ierr, 0);
    propmethods::StreamTransport r{};
    int32_t st = 0;
    const int32_t n = simdb::ISRNO(id);
    const int32_t cond = phase == 1 ? propmethods::kTpVapCond : propmethods::kTpLiqCond;
    const int32_t visc = phase == 1 ? propmethods::kTpVapVisc : propmethods::kTpLiqVisc;
    const auto value = [&](int32_t code) {
      const bool v = code / 100 == 11;
      propmethods::STRMTRANSPORT(n, 0, 1, v ? code : 0, v ? 0 : code, r, st);
      EXPECT_EQ(st, 0);
      return v ? r.vap : r.liq;
    };
    // Set 4 holds the internal transport units (W/(m K), Pa s, N/m).
    EXPECT_NEAR(o.props[0], value(cond), 1e-6 * value(cond));
    EXPECT_NEAR(o.props[1], value(visc), 1e-6 * value(visc));
    if (phase == 2) {
      EXPECT_NEAR(o.props[2], value(propmethods::kTpSurfTen), 1e-6 * value(propmethods::kTpSurfTen));
    } else {
      EXPECT_EQ(o.props[2], 0.0);
    }
  }
}

// A wet gas: the free water leaves as pure water, its entropy that of
// liquid water (steam tables: 0.4368 kJ/(kg K) saturated at 30 C, less
// v alpha P = 0.0021 at 7 MPa; 18.015 kg/kmol), 1000 x in J/(kmol K).
TEST_F(VflashTest, WetGasGivesPureFreeWaterWithTheSteamTableEntropy) {
  open("GASPLANT");
  VfIn in;
  in.id = "WELL-01";
  in.t = 303.15, in.p = 7000.0;
  in.z = {0.0112, 0.0237, 0.0099, 0.05, 0.7772, 0.0784, 0.0367, 0.0103, 0.0126, 0.0064, 0.0052, 0.0061, 0.0113};
  const Vf o = vflash(in);
  ASSERT_EQ(o.ierr, 0);
  EXPECT_GT(o.f[2], 0.03);
  EXPECT_NEAR(o.f[0] + o.f[1] + o.f[2], 1.0, 1e-6);
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(o.c[2][i], i == 3 ? 1.0 : 0.0) << i;
  EXPECT_NEAR(o.s[2], 1000.0 * 18.015 * (0.4368 - 0.0021), 0.02 * 1000.0 * 18.015 * 0.4347);
  // A dry gas: no free water, yet its vector carries T and P, and the water
  // entropy is still that of liquid water there.
  in.z[3] = 0.0;
  const Vf dry = vflash(in);
  ASSERT_EQ(dry.ierr, 0);
  EXPECT_EQ(dry.f[2], 0.0);
  EXPECT_EQ(dry.h[2], 0.0);
  EXPECT_NEAR(dry.s[2], o.s[2], 1e-3 * std::fabs(o.s[2]));
}

// The Keenan-Keyes (1936) steam volume, m3/kmol, at T (K) and p (kPa), the
// equation's own constants, with the limit that takes a volume the
// equation makes non-positive as 0.02 ft3/lb.
double steamvolume(double t, double pkpa) {
  const double p = pkpa / 101.325, tau = 1.0 / t;  // atm
  const double b0 = 1.89 - 2641.62 * tau * std::exp(186211.262 * tau * tau);
  const double g1 = 82.546 * tau - 162460.0 * tau * tau, g2 = 0.21828 - 126970.0 * tau * tau;
  const double g3 = 0.0003635 - 6.768e-8 * std::pow(1e6 * tau * tau, 12);
  const double r = p * tau * b0;
  double v = 4.55504 * t / p + b0 * (1.0 + g1 * r + g2 * std::pow(r, 3) - g3 * std::pow(r, 12));  // cm3/g
  if (v <= 0.0) v = 0.02 / 0.016018461;
  return v * 18.015 / 1000.0;
}

// The vapour asked of the gas plant's thirteen components in equal parts at
// 251.55 K and 1446 kPa, a composition that is a liquid there. The vapour
// density takes the water-free part on the set's cubic at its partial
// pressure, which has one root there (liquid-like: the route takes the root
// that exists), and the free water as steam at its own partial pressure,
// added by Dalton's law: Z = (1 - xw) Z_dry + xw Z_water. The steam, far
// above its vapour pressure below 0 C, is condensed-like by the steam
// equation's limit (saturated steam of 0 C at every pressure, 200 times its
// ideal volume here, would make Z 15).
TEST_F(VflashTest, VapourOfALiquidCompositionTakesTheRootThatExists) {
  open("GASPLANT");
  const double t = 251.55, p = 1446.0, xw = 1.0 / 13.0;
  const std::size_t water = 3;
  Vec dry(13, 1.0);
  dry[water] = 0.0;
  const gbtest::Textbook pr = gasplantpr::textbook();
  Vec lnphi;
  const double pd = (1.0 - xw) * p;
  const double zdry = pr.lnphi(dry, t, pd, true, lnphi);
  ASSERT_NEAR(pr.lnphi(dry, t, pd, false, lnphi), zdry, 1e-12);  // one real root
  ASSERT_LT(zdry, 0.1);
  const double zwater = xw * p * steamvolume(t, xw * p) / (kR * t);
  const double z = (1.0 - xw) * zdry + xw * zwater;
  const Vp o = vprops("WELL-01", t, p, Vec(13, 1.0), 1);
  EXPECT_EQ(o.ierr, 0);
  EXPECT_NEAR(o.props[6], z, 1e-5 * z);
  EXPECT_NEAR(o.props[8], o.props[6] * kR * t / p, 1e-5 * o.props[8]);  // the wet volume, m3/kmol
}

// Vapour pressures of the stored correlations at published normal boiling
// points (components file: propane 231.02 K, n-hexane 341.88 K, water
// 373.15 K) are one atmosphere (set 5: bar).
TEST_F(VflashTest, ComponentVapourPressuresAtNormalBoilingPoints) {
  open("GASPLANT");
  const int32_t fw = 4;  // water's position
  for (const auto& [pos, tb] : {std::pair<int, double>{7, 231.02}, {12, 341.88}, {fw, 373.15}}) {
    std::array<float, 210> vec{};
    vec[0] = 1.0f;
    vec[1] = static_cast<float>(tb - 273.15);  // set 5: degC, bar
    vec[2] = 1.0f;
    vec[9 + pos] = 1.0f;
    std::array<float, 13> values{};
    int32_t status = -1;
    flashdrv::VECPHPROP(1, 1, values.data(), vec.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(values[static_cast<std::size_t>(pos - 1)], 1.01325, 0.015) << pos;
  }
}

TEST_F(VflashTest, VectorPhasePropertyStatuses) {
  open("C2-NC7");
  std::array<float, 210> vec{};
  vec[0] = 1.0f, vec[1] = 25.0f, vec[2] = 10.0f, vec[10] = 0.5f, vec[11] = 0.5f;
  std::array<float, 5> values{};
  struct Case {
    const char* what;
    int property, phase;
    float total;
    int status;
  } cases[] = {
      {"no total", 3, 1, 0.0f, 3},          {"property 0", 0, 1, 1.0f, 2}, {"property 7", 7, 2, 1.0f, 2},
      {"phase 3", 3, 3, 1.0f, 1},           {"no correlations stored", 1, 1, 1.0f, 3},
      {"no transport methods", 3, 1, 1.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vec[0] = c.total;
    int32_t status = -7;
    flashdrv::VECPHPROP(c.property, c.phase, values.data(), vec.data(), status);
    if (c.status < 0) {
      EXPECT_NE(status, 0);
    } else {
      EXPECT_EQ(status, c.status);
    }
  }
}

// Water at published saturation states (steam tables): 100 C at 1.01325
// bar, 0.04247 bar at 30 C; the liquid's entropy 0.4368 kJ/(kg K) at 30 C.
// Within 1 %: the vapour-pressure correlation of the water routine.
TEST_F(VflashTest, WaterPropertiesInSinglePrecision) {
  open("GASPLANT");  // set 5: degC, bar, kJ/kmol
  float v = 0.0f, d = 0.0f;
  flashdrv::WATERPROP(4, 1, 100.0f, 1.0f, 0.0f, v, d);
  EXPECT_NEAR(v, 1.01325f, 0.0102f);
  flashdrv::WATERPROP(4, 1, 30.0f, 1.0f, 0.0f, v, d);
  EXPECT_NEAR(v, 0.04247f, 0.00043f);
  flashdrv::WATERPROP(5, 1, 20.0f, 1.01325f, 0.0f, v, d);
  EXPECT_NEAR(v, 100.0f, 0.3f);
  flashdrv::WATERPROP(3, 2, 30.0f, 1.0f, 0.0f, v, d);
  EXPECT_NEAR(v, 18.015f * 0.4368f, 0.02f * 18.015f * 0.4368f);
  for (const auto& [property, selector, p] : {std::tuple<int, int, float>{3, 3, 1.0f}, {3, 0, 1.0f}, {0, 1, 1.0f},
                                               {2, 2, 0.0f}, {2, 2, std::nanf("")}}) {
    v = d = 7.0f;
    flashdrv::WATERPROP(property, selector, 30.0f, p, 0.0f, v, d);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(d, 0.0f);
  }
}

}  // namespace
