// T-P flashes under the sour-water sets: the answer's K-values of the sour
// species are those of the sour-water routine at the answer's own phases,
// not the cubic equation's whose data the method block carries in front of
// the sour-water data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../flashdrv/uflfixture.h"
#include "../isoflash/flfixture.h"
#include "../propmethods/builtdb.h"
#include "sourdb.h"
#include "dbbuild/sourwater.h"
#include "isoflash/tpflash.h"
#include "kvalfug/sourwater.h"
#include "kvalfug/swkval2.h"
#include "kvalfug/vllectl.h"
#include "propmethods/methsets.h"

namespace {

using Vec = std::vector<double>;

const std::string kDb = sourdb::rigorous_and_correlation();

constexpr double kT = 333.15, kP = 200.0;

// The K-values of the species (water, ammonia, carbon dioxide, hydrogen
// sulphide at positions 2 to 5) that the sour-water routine of set 1 (510)
// or set 2 (503) gives at the liquid x and the vapour y; -1 where it
// writes none.
Vec sourk(int32_t set, const Vec& x, const Vec& y) {
  Vec k(x.size(), -1.0), dk(x.size(), 0.0);
  if (set == 1) {
    kvalfug::SWKVAL(dbbuild::sourwater_data(), kT, kP, x, y, static_cast<int>(x.size()), 0,
                    std::vector<int32_t>{1, 2, 3, 4}, std::vector<int32_t>{2, 3, 4, 5}, k, dk, 1);
  } else {
    std::array<int32_t, 6> flags{};
    kvalfug::SWKVAL2(dbbuild::sourwater_corr_data(), flags, 1, kP, kT, x, y, k, dk, {3, 4, 5, 2}, 0);
  }
  return k;
}

// The T-P flash of f under the selected set on the equation-of-state
// route, the set's own K-values taken.
void flastp(fltest::Flash& f) {
  f.a.ieos = 1;
  f.a.kxopt = 1;
  f.a.gtol = 1e-10;
  isoflash::FLASTP(f.a);
}

class SourFlash : public builtdb::BuiltDbTest {};

// Water, ammonia, carbon dioxide and hydrogen sulphide 0.9/0.05/0.03/0.02,
// alone and with 2 % methane, at 333.15 K and 200 kPa: a vapour and a
// liquid, every component balanced, and the K-value of each species the
// sour-water routine's at the answer's liquid and vapour (under the
// rigorous routine ammonia's K lies below 5, where the cubic equation alone
// gives about 90).
TEST_F(SourFlash, SpeciesTakeTheSourWaterKValuesAtTheAnswer) {
  openbuilt(kDb, "sf");
  ASSERT_FALSE(HasFatalFailure());
  const Vec feeds[] = {{0.0, 0.9, 0.05, 0.03, 0.02}, {0.02, 0.882, 0.049, 0.0294, 0.0196}};
  for (int32_t set : {1, 2}) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    for (const Vec& z : feeds) {
      const std::string what = "set " + std::to_string(set) + " methane " + std::to_string(z[0]);
      fltest::Flash f(z, kT, kP);
      flastp(f);
      ASSERT_EQ(f.a.iffail, 0) << what;
      ASSERT_GT(f.a.fvapor, 0.0) << what;
      ASSERT_LT(f.a.fvapor, 1.0) << what;
      for (std::size_t i = 0; i < z.size(); ++i) {
        EXPECT_NEAR(f.a.fvapor * f.y[i] + f.a.fliqhc * f.x[i], z[i], 1e-9) << what << " " << i;
        EXPECT_NEAR(f.y[i], f.k[i] * f.x[i], 1e-6 * f.y[i]) << what << " " << i;
      }
      const Vec want = sourk(set, f.x, f.y);
      for (std::size_t i = 1; i < z.size(); ++i) {
        ASSERT_GT(want[i], 0.0) << what << " " << i;
        EXPECT_NEAR(f.k[i], want[i], 1e-6 * want[i]) << what << " " << i;
      }
      if (set == 1) {
        EXPECT_LT(f.k[2], 5.0) << what;
      }
      // The client's flash of the same feed answers the same K-values (its
      // products are single precision).
      const ufltest::Products r = ufltest::flash(ufltest::feed(1.0, kT, kP, z), 1, set);
      const int32_t status = r.status;
      const auto& kc = r.k;
      ASSERT_EQ(status, 0) << what;
      for (std::size_t i = 1; i < z.size(); ++i) EXPECT_NEAR(kc[i], f.k[i], 1e-4 * f.k[i]) << what << " " << i;
    }
  }
}

// Under the correlation set (503) the dispatcher takes the sour-water
// K-values alone only when every component is a species: with 2 % methane
// at 333.15 K and 200 kPa methane gets its K-value from the fugacity route
// (a gas barely soluble in water: K far above 1, so y is not x; the
// shortcut used to leave it at its start value 1), while a problem of the
// four species alone never runs the fugacity routines (the dispatcher's
// word that the fugacity route has been taken stays 0).
TEST_F(SourFlash, CorrelationAloneOnlyWhenEveryComponentIsASpecies) {
  const std::string speciesonly = sourdb::description("[" + sourdb::sourset("CORREL", 503) + "]", false);
  struct Case {
    std::string db;
    int32_t set;
    Vec z;
    bool fugacity;
  };
  const Case cases[] = {{kDb, 2, {0.02, 0.882, 0.049, 0.0294, 0.0196}, true},
                        {speciesonly, 1, {0.9, 0.05, 0.03, 0.02}, false}};
  for (const Case& c : cases) {
    openbuilt(c.db, "sfs" + std::to_string(c.z.size()));
    ASSERT_FALSE(HasFatalFailure());
    int32_t a = 0, b = 0, d = 0, e = 0;
    propmethods::THSETSELECT(a, b, d, e, c.set);
    fltest::Flash f(c.z, kT, kP);
    flastp(f);
    ASSERT_EQ(f.a.iffail, 0) << c.z.size();
    ASSERT_GT(f.a.fvapor, 0.0) << c.z.size();
    ASSERT_LT(f.a.fvapor, 1.0) << c.z.size();
    EXPECT_EQ(kvalfug::vllectl(1), c.fugacity ? 1 : 0) << c.z.size();
    if (c.fugacity) {
      EXPECT_GT(f.k[0], 100.0);
      EXPECT_GT(f.y[0], 100.0 * f.x[0]);
      EXPECT_NEAR(f.a.fvapor * f.y[0] + f.a.fliqhc * f.x[0], c.z[0], 1e-9);
    }
    PACLOS();
    opened = false;
  }
}

}  // namespace
