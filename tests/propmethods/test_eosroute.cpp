// The equation-of-state route on method sets of built databases: every
// cubic code against the independent reference values of the two binaries
// (tests/kvalfug/data, 1e-10 with identical inputs), the sample's
// Peng-Robinson set with its published k_ij against the kernels called
// directly, derivatives against central differences, the temperature cache
// and the codes the route does not serve.
#include <algorithm>
#include <cmath>

#include "datamgr/workarray.h"
#include "dbbuild/cubicdata.h"
#include "eosroutefix.h"
#include "kvalfug/tmalpha.h"
#include "kvalfug/tmhexam.h"
#include "kvalfug/kwork.h"
#include "propmethods/methodcodes.h"

namespace {

using namespace eostest;
using propmethods::EosCaller;
using propmethods::METHODDATA;

// Element k of the loaded real / integer method data.
double dd(int32_t k) { return datamgr::dw(int64_t{METHODDATA.rdatabase} + k); }
void setdd(int32_t k, double v) { datamgr::set_dw(int64_t{METHODDATA.rdatabase} + k, v); }
int32_t& ii(int32_t k) { return datamgr::iw(int64_t{METHODDATA.idatabase} + k); }

TEST_F(EosRouteTest, EveryCodeMatchesTheReferenceValues) {
  const std::vector<Row> rows = reference_rows();
  ASSERT_EQ(rows.size(), 288u);
  for (const System* s : {&kC2Nc7, &kCo2C3}) {
    open(description(*s), s->name);
    for (const Eos* e : {&kSrk, &kPr})
      for (int code : codes(*e)) {
        select(setnumber(*e, code));
        ASSERT_EQ(propmethods::METHODCODES.vapenth.code, code);
        const EosCaller caller = code == 510 ? EosCaller::Fugacity : EosCaller::Dispatcher;
        int checked = 0;
        for (const Row& r : rows) {
          if (r.system != s->name || r.eos != e->name) continue;
          SCOPED_TRACE(testing::Message() << s->name << " " << e->name << " " << code << " T=" << r.t << " P=" << r.p
                                          << " " << r.root);
          Out o(2);
          ASSERT_EQ(route(code, r.root == 'V' ? 1 : 2, 2, r.t, r.p, r.x, o, caller), 0);
          EXPECT_LT(rel(o.out.z, r.z), 1e-10);
          for (int i = 0; i < 2; ++i) EXPECT_LT(rel(o.lnphi[i], r.lnphi[i]), 1e-10) << i;
          EXPECT_LT(rel(o.out.hr, r.hr), 1e-10);
          EXPECT_LT(rel(o.out.sr - std::log(101.325 / r.p), r.sr), 1e-10);
          ++checked;
        }
        EXPECT_GE(checked, 64);
      }
    PACLOS();
    opened = false;
  }
}

TEST_F(EosRouteTest, LiquidLiquidCodesOnlyOnTheFugacityRouteAndUnservedCodes) {
  open(description(kC2Nc7), "db");
  select(setnumber(kPr, 510));
  Out o(2);
  const std::vector<double> y{0.6, 0.4};
  EXPECT_EQ(route(510, 1, 2, 300.0, 1000.0, y, o), 100);
  EXPECT_EQ(route(510, 1, 2, 300.0, 1000.0, y, o, EosCaller::Fugacity), 0);
  for (int code : {103, 107, 118, 120, 201}) EXPECT_EQ(route(code, 1, 1, 300.0, 1000.0, y, o), 100) << code;
}

// The K work area in the partition of an open: every named vector at least
// as long as its side (NC, NC x NC), none sharing another's storage.
TEST_F(EosRouteTest, KWorkAreaOfAnOpenDatabase) {
  open(description(kCo2C3), "db");
  using namespace kvalfug;
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (int k : {kKvCompY, kKvCompX, kDkDtVec, kDkDpVec, kLnPhiV, kLnPhiL, kDlnPhiVT, kDlnPhiLT, kDlnPhiVP, kDlnPhiLP,
                kDlnKXD, kDlnKYD, kLnPhiVSav, kDlnPhiVY, kDlnPhiLX, kDlnGamX, kDlnKX, kDlnKY}) {
    const bool matrix = k == kDlnPhiVY || k == kDlnPhiLX || k == kDlnGamX || k == kDlnKX || k == kDlnKY;
    EXPECT_GE(simdb::thlen(k), matrix ? 4 : 2) << k;
    spans.emplace_back(simdb::thoff(k), simdb::thoff(k) + simdb::thlen(k));
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first);
  EXPECT_GE(simdb::thilen(kPresFlag), 2);
  presflag(2) = 2;
  EXPECT_EQ(presflag(2), 2);
  kwork(kLnPhiL).set(1, -0.5);
  EXPECT_EQ(kwork(kLnPhiL).get(1), -0.5);
}

// The quadratic mixture block of the loaded block's stored data at t and y
// (k = 1 - a of the pair data), from TMALPHA and TMMIXQ called directly.
struct Direct {
  std::vector<double> sa, a, da, d2a, b, abar, dabar, amat, bbar, dbbar, bmat;
  kvalfug::EosMix mix;
  Direct(int32_t n, int level, double t, const std::vector<double>& y) {
    const std::size_t un = static_cast<std::size_t>(n);
    const int32_t nb = n > 1 ? n * (n - 1) / 2 : 1, p0 = 6 * n + 3;
    for (auto* v : {&sa, &a, &da, &d2a, &b, &abar, &dabar, &bbar, &dbbar}) v->assign(un, 0.0);
    amat.assign(un * un, 0.0);
    bmat.assign(un * un, 0.0);
    std::vector<double> acrit(un), params(3 * un), tc(un), k(static_cast<std::size_t>(nb)), zero(k.size(), 0.0);
    std::vector<int32_t> forms(un);
    for (int32_t i = 0; i < n; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      acrit[u] = dd(3 + i);
      b[u] = dd(n + 3 + i);
      tc[u] = dd(5 * n + 3 + i);
      forms[u] = ii(1 + i);
      for (int32_t j = 0; j < 3; ++j) params[3 * u + static_cast<std::size_t>(j)] = dd(2 * n + 3 + 3 * i + j);
    }
    for (int32_t p = 0; p < nb; ++p) k[static_cast<std::size_t>(p)] = 1.0 - dd(p0 + p);
    kvalfug::TMALPHA(acrit, params, forms, level, 3, n, t, tc, sa, a, da, d2a);
    mix = {.abar = abar, .dabardt = dabar, .amat = amat, .bbar = bbar, .dbbardt = dbbar, .bmat = bmat};
    kvalfug::TMMIXQ({.sqrta = sa, .dadt = da, .d2adt2 = d2a, .b = b}, {.k1 = k, .dk1 = zero, .d2k1 = zero}, level, n,
                    y, mix);
  }
};

// The route against TMALPHA, the quadratic rule and TMCUBIC called with the
// stored data, at every level, for the sample's 13-component
// Peng-Robinson set and its published interaction parameters.
TEST_F(EosRouteTest, SampleSetAgreesWithTheKernelsCalledDirectly) {
  openbuilt(dbbuild::read_description(source("data/samples/gasplant.json"), source("data/components.tsv")), "gas");
  select(1);
  const int32_t n = 13, nb = n * (n - 1) / 2, p0 = 6 * n + 3;
  ASSERT_EQ(METHODDATA.rdatalen, 6 * n + 2 + 3 * nb);
  // The published k_ij of the sample's components (data/cubic_kij.tsv,
  // Knapp et al. 1982): N2/CO2 -0.0122 and C1/C2 -0.0059 (components 1, 2
  // and 5, 6 of the sample); H2S/C1 and H2O/C1 have none.
  EXPECT_EQ(dd(p0 + 0), -0.0122);
  EXPECT_EQ(dd(p0 + (6 - 1) * (6 - 2) / 2 + 5 - 1), -0.0059);
  EXPECT_EQ(dd(p0 + (5 - 1) * (5 - 2) / 2 + 3 - 1), 0.0);
  EXPECT_EQ(dd(p0 + (5 - 1) * (5 - 2) / 2 + 4 - 1), 0.0);

  const std::size_t un = static_cast<std::size_t>(n);
  std::vector<double> y(un);
  for (std::size_t i = 0; i < un; ++i) y[i] = 1.0 + static_cast<double>(i % 4);
  double sum = 0.0;
  for (double v : y) sum += v;
  for (double& v : y) v /= sum;
  for (int level = 1; level <= 4; ++level)
    for (int phase = 1; phase <= 2; ++phase) {
      const double t = 250.0 + 20.0 * level, p = 3000.0;
      Direct d(n, level, t, y);
      Out direct(un), viaroute(un);
      int32_t flag = -1;
      kvalfug::TMCUBIC(d.mix, {.phase = phase, .level = level, .nc = n, .p = p, .d1 = dd(1), .d2 = dd(2), .t = t},
                       direct.out, 1, flag);
      ASSERT_EQ(route(102, phase, level, t, p, y, viaroute), 0);
      SCOPED_TRACE(testing::Message() << "level " << level << " phase " << phase);
      EXPECT_EQ(viaroute.out.z, direct.out.z);
      EXPECT_EQ(viaroute.lnphi, direct.lnphi);
      EXPECT_EQ(viaroute.out.hr, direct.out.hr);
      EXPECT_EQ(viaroute.dt, direct.dt);
      EXPECT_EQ(viaroute.out.cpr, direct.out.cpr);
      EXPECT_EQ(viaroute.dn, direct.dn);
      EXPECT_EQ(phase == 1 ? METHODDATA.iseudv : METHODDATA.iseudl, flag);
    }
}

// Temperature derivatives of Z, ln phi and the departure against central
// differences, with temperature-dependent pair data (b, c of both pair
// sets) written into the block in core; composition derivatives against
// differences in the mole numbers.
TEST_F(EosRouteTest, DerivativesAgainstCentralDifferences) {
  open(description(kCo2C3), "db");
  for (int code : {102, 111, 116, 121}) {
    select(setnumber(kPr, code));
    const int32_t nb = 1, p0 = 6 * 2 + 3;
    const bool second = code != 102;
    const int32_t stride = second ? 2 * nb : nb;
    setdd(p0 + stride, 15.0);        // b of k
    setdd(p0 + 2 * stride, -2000.0);  // c of k
    if (second) {
      setdd(p0 + nb, 0.05);             // a' of l
      setdd(p0 + nb + stride, -8.0);    // b'
      setdd(p0 + nb + 2 * stride, 900.0);  // c'
    }
    if (code == 121) setdd(p0 + 6 * nb, 0.3);  // e: the alpha of the non-random pair term
    ii(METHODDATA.idatalen - 2) = 1;            // recompute on every call
    const std::vector<double> y{0.7, 0.3};
    for (int phase : {1, 2}) {
      const double t = phase == 1 ? 330.0 : 260.0, p = 2500.0, h = 1e-3;
      Out o(2), up(2), dn(2);
      ASSERT_EQ(route(code, phase, 4, t, p, y, o), 0);
      SCOPED_TRACE(testing::Message() << code << " phase " << phase);
      route(code, phase, 1, t + h, p, y, up);
      route(code, phase, 1, t - h, p, y, dn);
      EXPECT_NEAR(o.out.dzdt, (up.out.z - dn.out.z) / (2 * h), 1e-7);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.dt[i], (up.lnphi[i] - dn.lnphi[i]) / (2 * h), 1e-7);
      // HR/RT = -T d(G^R/RT)/dT at constant P, G^R/RT = sum y ln phi.
      const double gu = y[0] * up.lnphi[0] + y[1] * up.lnphi[1], gd = y[0] * dn.lnphi[0] + y[1] * dn.lnphi[1];
      EXPECT_NEAR(o.out.hr, -t * (gu - gd) / (2 * h), 1e-6);
      expect_pn_derivatives(code, phase, t, p, y, o);
      // sum_i y_i d ln phi_i/dn_j = 0 (Gibbs-Duhem).
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(y[0] * o.dn[2 * j] + y[1] * o.dn[2 * j + 1], 0.0, 1e-10);
    }
  }
}

