// TMCUBIC against independent values of Z, ln phi, hR/RT and sR/R for two
// binaries under the Soave-Redlich-Kwong and Peng-Robinson equations
// (data/cubic_phase_props.csv, inputs from data/cubic_systems.json; see
// data/README.md for their source).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "cubicref.h"
#include "eoscase.h"

namespace {

using kvtest::EosCase;
using kvtest::EosStore;

using cubicref::Row;

// The inputs of cubic_systems.json.
EosCase system_case(const std::string& system, const std::string& eos) {
  const kvtest::Cubic& c = eos == "SRK" ? kvtest::kSRK : kvtest::kPR;
  if (system == "C2-NC7") return {c, {305.32, 540.2}, {4872.0, 2740.0}, {0.099, 0.35}, 0.01};
  return {c, {304.12, 369.83}, {7374.0, 4248.0}, {0.225, 0.152}, 0.13};
}

double rel(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

}  // namespace

TEST(CubicReference, EveryRowToOneInTenToTheTen) {
  const std::vector<Row> rows = cubicref::rows();
  ASSERT_EQ(rows.size(), 288u);
  int three_roots = 0;
  for (const Row& r : rows) {
    const EosCase c = system_case(r.system, r.eos);
    EosStore s(2);
    // Pseudo roots off: the reference holds the roots of the cubic.
    c.run(r.t, r.p, r.x, r.root == 'V' ? 1 : 2, 2, s, 1);
    SCOPED_TRACE(r.system + " " + r.eos + " T=" + std::to_string(r.t) + " P=" + std::to_string(r.p) + " " + r.root);
    EXPECT_EQ(c.last_flag, 1);
    EXPECT_LT(rel(s.out.z, r.z), 1e-10);
    for (int i = 0; i < 2; ++i) EXPECT_LT(rel(s.out.lnphi[i], r.lnphi[i]), 1e-10) << i;
    EXPECT_LT(rel(s.out.hr, r.hr), 1e-10);
    EXPECT_LT(rel(s.out.sr - std::log(101.325 / r.p), r.sr), 1e-10);
    three_roots += r.nroots == 3;
  }
  EXPECT_GT(three_roots, 20);  // both roots of the two-phase states are covered
}
