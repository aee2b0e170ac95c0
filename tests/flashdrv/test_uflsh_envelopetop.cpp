// The T-P flash near the top of a binary's two-phase envelope, away from
// its critical point: nitrogen/methane, methane/carbon dioxide and
// methane/hydrogen sulfide under Peng-Robinson and Soave-Redlich-Kwong;
// ethane/n-heptane below its critical line; methane/n-decane at 38 MPa.
// There a phase's cubic can have a single root, the general flash solves
// the split at a pseudo root and re-flashes it on real roots; the narrow
// split's amounts were then settled on pseudo roots again, which moved the
// answer to a split whose phases are up to 3e-2 apart in ln f on the real
// cubic (the vapour fraction off by up to 0.1), or failed the flash where
// those passes did not settle. A slow split finished on pseudo roots lay
// above the one phase, which the real-root re-flash then kept; the Gibbs
// flash's split, tested on a pseudo root's K-values, was refused; and a
// metastable split whose plane the stable liquid lies below failed the
// flash.
// Near a critical point a split settled only to a small ln K change in a
// pass held its vapour fraction up to 0.01 off, and the denser of two
// phases could be answered as the vapour.
// Each state of the table, met by sweeps over the envelopes' tops, must
// answer two phases through UFLSH and VFLASH (type 1) with equal
// fugacities on the cubic (cubicpoint.h, on the sets' constants) within
// 1e-4 in ln f and the vapour fraction of the equilibrium computed there
// within 1e-4 (the flash settles such amounts to a change of 1e-6 in V in a
// pass, its products are single precision), balancing the feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

// Critical temperatures (K), pressures (kPa) and acentric factors with which
// the states were met, and the interaction parameters of the sets.
const eostest::System kN2C1{"N2-C1", "N2", "C1", {126.161, 190.555}, {3394.4, 4598.837}, {0.040, 0.01131}, 0.0289};
const eostest::System kN2C1Zero{"N2-C1-0", "N2", "C1", {126.161, 190.555}, {3394.4, 4598.837}, {0.040, 0.01131}, 0.0};
const eostest::System kC1Co2{"C1-CO2", "C1", "CO2", {190.555, 304.2}, {4598.837, 7376.5}, {0.01131, 0.225}, 0.0978};
// Carbon dioxide/propane with the constants of its critical-line table
// (test_uflsh_critline.cpp).
const eostest::System kCo2C3Crit{"CO2-C3-CRIT", "CO2", "PROPANE", {304.2, 369.8}, {7376.5, 4245.5}, {0.225, 0.152}, 0.13};
const eostest::System kC1H2s{"C1-H2S", "C1", "H2S", {190.555, 373.1}, {4598.837, 8963.0}, {0.01131, 0.100}, 0.08};
// Methane/n-decane with the components' own molecular weights (16.043 and
// 142.285, data/components.tsv): its vapour at 38 MPa is the denser phase
// in moles, the lighter by mass.
const eostest::System kC1Nc10{"C1-NC10", "C1", "NC10", {190.555, 617.6}, {4598.837, 2107.6}, {0.01131, 0.490}, 0.04};
constexpr double kC1Nc10Mw[2] = {16.043, 142.285};

