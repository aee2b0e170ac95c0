// The database builder: the description it reads (both forms of array
// values, defaults, unknown keys, refusals), the words it writes that the
// layouts fix (header record, component constants block addressed as the
// component attributes address it) and the command-line tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../simdb/dbfixture.h"
#include "datamgr/fbindex.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/reccomp.h"
#include "simdb/recsr.h"

namespace {

using dbbuild::parse_description;
using fitest::file_words;

TEST(Description, ArraysTakeBothFormsAndUnknownKeysAreIgnored) {
  const auto d = parse_description(R"({
    "comment": "ignored", "problem": {"future": 1, "records": {
      "GCL": {"ints": [1, 2, 3], "reals": {"2": 2.5}, "unknown": []},
      "GPR": {"text": "ABC"}}},
    "cases": [{"name": "C1", "stream_count": 3, "stream_prefix": "X"}]})");
  const auto& gcl = d.records.at("GCL");
  EXPECT_EQ(gcl.ints.size(), 30u);
  EXPECT_EQ((std::vector<int32_t>(gcl.ints.begin(), gcl.ints.begin() + 4)), (std::vector<int32_t>{1, 2, 3, 0}));
  EXPECT_EQ(gcl.reals[0], dbbuild::kDescRealMissing);
  EXPECT_EQ(gcl.reals[1], 2.5);
  EXPECT_EQ(d.records.at("GPR").text, "ABC" + std::string(21, ' '));
  ASSERT_EQ(d.cases.size(), 1u);
  EXPECT_EQ(d.cases[0].records.at("OLD").ints[4], 1);  // solved unless told otherwise
  ASSERT_EQ(d.cases[0].streams.size(), 3u);
  EXPECT_EQ(d.cases[0].streams[2].id, "X000003");
  EXPECT_EQ(d.name, "DB");
  EXPECT_EQ(d.version, "5.11");
  // Without cases: one solved "BASECASE".
  const auto bare = parse_description("{}");
  ASSERT_EQ(bare.cases.size(), 1u);
  EXPECT_EQ(bare.cases[0].name, "BASECASE");
}

// The default method set (word 6 of the "TH" block's second integer
// sector) names a set: set 1 unless the description names another, and none
// (0) in a database without sets.
TEST(Description, DefaultMethodSetNamesASetOrNone) {
  const std::string sets = R"("method_sets": [{"name": "PR", "incomplete": true, "codes": {"1": 102}}])";
  const std::string named = R"("problem": {"th": {"int2": {"6": 2}}})";
  struct Case {
    std::string json;
    int32_t word6;
  };
  for (const Case& c : std::vector<Case>{{"{}", 0}, {"{" + sets + "}", 1}, {"{" + sets + ", " + named + "}", 2},
                                         {"{" + named + "}", 2}}) {
    EXPECT_EQ(parse_description(c.json).th.int2[5], c.word6) << c.json;
  }
}

// A real of PROBDIMS fills two words with its eight bytes, which the
// library reads back as the value; the integer words stay as given.
TEST(Description, RealsOfTheProblemDimensionsTakeTwoWords) {
  const auto d = parse_description(R"({"problem": {"probdims": {"42": 1}, "probreals": {"43": 2.5, "335": -7.25}}})");
  const std::vector<int32_t> dims = dbbuild::probdims_of(d);
  std::copy(dims.begin(), dims.end(), simdb::PROBDIMS.word);
  EXPECT_EQ(simdb::probdim(42), 1);
  EXPECT_EQ(simdb::probreal(43), 2.5);
  EXPECT_EQ(simdb::probreal(335), -7.25);
  simdb::PROBDIMS = simdb::ProbDims{};
}

