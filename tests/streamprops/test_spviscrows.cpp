// The viscosity index by rows of its table, written out here with the
// constants of its quadratics in log10 V100 (and, from 70 mm2/s at 100 C,
// the published direct quadratics in V100): one oil per row halfway
// between L and H (index 50) and one above H (the exponential branch with
// the published constant 0.00715); an N above 25 is unavailable. The V50
// value of oils just above and just below 0.15 mm2/s at 50 C, and the
// viscosity-temperature relation above its cap of 4.45 in ln ln.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "refinery.h"
#include "streamprops/spblend.h"
#include "streamprops/spvisc.h"

namespace {

using streamprops::SPVIPROC;
constexpr double kMiss = -1.5e35;

// log10 of L and H of an oil of v100 (mm2/s) at 100 C.
struct Lh {
  double logl, logh;
};
Lh lh(double v100) {
  if (v100 >= 70.0)
    return {std::log10(0.8353 * v100 * v100 + 14.67 * v100 - 216.0),
            std::log10(0.1684 * v100 * v100 + 11.85 * v100 - 97.0)};
  const double bounds[10] = {3.9, 4.6, 4.9, 6.2, 6.7, 7.1, 9.5, 22.0, 45.0, 70.0};
  const double rows[10][6] = {{0.2356, 1.387, 0.3652, 0.2413, 1.443, 0.4465},
                              {0.5081, 1.0296, 0.4874, 3.142, -1.9648, 1.4465},
                              {0.5919, 0.9097, 0.53, 0.6011, 1.3792, 0.3472},
                              {-1.0723, 3.1923, -0.2527, -2.1553, 5.1867, -0.9678},
                              {1.9907, -1.6567, 1.6665, 4.1335, -4.7913, 2.9903},
                              {-3.4882, 7.4051, -2.0805, -0.7658, 3.3298, -0.3751},
                              {-0.4664, 2.3619, 0.0227, -0.7105, 3.0944, -0.215},
                              {0.0867, 1.27, 0.5618, 0.148, 1.3967, 0.6251},
                              {0.0526, 1.3505, 0.5156, 0.0836, 1.5678, 0.5121},
                              {0.1104, 1.1762, 0.6466, 0.0387, 1.7278, 0.3708}};
  int k = 0;
  while (k < 10 && bounds[k] <= v100) ++k;
  const double* r = rows[k];
  const double y = std::log10(v100);
  return {(r[3] * y + r[4]) * y + r[5], (r[0] * y + r[1]) * y + r[2]};
}

TEST(SpViscIndexRows, OneOilPerRow) {
  // A V100 inside each row 1 to 10, one of more than 70 mm2/s, and each
  // bound (the row above it) with a value just below it (the row below).
  std::vector<double> oils{3.0, 4.2, 4.75, 5.5, 6.5, 6.9, 8.0, 15.0, 30.0, 55.0, 120.0};
  for (double bound : {3.9, 4.6, 4.9, 6.2, 6.7, 7.1, 9.5, 22.0, 45.0, 70.0}) {
    oils.push_back(bound);
    oils.push_back(bound * (1.0 - 1e-9));
  }
  for (double v100 : oils) {
    SCOPED_TRACE(v100);
    const Lh r = lh(v100);
    const double l = std::pow(10.0, r.logl), h = std::pow(10.0, r.logh), y = std::log10(v100);
    ASSERT_GT(l, h);
    // Halfway between L and H: index 50; at H 100, at L 0.
    EXPECT_NEAR(SPVIPROC(0.5 * (l + h), v100), 50.0, 1e-9);
    EXPECT_NEAR(SPVIPROC(h * (1.0 + 1e-12), v100), 100.0, 1e-6);
    EXPECT_NEAR(SPVIPROC(l, v100), 0.0, 1e-9);
    // Above H: N = (log H - log V40) / log V100 = 0.5.
    EXPECT_NEAR(SPVIPROC(h / std::pow(10.0, 0.5 * y), v100), (std::pow(10.0, 0.5) - 1.0) / 0.00715 + 100.0, 1e-7);
    // N of 24.5 still gives an index, 25.5 none.
    EXPECT_GT(SPVIPROC(h / std::pow(10.0, 24.5 * y), v100), 1e20);
    EXPECT_EQ(SPVIPROC(h / std::pow(10.0, 25.5 * y), v100), kMiss);
  }
}

// ln ln(v + 0.7) above 4.45 is held at 4.45: z = exp(exp(4.45)) - 0.7,
// far above 1e10, whose correction exp(-30) vanishes beside it.
TEST(SpViscD341Cap, LnLnAboveTheCap) {
  const double z = std::exp(std::exp(4.45)) - 0.7;
  const struct {
    double a, b, t;
  } cases[] = {{4.45, 0.0, 300.0}, {4.6, 0.0, 300.0}, {1.0, 0.6, 400.0}};  // 1 + 0.6 ln 400 = 4.59
  for (const auto& c : cases) {
    double v = -1.0;
    streamprops::SPVISCD341(c.a, c.b, c.t, v, 373);
    EXPECT_NEAR(v, z - std::exp(-30.0), 1e-12 * z) << c.a << " " << c.b;
  }
}

// Two oils of constant viscosity (B = 0) just above and just below 0.15
// mm2/s: with the published low-viscosity term the relation gives v =
// z - exp(c(z)), z = exp(exp(A)) - 0.7; A is found here for the wanted v.
double lnlnfor(double v) {
  const auto visc = [](double z) {
    const double c = -0.7487 - 3.295 * z + 0.6119 * z * z - 0.3193 * z * z * z;
    return z - std::exp(c);
  };
  double lo = v, hi = v + 1.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (visc(mid) < v ? lo : hi) = mid;
  }
  return std::log(std::log(0.5 * (lo + hi) + 0.7));
}

class SpV50 : public builtdb::BuiltDbTest {
 protected:
  static constexpr double kV[2] = {0.15 * 1.001, 0.15 * 0.999};
  void SetUp() override {
    BuiltDbTest::SetUp();
    using refinery::json;
    json comps = json::array();
    for (int i = 0; i < 2; ++i)
      comps.push_back({{"id", "Q" + std::to_string(i + 1)}, {"mw", 30.0}, {"sg", 0.35}, {"tb", 185.0},
                       {"tc", 305.0}, {"pc", 4800.0}, {"omega", 0.1}});
    json kvis = refinery::prop(1, 373, 3, {lnlnfor(kV[0]), lnlnfor(kV[1])});
    kvis["second"] = {0.0, 0.0};
    json props = json::array({kvis, refinery::prop(35, 378, 3)});
    const json set{{"name", "LIGHT"}, {"codes", {{"8", 301}}}, {"special_properties", props}};
    const json d{{"name", "LIGHT"}, {"components", comps}, {"method_sets", json::array({set})}};
    openbuilt(d.dump(), "light");
    int32_t a = 0, b = 0, c = 0, e = 0;
    propmethods::THSETSELECT(a, b, c, e, 1);
  }
};

TEST_F(SpV50, JustAboveAndBelowTheLimit) {
  for (int i = 0; i < 2; ++i) {
    std::vector<double> x{0.0, 0.0};
    x[static_cast<std::size_t>(i)] = 1.0;
    double value = 0.0;
    streamprops::SPROPGEN(35, x, 2, value, 0.0);
    if (kV[i] > 0.15) {
      EXPECT_NEAR(value, 33.5 * std::log10(std::log10(kV[i] + 0.85)) + 19.2, 1e-6) << kV[i];
    } else {
      EXPECT_EQ(value, kMiss) << kV[i];
    }
  }
}

}  // namespace
