// The enthalpy basis of WPROP under a loaded method set: a liquid or vapour
// enthalpy method 5 shifts the water enthalpy of its phase by -287575.8
// kJ/kmol on every route, the add-on package route included.
#include <gtest/gtest.h>

#include <array>

#include "../simdb/recfixture.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/methsets.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "waterref.h"

namespace {

using namespace propmethods;
using watertest::wprop;

constexpr int32_t M = -2111111111;
constexpr double kShift = 287575.8;

// Set 1: liquid enthalpy method 5; set 2: vapour enthalpy method 5; set 3 neither.
class WaterSetTest : public rectest::RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    const std::array<int32_t, 19> base = {102, 0, M, M, M, 102, 102, 305, 102, 102, 102, 2, 2, 2, 2, 2, 107, 0, M};
    std::vector<dbbuild::MethodSetDesc> sets(3);
    for (auto& s : sets) s.codes = base;
    sets[0].name = "LIQ5";
    sets[0].codes[5] = 5;
    sets[1].name = "VAP5";
    sets[1].codes[6] = 5;
    sets[2].name = "PR";
    dbbuild::ThBlock th;
    th.int1[0] = 1;
    th.int2[5] = 3;
    dbbuild::write_th_record(mb, th, sets);
    reopen();
    restore_all();
    THSETHEAD.defaultset = 3;
    THSETHEAD.loadedset = -1;
  }
  // The loaded set stays loaded after a test, as it would in a run; the
  // water tests that follow in this program expect no set.
  void TearDown() override {
    METHODCODES = {};
    RecTest::TearDown();
  }
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, set);
    ASSERT_EQ(THSETHEAD.loadedset, set);
  }
};

TEST_F(WaterSetTest, MethodFiveShiftsTheEnthalpyOfItsPhaseOnEveryRoute) {
  struct Route {
    int32_t w4;
    double t;
  };
  const Route routes[] = {{0, 400.0}, {1, 400.0}, {2, 400.0}, {3, 400.0}};
  std::array<std::array<double, 2>, 4> plain{}, entropy{};  // [route][phase - 1] under set 3
  select(3);
  for (int r = 0; r < 4; ++r) {
    for (int32_t phase : {1, 2}) {
      plain[r][phase - 1] = wprop(2, routes[r].w4, routes[r].t, 200.0, phase).value;
      entropy[r][phase - 1] = wprop(3, routes[r].w4, routes[r].t, 200.0, phase).value;
    }
  }
  EXPECT_EQ(plain[2][0], 0.0);  // the package answers nothing
  for (int32_t set : {1, 2}) {
    select(set);
    const int32_t shifted = set == 1 ? 2 : 1;  // the phase whose method is 5
    for (int r = 0; r < 4; ++r) {
      for (int32_t phase : {1, 2}) {
        const double expected = plain[r][phase - 1] - (phase == shifted ? kShift : 0.0);
        EXPECT_DOUBLE_EQ(wprop(2, routes[r].w4, routes[r].t, 200.0, phase).value, expected)
            << "set " << set << " w4 " << routes[r].w4 << " phase " << phase;
      }
      // Only the enthalpy moves.
      EXPECT_EQ(wprop(3, routes[r].w4, routes[r].t, 200.0, shifted).value, entropy[r][shifted - 1]);
    }
  }
}

}  // namespace
