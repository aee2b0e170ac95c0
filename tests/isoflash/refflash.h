// Test support for T-P flashes of the two cubic reference binaries against
// the independent flashes of tests/kvalfug/data/cubic_tp_flash.csv (see the
// README there): the binaries' method sets, a flash as a client's flash
// calls it, the comparison with a reference state and the identities any
// correct split satisfies.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/tpflash.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"

namespace reftest {

using Vec = std::vector<double>;

// The reference T-P flashes.
using Ref = cubicref::Flash;

// The reference binary with a Peng-Robinson set (1) and a
// Soave-Redlich-Kwong set (2), each with the Wilson K-values as its
// estimate (K option digit 2; the components carry no correlations).
inline eostest::json description(const eostest::System& s) {
  eostest::json d = eostest::description(s);
  d["method_sets"] = eostest::json::array();
  for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
    eostest::json m = eostest::methodset(s, *e, eostest::quadratic(*e), e->name);
    m["options"] = {{"1", 2}};
    d["method_sets"].push_back(m);
  }
  return d;
}

// Selects the set of an equation.
inline void choose(const eostest::Eos& e) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, &e == &eostest::kPr ? 1 : 2);
}

// FLASTP as a client's flash calls it: an equation-of-state K-value
// method, K-values computed afresh, the critical temperatures of the binary.
inline void flash(fltest::Flash& f, const eostest::System& s, double gtol) {
  for (std::size_t i = 0; i < 2; ++i) f.tc[i] = s.tc[i];
  f.a.ieos = 1;
  f.a.kxopt = 1;
  f.a.gtol = gtol;
  isoflash::FLASTP(f.a);
}

// The phase state, the vapour fraction, the liquid fraction as its rest and
// the compositions of the phases present, each within agree.
inline void compare(const Ref& r, const fltest::Flash& f, double agree) {
  const std::string state = f.a.fvapor >= 1.0 ? "V" : f.a.fvapor <= 0.0 ? "L" : "2PH";
  EXPECT_EQ(state, r.state);
  EXPECT_NEAR(f.a.fvapor, r.beta, agree);
  EXPECT_NEAR(f.a.fliqhc, 1.0 - f.a.fvapor, agree);
  for (std::size_t i = 0; i < 2; ++i) {
    if (r.beta < 1.0) {
      EXPECT_NEAR(f.x[i], r.x[i], agree) << i;
    }
    if (r.beta > 0.0) {
      EXPECT_NEAR(f.y[i], r.y[i], agree) << i;
    }
  }
}

// What holds for any correct split of the state r: the component balances
// z = V y + L x (within balance), equal fugacities of each component in
// both phases (within fugacity in ln f; the fugacity routines of the set
// evaluated on the returned compositions with real roots), and a Gibbs
// energy of the split below that of the feed as either phase.
inline void splitidentities(const Ref& r, const fltest::Flash& f, double balance, double fugacity) {
  const double v = f.a.fvapor, l = f.a.fliqhc;
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(v * f.y[i] + l * f.x[i], r.z[i], balance) << i;
  propmethods::METHODDATA.iseudi = 1;
  const std::vector<int32_t> flags{1, 1};
  auto lnphi = [&](bool vapour, const Vec& c) {
    Vec out(2);
    double zf = 0.0;
    int32_t st = 0, num = 0;
    if (vapour) {
      kvalfug::FVCALC(2, c, out, r.t, r.p, zf, 0, flags, 0, st, num);
    } else {
      kvalfug::FLCALC(2, c, out, r.t, r.p, zf, 0, flags, 0, st, num);
    }
    EXPECT_EQ(st, 0);
    return out;
  };
  const Vec lv = lnphi(true, f.y), ll = lnphi(false, f.x);
  auto g = [](const Vec& c, const Vec& lp) {
    double sum = 0.0;
    for (std::size_t i = 0; i < 2; ++i) sum += c[i] * (std::log(c[i]) + lp[i]);
    return sum;
  };
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(std::log(f.y[i]) + lv[i], std::log(f.x[i]) + ll[i], fugacity) << i;
  const double split = v * g(f.y, lv) + l * g(f.x, ll);
  const double feed = std::min(g(r.z, lnphi(true, r.z)), g(r.z, lnphi(false, r.z)));
  EXPECT_LT(split, feed);
  propmethods::METHODDATA.iseudi = 0;
}

}  // namespace reftest
