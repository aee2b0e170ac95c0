// The re-flash export's two entropy failures: a user-added entropy method
// (code 901, both phases) that answers "not available" from a chosen call
// on makes the vapour's entropy fail (IERR -200 less the property
// routine's status, 3 for a failed method) or, later, the liquid's (-300
// less it), which keeps the vapour entropy already found; the fractions
// are set in both.
#include <gtest/gtest.h>

#include <set>

#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "flashdrv/strmvecprop.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

// Calls of the user routine so far, and the first that fails (0: none).
struct Failing {
  int calls = 0, from = 0;
};
Failing g_failing;

// The entropy of the ideal gas (no departure), or "not available".
void failfrom() {
  addons::UserAddCom& u = addons::USERADDCOM;
  u.iustat = g_failing.from > 0 && ++g_failing.calls >= g_failing.from ? addons::kUserUnavailable : 0;
  u.vuser1 = u.vuser2 = u.vuser3 = u.vuser4 = 0.0f;
  u.iunew = 1;
}

// The ethane/n-heptane binary whose Peng-Robinson set (of its stream
// FEEDPR) takes the user-added method 901 for both phase entropies.
class UserEntropyFail : public VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    eostest::json d = binary(eostest::kC2Nc7);
    d["method_sets"][0]["codes"]["10"] = 901;
    d["method_sets"][0]["codes"]["11"] = 901;
    dbs["C2-NC7-USER"] = builtdb::write(d.dump(), (dir / "c2nc7user").string());
  }
  addons::UkhsRoutines saved = addons::UKHSROUTINES;
  void SetUp() override { addons::UKHSROUTINES.routine[0] = failfrom; }
  void TearDown() override {
    addons::UKHSROUTINES = saved;
    g_failing = Failing{};
    VflashTest::TearDown();
  }
};

TEST_F(UserEntropyFail, VapourAndLiquidEntropyFailures) {
  open("C2-NC7-USER");
  VfIn in;
  in.t = 350.0;
  in.p = 2000.0;  // vapour and liquid
  const Vf good = vflash(in);
  ASSERT_EQ(good.ierr, 0);
  ASSERT_GT(good.f[0], 0.0);
  ASSERT_GT(good.f[1], 0.0);
  ASSERT_NE(good.s[0], 0.0);
  ASSERT_NE(good.s[1], 0.0);
  const int vapour = -(200 + flashdrv::kSvpMethod), liquid = -(300 + flashdrv::kSvpMethod);
  std::set<int> seen;
  for (g_failing.from = 1; g_failing.from < 200 && !seen.contains(0); ++g_failing.from) {
    g_failing.calls = 0;
    const Vf o = vflash(in);
    seen.insert(o.ierr);
    if (o.ierr == vapour || o.ierr == liquid) {
      SCOPED_TRACE(o.ierr);
      for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(o.f[j], good.f[j]);
      EXPECT_EQ(o.s[0], o.ierr == liquid ? good.s[0] : 0.0);
      EXPECT_EQ(o.s[1], 0.0);
    }
  }
  EXPECT_TRUE(seen.contains(vapour));
  EXPECT_TRUE(seen.contains(liquid));
}

}  // namespace
