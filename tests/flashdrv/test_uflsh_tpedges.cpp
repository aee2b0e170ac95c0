// Isothermal flashes at the edges of the K/R scheme of the general flash:
// a pure fluid just below its critical point where the equation has one
// real root (both "phases" land on it with K = 1), and a gas under the
// corresponding-states method whose incipient liquid has no root on the
// liquid branch. Each must answer its one phase; the answers are checked by
// the cubic written out here and by tangent-plane distances on the set's
// own fugacity coefficients.
#include <gtest/gtest.h>

#include <cmath>

#include "propmethods/thsethead.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;
using eostest::json;

constexpr double kR = 8.314462618;

// A set of the seven K-value and property records on one method code.
json set(const std::string& name, int code, const json& data) {
  json codes = json::object();
  for (const char* r : {"1", "6", "7", "8", "9", "10", "11"}) codes[r] = code;
  json d = data;
  d["records"] = {1, 6, 7, 8, 9, 10, 11};
  return {{"name", name}, {"codes", codes}, {"options", {{"10", 3}, {"11", 3}}}, {"method_data", json::array({d})}};
}

// Propane (set 1, Soave-Redlich-Kwong) and methane/propane/n-butane (set 2,
// corresponding states), each with a stream.
std::string database(const std::filesystem::path& dir) {
  json comps = json::array();
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}});
  json sets = json::array({set("SRK", 101, {{"eos", "SRK"}, {"kij", "library"}}),
                           set("LKP", 204, {{"method", {{"code", 204}, {"keys", {"C1", "C3", "NC4"}}}}})});
  json streams = json::array();
  for (int s = 1; s <= 2; ++s)
    streams.push_back({{"id", "S" + std::to_string(s)}, {"method_set", s}, {"temperature", 300.0},
                       {"pressure", 1000.0}, {"flow", 1.0}, {"composition", {{"C1", 0.6}, {"C3", 0.25}, {"NC4", 0.15}}}});
  json corr = json::array();
  for (int s = 1; s <= 2; ++s)
    corr.push_back({{"set", s}, {"types", {110, 211, 903, 1001, 1231}}, {"library", true}});
  const json d{{"name", "TPEDGES"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr},
               {"cases", json::array({{{"streams", streams}}})}};
  return builtdb::write(d.dump(), (dir / "tpedges").string());
}

class TpEdgesTest : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::string db;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("tpedges");
    db = database(dir);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  void SetUp() override { builtdb::open(db); }
  void TearDown() override { PACLOS(); }
};

// Propane under Soave-Redlich-Kwong (Tc 369.83 K, Pc 4248 kPa, omega
// 0.152) just below its critical temperature, where the cubic
// Z^3 - Z^2 + (A - B - B^2) Z - A B = 0 has a single real root (negative
// discriminant) above the critical compressibility 1/3: one fluid on the
// vapour side, below the vapour pressure (about 4225 kPa). The scheme used
// to stop on its half-and-half start.
TEST_F(TpEdgesTest, PurePropaneWithOneRealRootIsOneVapour) {
  const double tc = 369.83, pc = 4248.0, w = 0.152;
  for (const double p : {4150.0, 4200.0}) {
    const double t = 369.5;
    SCOPED_TRACE("P=" + std::to_string(p));
    const double m = 0.480 + 1.574 * w - 0.176 * w * w, al = std::pow(1.0 + m * (1.0 - std::sqrt(t / tc)), 2);
    const double a = 0.42748 * kR * kR * tc * tc / pc * al, b = 0.08664 * kR * tc / pc;
    const double A = a * p / (kR * kR * t * t), B = b * p / (kR * t);
    const double c2 = -1.0, c1 = A - B - B * B, c0 = -A * B;
    // Discriminant of Z^3 + c2 Z^2 + c1 Z + c0.
    const double disc = 18 * c2 * c1 * c0 - 4 * c2 * c2 * c2 * c0 + c2 * c2 * c1 * c1 - 4 * c1 * c1 * c1 - 27 * c0 * c0;
    ASSERT_LT(disc, 0.0);
    // The lone root by Newton from the ideal gas; it stays above 1/3.
    double z = 1.0;
    for (int i = 0; i < 100; ++i) z -= (((z + c2) * z + c1) * z + c0) / ((3 * z + 2 * c2) * z + c1);
    ASSERT_GT(z, 1.0 / 3.0);

    VfIn in;
    in.id = "S1";
    in.z = {0.0, 1.0, 0.0};
    in.t = t;
    in.p = p;
    const Vf o = vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_EQ(o.f[0], 1.0);
    EXPECT_EQ(o.f[1], 0.0);
    EXPECT_NEAR(o.c[0][1], 1.0, 1e-12);
  }
}

// Methane/propane/n-butane 0.6/0.25/0.15 at 300 kPa under corresponding
// states: far above its dew point, a gas. The scheme's incipient liquid has
// no root on the liquid branch, which used to fail the flash. The vapour
// answer is checked on the set's own ln phi: the tangent-plane distance of
// a trial liquid of pure n-butane (the heaviest component, whose liquid
// root exists) from the vapour feed, ln phi_L(nC4) - ln z_nC4 - ln phi_nC4(z),
// is positive.
TEST_F(TpEdgesTest, GasWhoseIncipientLiquidHasNoRootIsAVapour) {
  const Vec z{0.6, 0.25, 0.15};
  for (const double t : {350.0, 360.0, 370.0, 380.0}) {
    SCOPED_TRACE("T=" + std::to_string(t));
    VfIn in;
    in.id = "S2";
    in.z = z;
    in.t = t;
    in.p = 300.0;
    const Vf o = vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_EQ(o.f[0], 1.0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(o.c[0][i], z[i], 1e-6) << i;  // single-precision stream vectors
    int32_t e = 0, f = 0, g = 0, h = 0;
    propmethods::THSETSELECT(e, f, g, h, 2);
    const Vec fz = ufltest::lnphi(true, z, t, 300.0), fw = ufltest::lnphi(false, {0.0, 0.0, 1.0}, t, 300.0);
    EXPECT_GT(fw[2] - std::log(z[2]) - fz[2], 0.0);
  }
}

}  // namespace
