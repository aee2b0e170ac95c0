// The flash sweep's named requests: the project's list reads and each of its
// states is a row of the regression table; a name survives the request and
// row files beside a row's note; the table keeps every named row, however
// slow, without taking a generated row's place; a kept table gains only the
// named rows; a comparison names a named row that moved.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "flashsweep/named.h"
#include "flashsweep/sweep.h"
#include "flashsweep/tablefile.h"

namespace {

using namespace flashsweep;

// A row of id on the system MWNRTL, its export time seconds; named when
// name is given; verdict v.
Row row(int id, const std::string& name, double seconds, Verdict v = Verdict::Right) {
  Row r;
  r.q.id = id;
  r.q.system = "MWNRTL";
  r.q.stream = "ACT";
  r.q.type = 1;
  r.q.t = 330.0;
  r.q.p = 101.325;
  r.q.z = {0.5, 0.5};
  r.q.name = name;
  r.j.verdict = v;
  r.a.status = v == Verdict::Failed ? -101 : 0;
  r.seconds = seconds;
  return r;
}

std::set<int> ids(const std::vector<Row>& rows) {
  std::set<int> out;
  for (const Row& r : rows) out.insert(r.q.id);
  return out;
}

TEST(Named, EveryNamedStateOfTheListIsARowOfTheTable) {
  const std::vector<Named> list = readnamed(namedpath());
  ASSERT_FALSE(list.empty());
  std::set<std::string> names;
  for (const Named& n : list) EXPECT_TRUE(names.insert(n.q.name).second) << "named twice: " << n.q.name;
  const std::vector<Row> table = readrows(std::string(MEVLON_SOURCE_DIR) + "/tests/flashguard/data/table.tsv");
  for (const Row& r : table)
    if (!r.q.name.empty()) {
      EXPECT_EQ(names.erase(r.q.name), 1u) << "a table row of no named state: " << r.q.name;
    }
  for (const std::string& n : names) ADD_FAILURE() << "no table row of " << n;
}

TEST(Named, NameSurvivesTheRequestAndRowFiles) {
  for (const std::string& note : {std::string(), std::string("process ended")}) {
    Row r = row(7, "NG10 PR vapour 300 K 101.325 kPa, H from missing T", 0.5, Verdict::Failed);
    r.note = note;
    const Request q = parserequest(requestline(r.q));
    EXPECT_EQ(q.name, r.q.name);
    EXPECT_EQ(requestline(q), requestline(r.q));
    const Row back = parserow(rowline(r));
    EXPECT_EQ(back.q.name, r.q.name) << note;
    EXPECT_EQ(back.note, note);
    EXPECT_EQ(rowline(back), rowline(r));
  }
  // A generated request keeps an empty name and a bare note.
  Row plain = row(8, "", 0.5);
  plain.note = "process ended";
  EXPECT_EQ(parserow(rowline(plain)).q.name, "");
  EXPECT_EQ(parserow(rowline(plain)).note, "process ended");
  EXPECT_EQ(parserequest(requestline(plain.q)).name, "");
}

TEST(Named, TableKeepsEveryNamedRowBesideTheGeneratedOnes) {
  std::vector<Row> run;
  for (int id = 1; id <= 6; ++id) run.push_back(row(id, "", 0.001));
  const std::set<int> generated = ids(selecttable(run, 2, 1, 0.01));
  run.push_back(row(7, "slow and right", 5.0));
  run.push_back(row(8, "fast and failed", 0.001, Verdict::Failed));
  Row ended = row(9, "ended the process", 0.001, Verdict::Failed);
  ended.note = "process ended";
  run.push_back(ended);
  const std::vector<Row> table = selecttable(run, 2, 1, 0.01);
  std::set<int> want = generated;
  want.insert({7, 8});
  EXPECT_EQ(ids(table), want);
  for (const Row& r : table) EXPECT_TRUE(std::isnan(r.seconds));

  // A kept table stands as it is and gains the named rows it lacks.
  std::vector<Row> kept{row(2, "", NAN), row(5, "", NAN)};
  kept[0].a.t = 123.0;  // not the run's answer: kept as it stands
  const std::vector<Row> grown = addnamed(kept, run);
  EXPECT_EQ(ids(grown), (std::set<int>{2, 5, 7, 8}));
  EXPECT_EQ(grown.front().a.t, 123.0);
  // Drawn again on its requests: each row is the run's.
  run[1].a.t = 321.0;
  const std::vector<Row> redrawn = addnamed(kept, run, true);
  EXPECT_EQ(ids(redrawn), (std::set<int>{2, 5, 7, 8}));
  EXPECT_EQ(redrawn.front().a.t, 321.0);
}

TEST(Named, ComparisonNamesANamedRowThatMoved) {
  const std::vector<Row> before{row(3, "", NAN), row(4, "C2/CO2 0.7/0.3 PR V 0.99", NAN)};
  std::vector<Row> after{row(3, "", NAN, Verdict::Failed), row(4, "C2/CO2 0.7/0.3 PR V 0.99", NAN, Verdict::Failed)};
  const Moves m = compare(before, after);
  ASSERT_EQ(m.regressions, 2);
  EXPECT_EQ(m.lines[0].find('"'), std::string::npos) << m.lines[0];
  EXPECT_NE(m.lines[1].find("\"C2/CO2 0.7/0.3 PR V 0.99\""), std::string::npos) << m.lines[1];
}

}  // namespace