// The cache: kept at one temperature and a level not above the cached one
// (a change of the stored alpha slope in core then has no effect), redone
// at another temperature, at a higher level, in mode 1, and after another
// set's block was loaded (which reads the block anew).
TEST_F(EosRouteTest, TemperatureCacheKeepsRedoesAndFollowsTheBlock) {
  open(description(kC2Nc7), "db");
  const std::vector<double> y{0.6, 0.4};
  const int32_t slope = 2 * 2 + 3;  // alpha parameter p0 of component 1
  const auto z = [&](int level, double t) {
    Out o(2);
    EXPECT_EQ(route(102, 1, level, t, 1000.0, y, o), 0);
    return o.out.z;
  };
  select(setnumber(kPr, 102));
  const int32_t w = METHODDATA.idatalen - 2;
  EXPECT_EQ(ii(w), 2);
  EXPECT_EQ(ii(w + 1), 0);
  const double z300 = z(2, 300.0);
  EXPECT_EQ(ii(w + 1), 1);
  EXPECT_EQ(ii(w + 2), 2);
  const double stored = dd(slope);
  setdd(slope, stored * 1.5);
  EXPECT_EQ(z(2, 300.0), z300);  // kept
  EXPECT_EQ(z(1, 300.0), z300);  // kept, and the level is now 1
  EXPECT_EQ(ii(w + 2), 1);
  const double z300new = z(2, 300.0);  // a higher level recomputes
  EXPECT_NE(z300new, z300);
  setdd(slope, stored);
  EXPECT_NE(z(2, 310.0), z300new);  // another temperature recomputes
  EXPECT_EQ(z(2, 300.0), z300);
  // Mode 1: every call recomputes.
  ii(w) = 1;
  setdd(slope, stored * 1.5);
  EXPECT_EQ(z(2, 300.0), z300new);
  setdd(slope, stored);
  EXPECT_EQ(z(2, 300.0), z300);
  // Another set's block, then this set again: its block is read anew (the
  // stored slope, mode 2, not valid) and the values recomputed.
  ii(w) = 2;
  setdd(slope, stored * 1.5);
  z(2, 300.0);
  select(setnumber(kSrk, 101));
  const double zsrk = z(2, 300.0);
  select(setnumber(kPr, 102));
  EXPECT_EQ(dd(slope), stored);
  EXPECT_EQ(ii(w + 1), 0);
  EXPECT_EQ(z(2, 300.0), z300);
  EXPECT_NE(zsrk, z300);
}

