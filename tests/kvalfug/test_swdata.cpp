// Stored sour-water method data: the layout written and read back, and a
// database from the builder whose method sets carry both sour-water
// methods, selected and read at the dispatcher's base shift, giving the same
// K-values as the data themselves.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "../simdb/dbfixture.h"
#include "sourdb.h"
#include "datamgr/coremem.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "dbbuild/sourwater.h"
#include "kvalfug/swlayout.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"

namespace {

using datamgr::dw;
using datamgr::iw;

// Compares with exact equality, since both sides hold values that were only copied, not computed.
// A braced list deduces one element type, so each vector gathers fields of the same type. EXPECT
// lets the later groups report even after an earlier one differs.
void expect_same(const kvalfug::SwData& a, const kvalfug::SwData& b) {
  EXPECT_EQ(a.n, b.n);
  EXPECT_EQ(std::vector({a.a, a.b, a.c, a.X, a.Y, a.Q, a.v, a.bp, a.cp, a.omega, a.V0, a.E1, a.E2, a.W, a.K1, a.K0}),
            std::vector({b.a, b.b, b.c, b.X, b.Y, b.Q, b.v, b.bp, b.cp, b.omega, b.V0, b.E1, b.E2, b.W, b.K1, b.K0}));
  EXPECT_EQ(std::vector({a.z, a.u, a.w}), std::vector({b.z, b.u, b.w}));
  EXPECT_EQ(std::vector({a.V0o, a.E3, a.E4}), std::vector({b.V0o, b.E3, b.E4}));
  EXPECT_EQ(std::vector({a.rA, a.rB, a.rC, a.rD, a.rE}), std::vector({b.rA, b.rB, b.rC, b.rD, b.rE}));
}

TEST(SourWaterData, LayoutWrittenAndReadBack) {
  kvalfug::SwData d = dbbuild::sourwater_data();
  // Make every value distinct so that a misplaced vector shows.
  double v = 1.0;
  // v runs on through all four loops, so no number occurs in two fields and two exchanged arrays
  // cannot compare equal.
  for (auto* vec : {&d.a, &d.b, &d.c, &d.X, &d.Y, &d.Q, &d.v, &d.bp, &d.cp, &d.omega, &d.V0, &d.E1, &d.E2, &d.W,
                    &d.K1, &d.K0}) {
    for (double& x : *vec) x = v++;
  }
  for (auto* arr : {&d.rA, &d.rB, &d.rC, &d.rD, &d.rE}) {
    for (double& x : *arr) x = v++;
  }
  for (auto* arr : {&d.z, &d.u, &d.w}) {
    for (double& x : *arr) x = v++;
  }
  for (auto* arr : {&d.V0o, &d.E3, &d.E4}) {
    for (double& x : *arr) x = v++;
  }
  std::vector<int32_t> ints;
  std::vector<double> reals;
  // Positions come first, slot order second. The two lists share no number, so the checks of
  // ints[1] and ints[21] would show them exchanged.
  kvalfug::swdatawrite(d, std::vector<int32_t>{5, 6, 7, 8}, std::vector<int32_t>{4, 3, 2, 1}, ints, reals);
  EXPECT_EQ(ints.size(), 25u);
  // 120 + 156 + 128 = 404 reals.
  EXPECT_EQ(reals.size(), static_cast<std::size_t>(15 * 8 + 156 + 2 * 64));
  EXPECT_EQ(ints[0], 4);
  EXPECT_EQ(ints[1], 5);
  EXPECT_EQ(ints[21], 4);                   // word 22: the slot of water
  EXPECT_EQ(reals[8], d.b[0]);             // section R1 from element S + 1
  EXPECT_EQ(reals[15 * 8 + 66], d.rA[0]);  // the reaction block
  expect_same(kvalfug::swdataread(ints, reals), d);

  ints[0] = 3;
  EXPECT_THROW(kvalfug::swdataread(ints, reals), std::invalid_argument);
  // The count is put back so that the second refusal can come only from the real array, now 403
  // words instead of 404.
  ints[0] = 4;
  reals.pop_back();
  EXPECT_THROW(kvalfug::swdataread(ints, reals), std::invalid_argument);

  const kvalfug::SwCorrData c = dbbuild::sourwater_corr_data();
  const kvalfug::SwCorrData back = kvalfug::swcorrread(kvalfug::swcorrwrite(c));
  EXPECT_EQ(std::vector({back.D, back.M, back.B, back.Vn, back.Tc, back.Vmax}),
            std::vector({c.D, c.M, c.B, c.Vn, c.Tc, c.Vmax}));
}

const std::string kComponents = std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv";

// Sets are selected by their place in this list: 1 is method 510, 2 is method 503. The reopen test
// below edits this text by searching for the two names and the two codes, so those strings must
// stay and must not turn up elsewhere in it.
const std::string kSourDb = sourdb::description(R"([
    {"name": "RIGOROUS", "codes": {"1": 510},
     "method_data": [{"records": [1], "sour_water": {"method": 510, "species": ["WATER", "AMMONIA", "CO2", "H2S"]}}]},
    {"name": "CORREL", "codes": {"1": 503},
     "method_data": [{"records": [1], "sour_water": {"method": 503, "species": ["WATER", "AMMONIA", "CO2", "H2S"]}}]}
  ])");

