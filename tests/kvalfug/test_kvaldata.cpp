// The amine, Henry's-law and 10-psia K-value methods from a database the
// builder writes: the stored data read at the dispatcher's bases give the
// K-values of the kernels, and the Henry's constants of gases in water
// agree with their published values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "../simdb/dbfixture.h"
#include "aminedb.h"
#include "datamgr/workarray.h"
#include "dbbuild/kvaldata.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/kcorrel.h"
#include "kvalfug/khenry.h"
#include "kvalfug/spliq.h"
#include "kvalfug/swlayout.h"
#include "mevlon511.h"
#include "propmethods/mdload.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcache.h"

namespace {

// Octane stands in the amine slot: the route, not the chemistry, is under
// test here (test_amine.cpp checks the model).
const std::string kDb = R"({
  "name": "KVDATA",
  "components": [)" + aminedb::kComponents + R"(,
    {"id": "N2", "library": "N2"}, {"id": "METHANE", "library": "C1"}
  ],
  "correlations": [{"set": 1, "types": [1001], "library": true}],
  "method_sets": [)" + aminedb::kSet + R"(,
    {"name": "K10", "codes": {"1": 105},
     "method_data": [{"records": [1], "k10psi": {"types": {"WATER": 12, "CO2": 3, "METHANE": 1}, "shape": {"WATER": 0.344}}}]},
    {"name": "HENRY", "codes": {"1": 1, "18": 1},
     "method_data": [{"records": [18], "henry": {"solvent": "WATER",
       "solutes": {"N2": "N2", "METHANE": "CH4", "CO2": "CO2"}}}]}
  ]
})";

const std::string kComponents = std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv";

class KValueData : public dbtest::DbTest {
 protected:
  // Opened through the library's open, which lays out the work vectors.
  void SetUp() override {
    dbtest::DbTest::SetUp();
    const std::string db =
        dbbuild::write_database(dbbuild::parse_description(kDb, kComponents), (dir / "db").string(), options());
    builtdb::open(db);
  }
  void TearDown() override {
    PACLOS();
    dbtest::DbTest::TearDown();
  }
  static void select(int32_t s) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, s);
  }
  static std::vector<double> vapour_pressures(double T, std::vector<double>& dps) {
    propmethods::PROPREFRESH(1, T, 100.0);
    std::vector<double> ps(6);
    dps.assign(6, 0.0);
    for (int i = 1; i <= 6; ++i) {
      ps[i - 1] = propmethods::thvec(propmethods::kThVapPres, i);
      dps[i - 1] = propmethods::thvec(propmethods::kThVapPresDT, i);
    }
    return ps;
  }
};

