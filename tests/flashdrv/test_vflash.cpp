// The re-flash export on the two cubic reference binaries: isothermal
// flashes against tests/kvalfug/data/cubic_tp_flash.csv, the vapour
// enthalpy against the vapour enthalpy routine called directly (1000 x its
// kJ/kmol), enthalpy and entropy round trips, the vapour-fraction search,
// the method set of the named stream, the cleared feed words, and the phase
// entropy of a vector at the composition its enthalpy gives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "access/uomconvert.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/strmvecprop.h"
#include "flashdrv/uflsh.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapenthalpy.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

std::string idof(const std::string& eos) { return eos == "PR" ? "FEEDPR" : "FEEDSRK"; }

// The molar enthalpy (kJ/kmol) of a vapour composition by the loaded set.
double vapourenthalpy(double t, double p, const Vec& y) {
  double h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
  int32_t st = 0, partial = 0;
  propmethods::VAPENTHALPY(static_cast<int32_t>(y.size()), t, p, y, h, dh, hw, dhw, z, 1, st, partial, dep);
  return h;
}

TEST_F(VflashTest, IsothermalFlashAgreesWithTheReference) {
  int rows = 0;
  for (const eostest::System* s : ufltest::systems) {
    open(s->name);
    for (const ufltest::Ref& r : cubicref::flashes()) {
      if (r.system != s->name) continue;
      SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
      VfIn in;
      in.id = idof(r.eos);
      in.t = r.t, in.p = r.p;
      in.z = {3.0 * r.z[0], 3.0 * r.z[1]};  // amounts: normalised by the export
      const Vf o = vflash(in);
      ASSERT_EQ(o.ierr, 0);
      EXPECT_NEAR(o.comp[0], r.z[0], 1e-12);
      EXPECT_NEAR(o.t, r.t, 1e-4 * r.t);
      EXPECT_NEAR(o.p, r.p, 1e-5 * r.p);
      EXPECT_NEAR(o.f[0], r.beta, 1e-4);
      EXPECT_NEAR(o.f[0] + o.f[1], 1.0, 1e-6);
      EXPECT_EQ(o.f[2], 0.0);
      EXPECT_EQ(o.s[2], 0.0);  // no water vector: no water entropy
      for (int i = 0; i < 2; ++i) {
        if (r.beta > 0.0) {
          EXPECT_NEAR(o.c[0][i], r.y[i], 1e-4) << i;
        }
        if (r.beta < 1.0) {
          EXPECT_NEAR(o.c[1][i], r.x[i], 1e-4) << i;
        }
        EXPECT_EQ(o.c[2][i], 0.0);
      }
      if (r.beta <= 0.0) {
        EXPECT_EQ(o.h[0], 0.0);
      } else {
        // The vapour enthalpy in J/kmol: 1000 x the routine's kJ/kmol.
        const double h = vapourenthalpy(o.t, o.p, o.c[0]);
        EXPECT_NEAR(o.h[0], 1000.0 * h, 2e-5 * std::fabs(1000.0 * h) + 50.0);
      }
      ++rows;
    }
  }
  EXPECT_EQ(rows, 144);
}

// Whatever set is loaded beforehand, and after reading an attribute of a
// unit whose data names the other set, the named stream's set flashes.
TEST_F(VflashTest, TheNamedStreamsMethodSetFlashes) {
  open("C2-NC7");
  const std::vector<ufltest::Ref> all = cubicref::flashes();
  for (const ufltest::Ref& r : all) {
    if (r.system != "C2-NC7" || r.state != "2PH") continue;
    VfIn in;
    in.id = idof(r.eos);
    in.t = r.t, in.p = r.p, in.z = r.z;
    const Vf first = vflash(in);
    ASSERT_EQ(first.ierr, 0);
    EXPECT_NEAR(first.f[0], r.beta, 1e-4) << r.eos;
    for (int32_t other : {1, 2}) {
      int32_t a = 0, b = 0, c = 0, d = 0;
      propmethods::THSETSELECT(a, b, c, d, other);
      float temp = 0.0f;
      int ndata = 0, iuom = 1, idim = 0, ierr = -1;
      PADATR("Flash", 5, "TempCalc", 8, "FL-1", 4, &temp, &ndata, &iuom, &idim, &ierr);  // the unit of set 2
      ASSERT_EQ(ierr, 0);
      const Vf o = vflash(in);
      ASSERT_EQ(o.ierr, 0);
      EXPECT_EQ(o.f[0], first.f[0]) << r.eos << " after set " << other;
      EXPECT_EQ(o.s[0], first.s[0]) << r.eos << " after set " << other;
      EXPECT_EQ(o.c[1], first.c[1]) << r.eos << " after set " << other;
    }
  }
}

