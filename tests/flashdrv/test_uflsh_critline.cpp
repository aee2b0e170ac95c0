// Bubble and dew points near the critical lines of carbon dioxide/propane
// (k_ij 0.13) and ethane/n-heptane (k_ij 0.01) under Peng-Robinson and
// Soave-Redlich-Kwong, requested from a missing start through UFLSH and
// VFLASH. Every answer of status 0 must be
// a saturation point: the feed and its incipient phase (from the answer's
// K-values) of equal fugacity within 1e-4 in ln f, and the feed stable
// (no trial phase below its tangent plane) there or within the search's
// own tolerance on the solved T or P of it (so that the phase boundary
// lies within that tolerance), both by the published equations written
// out in cubicpoint.h. A request may fail instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;

// The constants with which the false points were first met: Tc 304.2 and
// 369.8 K, Pc 7376.5 and 4245.5 kPa, acentric factors 0.225 and 0.152.
const eostest::System kCo2C3Met{"CO2-C3-MET", "CO2", "PROPANE", {304.2, 369.8}, {7376.5, 4245.5}, {0.225, 0.152},
                                0.13};

class CritLineTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflcrit");
    for (const eostest::System* s : {&kCo2C3Met, &eostest::kCo2C3, &eostest::kC2Nc7})
      dbs[s->name] = builtdb::write(vfltest::binary(*s).dump(), (dir / s->name).string());
  }
};

struct Row {
  const eostest::System* system;
  bool pr;
  double z0;
  int32_t type;  // 4 dew P, 5 dew T, 6 bubble P, 7 bubble T
  double given;  // T (K) for types 4 and 6, P (kPa) for 5 and 7
  bool answers;  // the point is found (not only: an answer is on the boundary)
};

// The binaries' constants of eostest::kCo2C3 and kC2Nc7 are those of the
// cubic reference (tests/kvalfug/data/cubic_systems.json).
const eostest::System* const kCo2C3 = &eostest::kCo2C3;
const eostest::System* const kC2Nc7 = &eostest::kC2Nc7;

const Row kRows[] = {
    // The requests first met (each answered status 0 off the boundary:
    // 359.3591 K, 6,258.05, 6,378.04 and 6,489.43 kPa, ln f apart by
    // 3.1e-2, 8.5e-3, 3.3e-2 and 2.8e-2; the boundary lies at 357.8793 K,
    // 6,342.49, 6,314.65 and 6,437.76 kPa).
    {&kCo2C3Met, true, 0.2, 5, 5176.61, false},
    {&kCo2C3Met, true, 0.8, 4, 308.4951, false},
    {&kCo2C3Met, true, 0.8, 6, 305.4951, false},
    {&kCo2C3Met, false, 0.8, 6, 307.3307, false},
    // Met sweeping along the critical lines: points of K-values close to 1
    // accepted by a phase boundary 0.01 to 1 % away, where the feed itself
    // splits (6,484.37, 6,350.24, 5,172.88 and 6,365.92 kPa, 331.6217 K;
    // the feed's least tangent-plane distance there -8.2e-6, -3.9e-6,
    // -5.3e-6, -1.6e-6 and -3.4e-6; the last one's boundary lies at
    // 331.608 K).
    {kCo2C3, false, 0.95, 4, 300.328, false},
    {kCo2C3, true, 0.95, 4, 299.168, false},
    {&kCo2C3Met, true, 0.2, 6, 354.24, false},
    {kCo2C3, true, 0.95, 6, 298.908, false},
    {kCo2C3, false, 0.5, 7, 6268.0, false},
    // Points close to the critical line that are found.
    {kC2Nc7, true, 0.5, 6, 445.788, true},
    {kC2Nc7, false, 0.8, 7, 8860.0, true},
    {kCo2C3, true, 0.5, 5, 6226.0, true},
    {kCo2C3, true, 0.2, 7, 5218.0, true},
};

// An answer of the row: status, T (K), P (kPa) and the K-values.
struct Answer {
  int status = -1;
  double t = 0.0, p = 0.0;
  Vec k;
};

