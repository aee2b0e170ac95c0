// One call of the K-value entry for the tests on built databases, and the
// fixture that leaves the flash driver's route flag and the stop action as
// a test found them.
#pragma once

#include <cstdint>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flashdrv/cflashctl.h"
#include "kvalfug/kcalc.h"
#include "platform/stop.h"

namespace kvtest {

// One K-value call; the K-values, and ZV, ZL and STATUS. ncv 0: all
// components on the vapour side.
struct Call {
  int32_t koption = 1, kderiv = 0, phasesel = 12, status = -1, pkgstat = -1, ncv = 0;
  double zv = 0.0, zl = 0.0;
  std::vector<double> k;
  void run(const std::vector<double>& y, const std::vector<double>& x, double t, double p) {
    const auto nc = static_cast<int32_t>(x.size());
    k.assign(x.size(), -1.0);
    kvalfug::KCALC(ncv > 0 ? ncv : nc, nc, y, x, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, 0, status);
  }
};

class KEntryTest : public eostest::EosRouteTest {
 protected:
  void TearDown() override {
    flashdrv::cflashctl(kvalfug::kCflKxFlag) = 0;
    platform::set_stop_action(nullptr);
    eostest::EosRouteTest::TearDown();
  }
};

}  // namespace kvtest