// The entropy of a phase of a vector takes the phase composition at the
// vector's enthalpy: a vector at T carrying the enthalpy and liquid share
// of an isothermal flash at T + dt gives the entropy routine's value at T
// and P for the phase composition of that flash (dt 0: the vector's own
// state; dt 5 K: an adiabatic flash away from it).
TEST_F(VflashTest, PhaseEntropyTakesTheCompositionAtTheVectorsEnthalpy) {
  using Vector = std::array<float, flashdrv::kVectorWords>;
  int checked = 0;
  for (const eostest::System* sys : ufltest::systems) {
    open(sys->name);
    int32_t set = 0;
    ASSERT_EQ(flashdrv::STRMFINDSET("FEEDPR", set), flashdrv::kFindOk);
    for (const ufltest::Ref& r : cubicref::flashes()) {
      if (r.system != sys->name || r.eos != "PR" || r.state != "2PH" || r.beta < 0.3 || r.beta > 0.7) continue;
      const auto to5 = [](double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 1, 5); };
      for (double dt : {0.0, 5.0}) {
        SCOPED_TRACE(r.system + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p) +
                     " dt=" + std::to_string(dt));
        Vector feed{}, v{}, l{}, w{};
        std::array<float, flashdrv::kVectorComps> k{};
        feed[0] = 1.0f;
        feed[1] = static_cast<float>(to5(r.t + dt, 1));
        feed[2] = static_cast<float>(to5(r.p, 4));
        for (int i = 0; i < 2; ++i) feed[10 + i] = static_cast<float>(r.z[i]);
        int32_t st = -1;
        flashdrv::uflshset(feed.data(), v.data(), l.data(), w.data(), k.data(), 1, st, set);
        ASSERT_EQ(st, 0);
        ASSERT_GT(v[0], 0.0f);
        ASSERT_GT(l[0], 0.0f);
        Vector vec = feed;
        vec[1] = static_cast<float>(to5(r.t, 1));
        vec[3] = v[3] + l[3] + w[3];
        vec[4] = l[0] + w[0];
        for (int phase : {1, 2}) {
          const Vector& product = phase == 1 ? v : l;
          const Vec x{product[10] / product[0], product[11] / product[0]};
          double s = 0.0, ds = 0.0, zf = phase == 1 ? 1.0 : 0.0;
          int32_t es = 0;
          if (phase == 1) {
            propmethods::VAPENTROPY(2, r.t, r.p, x, s, ds, zf, 0, 0, es);
          } else {
            propmethods::LIQENTROPY(2, r.t, r.p, x, s, ds, zf, 0, 0, std::vector<int32_t>{0, 0}, es);
          }
          ASSERT_EQ(es, 0);
          float value = 0.0f, derivative = 0.0f;
          flashdrv::STRMVECPROP(2, phase, vec.data(), value, derivative, st);
          ASSERT_EQ(st, 0) << phase;
          // Within the adiabatic flash's enthalpy tolerance and single precision.
          const double expected = to5(s, 29);
          EXPECT_NEAR(value, expected, 1e-4 * std::fabs(expected) + 1e-4) << phase;
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 2);
}

// An isothermal flash's total enthalpy (entropy) flashed at its pressure
// (temperature) returns the flash's temperature (pressure).
TEST_F(VflashTest, EnthalpyAndEntropyRoundTrips) {
  int checked = 0;
  for (const eostest::System* s : ufltest::systems) {
    open(s->name);
    for (const ufltest::Ref& r : cubicref::flashes()) {
      if (r.system != s->name || r.state != "2PH" || r.beta < 0.1 || r.beta > 0.9) continue;
      SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
      VfIn in;
      in.id = idof(r.eos);
      in.t = r.t, in.p = r.p, in.z = r.z;
      const Vf iso = vflash(in);
      ASSERT_EQ(iso.ierr, 0);
      in.h = iso.f[0] * iso.h[0] + iso.f[1] * iso.h[1];  // J/kmol, as returned
      in.s = iso.f[0] * iso.s[0] + iso.f[1] * iso.s[1];             // J/(kmol K)
      for (int type : {2, 3, 8, 9}) {
        in.type = type;
        in.t = type % 2 == 0 ? r.t : r.t + 15.0;
        in.p = type % 2 == 0 ? 1.2 * r.p : r.p;
        const Vf o = vflash(in);
        ASSERT_EQ(o.ierr, 0) << type;
        // Within the convergence of the specification flashes.
        EXPECT_NEAR(o.t, r.t, 0.05) << type;
        EXPECT_NEAR(o.p, r.p, 1e-3 * r.p) << type;
        EXPECT_NEAR(o.f[0], iso.f[0], 1e-3) << type;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

// Type 12 between given enthalpy limits: an isothermal flash at its answer
// gives the vapour fraction asked for.
TEST_F(VflashTest, VapourFractionFlashBetweenGivenLimits) {
  for (const eostest::System* s : ufltest::systems) {
    open(s->name);
    for (const ufltest::Ref& r : cubicref::flashes()) {
      if (r.system != s->name || r.state != "2PH" || r.beta < 0.1 || r.beta > 0.9) continue;
      SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p));
      VfIn in;
      in.id = idof(r.eos);
      in.t = r.t, in.p = r.p, in.z = r.z;
      const Vf iso = vflash(in);
      // Limits: the total enthalpies 5 K below and above (J/kmol).
      const auto total = [&in](double t) {
        VfIn at = in;
        at.t = t;
        const Vf o = vflash(at);
        return o.f[0] * o.h[0] + o.f[1] * o.h[1];
      };
      in.hmin = total(r.t - 5.0);
      in.hmax = total(r.t + 5.0);
      in.type = 12;
      in.vfrac = iso.f[0];
      in.tol = 1e-4;
      const Vf o = vflash(in);
      ASSERT_EQ(o.ierr, 0);
      EXPECT_NEAR(o.f[0], in.vfrac, in.tol);
      EXPECT_NEAR(o.t, r.t, 0.05);
      in.type = 1;
      in.t = o.t;
      EXPECT_NEAR(vflash(in).f[0], in.vfrac, in.tol);
    }
  }
}

TEST_F(VflashTest, VapourFractionSearchThatMissesTheToleranceFails) {
  open("C2-NC7");
  VfIn in;
  in.t = 350.0, in.p = 2000.0, in.z = {0.6, 0.4};
  const Vf lo = vflash(in);
  in.t = 400.0;
  const Vf hi = vflash(in);
  in.type = 12;
  in.hmin = lo.f[0] * lo.h[0] + lo.f[1] * lo.h[1];
  in.hmax = hi.f[0] * hi.h[0] + hi.f[1] * hi.h[1];
  // A vapour fraction between the limits' that no single-precision vector holds.
  const double mid = 0.5 * (lo.f[0] + hi.f[0]) + 1e-9;
  // A vapour fraction between 0 and 1 beyond the limits' fractions.
  const double beyond = hi.f[0] < 0.99 ? 0.995 : 0.5 * lo.f[0];
  ASSERT_TRUE(beyond > hi.f[0] || beyond < lo.f[0]);
  struct Case {
    const char* what;
    int maxit;
    double vfrac, tol;
    int ierr;
  } cases[] = {
      {"a tolerance below the vectors' precision: the interval runs out", 500, mid, 1e-13, -1020},
      {"the limit reached inside the bracket", 3, mid, 1e-9, -1020},
      {"a vapour fraction outside the limits", 8, beyond, 1e-5, -1010},
      {"a negative limit counts as its size", -60, mid, 1e-5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in.maxit = c.maxit, in.vfrac = c.vfrac, in.tol = c.tol;
    const Vf o = vflash(in);
    EXPECT_EQ(o.ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(o.t, 0.0);
    }
  }
}

// Components beyond NCOMP count as 0, whatever an earlier call gave.
TEST_F(VflashTest, ComponentsBeyondTheCountAreZero) {
  open("C2-NC7");
  VfIn in;
  in.t = 280.0, in.p = 1500.0, in.z = {0.3, 0.7};
  ASSERT_EQ(vflash(in).ierr, 0);
  in.z = {1.0, 0.5};
  in.ncomp = 1;
  const Vf cut = vflash(in);
  in.z = {1.0, 0.0};
  in.ncomp = 2;
  const Vf pure = vflash(in);
  ASSERT_EQ(cut.ierr, 0);
  EXPECT_EQ(cut.f[0], pure.f[0]);
  EXPECT_EQ(cut.h[0], pure.h[0]);
  EXPECT_EQ(cut.c[0][0], 1.0);
}

}  // namespace
