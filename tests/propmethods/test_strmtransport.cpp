// Transport requests on the sample gas plant (written by the builder from
// data/samples/gasplant.json): every stream's phases against the stored
// component correlations mixed in the test and the water correlations, the
// water states and mixing rules of TRANSPORTDISP, the method-code routing of
// the selectors, and the state a request leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtdb.h"
#include "dbbuild/dbdesc.h"
#include "mevlon511.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/transkern.h"
#include "propmethods/transport.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace {

using namespace propmethods;

class SampleTransport : public builtdb::GasPlantTest {
 protected:
  void SetUp() override {
    GasPlantTest::SetUp();
    nc = simdb::probdim(simdb::kPdVapourCount);
    ASSERT_EQ(nc, 13);
    ASSERT_EQ(simdb::probdim(simdb::kPdLiquidCount), nc);
    fw = THSETHEAD.fwpos;
    ASSERT_GT(fw, 0) << "the sample's set has free water";
  }

  // Stored correlation values of a data type for every component at t.
  std::vector<double> comps(int32_t type, double t) const {
    std::vector<double> v(static_cast<std::size_t>(nc)), d(static_cast<std::size_t>(nc));
    XPCALC(type, XPSETNUMBER(type), nc, 0, 0, 0, t, 101.325, v, d);
    return v;
  }
  double mw(int32_t i) const { return compconst(kCompMw, i); }
  // x without its water entry, normalised; its water fraction in w.
  std::vector<double> dry(std::vector<double> x, double& w) const {
    x.resize(static_cast<std::size_t>(nc), 0.0);
    w = x[static_cast<std::size_t>(fw - 1)];
    for (double& v : x) v /= 1.0 - w;
    x[static_cast<std::size_t>(fw - 1)] = 0.0;
    return x;
  }
  double meanmw(const std::vector<double>& x) const {
    double m = 0.0;
    for (int32_t i = 1; i <= nc; ++i) m += x[static_cast<std::size_t>(i - 1)] * mw(i);
    return m;
  }

  int32_t nc = 0, fw = 0;
};

