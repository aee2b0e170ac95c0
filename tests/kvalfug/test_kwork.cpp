// The digits of the packed option words of the K-value call (the work
// vectors are tested on an open database with the route, tests/propmethods).
#include <gtest/gtest.h>

#include "kvalfug/kwork.h"

namespace {

using namespace kvalfug;

TEST(KWork, OptionDigits) {
  EXPECT_EQ(kopt_route(0), 0);
  EXPECT_EQ(kopt_route(10001), 1);
  EXPECT_FALSE(kopt_phi_only(1));
  EXPECT_TRUE(kopt_phi_only(10001));
  EXPECT_TRUE(kopt_second(101));
  EXPECT_TRUE(kopt_no_two_liquid(1001));
  EXPECT_FALSE(kopt_no_two_liquid(2001));
  EXPECT_TRUE(kopt_as_given(100000));
  EXPECT_TRUE(kopt_all_present(1000000));
  EXPECT_TRUE(kopt_ln_k(10000001));
  EXPECT_FALSE(kopt_ln_k(1000001));
  EXPECT_FALSE(phasesel_no_liquid(12));
  EXPECT_TRUE(phasesel_no_liquid(112));
  EXPECT_TRUE(phasesel_no_vapour(1012));
  EXPECT_FALSE(phasesel_no_vapour(112));
  EXPECT_EQ(kderiv_code(0), 0);
  EXPECT_EQ(kderiv_code(1), 1);
  EXPECT_EQ(kderiv_code(11), 101);
  EXPECT_EQ(kderiv_code(1000000), 100);
  EXPECT_EQ(kderiv_code(10000000), 0);  // the ten-millions digit asks nothing
}

}  // namespace
