// Every real "STREAM" attribute of every stream of both sample databases in
// every unit set: a value delivered with the error flag 0 is a finite number
// of a plausible size (in set 1, the database's units) or, where the
// attribute may answer "not available" with the error flag 0, the missing
// marker itself; a request answers the same error flag in every set.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "access/classframe.h"
#include "streamfix.h"

namespace {

using streamtest::padatr;

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// The attributes whose values may be missing with the error flag 0 (the
// header's "not available"): the petroleum and special properties, the
// vapour pressures and the distillation curves.
bool maybeunavailable(const std::vector<std::string>& names, const std::string& attr) {
  if (attr == "TrueVapPres" || attr == "ReidVapPres" || attr.ends_with("Curve")) return true;
  std::size_t first = names.size(), last = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "FlashPt") first = i;
    if (names[i] == "MotOctaneNumb") last = i;
  }
  for (std::size_t i = first; i <= last && i < names.size(); ++i)
    if (names[i] == attr) return true;
  return false;
}

// The plausible range of a value in set 1 (K, kPa, kmol/h, kJ/kmol,
// kJ/(kmol K), kg/m3, Pa s, W/(m K), N/m, cSt, kJ/m3), by its dimension
// code and, for values without a unit, by the attribute.
struct Range {
  double lo, hi;
};
Range plausible(const std::string& attr, int idim) {
  static const std::map<int, Range> bycode = {
      {1, {20.0, 2000.0}},     {4, {1e-3, 1e5}},         {31, {0.0, 1e7}},       {100028, {-1e6, 1e6}},
      {100029, {-1e4, 1e4}},   {29, {-1e4, 1e4}},        {100030, {0.0, 1e4}},   {-1, {0.0, 1e7}},
      {34, {0.0, 1e9}},        {33, {0.0, 1e7}},         {20, {0.0, 1000.0}},    {19, {1.0, 3000.0}},
      {40, {0.0, 10.0}},       {35, {0.0, 10.0}},        {42, {0.0, 1.0}},       {41, {0.0, 1e6}},
  };
  if (attr == "LiqSpecGravity") return {0.05, 3.0};
  if (attr == "LiqApiGravity") return {-50.0, 1000.0};
  if (idim != 0) {
    const auto it = bycode.find(idim);
    return it == bycode.end() ? Range{-1e6, 1e6} : it->second;
  }
  if (attr.find("Fraction") != std::string::npos || attr.find("Composition") != std::string::npos) return {0.0, 1.0};
  if (attr.ends_with("ZDensity")) return {1e-3, 2.0};
  if (attr.ends_with("MolecularWeight")) return {1.0, 1000.0};
  if (attr == "BulkSpecificGravity" || attr == "BulkStandardDensity") return {0.05, 3.0};
  return {-1e6, 1e6};
}

class StreamWalk : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;
  static inline std::map<std::string, std::string> dbs;
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("streamwalk");
    for (const char* sample : {"gasplant", "isomplant"}) {
      dbs[sample] = builtdb::write(dbbuild::read_description(builtdb::source("data/samples/" + std::string(sample) + ".json"),
                                                             builtdb::source("data/components.tsv")),
                                   (dir / sample).string());
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
};

TEST_F(StreamWalk, EveryValueOfBothSamplesInEverySetIsANumberOfItsSizeOrMissing) {
  constexpr float kMarker = -1.5e35f;
  for (const auto& [sample, db] : dbs) {
    SCOPED_TRACE(sample);
    builtdb::open(db);
    ASSERT_FALSE(HasFatalFailure());
    int nc = 0, ns = 0, nu = 0, st = 0;
    PAMISC(&nc, &ns, &nu, &st);
    std::vector<char> ids(static_cast<std::size_t>(12 * std::max(ns, 1)), ' ');
    int len = 0, nd = 0, ierr = 0;
    PADATC("STREAM", 6, "IDS", 3, "", 0, ids.data(), 12, &len, &nd, &ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_GT(nd, 0);
    // The names the table compares a request with (the first stream has a flow).
    accessif::ATTRLISTING = {true, {}};
    padatr("STREAM", "?", trimmed(std::string(ids.data(), 12)));
    const std::vector<std::string> names = std::move(accessif::ATTRLISTING.names);
    accessif::ATTRLISTING = {};
    ASSERT_GT(names.size(), 100u);
    int answered = 0;
    for (int s = 0; s < nd; ++s) {
      const std::string id = trimmed(std::string(ids.data() + 12 * s, 12));
      for (const std::string& attr : names) {
        const bool unavailable = maybeunavailable(names, attr);
        int ierr1 = 0;
        for (int set = 1; set <= 7; ++set) {
          const auto r = padatr("STREAM", attr, id, set);
          const std::string what = id + " " + attr + " set " + std::to_string(set);
          if (set == 1) ierr1 = r.ierr;
          EXPECT_EQ(r.ierr, ierr1) << what << ": not the error flag of set 1";
          if (r.ierr != 0) continue;
          answered += set == 1;
          ASSERT_GE(r.ndata, 1) << what;
          ASSERT_LE(r.ndata, static_cast<int>(r.v.size())) << what;
          const Range range = plausible(attr, r.idim);
          for (int i = 0; i < r.ndata; ++i) {
            const float v = r.v[static_cast<std::size_t>(i)];
            ASSERT_TRUE(std::isfinite(v)) << what << " value " << i;
            if (v == kMarker && unavailable) continue;
            EXPECT_GT(v, -1e30f) << what << " value " << i << ": missing, or a missing value mixed in, with flag 0";
            EXPECT_LT(std::fabs(v), 1e30f) << what << " value " << i;
            if (set == 1) {
              EXPECT_GE(v, range.lo) << what << " value " << i;
              EXPECT_LE(v, range.hi) << what << " value " << i;
            }
          }
        }
      }
    }
    EXPECT_GT(answered, 500);
    PACLOS();
  }
}

}  // namespace
