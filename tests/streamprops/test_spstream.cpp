// The special properties of a stream through the library: the keywords and
// "SPROP(n)" of the class "STREAM", and the special-property step of the
// stream property evaluation with a request table the test fills (the
// liquid's kinematic viscosity in main values 43 to 45, the requested
// generic and user properties in sub-records 31 and 12).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "refinery.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamfix.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropreq.h"
#include "streamprops/spvisc.h"
#include "streamprops/srprop.h"

namespace {

using refinery::kComps;
using streamtest::padatr;
using X = std::vector<double>;

class SpStream : public refinery::RefineryTest {
 protected:
  // The stream's total composition as the class answers it.
  static X total() {
    const auto r = padatr("STREAM", "TotalComposition", "CUT");
    EXPECT_EQ(r.ierr, 0);
    X x;
    for (int i = 0; i < 4; ++i) x.push_back(r.v[static_cast<std::size_t>(i)]);
    return x;
  }
  // Sulfur (weight basis) of the fixture for composition x.
  static double sulfur(const X& x) {
    const double s[4] = {0.1, 0.2, 1.5, 3.0};
    double w = 0.0, t = 0.0;
    for (int i = 0; i < 4; ++i) {
      w += x[i] * kComps[i].mw;
      t += x[i] * kComps[i].mw * s[i];
    }
    return t / w;
  }
};

TEST_F(SpStream, KeywordsOfTheStreamClass) {
  const X x = total();
  double sum = 0.0, ix = 0.0, user2 = 0.0;
  for (int i = 0; i < 4; ++i) {
    sum += x[i];
    ix += x[i] * 10.0 * (i + 1);
    user2 += x[i] * (i + 1);
  }
  ASSERT_GT(sum, 0.0);
  const struct {
    const char* attr;
    double want;
    int idim;
  } rows[] = {
      {"SulfurWtPerc", sulfur(x), 0},
      {"TotalAcid", std::pow(10.0, 2.0 * (std::log10(ix) - 0.5)), 0},  // log-power index, mole basis
      {"CloudPt", 333.15, 1},                                           // index 10000, kelvin in unit set 1
      {"SmokePoint", 0.0, 0},
      {"FlashPt", -1.5e35, 1},
      {"SPROP(2)", user2, 0},
      {"SPROP(1)", 55.8184, 0},
      {"SPROP(3)", -1.5e35, 0},
  };
  for (const auto& r : rows) {
    const auto got = padatr("STREAM", r.attr, "CUT");
    EXPECT_EQ(got.ierr, 0) << r.attr;
    EXPECT_EQ(got.idim, r.idim) << r.attr;
    EXPECT_NEAR(got.v[0], r.want, 1e-5 * std::abs(r.want) + 2e-3) << r.attr;
  }
}

TEST_F(SpStream, SpecialStepOfTheStreamEvaluation) {
  auto& rq = streamprops::SPROPREQUEST;
  rq.ngeneric = 5;
  for (int p : {1, 2, 3, 5, 7}) rq.generic[p - 1] = 1;
  rq.companion[4] = 77;
  rq.nuser = 1;
  rq.user[0] = 2;
  const int32_t stream = simdb::ISRNO("CUT");
  int32_t st = -1;
  streamprops::SRPROP(100000, stream, 99, 0, st);
  ASSERT_EQ(st, 0);

  // Main values 43 to 45: the liquid at the problem's reference
  // temperatures, 323.15 K and 353.15 K (not the property's constants,
  // 313.15 K and 373.15 K), and at the stream's 330 K. The stream's liquid
  // and total compositions are the fixture's.
  const X x{0.1, 0.2, 0.3, 0.4};
  const int64_t main = simdb::srcurrent(2).real[0];
  int32_t ierr = 0, basis = 0, nl = 0, method = 0, a = 0, b = 0;
  double r1 = 0.0, r2 = 0.0;
  streamprops::SPROPOPEN(1, ierr);
  streamprops::SPROPFIND(1, 1, basis, nl, method, r1, r2, a, b, ierr);
  const double temps[3] = {refinery::kKinViscT1, refinery::kKinViscT2, 330.0};
  for (int k = 0; k < 3; ++k) {
    double v = 0.0;
    streamprops::SPROPCORR(method, basis, temps[k], 0.0, 0.0, x, a, b, 4, r1, r2, v);
    EXPECT_GT(v, 0.0);
    EXPECT_NEAR(datamgr::dw(main + 43 + k), v, 1e-10 * v) << "main value " << 43 + k;
  }

  // Sub-record 31: the requested values with their companion words.
  simdb::SRSUBIO(1, 31, 1, st);
  ASSERT_EQ(st, 0);
  const int64_t g = simdb::SRPOINTERS.k11real1, gi = simdb::SRPOINTERS.k11int1;
  EXPECT_NEAR(datamgr::dw(g + 5), sulfur(x), 1e-12);
  EXPECT_EQ(datamgr::iw(gi + 5), 77);
  EXPECT_NEAR(datamgr::dw(g + 2), 333.15, 1e-3) << "cloud point";
  EXPECT_EQ(datamgr::dw(g + 3), -1.5e35) << "a pour point of 0 K (not above 10) is missing";
  EXPECT_EQ(datamgr::dw(g + 7), 0.0) << "a smoke point of 0 is no temperature and is kept";
  EXPECT_EQ(datamgr::dw(g + 42), -1.5e35) << "not requested";
  EXPECT_EQ(datamgr::iw(gi + 42), 0);
  // Sub-record 12: user property 2 in slot 1, nothing in the others.
  simdb::SRSUBIO(1, 12, 1, st);
  ASSERT_EQ(st, 0);
  const int64_t u = simdb::SRPOINTERS.k12real1;
  double want = 0.0;
  for (int i = 0; i < 4; ++i) want += x[i] * (i + 1);
  EXPECT_NEAR(datamgr::dw(u + 1), want, 1e-12);
  EXPECT_EQ(datamgr::dw(u + 2), -1.5e35);
}

}  // namespace