TEST(Description, RefusesWhatCannotBeStored) {
  const struct {
    const char* json;
    const char* where;
  } cases[] = {
      {"[1]", "top level"},
      {"{\"name\": \"a/b\"}", "name"},
      {"{\"problem\": {\"records\": {\"GCL\": {\"ints\": {\"31\": 1}}}}}", "problem.records.GCL.ints"},
      {"{\"problem\": {\"records\": {\"GCL\": {\"ints\": [1.5]}}}}", "problem.records.GCL.ints[0]"},
      {"{\"problem\": {\"records\": {\"CO\": {}}}}", "problem.records"},
      {"{\"problem\": {\"records\": {\"GTI\": {\"text\": 5}}}}", "problem.records.GTI.text"},
      {"{\"problem\": {\"omit\": [\"XX\"]}}", "problem.omit"},
      {"{\"problem\": {\"probreals\": {\"336\": 1.0}}}", "problem.probreals"},  // its second word past the end
      {"{\"problem\": {\"probreals\": [1.0]}}", "problem.probreals"},
      {"{\"problem\": {\"settings\": {\"stdpres\": 0}}}", "problem.settings"},
      {"{\"components\": [{\"id\": \"A\"}, {\"id\": \"A\"}]}", "components[1]"},
      {"{\"components\": [{\"id\": \"ABCDEFGHIJKLMNOPQ\"}]}", "components[0].id"},
      {"{\"components\": [{\"id\": \"X\", \"library\": \"C1\"}]}", "no component data file"},
      {"{\"cases\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}", "cases[1]"},
      {"{\"cases\": [{\"streams\": [\"S\", \"S\"]}]}", "cases[0].streams[1]"},
      {"{\"file\": {\"record_sizes\": [250]}}", "file.record_sizes"},
      {"{\"file\": {\"master_file\": 4}}", "file.master_file"},
      {"{\"name\": ", "not valid JSON"},
      // A set whose equation of state has no method data, and one marked
      // incomplete that is not a boolean.
      {"{\"method_sets\": [{\"name\": \"PR\", \"codes\": {\"1\": 102}}]}", "method_sets[0]: method 102 at position 1"},
      {"{\"method_sets\": [{\"name\": \"PR\", \"incomplete\": 1}]}", "method_sets[0].incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      parse_description(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

class Builder : public dbtest::DbTest {};

// The header record as the attach reads it, and the master block it names.
TEST_F(Builder, HeaderRecordGoldenWords) {
  const std::string db = build(R"({"name": "HDR", "file": {"description": "GOLDEN", "record_sizes": [125, 500]}})");
  const auto h = file_words(db + ".nv1", 1, 125, 0, 45);
  EXPECT_EQ(h[0], 21);
  EXPECT_EQ(h[1], 2);
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[4], 495);  // a master block of capacity 45
  EXPECT_EQ(h[5] / 1000000, 212);
  EXPECT_EQ(h[10], 1);
  EXPECT_EQ(h[11], 1);
  EXPECT_EQ(h[20], 125);
  EXPECT_EQ(h[21], 500);
  datamgr::FText<12> file, levl;
  datamgr::UNPACKCH(std::span<const int32_t>(h).subspan(30, 3), file.sp());
  datamgr::UNPACKCH(std::span<const int32_t>(h).subspan(33, 3), levl.sp());
  EXPECT_EQ(file, "NOVRAK");
  EXPECT_EQ(levl, "5.11");
  // The master block named there: a type-2 block of 495 words.
  const auto mb = file_words(db + ".nv2", h[5] % 1000000, 500, 0, 3);
  EXPECT_EQ(mb[0], 2);
  EXPECT_EQ(mb[2], 495);
}

// The component constants block read as the component attributes read it:
// element n of the block holds an offset o, an integer array starts after
// element o, a real array at the double slot holding element o + 1.
TEST_F(Builder, ComponentConstantsAtTheirElements) {
  const char* json = R"({"components": [
    {"id": "A", "library": 101, "mw": 10.5, "sg": 0.5, "tb": 300.0, "tc": 500.0, "pc": 4000.0,
     "vc": 0.2, "zc": 0.27, "omega": 0.1, "hform": -1000.0, "gform": -900.0},
    {"id": "B", "library": 102, "mw": 20.5, "sg": 0.6, "tb": 310.0, "tc": 510.0, "pc": 4100.0,
     "vc": 0.3, "zc": 0.28, "omega": 0.2, "hform": -2000.0, "gform": -1900.0},
    {"id": "C", "mw": 30.5}]})";
  const auto d = parse_description(json);
  open(build(json));
  const int64_t h = simdb::COREC.h.block[0].handle;
  const auto element = [&](int n) { return datamgr::iw(h + n); };
  for (std::size_t i = 0; i < d.components.size(); ++i) {
    const auto& c = d.components[i];
    const auto p = static_cast<int64_t>(i + 1);
    EXPECT_EQ(datamgr::iw(h + element(52) + p), c.library);
    const auto real = [&](int n) { return datamgr::dw((h + element(n) + 2) / 2 + p - 1); };
    const std::pair<int, double> values[] = {{124, c.mw},  {125, c.sg},    {126, c.tb},    {128, c.tc},
                                             {129, c.pc},  {130, c.vc},    {131, c.zc},    {132, c.omega},
                                             {140, c.hform}, {141, c.gform}};
    for (const auto& [n, v] : values) EXPECT_EQ(real(n), v) << "element " << n << ", component " << p;
  }
  EXPECT_EQ(simdb::COMPDIR.intpos[0], h + element(52));
  close();
}

TEST_F(Builder, ThousandStreamsInTheStreamIndex) {
  open(build(R"({"cases": [{"stream_count": 1000}]})"));
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(simdb::SRREC.h.index, highest, live);
  EXPECT_EQ(live, 1000);
  int32_t entry = 0, status = -1, word = 0;
  datamgr::BLOCKPTR p;
  datamgr::FBINAM(datamgr::kFbiGet, simdb::SRREC.h.index, "S000777", datamgr::kFbiMustExist, entry, p,
                  std::span(&word, 1), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(entry, 777);
  EXPECT_EQ(word, 2);
  close();
}

// The tool writes the sample description's database, which opens.
TEST_F(Builder, ToolWritesTheSampleDatabase) {
  const std::string tool = std::string(MEVLON_BUILD_DIR) + "/mkdb";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "mkdb not built";
  const std::string folder = (dir / "sample").string();
  const std::string sample = std::string(MEVLON_SOURCE_DIR) + "/data/samples/small.json";
  const std::string out = (dir / "out.txt").string();
  ASSERT_EQ(std::system((tool + " " + sample + " " + folder + " > " + out).c_str()), 0);
  const std::string db = folder + "/SMALL";
  const auto printed = dbtest::file_bytes(out);
  EXPECT_EQ(std::string(printed.begin(), printed.end()), db + "\n");
  for (const char* f : {"novrk.err", "novrk.sp1", "SMALL.nv1", "SMALL.nv2", "SMALL.nv3"}) {
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + f)) << f;
  }
  open(db);
  EXPECT_EQ(simdb::DBSTATE.casename, "BASECASE");
  close();
  const std::string bad = (dir / "bad.json").string();
  std::ofstream(bad) << R"({"components": [{"id": 5}]})";
  EXPECT_NE(std::system((tool + " " + bad + " " + folder + " 2> " + out).c_str()), 0);
  const auto message = dbtest::file_bytes(out);
  EXPECT_NE(std::string(message.begin(), message.end()).find("components[0].id"), std::string::npos);
}

}  // namespace