// Code 122: the associating kernel when the designated component is present,
// the cubic kernel when it is absent; one component alone.
TEST_F(EosRouteTest, DesignatedComponentAndOneComponent) {
  open(description(kC2Nc7), "db");
  select(kAssocSet);
  EXPECT_EQ(ii(2 + 4), 1);  // one designated component: heptane
  EXPECT_EQ(ii(2 + 5), 2);
  const double t = 350.0, p = 500.0;
  for (const std::vector<double>& y : {std::vector<double>{0.6, 0.4}, std::vector<double>{1.0, 0.0}}) {
    Out o(2), direct(2);
    ASSERT_EQ(route(122, 1, 2, t, p, y, o), 0);
    Direct d(2, 2, t, y);
    const kvalfug::CubicCall call{.phase = 1, .level = 2, .nc = 2, .p = p, .d1 = dd(1), .d2 = dd(2), .t = t};
    int32_t flag = -1;
    if (y[1] > 0.0)
      kvalfug::TMHEXAM(d.mix, call, direct.out, 2, y[1], y);
    else
      kvalfug::TMCUBIC(d.mix, call, direct.out, 1, flag);
    SCOPED_TRACE(y[1]);
    EXPECT_NEAR(o.out.z, direct.out.z, 1e-12);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.lnphi[i], direct.lnphi[i], 1e-12);
    EXPECT_NEAR(o.out.hr, direct.out.hr, 1e-12);
  }
  PACLOS();
  opened = false;

  // One component: no pair factors; the pure component's kernel values.
  json one{{"name", "ONE"},
           {"components", {{{"id", "ETHANE"}, {"tc", 305.32}, {"pc", 4872.0}, {"omega", 0.099}, {"mw", 30.0}}}},
           {"method_sets", {{{"name", "PR"},
                             {"codes", {{"7", 102}}},
                             {"method_data", {{{"records", {7}}, {"eos", "PR"}}}}}}}};
  open(one, "one");
  select(1);
  const std::vector<double> y{1.0};
  Out o(1), direct(1);
  ASSERT_EQ(route(102, 2, 3, 250.0, 2000.0, y, o), 0);
  Direct d(1, 3, 250.0, y);
  int32_t flag = -1;
  kvalfug::TMCUBIC(d.mix, {.phase = 2, .level = 3, .nc = 1, .p = 2000.0, .d1 = dd(1), .d2 = dd(2), .t = 250.0},
                   direct.out, 1, flag);
  EXPECT_EQ(o.out.z, direct.out.z);
  EXPECT_EQ(o.lnphi, direct.lnphi);
  EXPECT_EQ(o.out.cpr, direct.out.cpr);
}

}  // namespace

