// Method data of the pair-parameter, corresponding-states, virial and
// dimerisation methods as the builder writes them from the published tables:
// layout, values against the tables, the kernels run on them, refusals, and
// the blocks read back from a written database through its method set.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "../simdb/dbfixture.h"
#include "datamgr/coremem.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/pairvirialdata.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/pairmethod.h"
#include "propmethods/virialpc.h"
#include "simdb/flashtol.h"

namespace {

const std::string kComponents = std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv";

// The description's components and the method data of its first method set.
dbbuild::DbDesc described(const std::string& method) {
  const std::string json = R"({"components": [{"id": "METHANE", "library": "C1"}, {"id": "PROPANE", "library": "C3"},
                               {"id": "WATER", "library": "H2O"}],
                               "method_sets": [{"name": "M", "state": 2, "codes": {"1": 101},
                                                "method_data": [{"records": [1], "method": )" +
                           method + "}]}]}";
  return dbbuild::parse_description(json, kComponents);
}

std::vector<double> reals(const std::string& method) {
  const dbbuild::DbDesc d = described(method);
  return dbbuild::pairvirial_method_data(d.methodsets[0].data[0].method, d.components, d.methodsdir).real.at(0);
}

}  // namespace

TEST(PairVirialData, DescriptionNamesTheMethod) {
  const dbbuild::DbDesc d = described(R"({"code": 123, "keys": ["C1"], "a": [1, 2], "b": [3]})");
  const dbbuild::PairVirialDesc& m = d.methodsets[0].data[0].method;
  EXPECT_EQ(m.code, 123);
  EXPECT_EQ(m.keys, std::vector<std::string>{"C1"});
  EXPECT_EQ(m.a, (std::vector<double>{1, 2}));
  EXPECT_EQ(d.methodsdir, std::string(MEVLON_SOURCE_DIR) + "/data/methods");
  EXPECT_THROW(described(R"({"keys": ["C1"]})"), std::runtime_error);
}

TEST(PairVirialData, StarlingParametersAndPairFactors) {
  // Starling (1973): methane A0 = 7520.29, propane gamma = 4.56182, water has no parameters; k(C1-C3) = 0.023.
  const dbbuild::DbDesc d = described(R"({"code": 110, "keys": ["C1", "C3", "H2O"]})");
  EXPECT_THROW(dbbuild::pairvirial_method_data(d.methodsets[0].data[0].method, d.components, d.methodsdir),
               std::invalid_argument);
  dbbuild::DbDesc two = described(R"({"code": 110, "keys": ["C1", "C3"]})");
  two.components.resize(2);
  const auto r = dbbuild::pairvirial_method_data(two.methodsets[0].data[0].method, two.components, two.methodsdir)
                     .real.at(0);
  ASSERT_EQ(r.size(), 1u + 3u * 22u);
  EXPECT_DOUBLE_EQ(r[0], 1.0 - 0.023);
  EXPECT_DOUBLE_EQ(r[1 + 2 * 1 + 0], 7520.29);                   // row A0, component 1
  EXPECT_DOUBLE_EQ(r[1 + 22 + 2 * 3 + 1], std::sqrt(4.56182));   // square root of propane's gamma
  EXPECT_DOUBLE_EQ(r[1 + 44 + 2 * 5 + 0], std::cbrt(2574.89));   // cube root of methane's a
  // The kernel on the stored blocks.
  const std::span<const double> all(r);
  const propmethods::PairData data{all.first(1), all.subspan(1, 22), all.subspan(23, 22), all.subspan(45, 22)};
  propmethods::PairOut out;
  const std::vector<int32_t> flags = {1, 1};
  propmethods::PAIRMETHOD(std::vector<double>{0.9, 0.1}, 2, 4, 1, 0, flags, 300.0, 5000.0, data, out);
  EXPECT_GT(out.z, 0.8);
  EXPECT_LT(out.z, 1.0);
}

TEST(PairVirialData, CorrespondingStatesBlocks) {
  simdb::FLASHTOLINIT();
  // 24 fluid constants, 40 + 50 start-table values, then the code's component data.
  for (auto [code, size] : {std::pair{211, 9}, std::pair{212, 18}, std::pair{213, 9}, std::pair{214, 15},
                            std::pair{203, 15}, std::pair{204, 3 * 3 + 2 * 3 + 1}}) {
    const auto r = reals("{\"code\": " + std::to_string(code) + R"(, "keys": ["C1", "C3", "H2O"]})");
    ASSERT_EQ(r.size(), 114u + static_cast<std::size_t>(size)) << code;
    EXPECT_DOUBLE_EQ(r[0], 0.1181193);  // Lee and Kesler (1975), simple fluid b1
    EXPECT_DOUBLE_EQ(r[23], 0.03754);   // reference fluid gamma
    std::array<double, 2> z{};
    propmethods::CsMixOut out;
    out.z = z;
    int32_t status = -1;
    const std::span<const double> all(r);
    propmethods::CSMIXMETHOD(3, 6, 0, 0, 4, 1, status, 2000.0, 400.0, std::vector<double>{0.8, 0.15, 0.05},
                             {all.first(24), all.subspan(24, 40), all.subspan(64, 50), all.subspan(114)}, code, out);
    EXPECT_EQ(status, 0) << code;
    EXPECT_GT(z[0], 0.8) << code;
    EXPECT_LT(z[0], 1.0) << code;
  }
  // Code 204: v = (0.2905 - 0.085 w) R Tc/Pc and eta = 0.25 last (methane: Tc 190.56 K, Pc 4599 kPa, w 0.011).
  const auto r = reals(R"({"code": 204, "keys": ["C1", "C3", "H2O"]})");
  EXPECT_NEAR(r[114], (0.2905 - 0.085 * 0.011) * 8.314471 * 190.56 / 4599.0, 1e-12);
  EXPECT_EQ(r.back(), 0.25);
}

TEST(PairVirialData, VirialBlocks) {
  // 115: eta packed (water 1.55 at the third own pair), then dipoles, Pc, radii and Tc (Hayden and O'Connell
  // 1975; ChemSep radii: water 0.615 angstrom).
  const auto h = reals(R"({"code": 115, "keys": ["C1", "C3", "H2O"]})");
  ASSERT_EQ(h.size(), 6u + 12u);
  EXPECT_EQ(h[5], 1.55);
  EXPECT_EQ(h[6 + 2], 1.85);
  EXPECT_EQ(h[6 + 6 + 2], 0.615);
  std::vector<double> lnphi(3), dl(3), parea(7 * 6 + 3), work(7 * 6 + 18);
  kvalfug::VirHocOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dl;
  kvalfug::TMVIRHOC(h, 1, 9, 3, 200.0, 420.0, std::vector<double>{0.5, 0.3, 0.2}, out, parea, work);
  EXPECT_EQ(out.status, 0);
  EXPECT_LT(out.z, 1.0);
  // 210: Vc, Tc, Pc, w, dipoles, eta (given).
  const auto v = reals(R"({"code": 210, "keys": ["C1", "C3", "H2O"], "eta": [0, 0, 1.7]})");
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(v[3], 190.56);
  EXPECT_EQ(v[14], 1.85);
  EXPECT_EQ(v[17], 1.7);
  std::vector<double> b(6), db(6), d2b(6);
  double z = 0, dz = 0;
  const std::span<const double> s(v);
  propmethods::VIRIALFV({s.subspan(0, 3), s.subspan(3, 3), s.subspan(6, 3), s.subspan(9, 3), s.subspan(12, 3),
                         s.subspan(15, 3)},
                        std::vector<double>{0.5, 0.3, 0.2}, 3, 200.0, 420.0, lnphi, dl, z, dz, b, db, d2b);
  EXPECT_LT(z, 1.0);
  // 123: A then B, one per pair.
  const auto a = reals(R"({"code": 123, "a": [-12.5, 0, 0, 0, 0, 0], "b": [3166, 0, 0, 0, 0, 0]})");
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[6], 3166.0);
  EXPECT_THROW(reals(R"({"code": 123, "a": [1], "b": [2]})"), std::invalid_argument);
  EXPECT_THROW(reals(R"({"code": 999, "keys": ["C1", "C3", "H2O"]})"), std::invalid_argument);
  EXPECT_THROW(reals(R"({"code": 115, "keys": ["C1", "XX", "H2O"]})"), std::invalid_argument);
}

namespace {

class PairVirialDb : public dbtest::DbTest {};

}  // namespace

TEST_F(PairVirialDb, WrittenBlocksReadBackThroughTheMethodSet) {
  // A database whose method set names the pair-parameter data for the vapour density (position 9) and the
  // corresponding-states data for the vapour enthalpy (position 7): the blocks read back hold the reals the
  // builder derived from the tables.
  const std::string json = R"({"name": "PVD", "components": [{"id": "METHANE", "library": "C1"},
                               {"id": "PROPANE", "library": "C3"}],
                               "method_sets": [{"name": "BWRS", "incomplete": true,
                                 "codes": {"1": 101, "7": 204, "9": 110},
                                 "method_data": [{"records": [9], "method": {"code": 110, "keys": ["C1", "C3"]}},
                                                 {"records": [7], "method": {"code": 204, "keys": ["C1", "C3"]}}]}]})";
  const dbbuild::DbDesc d = dbbuild::parse_description(json, kComponents);
  open(dbbuild::write_database(d, (dir / "db").string(), options()));
  int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  propmethods::THSETSELECT(d1, d2, d3, d4, 1);
  EXPECT_EQ(propmethods::methlist(9), 110);
  for (auto [index, slot] :
       {std::pair{0, &propmethods::METHODCODES.vapdens}, std::pair{1, &propmethods::METHODCODES.vapenth}}) {
    const auto expected =
        dbbuild::pairvirial_method_data(d.methodsets[0].data[static_cast<std::size_t>(index)].method, d.components,
                                        d.methodsdir)
            .real.at(0);
    ASSERT_NE(slot->key, 0);
    int32_t h = datamgr::ICMGTI(slot->length, 0);
    datamgr::SBWRD(h, slot->length, slot->key);
    ASSERT_EQ(datamgr::sbcount(datamgr::kSbReal, 1), static_cast<int32_t>(expected.size()));
    const int64_t r1 = datamgr::sbpos(datamgr::kSbReal, 1);
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(datamgr::dw(r1 + 1 + static_cast<int64_t>(k)), expected[k]) << k;
    }
    datamgr::CMFREI(h);
  }
}