// The equilibrium's vapour fraction of the binary feed (first component
// z1) at t (K), p (kPa) on the cubic, each phase on its root of lowest
// Gibbs energy: the tie line's ends from the lower convex hull of the
// molar Gibbs energy of mixing g(x1) = sum x_i (ln x_i + ln phi_i) over
// x1 = 1/20000 .. 19999/20000 (the hull's segment that spans z1), polished by
// Newton steps on ln f_i(x) = ln f_i(y) (central differences) until both
// agree within 1e-13; the lever rule (z1 - x1)/(y1 - x1), y the end richer
// in the first component. Not a number where no segment spans z1 or the
// steps do not settle.
double tievapour(const cubicpoint::Cubic& eq, double z1, double t, double p) {
  constexpr int kPoints = 20000;
  const auto g = [&](double x1) {
    const Vec c{x1, 1.0 - x1}, l = eq.lnphi(c, t, p);
    return c[0] * (std::log(c[0]) + l[0]) + c[1] * (std::log(c[1]) + l[1]);
  };
  std::vector<double> xs, gs;
  std::vector<std::size_t> hull;
  for (int k = 1; k < kPoints; ++k) {
    xs.push_back(static_cast<double>(k) / kPoints);
    gs.push_back(g(xs.back()));
    const std::size_t j = xs.size() - 1;
    while (hull.size() >= 2) {
      const std::size_t a = hull[hull.size() - 2], b = hull.back();
      if ((xs[b] - xs[a]) * (gs[j] - gs[a]) - (gs[b] - gs[a]) * (xs[j] - xs[a]) > 0.0) break;
      hull.pop_back();
    }
    hull.push_back(j);
  }
  double e[2] = {std::nan(""), std::nan("")};
  for (std::size_t h = 0; h + 1 < hull.size(); ++h)
    if (hull[h + 1] > hull[h] + 1 && xs[hull[h]] < z1 && xs[hull[h + 1]] > z1)
      e[0] = xs[hull[h]], e[1] = xs[hull[h + 1]];
  const auto lnf = [&](double x1, std::size_t i) {
    const Vec c{x1, 1.0 - x1};
    return std::log(c[i]) + eq.lnphi(c, t, p)[i];
  };
  for (int step = 0; step < 50 && std::isfinite(e[0]); ++step) {
    double f[2], j[2][2];
    for (std::size_t i = 0; i < 2; ++i) f[i] = lnf(e[0], i) - lnf(e[1], i);
    if (std::fabs(f[0]) + std::fabs(f[1]) < 1e-13) return (z1 - e[0]) / (e[1] - e[0]);
    for (std::size_t k = 0; k < 2; ++k) {
      const double h = 1e-7 * std::min(e[k], 1.0 - e[k]), sign = k == 0 ? 1.0 : -1.0;
      for (std::size_t i = 0; i < 2; ++i) j[i][k] = sign * (lnf(e[k] + h, i) - lnf(e[k] - h, i)) / (2.0 * h);
    }
    const double det = j[0][0] * j[1][1] - j[0][1] * j[1][0];
    e[0] -= (f[0] * j[1][1] - f[1] * j[0][1]) / det;
    e[1] -= (j[0][0] * f[1] - j[1][0] * f[0]) / det;
  }
  return std::nan("");
}

class EnvelopeTopTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    for (const eostest::System* s : {&kN2C1, &kN2C1Zero, &kC1Co2, &kCo2C3Crit, &kC1H2s, &kC1Nc10}) {
      eostest::json d = vfltest::binary(*s);
      if (s == &kC1Nc10)
        for (std::size_t i = 0; i < 2; ++i) d["components"][i]["mw"] = kC1Nc10Mw[i];
      dbs[s->name] = builtdb::write(d.dump(), (dir / s->name).string());
    }
  }
};

// A state: the binary, the equation (PR: set 1, else SRK: set 2), the
// first component's feed fraction, T (K) and P (kPa); and what the flash
// answered before (V, 0 for one phase, or -1 for a failure, -101 through
// VFLASH).
struct State {
  const eostest::System* s;
  bool pr;
  double z1, t, p, before;
};