class SourWaterDb : public dbtest::DbTest {
 protected:
  // The K-value method block of set s: its integer and real words from the
  // sour-water data on (after the dispatcher's base shift for ncv = 5).
  static void kblock(int32_t s, std::vector<int32_t>& ints, std::vector<double>& reals) {
    int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    // The selection comes first, because the key and length read from METHODCODES next must be
    // those of set s. It also leaves s selected, which the methlist(1) checks after kblock rely
    // on.
    propmethods::THSETSELECT(d1, d2, d3, d4, s);
    const auto& kv = propmethods::METHODCODES.kvalue;
    int32_t h = datamgr::ICMGTI(kv.length, 0);
    datamgr::SBWRD(h, kv.length, kv.key);
    // sbpos and sbcount are given a kind and a record number but no handle, so they are called
    // only after SBWRD has read the block.
    const int64_t i1 = datamgr::sbpos(datamgr::kSbInteger, 1), r1 = datamgr::sbpos(datamgr::kSbReal, 1);
    ints.clear();
    reals.clear();
    // Words count from 1 behind i1, so the first word after the shift becomes ints[0]. The 5 must
    // equal the component count of the database.
    for (int32_t k = kvalfug::swintshift(5) + 1; k <= datamgr::sbcount(datamgr::kSbInteger, 1); ++k) {
      ints.push_back(iw(i1 + k));
    }
    for (int32_t k = kvalfug::swrealshift(5) + 1; k <= datamgr::sbcount(datamgr::kSbReal, 1); ++k) {
      reals.push_back(dw(r1 + k));
    }
    // Released only after both loops have copied the words out.
    datamgr::CMFREI(h);
  }
};

TEST_F(SourWaterDb, BothMethodsFromABuiltDatabase) {
  open(dbbuild::write_database(dbbuild::parse_description(kSourDb, kComponents), (dir / "db").string(), options()));
  const std::array<double, 5> x{0.001, 0.95, 0.03, 0.01, 0.009}, y{0.3, 0.4, 0.2, 0.05, 0.05};

  std::vector<int32_t> ints;
  std::vector<double> reals;
  kblock(1, ints, reals);
  EXPECT_EQ(propmethods::methlist(1), 510);
  // Stops the test here if the block is short, before the iterators and spans below reach past its
  // end.
  ASSERT_GE(ints.size(), 25u);
  // The species count 4, then the component positions of water, ammonia, CO2 and H2S; methane
  // holds position 1.
  EXPECT_EQ(std::vector<int32_t>(ints.begin(), ints.begin() + 5), (std::vector<int32_t>{4, 2, 3, 4, 5}));
  const kvalfug::SwData d = kvalfug::swdataread(ints, reals);
  expect_same(d, dbbuild::sourwater_data());
  std::array<double, 5> k1{}, k2{}, dk{};
  // -1 marks entries the evaluation does not write, so the comparison also covers which components
  // were left alone.
  k1.fill(-1.0);
  k2.fill(-1.0);
  // kSwOrderWord counts from 1, hence the - 1; the positions follow the count in word 1. Both
  // spans point into ints, so they must not be used after the next kblock refills it. SWKVAL takes
  // order before positions, the reverse of swdatawrite.
  const std::span<const int32_t> order(ints.data() + kvalfug::kSwOrderWord - 1, 4), pos(ints.data() + 1, 4);
  kvalfug::SWKVAL(d, 330.0, 200.0, x, y, 5, 0, order, pos, k1, dk, 1);
  kvalfug::SWKVAL(dbbuild::sourwater_data(), 330.0, 200.0, x, y, 5, 0, std::vector<int32_t>{1, 2, 3, 4},
                  std::vector<int32_t>{2, 3, 4, 5}, k2, dk, 1);
  EXPECT_EQ(k1, k2);
  EXPECT_EQ(k1[0], -1.0);  // methane is no species
  EXPECT_GT(k1[2], 0.0);

  kblock(2, ints, reals);
  EXPECT_EQ(propmethods::methlist(1), 503);
  ASSERT_GE(ints.size(), 10u);
  // This layout has no leading count and puts water last: ammonia 3, CO2 4, H2S 5, water 2.
  EXPECT_EQ(std::vector<int32_t>(ints.begin(), ints.begin() + 4), (std::vector<int32_t>{3, 4, 5, 2}));
  const kvalfug::SwCorrData c = kvalfug::swcorrread(reals);
  EXPECT_EQ(c.Tc, dbbuild::sourwater_corr_data().Tc);
  std::array<int32_t, 6> f{};
  k1.fill(-1.0);
  // Pressure precedes temperature here, whereas SWKVAL takes temperature first.
  kvalfug::SWKVAL2(c, f, 1, 200.0, 330.0, x, y, k1, dk, {ints[0], ints[1], ints[2], ints[3]}, 0);
  EXPECT_EQ(k1[0], -1.0);
  for (std::size_t k = 1; k < 5; ++k) EXPECT_GT(k1[k], 0.0) << k;
  close();
}

