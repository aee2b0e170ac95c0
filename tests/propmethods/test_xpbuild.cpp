// Correlation data sets as the builder writes them from a description: a
// database with equation, table and empty entries read back through an
// open, the directory key per type and set, and the descriptions refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builtdb.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwriteblocks.h"
#include "descjson.h"
#include "mevlon511.h"
#include "propmethods/xpcalc.h"

namespace {

using json = descjson::Value;

using builtdb::source;

// Wraps the correlations under test in a fixed, otherwise unchanging description. The order of the
// components matters: METHANE, WATER and HEXANE are components 1, 2 and 3, and XPCALC returns
// their values in those positions.
json description(const json& correlations) {
  return json{{"name", "CORR"},
              {"components", {{{"id", "METHANE"}, {"library", "C1"}}, {{"id", "WATER"}, {"library", "H2O"}},
                              {{"id", "HEXANE"}, {"library", "NC6"}}}},
              {"method_sets",
               json::array({json{{"name", "PR"}, {"incomplete", true}, {"codes", {102, 0, 0, 0, 0, 0, 102}}}})},
              {"correlations", correlations}};
}

TEST(CorrelationBuilder, SetsAreStoredByTypeAndSetAndReadBack) {
  const std::string dir = builtdb::temp_folder("xpb").string();
  // Set 1 lists WATER before METHANE, so the read-back also shows that values land by component
  // and not by entry order. HEXANE has no form there, while in set 2 it is the constant 9.
  const json corr = json::array(
      {json{{"type", 1221},
            {"set", 1},
            {"grids", {{200.0, 300.0}}},
            {"entries",
             {{{"component", "WATER"}, {"form", 801}, {"grid", 1}, {"coefficients", {0.5, 0.7}}},
              {{"component", "METHANE"}, {"form", 1}, {"coefficients", {1.0, 0.001}}, {"tmin", 100.0}, {"tmax", 400.0}},
              {{"component", "HEXANE"}}}}},
       json{{"type", 1221}, {"set", 2}, {"entries", {{{"component", "HEXANE"}, {"form", 1}, {"coefficients", {9.0}}}}}}});
  const dbbuild::DbDesc d = dbbuild::parse_description(description(corr).dump(), source("data/components.tsv"));
  builtdb::open(builtdb::write(d, dir));
  // A fatal assertion inside a helper returns only from that helper, so the test has to stop
  // itself here before it reads the database.
  ASSERT_FALSE(HasFatalFailure());
  std::vector<double> v(3), dv(3);
  propmethods::XPCALC(1221, 1, 3, 0, 1, 0, 250.0, 101.325, v, dv);
  // METHANE is 1.0 + 0.001 * 250 = 1.25. WATER lies halfway between 0.5 at 200 K and 0.7 at 300 K,
  // giving 0.6 with slope 0.2 / 100 = 0.002.
  EXPECT_DOUBLE_EQ(v[0], 1.25);
  EXPECT_DOUBLE_EQ(v[1], 0.6);
  EXPECT_DOUBLE_EQ(dv[1], 0.002);
  EXPECT_EQ(v[2], 0.0);
  propmethods::XPCALC(1221, 1, 3, 0, 1, 0, 500.0, 101.325, v, dv);  // from the bound computed at 400 K
  EXPECT_DOUBLE_EQ(v[0], 1.4 + 0.001 * 100.0);
  propmethods::XPCALC(1221, 2, 3, 0, 1, 0, 250.0, 101.325, v, dv);
  // The vector still holds the results at 500 K, so the zeros show that components absent from set
  // 2 are cleared and take nothing from set 1.
  EXPECT_EQ(v, (std::vector<double>{0.0, 0.0, 9.0}));
  PACLOS();
  std::filesystem::remove_all(dir);
}

TEST(CorrelationBuilder, DescriptionsThatCannotBeStoredAreRefused) {
  struct Case {
    json corr;
    const char* what;
  };
  // In the second case the first data set omits its set number and still clashes with set 1, so an
  // omitted number counts as 1.
  const std::vector<Case> list = {
      {json::array({json{{"type", 1001}, {"entries", {{{"component", "PROPANE"}}}}}}), "no component 'PROPANE'"},
      {json::array({json{{"type", 1001}}, json{{"type", 1001}, {"set", 1}}}), "given twice"},
      {json::array({json{{"entries", json::array()}}}), "a data type is expected"},
      {json::array({json{{"type", 1001}, {"entries", {{{"component", "WATER"}, {"unit", "X"}}}}}}), "K, C, R or F"},
  };
  for (const Case& c : list) {
    try {
      dbbuild::parse_description(description(c.corr).dump(), source("data/components.tsv"));
      // Reached only if the parser accepted the description; the failure is recorded and the loop
      // goes on to the next case.
      ADD_FAILURE() << c.what;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
  // Refused when the set is laid out: too many coefficients, a table without its grid.
  dbbuild::CorrSet s;
  s.type = 1001;
  dbbuild::CorrEntry e;
  e.component = 1;
  e.form = 1;
  e.coef.assign(21, dbbuild::CorrCoef{1.0, {}});
  s.entries = {e};
  // One component makes number 1 valid, so the coefficient count is what the first call refuses.
  const std::vector<dbbuild::ComponentDesc> comps(1);
  EXPECT_THROW(dbbuild::correlation_block(s, comps), std::invalid_argument);
  // Two coefficients rule out the count as the cause; form 801 is a table, and neither a grid list
  // nor a grid number is set.
  s.entries[0].form = 801;
  s.entries[0].coef.resize(2);
  EXPECT_THROW(dbbuild::correlation_block(s, comps), std::invalid_argument);
  s.entries[0].component = 2;
  EXPECT_THROW(dbbuild::correlation_block(s, comps), std::invalid_argument);
}

}  // namespace