TEST_F(KValueData, AmineMethodFromTheStoredData) {
  select(1);
  propmethods::KMDLOAD(1);
  auto& md = propmethods::METHODDATA;
  // The dispatcher's base shift past the equation-of-state data of 6 components.
  md.idatabase += kvalfug::swintshift(6);
  md.rdatabase += kvalfug::swrealshift(6);
  EXPECT_EQ(datamgr::iw(int64_t{md.idatabase} + 1), 6);  // check word NCV
  const std::vector<double> x{0.85, 0.04, 0.01, 0.10, 0.0, 0.0};
  std::vector<double> K(6, -1.0), dK(6, -1.0);
  double hex = 0.0;
  kvalfug::SPLIQCALL(6, 320.0, 200.0, x, K, dK, 1, 2, hex);

  std::vector<int32_t> ints(kvalfug::spliqintwords(1));
  std::vector<double> reals(kvalfug::spliqrealwords(1, 6));
  for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = datamgr::iw(int64_t{md.idatabase} + 1 + static_cast<int64_t>(k));
  for (std::size_t k = 0; k < reals.size(); ++k) reals[k] = datamgr::dw(int64_t{md.rdatabase} + 1 + static_cast<int64_t>(k));
  const kvalfug::SpliqData d = kvalfug::spliqread(ints, reals, 6);
  EXPECT_EQ(std::vector({d.water, d.co2, d.h2s, d.pos[0]}), std::vector({1, 2, 3, 4}));
  EXPECT_NEAR(d.mw[0], 0.018015, 1e-4);
  std::vector<double> dps;
  const std::vector<double> ps = vapour_pressures(320.0, dps);
  std::vector<double> K2(6, -1.0), dK2(6, -1.0);
  kvalfug::SpliqHeats h;
  kvalfug::SPLIQMETH(2, 200.0, ps, dps, 320.0, x, K2, dK2, d, h);
  EXPECT_EQ(K, K2);
  EXPECT_EQ(dK, dK2);
  EXPECT_DOUBLE_EQ(hex, -(h.o4 + h.o5) / (1.8 * 320.0));
  EXPECT_EQ(K[4], -1.0);  // nitrogen is not the model's
  EXPECT_NEAR(K[0], ps[0] / 200.0, 1e-15);
  // An amine position beyond the problem's components: nothing is written.
  std::vector<double> K3(4, -1.0), dK3(4, -1.0);
  kvalfug::SPLIQCALL(3, 320.0, 200.0, std::vector<double>{0.85, 0.05, 0.1}, K3, dK3, 1, 2, hex);
  EXPECT_EQ(K3, std::vector<double>(4, -1.0));
  EXPECT_EQ(hex, 0.0);
}

TEST_F(KValueData, TenPsiaMethodFromTheStoredData) {
  select(2);
  propmethods::KMDLOAD(1);
  std::vector<double> K(6), dK(6);
  kvalfug::K10PSI(6, 300.0, 200.0, K, dK);
  // Methane (type 1) and carbon dioxide (type 3) from their rows; water
  // (type 12, below its boiling point) from the vapour-pressure form on its
  // stored critical constants.
  std::vector<double> Kr(6), dKr(6);
  kvalfug::K10PSIK(std::vector<int32_t>{0, 3, 0, 0, 0, 1}, std::vector<double>(24, 0.0), 300.0, 200.0, Kr, dKr);
  EXPECT_EQ(K[5], Kr[5]);
  EXPECT_EQ(K[1], Kr[1]);
  EXPECT_GT(K[0], 0.0);
  EXPECT_LT(K[0], K[2]);  // water below hydrogen sulphide
}