// A reopened database is read afresh: the method set selected in the
// earlier open (its number equal, its database gone) is loaded again.
TEST_F(SourWaterDb, ASetSelectedBeforeAReopenIsReadFromTheNewDatabase) {
  std::string swapped = kSourDb;
  // A placeholder name keeps the later searches from finding a name just written. Set 1 ends up as
  // CORREL, set 2 as RIGOROUS.
  swapped.replace(swapped.find("RIGOROUS"), 8, "SWAPPEDA");
  swapped.replace(swapped.find("CORREL"), 6, "RIGOROUS");
  swapped.replace(swapped.find("SWAPPEDA"), 8, "CORREL");
  // 5X0 holds the place of the old 510 while 503 becomes 510; without it both sets would end with
  // the same code. Every replacement is three characters long, so at + 3 resumes just behind it.
  for (const auto& [from, to] : {std::pair{"510", "5X0"}, std::pair{"503", "510"}, std::pair{"5X0", "503"}}) {
    for (std::size_t at = swapped.find(from); at != std::string::npos; at = swapped.find(from, at + 3)) {
      swapped.replace(at, 3, to);
    }
  }
  // Closes before returning, so the next call is a true reopen within the same process.
  const auto methodofset1 = [](const std::string& path) {
    open(path);
    int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    propmethods::THSETSELECT(d1, d2, d3, d4, 1);
    const int32_t code = propmethods::methlist(1);
    close();
    return code;
  };
  const auto parse = [](const std::string& json) { return dbbuild::parse_description(json, kComponents); };
  EXPECT_EQ(methodofset1(dbbuild::write_database(parse(kSourDb), (dir / "a").string(), options())), 510);
  // Set number 1 again, but now method 503; a set kept from the first open would still answer 510.
  EXPECT_EQ(methodofset1(dbbuild::write_database(parse(swapped), (dir / "b").string(), options())), 503);
}

TEST(SourWaterData, DescriptionsRefused) {
  // In turn: a method code that is neither 510 nor 503, a species absent from the components, and
  // one species instead of four.
  const char* const bad[] = {
      R"({"components": ["W"], "method_sets": [{"name": "A", "method_data": [{"records": [1],
         "sour_water": {"method": 511, "species": ["W", "W", "W", "W"]}}]}]})",
      R"({"components": ["W"], "method_sets": [{"name": "A", "method_data": [{"records": [1],
         "sour_water": {"method": 510, "species": ["W", "W", "W", "X"]}}]}]})",
      R"({"components": ["W"], "method_sets": [{"name": "A", "method_data": [{"records": [1],
         "sour_water": {"method": 510, "species": ["W"]}}]}]})",
  };
  for (const char* json : bad) {
    try {
      dbbuild::parse_description(json, kComponents);
      ADD_FAILURE() << "accepted: " << json;
    } catch (const std::runtime_error& e) {
      // The message must give the path of the faulty entry, with indices from 0, so a refusal for
      // some unrelated reason does not pass.
      EXPECT_NE(std::string(e.what()).find("method_sets[0].method_data[0].sour_water"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