namespace {

TEST(CubicDescriptions, WhatCannotBeStoredIsRefused) {
  struct Case {
    json data;
    const char* what;
  };
  const std::vector<Case> list = {
      {{{"records", {7}}, {"eos", "PR"}, {"code", 103}}, "a cubic method code with stored pair data"},
      {{{"records", {7}}, {"eos", "VDW"}}, "PR or SRK"},
      {{{"records", {7}}, {"eos", "PR"}, {"kij", {{"ETHANE/WATER", 0.1}}}}, "no component 'WATER'"},
      {{{"records", {7}}, {"eos", "PR"}, {"kij", {{"ETHANE-HEPTANE", 0.1}}}}, "ID1/ID2"},
      {{{"records", {7}}, {"eos", "PR"}, {"kij", "table"}}, "\"library\""},
      {{{"records", {7}}, {"eos", "PR"}, {"designated", {"ETHANE"}}}, "belong to code 122"},
      // Codes 101 (Soave-Redlich-Kwong) and 102 (Peng-Robinson) name their equation.
      {{{"records", {7}}, {"eos", "SRK"}}, "method code 102 is Peng-Robinson's"},
      {{{"records", {7}}, {"eos", "PR"}, {"code", 101}}, "method code 101 is Soave-Redlich-Kwong's"},
  };
  for (const Case& c : list) {
    json d = description(kC2Nc7);
    d["method_sets"] = json::array({json{{"name", "X"}, {"codes", {{"7", 102}}}, {"method_data", json::array({c.data})}}});
    try {
      dbbuild::parse_description(d.dump(), source("data/components.tsv"));
      ADD_FAILURE() << c.what;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

}  // namespace
