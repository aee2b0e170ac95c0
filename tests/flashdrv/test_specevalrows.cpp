// Rows of the specification evaluator that need a database of their own:
// the inverted difference, a product whose second term has no value (its
// neutral start 1), and the problem's default tolerance of source 2, a
// temperature difference stored negative (absolute) in the internal set and
// handed over in the database's set 5, here degF.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "englishsets.h"
#include "specfixture.h"
#include "streamprops/speceval.h"

namespace {

using namespace spectest;

struct Row {
  const char* name;
  Item item;
  int32_t option;
  double spvalu, spcalc, error, sptol;
  int32_t notmet;
};

// The problem's default tolerance of source 2: -0.5 K, an absolute
// temperature difference; in degF, 1 K = 9/5 degF.
constexpr double kDefault2 = -0.5;

const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      // Inverted: the target moves onto term 1, target + term 2 = 7 + 3.
      {"inverted difference", Item{.op = 2, .t1 = konst(10.0), .t2 = konst(3.0), .target = 7.0, .tol = -0.001}, 10,
       10.0, 10.0, 0.0, -0.001, 0},
      // Term 2 of a kind outside 1 to 8 keeps its start, 1 for a product.
      {"product by a term without value", Item{.op = 4, .t1 = konst(6.0), .t2 = kind(9), .target = 6.0, .tol = -0.001},
       0, 6.0, 6.0, 0.0, -0.001, 0},
      // 10.7 against 10 with -0.9 degF: met (with -0.5 it would not be).
      {"default tolerance 2 in set 5", Item{.tolsrc = 2, .t1 = konst(10.7), .t2 = {}, .target = 10.0}, 0, 10.0,
       10.7, 0.7, kDefault2 * 9.0 / 5.0, 0},
  };
  return r;
}

class SpecEvalRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new std::filesystem::path(builtdb::temp_folder("sper"));
    dbbuild::DbDesc d =
        dbbuild::read_description(source("data/samples/gasplant.json"), source("data/components.tsv"));
    for (std::size_t i = 0; i < rows().size(); ++i)
      d.cases[0].specs.push_back(entity(rows()[i].item, static_cast<int>(i + 1)));
    if (!d.records.contains("GTO")) d.records["GTO"] = dbbuild::default_values(*dbbuild::record_shape("GTO", true));
    d.records["GTO"].reals[14] = kDefault2;  // real 15
    db = new std::string(dbbuild::write_database(d, (*dir / "db").string(), englishsets::options(*dir / "uom")));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete db;
  }
  void SetUp() override { builtdb::open(*db); }
  void TearDown() override { PACLOS(); }
  inline static std::filesystem::path* dir = nullptr;
  inline static std::string* db = nullptr;
};

TEST_F(SpecEvalRows, OperatorAndToleranceRows) {
  for (std::size_t k = 0; k < rows().size(); ++k) {
    const Row& c = rows()[k];
    SCOPED_TRACE(c.name);
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 9;
    streamprops::SPECEVAL(static_cast<int32_t>(k + 1), c.option, spvalu, spcalc, error, sptol, notmet);
    EXPECT_DOUBLE_EQ(spvalu, c.spvalu);
    EXPECT_DOUBLE_EQ(spcalc, c.spcalc);
    EXPECT_NEAR(error, c.error, 1e-12);
    // The support file's factors are single precision.
    EXPECT_NEAR(sptol, c.sptol, 1e-6);
    EXPECT_EQ(notmet, c.notmet);
  }
}

}  // namespace