// Every stream's vapour and liquid against the published mixing rules
// evaluated here on the stored component correlations: Herning-Zipperer
// and M^(1/3) weights for the vapour, Kendall-Monroe cube root, Vredeveld
// and mole-fraction surface tension for the water-free liquid, then the
// water rules with the water correlations.
TEST_F(SampleTransport, StreamsAgainstTheRulesAndCorrelations) {
  ASSERT_EQ(METHODCODES.vapvisc.code, 1);
  ASSERT_EQ(METHODCODES.surften.code, 1);
  const double mwater = mw(fw);
  int checked = 0;
  for (const dbbuild::Stream& s : desc->cases[0].streams) {
    if (s.status != 2 || s.vapour.empty() || s.liquid.empty()) continue;
    SCOPED_TRACE(s.id);
    const int32_t n = simdb::ISRNO(s.id);
    ASSERT_GT(n, 0);
    const double t = s.reals.at(1), vf = s.reals.at(19), lf = s.reals.at(25);
    const double fwf = s.reals.count(14) ? s.reals.at(14) : 0.0;
    if (!(vf > 0.0 && lf > 0.0)) continue;  // two-phase streams
    double wy = 0.0, wx = 0.0;
    const std::vector<double> yd = dry(s.vapour, wy), xd = dry(s.liquid, wx);

    // Vapour: rest R = (1 - w) vf and water W = w vf.
    const double rv = (1.0 - wy) * vf, wv = wy * vf, mv = meanmw(yd);
    const std::vector<double> muv = comps(kTpVapVisc, t), kv = comps(kTpVapCond, t);
    double hz = 0.0, hzd = 0.0, kk = 0.0, kkd = 0.0;
    for (int32_t i = 1; i <= nc; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      hz += yd[k] * std::sqrt(mw(i)) * muv[k];
      hzd += yd[k] * std::sqrt(mw(i));
      kk += yd[k] * std::cbrt(mw(i)) * kv[k];
      kkd += yd[k] * std::cbrt(mw(i));
    }
    const double muvd = hz / hzd, kvd = kk / kkd;
    StreamTransport r{};
    int32_t status = -1;
    STRMTRANSPORT(n, 1, 0, kTpVapVisc, kTpLiqVisc, r, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(r.vapdry, muvd, 1e-9 * muvd);
    EXPECT_EQ(r.vapwater, STMVISC(t));
    const double a = rv * std::sqrt(mv), b = wv * std::sqrt(mwater);
    EXPECT_NEAR(r.vap, (a * muvd + b * STMVISC(t)) / (a + b), 1e-9 * muvd);

    // Liquid: rest R = (1 - w) lf and water W = w lf plus the free water.
    const double rl = (1.0 - wx) * lf, wl = wx * lf + fwf;
    const std::vector<double> mul = comps(kTpLiqVisc, t);
    double cr = 0.0;
    for (std::size_t k = 0; k < mul.size(); ++k) cr += xd[k] * std::cbrt(mul[k]);
    const double muld = cr * cr * cr;
    EXPECT_NEAR(r.liqdry, muld, 1e-5 * muld);  // exponent 0.3333333
    const double al = rl + wl;
    const double cm = (rl * std::cbrt(muld) + wl * std::cbrt(WATVISC(t))) / al;
    EXPECT_NEAR(r.liq, wl > 0.0 ? cm * cm * cm : muld, 1e-5 * muld);
    // Without the free water: the liquid's own dissolved water alone.
    const double cd = (rl * std::cbrt(muld) + wx * lf * std::cbrt(WATVISC(t))) / lf;
    EXPECT_NEAR(r.liqnofree, cd * cd * cd, 1e-5 * muld) << "without the free water";
    EXPECT_EQ(r.liqwater, wl > 0.0 ? WATVISC(t) : 0.0);

    STRMTRANSPORT(n, 0, 0, kTpVapCond, kTpLiqCond, r, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(r.vapdry, kvd, 1e-7 * kvd);  // M^0.3333333 against cbrt
    const double ac = rv * std::cbrt(mv), bc = wv * std::cbrt(mwater);
    EXPECT_NEAR(r.vap, (ac * kvd + bc * STMTHCOND(t)) / (ac + bc), 1e-6 * kvd);
    const std::vector<double> kl = comps(kTpLiqCond, t);
    const double ml = meanmw(xd);
    double sw = 0.0;
    for (int32_t i = 1; i <= nc; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      const double w = xd[k] * mw(i) / ml;
      if (w > 1e-6 && kl[k] > 1e-6) sw += w / (kl[k] * kl[k]);  // the rule skips what it cannot weigh
    }
    const double kld = 1.0 / std::sqrt(sw), kw = WATTHCOND(t);
    EXPECT_NEAR(r.liqdry, kld, 1e-9 * kld);
    const double kmix = std::sqrt((rl * ml + wl * mwater) / (rl * ml / (kld * kld) + wl * mwater / (kw * kw)));
    EXPECT_NEAR(r.liq, wl > 0.0 ? kmix : kld, 1e-9 * kld);
    EXPECT_EQ(r.liqnofree, r.liq) << "the dry-liquid switch is off";

    STRMTRANSPORT(n, 1, 0, 0, kTpSurfTen, r, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(r.vap, kTransMissing);
    const std::vector<double> sg = comps(kTpSurfTen, t);
    double sd = 0.0;
    for (std::size_t k = 0; k < sg.size(); ++k) sd += xd[k] * sg[k];
    EXPECT_NEAR(r.liqdry, sd, 1e-9 * sd);
    EXPECT_NEAR(r.liq, (rl * sd + wl * WATSURFTEN(t)) / al, 1e-9 * sd);
    EXPECT_GT(r.liq, 0.0);
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

// The request restores the current stream and the loaded set, and leaves
// the stream it read as it was.
TEST_F(SampleTransport, StateUnchanged) {
  const int32_t first = simdb::ISRNO(desc->cases[0].streams[0].id);
  const int32_t second = simdb::ISRNO(desc->cases[0].streams[1].id);
  simdb::SRSETT(first);
  int32_t h = 0, th = 0, tt = 0, four = 0;
  THSETSELECT(h, th, tt, four, 1);
  const int32_t loaded = THSETHEAD.loadedset;
  const simdb::SrCurrentSet before = simdb::srcurrent(1);
  StreamTransport r{};
  int32_t status = -1;
  for (int32_t code : {kTpLiqVisc, kTpLiqCond, kTpSurfTen}) STRMTRANSPORT(second, 1, 0, kTpVapVisc, code, r, status);
  EXPECT_EQ(simdb::srcurrent(1).number, first);
  EXPECT_EQ(simdb::srcurrent(1).real[0], before.real[0]);
  EXPECT_EQ(THSETHEAD.loadedset, loaded);
  EXPECT_EQ(THSETHEAD.fwpos, fw);
  StreamTransport again{};
  STRMTRANSPORT(second, 1, 0, kTpVapVisc, kTpSurfTen, again, status);
  STRMTRANSPORT(second, 1, 0, kTpVapVisc, kTpSurfTen, r, status);
  EXPECT_EQ(r.liq, again.liq) << "nothing of the stream changed";
}

TEST_F(SampleTransport, BadCodesAndTotalComposition) {
  const int32_t n = simdb::ISRNO(desc->cases[0].streams[0].id);
  StreamTransport r{};
  int32_t status = -1;
  STRMTRANSPORT(n, 1, 0, 1123, 0, r, status);
  EXPECT_EQ(status, 20);
  EXPECT_EQ(r.vap, kTransMissing);
  STRMTRANSPORT(n, 1, 0, 1123, 1224, r, status);
  EXPECT_EQ(status, 22);
  STRMTRANSPORT(n, 1, 0, 1123, kTpLiqCond, r, status);
  EXPECT_EQ(status, 0) << "the liquid request's own status";
  STRMTRANSPORT(n, 1, 1, kTpVapVisc, kTpLiqVisc, r, status);
  EXPECT_EQ(status, 0);
  EXPECT_GT(r.vap, 0.0);
  EXPECT_GT(r.liq, 0.0);
  EXPECT_EQ(r.liqnofree, kTransMissing) << "no dry liquid of the total composition";
}

// TRANSPORTDISP on a two-component phase (methane and water of the sample)
// in every water state.
TEST_F(SampleTransport, WaterStates) {
  const int32_t c1 = 5;
  ASSERT_EQ(desc->components[static_cast<std::size_t>(c1 - 1)].id, "C1");
  std::vector<double> yd(static_cast<std::size_t>(nc), 0.0), xd = yd, y = yd, x = yd;
  yd[c1 - 1] = xd[c1 - 1] = 1.0;
  const double t = 350.0, p = 1000.0;
  const auto run = [&](int32_t code, int32_t state, int32_t method, double amount, double water, double& dry,
                       double& value, double& wval) {
    TransportPhase ph{.state = state, .method = method, .t = t, .p = p, .yd = yd, .xd = xd, .y = y, .x = x,
                      .amount = amount, .water = water, .liqfrac = 1.0, .fwfrac = 0.0};
    int32_t f = fw, status = -1;
    TRANSPORTDISP(code, f, ph, dry, value, wval, status);
    EXPECT_EQ(f, fw);
    return status;
  };
  const double mu = comps(kTpVapVisc, t)[c1 - 1], sigma = comps(kTpSurfTen, t)[c1 - 1];
  double d = 0.0, v = 0.0, w = 0.0;
  EXPECT_EQ(run(kTpVapVisc, kWsAllWater, 1, 1.0, 1.0, d, v, w), 0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(v, STMVISC(t));
  EXPECT_EQ(w, STMVISC(t));
  EXPECT_EQ(run(kTpVapVisc, kWsEmpty, 1, 0.0, 0.0, d, v, w), 0);
  EXPECT_EQ(v + w + d, 0.0);
  EXPECT_EQ(run(1123, kWsEmpty, 1, 0.0, 0.0, d, v, w), 0) << "no value to compute";
  EXPECT_EQ(run(1123, kWsMixed, 1, 1.0, 0.5, d, v, w), 1);
  EXPECT_EQ(v + w + d, 0.0);
  EXPECT_EQ(run(kTpVapVisc, kWsNoWater, 1, 1.0, 0.0, d, v, w), 0);
  EXPECT_NEAR(v, mu, 1e-12);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(run(kTpVapVisc, kWsNoFree, 1, 1.0, 0.0, d, v, w), 0);
  EXPECT_NEAR(v, mu, 1e-12);
  // A rest of at most 1e-6 of the phase is not computed: the water value.
  EXPECT_EQ(run(kTpSurfTen, kWsMixed, 1, 1.0, 1.0 - 5e-7, d, v, w), 0);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(v, WATSURFTEN(t));
  EXPECT_EQ(run(kTpSurfTen, kWsMixed, 1, 1.0, 0.25, d, v, w), 0);
  EXPECT_NEAR(v, 0.75 * sigma + 0.25 * WATSURFTEN(t), 1e-12);
  // A method that does not serve the property: zeros and status 2.
  EXPECT_EQ(run(kTpSurfTen, kWsMixed, 6, 1.0, 0.25, d, v, w), 2);
  EXPECT_EQ(v + w + d, 0.0);
}

// Methods 147 to 152 (152: library viscosities, loose emulsion): the whole liquid takes the emulsion factor of the
// water's volume fraction, or the water viscosity past the inversion.
TEST_F(SampleTransport, WaterInOilCorrection) {
  const int32_t c7 = 13;
  std::vector<double> yd(static_cast<std::size_t>(nc), 0.0), xd = yd, y = yd, x = yd;
  xd[c7 - 1] = 1.0;
  const double t = 320.0;
  const double mu = comps(kTpLiqVisc, t)[c7 - 1];
  const auto vol = [&](int32_t i) { return mw(i) / compconst(2, i); };  // m3 per unit of specific gravity
  for (const double wfrac : {0.1, 0.5, 0.97}) {
    SCOPED_TRACE(wfrac);
    // The stored liquid excludes the free water; with the liquid fraction
    // 1 - wfrac the rescaled liquid holds wfrac of water.
    std::fill(x.begin(), x.end(), 0.0);
    x[c7 - 1] = 1.0;
    TransportPhase ph{.state = kWsMixed, .method = 152, .t = t, .p = 500.0, .yd = yd, .xd = xd, .y = y, .x = x,
                      .amount = 1.0, .water = wfrac, .liqfrac = 1.0 - wfrac, .fwfrac = wfrac};
    int32_t f = fw, status = -1;
    double d = 0.0, v = 0.0, w = 0.0;
    TRANSPORTDISP(kTpLiqVisc, f, ph, d, v, w, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(d, mu, 1e-6 * mu);
    const double fv = wfrac * vol(fw) / (wfrac * vol(fw) + (1.0 - wfrac) * vol(c7));
    double factor = 0.0;
    int32_t flag = 0, st = 0;
    EMULSIONFAC(fv, -2e35, factor, 0, flag, st);
    EXPECT_NEAR(v, flag == 0 ? factor * d : WATVISC(t), 1e-9 * v);
    EXPECT_EQ(flag, fv > 0.72 ? 1 : 0);
    EXPECT_TRUE(wfrac < 0.9 || flag == 1) << "past the inversion";
    EXPECT_EQ(x[c7 - 1], 1.0) << "the stored liquid restored";
    EXPECT_EQ(x[fw - 1], 0.0);
  }
  // A stream without hydrocarbon liquid: the stored liquid is not scaled
  // by a zero liquid fraction (it would come back as NaN).
  TransportPhase dry{.state = kWsMixed, .method = 152, .t = t, .p = 500.0, .yd = yd, .xd = xd, .y = y, .x = x,
                     .amount = 1.0, .water = 0.5, .liqfrac = 0.0, .fwfrac = 0.5};
  int32_t f = fw, status = -1;
  double d = 0.0, v = 0.0, w = 0.0;
  TRANSPORTDISP(kTpLiqVisc, f, dry, d, v, w, status);
  EXPECT_EQ(x[c7 - 1], 1.0);
  EXPECT_EQ(x[fw - 1], 0.0);
  EXPECT_TRUE(std::isfinite(v));

  // No free-water position: water is found by its library number for the
  // call, and the position is 0 again afterwards.
  std::fill(x.begin(), x.end(), 0.0);
  x[c7 - 1] = 0.9;
  x[fw - 1] = 0.1;
  std::fill(xd.begin(), xd.end(), 0.0);
  xd[c7 - 1] = 0.9;
  xd[fw - 1] = 0.1;
  TransportPhase nofree{.state = kWsNoFree, .method = 152, .t = t, .p = 500.0, .yd = yd, .xd = xd, .y = y, .x = x,
                        .amount = 1.0, .water = 0.0, .liqfrac = 1.0, .fwfrac = 0.0};
  f = 0;
  w = -7.0;
  TRANSPORTDISP(kTpLiqVisc, f, nofree, d, v, w, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f, 0);
  EXPECT_NEAR(d, mu, 1e-6 * mu) << "the oil alone";
  const double fv = 0.1 * vol(fw) / (0.1 * vol(fw) + 0.9 * vol(c7));
  double factor = 0.0;
  int32_t flag = 0, st = 0;
  EMULSIONFAC(fv, -2e35, factor, 0, flag, st);
  EXPECT_NEAR(v, factor * d, 1e-9 * v);
  EXPECT_EQ(w, -7.0) << "the water value is left as it came";
  EXPECT_EQ(xd[fw - 1], 0.1) << "the water-free liquid is overwritten by the liquid";
}

// Method codes routed to the library correlations, the pseudo-critical
// kernels, the water equation or refused, per selector.
TEST_F(SampleTransport, SelectorRouting) {
  std::vector<double> z(static_cast<std::size_t>(nc), 0.0);
  z[4] = 0.5;
  z[6] = 0.5;
  const double t = 300.0, p = 2000.0;
  const struct {
    int32_t code, method, status;
  } cases[] = {
      {kTpSurfTen, 1, 0},   {kTpSurfTen, 6, 2},   {kTpSurfTen, 0, 2},   {kTpLiqCond, 1, 0}, {kTpLiqCond, 124, 2},
      {kTpVapVisc, 1, 0},   {kTpVapVisc, 9, 2},   {kTpVapCond, 1, 0},   {kTpVapCond, 124, 2},
      {kTpLiqVisc, 1, 0},   {kTpLiqVisc, 5, 0},   {kTpLiqVisc, 152, 0}, {kTpLiqVisc, 153, 2}, {kTpLiqVisc, 0, 2},
      {kTpSurfTen, 2, 0},   {kTpLiqCond, 2, 0},   {kTpVapVisc, 2, 0},   {kTpVapCond, 2, 0},   {kTpLiqVisc, 2, 0},
      {kTpLiqVisc, 147, 0},
  };
  // The pseudo-critical kernels called directly.
  int32_t ks = 0;
  const double pseudo[] = {PETSTENMIX(t, p, z, ks), PETLIQCONDMIX(t, p, z, ks), GASVISCMIX(t, p, z, ks),
                           GASCONDMIX(t, p, z, ks), PETLIQVISCMIX(t, p, z, ks)};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " method " << c.method);
    double v = -1.0, factor = 0.0;
    int32_t status = -1, flag = 0;
    switch (c.code) {
      case kTpSurfTen: SURFTENSION(t, p, z, z, v, c.method, status); break;
      case kTpLiqCond: LIQTHCOND(t, p, z, v, c.method, status); break;
      case kTpVapVisc: VAPVISCOSITY(t, p, z, v, c.method, status); break;
      case kTpVapCond: VAPTHCOND(t, p, z, v, c.method, status); break;
      default: LIQVISCOSITY(t, p, z, z, factor, flag, v, c.method, fw, status); break;
    }
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(c.status == 2 ? v == 0.0 : v > 0.0) << v;
    if (c.method == 2 || c.method == 147) {
      EXPECT_EQ(v, pseudo[c.code == kTpSurfTen   ? 0
                          : c.code == kTpLiqCond ? 1
                          : c.code == kTpVapVisc ? 2
                          : c.code == kTpVapCond ? 3
                                                 : 4]);
    }
    if (c.code == kTpLiqVisc && c.method == 5) {
      EXPECT_NEAR(v, WATVISC(t), 1e-12);
    }
    if (c.code == kTpLiqVisc && c.method == 1) {
      const std::vector<double> mu = comps(kTpLiqVisc, t);
      const double s = 0.5 * std::cbrt(mu[4]) + 0.5 * std::cbrt(mu[6]);
      EXPECT_NEAR(v, s * s * s, 1e-5 * v);
    }
  }
}

}  // namespace
