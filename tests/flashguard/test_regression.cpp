// The regression table of the flash sweep (data/table.tsv, written by
// tools/flashsweep) replayed through the linked exports, one test per
// system and export: a row answered right must still be judged right and
// agree with its stored answer within the flash's tolerance; a row that
// failed and now answers must be judged right. Also the sweep's child processes: a request
// that ends the process is recorded as failed and the run goes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "flashsweep/judge.h"
#include "flashsweep/runner.h"
#include "flashsweep/sweep.h"
#include "flashsweep/tablefile.h"

namespace {

using namespace flashsweep;

const std::vector<Row>& table() {
  static const std::vector<Row> rows = readrows(std::string(MEVLON_SOURCE_DIR) + "/tests/flashguard/data/table.tsv");
  return rows;
}

std::filesystem::path tempfolder() {
  std::string name = (std::filesystem::temp_directory_path() / "flashguardXXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder " + name);
  return name;
}

// A test per system and export: "SYSTEM/EXPORT".
std::vector<std::string> parts() {
  std::vector<std::string> out;
  for (const System& s : systems())
    for (Export e : {Export::Uflsh, Export::Vflash, Export::Vprops}) out.push_back(s.name + "/" + exportname(e));
  return out;
}

class Table : public ::testing::TestWithParam<std::string> {};

TEST_P(Table, RowsStayRight) {
  const std::string part = GetParam();
  const System& s = findsystem(part.substr(0, part.find('/')));
  const std::filesystem::path dir = tempfolder();
  const Exports x = linkedexports();
  ASSERT_TRUE(opendatabase(x, writedatabase(s, (dir / s.name).string())));
  int rows = 0;
  for (const Row& r : table()) {
    if (r.q.system + "/" + exportname(r.q.exp) != part) continue;
    ++rows;
    const Answer a = answer(x, s, r.q);
    const Judged j = verdict(x, s, r.q, a);
    const std::string now = rowline({r.q, a, j, ""});
    if (r.j.verdict == Verdict::Right) {
      EXPECT_EQ(verdictname(j.verdict), "right") << "was: " << rowline(r) << "\nnow: " << now;
      if (j.verdict == Verdict::Right) {
        EXPECT_TRUE(samewithin(r.a, a, r.q)) << "was: " << rowline(r) << "\nnow: " << now;
      }
    } else if (j.verdict != Verdict::Failed && r.j.verdict == Verdict::Failed) {
      // A failing row that starts to answer (status 0, or VFLASH's answer
      // without entropies) must answer right (then the table is made again
      // through the tool).
      EXPECT_EQ(verdictname(j.verdict), "right") << "was: " << rowline(r) << "\nnow: " << now;
    }
  }
  x.paclos();
  std::filesystem::remove_all(dir);
  EXPECT_GT(rows, 0) << "the table holds no row of " << part;
}

INSTANTIATE_TEST_SUITE_P(Sweep, Table, ::testing::ValuesIn(parts()), [](const ::testing::TestParamInfo<std::string>& p) {
  std::string n = p.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// Exports whose VFLASH ends the process on type 5 and answers every other
// type with status -101; the database opens.
void fakeopen(const char*, int, const char*, int, int*, int* ierr) { *ierr = 0; }
void fakeclose() {}
void fakevflash(const int*, const char*, int, const double*, const double*, const double*, const double*,
                const double*, double*, const int* type, const int*, const int*, const double*, const double*,
                const int*, const double*, double*, double*, double*, double*, double*, double*, double*, double*,
                double*, double*, double*, double*, double*, double*, int* ierr) {
  if (*type == 5) std::abort();
  *ierr = -101;
}

TEST(SweepRun, RequestThatEndsTheProcessIsFailedAndTheRunGoesOn) {
  Exports x;
  x.paopen = fakeopen;
  x.paclos = fakeclose;
  x.vflash = fakevflash;
  std::vector<Request> qs;
  for (int type : {4, 5, 6, 5, 7}) {
    Request q;
    q.id = static_cast<int>(qs.size()) + 1;
    q.system = "MWNRTL";
    q.stream = "ACT";
    q.type = type;
    q.t = 330.0;
    q.p = 101.325;
    q.z = {0.5, 0.5};
    qs.push_back(q);
  }
  const std::vector<Row> rows = runsweep(x, qs);
  ASSERT_EQ(rows.size(), qs.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].q.id, qs[i].id);
    EXPECT_EQ(rows[i].j.verdict, Verdict::Failed);
    EXPECT_EQ(rows[i].note, qs[i].type == 5 ? "process ended" : "") << i;
    if (qs[i].type != 5) {
      EXPECT_EQ(rows[i].a.status, -101) << i;
    }
  }
}

}  // namespace