// Henry's constants of nitrogen, methane and carbon dioxide in water at 25
// and 50 C against Sander's recommended solubilities (kvaldata.cpp), on the
// mole-fraction basis with 55.34 kmol of water per m3.
TEST_F(KValueData, HenrysConstantsOfGasesInWater) {
  select(3);
  const std::vector<double> x{0.99, 0.002, 0.0, 0.0, 0.004, 0.004};
  struct Gas {
    int pos;
    double hcp, slope;
  };
  for (double T : {298.15, 323.15}) {
    std::vector<double> K(6, -1.0), dK(6, -1.0), lnl(6, 7.0), lnv(6, 7.0);
    kvalfug::KHENRY(6, 6, T, 100.0, x, K, dK, 1, lnl, lnv, 1, 1, 100.0);
    for (const Gas g : {Gas{5, 6.4e-6, 1600.0}, Gas{6, 1.4e-5, 1600.0}, Gas{2, 3.3e-4, 2400.0}}) {
      const double H = 997.05 / 0.018015 / g.hcp / 1000.0 * std::exp(-g.slope * (1.0 / T - 1.0 / 298.15));
      EXPECT_NEAR(K[g.pos - 1] * 100.0, H, 1e-9 * H) << g.pos << " " << T;
      EXPECT_NEAR(dK[g.pos - 1], K[g.pos - 1] * g.slope / (T * T), 1e-9 * dK[g.pos - 1]);
      EXPECT_DOUBLE_EQ(lnl[g.pos - 1], std::log(100.0));
      EXPECT_DOUBLE_EQ(lnv[g.pos - 1], std::log(100.0));
    }
    EXPECT_EQ(K[0], -1.0);  // solvents keep the K method's values
    EXPECT_EQ(lnl[0], 7.0);
  }
  // Published mole-fraction Henry's constants at 25 C (kPa): nitrogen 8.7e6,
  // carbon dioxide 1.68e5 (55.34 kmol/m3 over Sander's Hcp), within 1 %.
  std::vector<double> K(6, -1.0), dK(6, 0.0), lnl(6), lnv(6);
  kvalfug::KHENRY(6, 6, 298.15, 100.0, x, K, dK, 0, lnl, lnv, 0, 0, 100.0);
  EXPECT_NEAR(K[4] * 100.0, 8.65e6, 0.01 * 8.65e6);
  EXPECT_NEAR(K[1] * 100.0, 1.677e5, 0.01 * 1.677e5);
  EXPECT_EQ(dK[4], 0.0);  // d = 0 leaves the derivatives
  // With the Poynting and reference digits and a K sub-option the solutes'
  // activity-route terms become 0 (the vectors are kept around the check).
  const kvalfug::FlActVecs saved = kvalfug::FLACTVECS;
  auto& a = kvalfug::FLACTVECS;
  a.lnpoy.assign(6, 7.0);
  a.lnphiref.assign(6, 7.0);
  a.aclng.assign(6, 7.0);
  propmethods::METHODCODES.activity.option = 11;
  propmethods::METHODCODES.kvalue.option = 1;
  kvalfug::KHENRY(4, 6, 298.15, 100.0, x, K, dK, 0, lnl, lnv, 0, 0, 100.0);
  EXPECT_EQ(a.lnpoy, (std::vector<double>{7, 0, 7, 7, 7, 7}));  // solutes within the first 4 only
  EXPECT_EQ(a.lnphiref, (std::vector<double>{7, 0, 7, 7, 7, 7}));
  EXPECT_EQ(a.aclng, (std::vector<double>{7, 0, 7, 7, 0, 0}));
  kvalfug::FLACTVECS = saved;
  select(3);
  // A liquid without solvent leaves everything as it was.
  std::vector<double> K2(6, -1.0);
  kvalfug::KHENRY(6, 6, 298.15, 100.0, std::vector<double>{0, 0.5, 0, 0, 0.5, 0}, K2, dK, 1, lnl, lnv, 0, 0, 100.0);
  EXPECT_EQ(K2, std::vector<double>(6, -1.0));
}

// Mixed solvents: the log-mean by the solvent fractions, and a solute
// without pair coefficients takes its own vapour pressure.
TEST(Henry, MixedSolventsAndRaoultFallback) {
  const std::vector<int32_t> flags{0, 0, 1, 1}, keys{30001, 30002};
  const std::vector<double> coef{10.0, -1000.0, 0.5, 0.0, 12.0, 0.0, 0.0, 0.001};
  const std::vector<double> x{0.3, 0.5, 0.1, 0.1}, ps{1, 2, 3, 40.0}, dps{0, 0, 0, 2.0};
  std::vector<double> K(4, -1.0), dK(4, -1.0);
  const double T = 350.0, P = 200.0;
  ASSERT_TRUE(kvalfug::HENRYK(4, T, P, K, dK, 1, x, flags, keys, coef, ps, dps));
  const double l1 = 10.0 - 1000.0 / T + 0.5 * std::log(T), l2 = 12.0 + 0.001 * P;
  EXPECT_NEAR(K[2], std::exp(0.375 * l1 + 0.625 * l2) / P, 1e-12 * K[2]);
  EXPECT_NEAR(dK[2], 0.375 * (0.5 + 1000.0 / T) / T * K[2], 1e-12 * std::abs(dK[2]));
  EXPECT_DOUBLE_EQ(K[3], 40.0 / P);
  EXPECT_DOUBLE_EQ(dK[3], 2.0 / P);
  EXPECT_EQ(K[0], -1.0);
}

}  // namespace
