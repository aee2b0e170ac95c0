// Enthalpy flashes at a given temperature (type 2, solving the pressure)
// of n-hexane and n-heptane 0.5/0.5, whose two-phase band at 370 to 385 K
// is some 30 kPa wide, with the target at 99 % of the way from the
// saturated liquid's enthalpy to the vapour's, searched from the dew
// pressure. The iterations meet the target on a split whose check, a
// plain isothermal flash at its pressure, fixes the vapour fraction only to
// within its tolerance on the fugacities and misses the enthalpy by more
// than the specification allows; iterations resumed from there ran off by
// full pressure steps and failed, where the split met answers. Each answer,
// through VFLASH and UFLSH, is checked on the published cubic written out
// in cubicpoint.h: inside the band, the held enthalpy met, equal fugacities
// of its phases (ln f within 1e-4) and no trial phase below the tangent
// plane of its vapour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

// n-hexane of data/components.tsv (Poling, Prausnitz, O'Connell, The
// Properties of Gases and Liquids, 5th ed., Appendix A), n-heptane of the
// PSRK appendix as condensate.h takes it, k_ij 0; molecular weights from
// the IUPAC 2013 conventional atomic weights.
const eostest::System kC6C7{"NC6-NC7", "HEXANE", "HEPTANE", {507.60, 540.3}, {3025.0, 2733.748}, {0.300, 0.3457}, 0.0};

class BandCheckTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    eostest::json d = vfltest::binary(kC6C7);
    d["components"][0]["mw"] = 86.177;
    d["components"][1]["mw"] = 100.205;
    dbs[kC6C7.name] = builtdb::write(d.dump(), (dir / kC6C7.name).string());
  }
};

double total(const double* q, const vfltest::Vf& o) { return q[0] * o.f[0] + q[1] * o.f[1] + q[2] * o.f[2]; }

TEST_F(BandCheckTest, EnthalpyNearTheDewPointFromTheDewPressure) {
  open(kC6C7.name);
  // Peng-Robinson (set 1) or Soave-Redlich-Kwong (set 2), and T (K).
  const struct {
    bool pr;
    double t;
  } rows[] = {{false, 373.3}, {false, 376.4}, {true, 376.4}, {true, 382.6}};
  const Vec z{0.5, 0.5};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.pr ? "PR" : "SRK") + " T " + std::to_string(r.t));
    const cubicpoint::Cubic eq = cubicpoint::binary(kC6C7, r.pr);
    vfltest::VfIn in;
    in.id = r.pr ? "FEEDPR" : "FEEDSRK";
    in.z = z;
    in.t = r.t;
    in.p = -1.5e35;
    in.type = 6;
    const vfltest::Vf bubble = vflash(in);
    in.type = 4;
    const vfltest::Vf dew = vflash(in);
    ASSERT_EQ(bubble.ierr, 0);
    ASSERT_EQ(dew.ierr, 0);
    // kJ/kmol.
    const double h = (0.01 * total(bubble.h, bubble) + 0.99 * total(dew.h, dew)) / 1000.0;
    const auto expectright = [&](int status, double p, double hot, const Vec& y, const Vec& x) {
      ASSERT_EQ(status, 0);
      EXPECT_GT(p, dew.p);
      EXPECT_LT(p, bubble.p);
      // The flash's tolerance in two phases: 2e-5 of the scale.
      EXPECT_NEAR(hot, h, 2e-5 * std::max(std::fabs(h), 5000.0));
      EXPECT_LE(eq.lnfgap(y, x, r.t, p), 1e-4) << "P " << p;
      EXPECT_GE(eq.minstationary(y, r.t, p), -1e-5) << "P " << p;
    };
    vfltest::VfIn q = in;
    q.type = 2;
    q.p = dew.p;
    q.h = h * 1000.0;
    const vfltest::Vf o = vflash(q);
    {
      SCOPED_TRACE("VFLASH type 2");
      expectright(o.ierr, o.p, total(o.h, o) / 1000.0, o.c[0], o.c[1]);
    }
    const ufltest::Products u = ufltest::flash(ufltest::feed(1.0, r.t, dew.p, z, h), 2, r.pr ? 1 : 2);
    Vec y(2), x(2);
    for (std::size_t i = 0; i < 2; ++i) {
      y[i] = u.vap[0] > 0.0f ? u.vap[10 + i] / u.vap[0] : 0.0;
      x[i] = u.liq[0] > 0.0f ? u.liq[10 + i] / u.liq[0] : 0.0;
    }
    SCOPED_TRACE("UFLSH type 2");
    expectright(u.status, ufltest::fromset5(u.vap[2], 4),
                ufltest::fromset5((static_cast<double>(u.vap[3]) + u.liq[3] + u.wat[3]) / 1000.0, 26), y, x);
  }
}

}  // namespace