const State kStates[] = {
    // The states (the equilibrium's V 0.8042, 0.0642 and 0.4118).
    {&kN2C1, true, 0.1, 184.0, 4500.0, 0.7422},
    {&kC1Co2, true, 0.85, 203.159, 5181.85, 0.0477},
    {&kN2C1Zero, true, 0.3, 174.0, 4909.44, 0.3756},
    // Clear splits refused (|ln K| 0.17 to 0.36).
    {&kN2C1, true, 0.1, 184.0, 4660.0, -1.0},
    {&kN2C1, true, 0.1, 185.0, 4700.0, -1.0},
    {&kN2C1, true, 0.05, 186.0, 4440.0, -1.0},
    {&kN2C1, true, 0.3, 172.5, 5000.0, -1.0},
    {&kN2C1, false, 0.1, 184.0, 4620.0, -1.0},
    {&kN2C1, false, 0.05, 186.0, 4420.0, -1.0},
    {&kC1Co2, false, 0.85, 206.5, 5525.0, -1.0},
    // Splits apart on the cubic (by 5.4e-3 to 2.9e-2 in ln f).
    {&kN2C1, true, 0.05, 185.5, 4300.0, 0.7711},
    {&kN2C1, true, 0.2, 180.0, 4760.0, 0.8507},
    {&kN2C1, false, 0.1, 184.0, 4440.0, 0.9682},
    {&kC1Co2, true, 0.95, 195.5, 4700.0, 0.8608},
    {&kC1Co2, false, 0.85, 206.0, 5475.0, 0.0065},
    // One phase where the split lies lower, by less than the stability
    // analysis resolves (the phases 0.01 apart in their fractions, 0.3 in
    // ln K of carbon dioxide; V 0.9034 and 0.6953).
    {&kC1Co2, true, 0.95, 196.5, 4900.0, 0.0},
    {&kC1Co2, true, 0.95, 196.5, 4935.0, 0.0},
    // A split of the vapour and a methane-rich liquid beside the stable
    // split with the hydrogen sulfide liquid (V 0.939 and 0.936), refused.
    {&kC1H2s, true, 0.9, 207.0, 5740.0, -1.0},
    {&kC1H2s, false, 0.9, 207.0, 5740.0, -1.0},
    // The Gibbs flash's split, an equilibrium of the cubic, refused on a
    // pseudo root's K-values (V 0.5961).
    {&kN2C1, false, 0.3, 174.5, 5060.0, -1.0},
    // A clear split (|ln K| 2.1) of a slow contraction that the K passes
    // and the check of its fugacities left at the edge of the test, 9.996e-5
    // apart in ln f on the flash's own evaluation, which its
    // single-precision products read beyond it (V 0.8954).
    {&eostest::kC2Nc7, false, 0.9, 380.0, 5200.0, 0.8954},
    // Splits that substitution near a critical point settles by a fifth of
    // the step a pass: the check's further passes stopped on their ln K
    // change, 7e-5 and 8.4e-5 apart in ln f, the vapour fraction 0.003 and
    // 0.008 off (V 0.6675 and 0.5816; k_ij 0.0411 gives 0.5886 and was
    // right). Beside the first, the Gibbs flash labelled the denser phase,
    // of 0.945 methane, the vapour (V 0.3356 answered).
    {&kC1Co2, false, 0.95, 196.5, 4920.0, 0.3356},
    {&kC1Nc10, true, 0.9, 330.0, 38000.0, 0.5740},
    // A narrow split whose methane-rich phase is the denser in moles and
    // the lighter by mass: exchanged on molar density alone it was answered
    // as the liquid (V 0.4791 for 0.5209).
    {&kC1Nc10, true, 0.9, 330.0, 39500.0, 0.4791},
    // The denser phase, of less methane, answered as the vapour (V 0.6849).
    {&kC1Co2, true, 0.95, 196.25, 4890.0, 0.3151},
    // Splits beside a critical point whose vapour fraction moves by
    // hundreds to a thousand per unit of ln K: well within the test (7e-6,
    // 5e-6 and 4e-7 apart in ln f), their vapour fractions 0.0027, 0.0029
    // and 0.0036 off (V 0.6010, 0.1263 and 0.6309).
    {&kCo2C3Crit, false, 0.995, 303.5, 7240.0, 0.5984},
    {&kCo2C3Crit, true, 0.96, 303.0, 7000.0, 0.1233},
    {&kN2C1, true, 0.1, 185.5, 4800.0, 0.6345},
    // A split whose vapour fraction moves by hundreds per unit of ln K,
    // right only where the check settles every split it leaves uncertain
    // by more than 1e-3 in that fraction: with a limit of 0.1 it was 0.0025
    // off (V 0.4670).
    {&kC1Co2, true, 0.95, 196.0, 4875.0, 0.4670},
};

TEST_F(EnvelopeTopTest, SplitsAtEqualFugacitiesWithTheirAmounts) {
  for (const State& s : kStates) {
    const std::string at = s.s->name + (s.pr ? " PR z1 " : " SRK z1 ") + std::to_string(s.z1) + " T " +
                           std::to_string(s.t) + " P " + std::to_string(s.p);
    SCOPED_TRACE(at);
    open(s.s->name);
    const cubicpoint::Cubic eq = cubicpoint::binary(*s.s, s.pr);
    const double v = tievapour(eq, s.z1, s.t, s.p);
    ASSERT_GT(v, 0.0);
    ASSERT_LT(v, 1.0);
    const Vec z{s.z1, 1.0 - s.z1};

    const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, s.t, s.p, z), 1, s.pr ? 1 : 2);
    ASSERT_EQ(o.status, 0);
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    const double total = static_cast<double>(o.vap[0]) + o.liq[0];
    EXPECT_NEAR(o.vap[0] / total, v, 1e-4);
    Vec y(2), x(2);
    for (std::size_t i = 0; i < 2; ++i) {
      y[i] = o.vap[10 + i] / o.vap[0];
      x[i] = o.liq[10 + i] / o.liq[0];
      EXPECT_NEAR((o.vap[10 + i] + o.liq[10 + i]) / total, z[i], 1e-6) << i;
    }
    EXPECT_LT(eq.lnfgap(x, y, s.t, s.p), 1e-4);

    vfltest::VfIn in;
    in.id = s.pr ? "FEEDPR" : "FEEDSRK", in.t = s.t, in.p = s.p, in.z = z;
    const vfltest::Vf f = vfltest::vflash(in);
    ASSERT_EQ(f.ierr, 0);
    EXPECT_NEAR(f.f[0], v, 1e-4);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(f.f[0] * f.c[0][i] + f.f[1] * f.c[1][i], z[i], 1e-6) << i;
    EXPECT_LT(eq.lnfgap(f.c[1], f.c[0], s.t, s.p), 1e-4);
  }
}

}  // namespace