void checkrow(const Row& r, const Answer& o, const std::string& via) {
  SCOPED_TRACE(via);
  if (o.status != 0) return;
  const cubicpoint::Cubic eos = cubicpoint::binary(*r.system, r.pr);
  const bool dew = r.type <= 5;
  const double t = o.t, p = o.p;
  const Vec z{r.z0, 1.0 - r.z0};
  Vec w(2);
  double s = 0.0;
  for (std::size_t i = 0; i < 2; ++i) s += w[i] = dew ? z[i] / o.k[i] : z[i] * o.k[i];
  for (double& v : w) v /= s;
  EXPECT_LE(eos.lnfgap(z, w, t, p), 1e-4) << "T " << t << " P " << p;
  // The search's own tolerance: it closes its bracket at 1e-5 of T or
  // 5e-6 of P. Close to a critical point the feed can split a little
  // within that of the boundary (331.6088 K for 331.608 K: -1.8e-7).
  const bool bypressure = r.type == 4 || r.type == 6;
  const double tol = bypressure ? 5e-6 : 1e-5;
  double stable = -std::numeric_limits<double>::infinity();
  for (const double f : {1.0 - tol, 1.0, 1.0 + tol})
    stable = std::max(stable, bypressure ? eos.mintpd(z, t, p * f) : eos.mintpd(z, t * f, p));
  EXPECT_GE(stable, -1e-7) << "the feed splits within the tolerance of T " << t << " P " << p;
}

TEST_F(CritLineTest, SaturationPointsNearTheCriticalLineAreOnTheBoundary) {
  for (const Row& r : kRows) {
    open(*r.system);
    const bool bypressure = r.type == 4 || r.type == 6;
    SCOPED_TRACE(r.system->name + (r.pr ? " PR" : " SRK") + " z1 " + std::to_string(r.z0) + " type " +
                 std::to_string(r.type) + " at " + std::to_string(r.given));
    const double missing = -1.5e35, t = bypressure ? r.given : missing, p = bypressure ? missing : r.given;
    const Vec z{r.z0, 1.0 - r.z0};
    const Products u = flash(feed(1.0, t, p, z), r.type, r.pr ? 1 : 2);
    Answer a{u.status, fromset5(u.vap[1], 1), fromset5(u.vap[2], 4), {u.k[0], u.k[1]}};
    if (r.answers) {
      EXPECT_EQ(a.status, 0) << "UFLSH finds no point";
    }
    checkrow(r, a, "UFLSH");
    vfltest::VfIn in;
    in.id = r.pr ? "FEEDPR" : "FEEDSRK";
    in.type = r.type;
    in.t = t;
    in.p = p;
    in.z = z;
    const vfltest::Vf v = vflash(in);
    // VFLASH flashes the same request: its answer is UFLSH's (checked
    // above) or a failure.
    if (v.ierr == 0) {
      EXPECT_EQ(a.status, 0) << "VFLASH answers where UFLSH fails";
      EXPECT_NEAR(v.t, a.t, 1e-5 * a.t);
      EXPECT_NEAR(v.p, a.p, 1e-5 * a.p);
    }
  }
}

// T-P flashes of carbon dioxide/propane (Peng-Robinson) just below the
// dew pressure near the critical line, where the cubic has a liquid and a
// vapour root for the feed: the feed is stable and its vapour root the
// lower in Gibbs energy (the rows of 0.93 and 0.95 were answered one liquid
// on the other root, its Z some half the vapour's), and one vapour and one
// liquid of the same feed away from the line. Answered with status 0, the
// feed's one phase is on its root of lower Gibbs energy (its Z that root's)
// and stable; a request may fail instead, except the last two.
TEST_F(CritLineTest, OnePhaseIsOnTheFeedsRootOfLowerGibbsEnergy) {
  struct OneRow {
    double z0, t, p;
    bool answers;
  };
  const OneRow rows[] = {
      {0.93, 299.0, 6190.0, false}, {0.95, 299.168, 6348.0, false},
      {0.95, 299.168, 6300.0, true}, {0.95, 290.0, 7000.0, true},
  };
  open(*kCo2C3);
  const cubicpoint::Cubic eos = cubicpoint::binary(*kCo2C3, true);
  for (const OneRow& r : rows) {
    SCOPED_TRACE("z1 " + std::to_string(r.z0) + " T " + std::to_string(r.t) + " P " + std::to_string(r.p));
    const Vec z{r.z0, 1.0 - r.z0};
    const Products u = flash(feed(1.0, r.t, r.p, z), 1, 1);
    if (r.answers) {
      EXPECT_EQ(u.status, 0);
    }
    if (u.status != 0) continue;
    const bool vapour = u.vap[0] > 0.0f;
    ASSERT_TRUE(vapour != (u.liq[0] > 0.0f)) << "one phase";
    double zroot = 0.0;
    eos.lnphi(z, r.t, r.p, 0, zroot);
    EXPECT_NEAR(vapour ? u.vap[6] : u.liq[6], zroot, 1e-5 * zroot) << (vapour ? "vapour" : "liquid");
    EXPECT_GE(eos.mintpd(z, r.t, r.p), -1e-7);
  }
}

}  // namespace
