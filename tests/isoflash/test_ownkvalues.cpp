// T-P flashes under sets whose K-value entry takes K-values from other data
// than the cubic equation the stability branch evaluates: the amine method
// (511, its special liquid data behind the cubic data), an activity method
// with Henry's-law solutes and a cubic set whose per-component K
// correlation replaces some K-values. The answer's K-values are the set's
// own at the answer's phases, whatever the cubic would say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../kvalfug/aminedb.h"
#include "../propmethods/builtdb.h"
#include "flfixture.h"
#include "isoflash/gbeos.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "propmethods/methsets.h"

namespace {

using Vec = std::vector<double>;

// Components: water, carbon dioxide, hydrogen sulphide, the amine (n-octane
// stands in its slot: the route, not the chemistry, is under test),
// nitrogen, methane. Set 1: the amine method. Set 2: ideal K-values with
// nitrogen, methane and carbon dioxide as Henry's-law solutes in water.
// Set 3: Peng-Robinson whose K correlation (form 1, K = aux (c1 + c2 T)/P)
// gives n-octane K = 50 and methane K = 40 at 1000 kPa: under these
// K-values a methane / n-octane feed is all vapour, where the cubic splits
// it into a vapour and an n-octane liquid.
const std::string kDb = R"({
  "name": "OWNK",
  "components": [)" + aminedb::kComponents + R"(,
    {"id": "N2", "library": "N2"}, {"id": "METHANE", "library": "C1"}
  ],
  "method_sets": [)" + aminedb::kSet + R"(,
    {"name": "HENRY", "codes": {"1": 1, "18": 1},
     "method_data": [{"records": [18], "henry": {"solvent": "WATER",
       "solutes": {"N2": "N2", "METHANE": "CH4", "CO2": "CO2"}}}]},
    {"name": "PR-KCOR", "codes": {"1": 102}, "set_options": {"20": 1},
     "method_data": [{"records": [1, 2], "eos": "PR"}]}
  ],
  "correlations": [{"set": 1, "types": [1001], "library": true}, {"type": 1902, "set": 3, "entries": [
    {"component": "AMINE", "form": 1, "unit": "K", "aux": 1.0, "coefficients": [50000.0, 0.0]},
    {"component": "METHANE", "form": 1, "unit": "K", "aux": 1.0, "coefficients": [40000.0, 0.0]}]}]
})";

struct Case {
  int32_t set;
  Vec z;
  double t, p;
  const char* what;
};

const Case kCases[] = {
    {2, {0.90, 0.03, 0.0, 0.0, 0.04, 0.03}, 300.0, 500.0, "Henry's-law solutes"},
    {3, {0.0, 0.0, 0.0, 0.5, 0.0, 0.5}, 300.0, 1000.0, "correlation K, all vapour"},
    {3, {0.0, 0.05, 0.0, 0.45, 0.0, 0.5}, 300.0, 1000.0, "correlation K with carbon dioxide"},
};

// The amine set's liquid (water, carbon dioxide, hydrogen sulphide, the
// amine) at 320 K and 30 kPa, which splits into a vapour and a liquid.
const Case kAmineCase{1, {0.85, 0.05, 0.03, 0.07, 0.0, 0.0}, 320.0, 30.0, "amine method"};

class OwnKValues : public builtdb::BuiltDbTest {};

// The answer: status 0, every component balanced, and y = K x with K the
// K-value entry's at the answer's liquid and vapour (a one-phase answer
// has the feed as its phase, where the set's K-values must admit no
// split); or a failure status.
void checkanswer(const Case& c) {
  int32_t a = 0, b = 0, s = 0, d = 0;
  propmethods::THSETSELECT(a, b, s, d, c.set);
  fltest::Flash f(c.z, c.t, c.p);
  f.a.ieos = 1;
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  isoflash::FLASTP(f.a);
  if (f.a.iffail != 0) return;
  const auto n = c.z.size();
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_NEAR(f.a.fvapor * f.y[i] + f.a.fliqhc * f.x[i], c.z[i], 1e-9) << c.what << " " << i;
  Vec k(n, 0.0);
  double zv = 1.0, zl = 0.0;
  int32_t phasesel = 0, pkg = 0, status = 0;
  kvalfug::KCALC(static_cast<int32_t>(n), static_cast<int32_t>(n), f.y, f.x, k, c.t, c.p, zv, zl, phasesel, 0, 1,
                 pkg, 0, status);
  ASSERT_EQ(status, 0) << c.what;
  if (f.a.fvapor > 0.0 && f.a.fliqhc > 0.0) {
    for (std::size_t i = 0; i < n; ++i)
      if (c.z[i] > 0.0) {
        EXPECT_NEAR(f.y[i], k[i] * f.x[i], 1e-6 * f.y[i]) << c.what << " " << i;
      }
  } else {
    // One phase: the set's K-values there admit no split of the feed.
    const bool vapour = f.a.fvapor > 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      if (c.z[i] > 0.0) sum += vapour ? c.z[i] / k[i] : c.z[i] * k[i];
    EXPECT_LE(sum, 1.0) << c.what;
  }
}

TEST_F(OwnKValues, AnswerFollowsTheSetsOwnKValues) {
  openbuilt(kDb, "ownk");
  ASSERT_FALSE(HasFatalFailure());
  for (const Case& c : kCases) checkanswer(c);
}

// The amine set's flash runs in a child process: the process goes on
// and the answer meets the checks above.
TEST_F(OwnKValues, AmineSetFlashGoesOn) {
  builtdb::goes_on(builtdb::write(kDb, (dir / "ownk").string()), [] {
    checkanswer(kAmineCase);
    return !::testing::Test::HasFailure();
  });
}

// Which sets the stability branch's cubic may stand in for: none of these,
// the activity set because the cubic cannot evaluate it (1), the others
// because their K-value entry takes K-values from other data (2).
TEST_F(OwnKValues, CubicStandsInForNoneOfTheseSets) {
  openbuilt(kDb, "ownk");
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    int32_t set, check;
  } rows[] = {{1, 2}, {2, 1}, {3, 2}};
  for (const auto& r : rows) {
    int32_t a = 0, b = 0, s = 0, d = 0;
    propmethods::THSETSELECT(a, b, s, d, r.set);
    std::string why;
    EXPECT_EQ(isoflash::GBKVALCHECK(6, 6, why), r.check) << "set " << r.set << ": " << why;
  }
}

}  // namespace
