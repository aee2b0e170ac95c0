// The specification evaluator on the gas plant: operators, modes and
// tolerances; stream property codes against values computed here from the
// stream's record, compositions and component columns; terms without a
// value failing the evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <numeric>

#include "access/msgsink.h"
#include "propmethods/xpcomp.h"
#include "simdb/gvalues.h"
#include "propmethods/methsets.h"
#include "propmethods/transport.h"
#include "simdb/srslot.h"
#include "streamprops/spetvp.h"
#include "streamprops/strmphvol.h"
#include "simdb/vscurrent.h"
#include "simdb/workhead.h"
#include "specfixture.h"
#include "streamprops/speceval.h"
#include "streamprops/specterm.h"

namespace {

using namespace spectest;
using streamprops::SPECEVAL;

constexpr int32_t kWell = 1;          // WELL-01: vapour, hydrocarbon liquid and free water
constexpr int32_t kWater = 4;         // H2O position
constexpr int32_t kMethane = 34, kNoRate = 35, kSour = 36;  // the streams added to the plant's 33
constexpr int32_t kListUnit = 12;                // the unit added to the plant's 11
constexpr int32_t kFlare = 33;                   // FLARE-HDR: a stream id without results
constexpr int32_t kNoTransport = 37;             // WELL-01 under a set without transport methods
constexpr double kMissing = -1.5e35;

struct Result {
  double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
  int32_t notmet = 9;
};
Result eval(int32_t item, int32_t option = 0) {
  Result r;
  SPECEVAL(item, option, r.spvalu, r.spcalc, r.error, r.sptol, r.notmet);
  return r;
}

// Targets in degrees C of a temperature term with an absolute tolerance of
// 0.5 C: 303.57 K (30.42 C) meets the first, not the second.
constexpr double kCelsiusTargets[] = {30.5, 60.0};

// Items 1.. of the operator table, then the stream property items.
struct OpCase {
  const char* name;
  Item item;
  int32_t option;
  double spvalu, spcalc, error, sptol;
  int32_t notmet;
};

Item op(int32_t o, Term a, Term b, double target, double tol, int32_t w5 = 0, int32_t type = 1) {
  Item it;
  it.op = o;
  it.t1 = a;
  it.t2 = b;
  it.target = target;
  it.tol = tol;
  it.w5 = w5;
  it.type = type;
  return it;
}
Term unserved() { return kind(2); }
// A kind-1 term on stream number s given explicitly (word 3 = 0).
Term numbered(int32_t s, int32_t code, int32_t phase = 0, int32_t w11 = 0) {
  Term t = prop(s, code, phase, w11);
  t.more[3] = 0;
  return t;
}

const std::vector<OpCase>& opcases() {
  static const std::vector<OpCase> c = [] {
    std::vector<OpCase> v;
    v.push_back({"quotient by 0 is term 1", op(3, konst(5.0), konst(0.0), 5.0, 0.01), 0, 5.0, 5.0, 0.0, 0.01, 0});
    v.push_back({"inverted product by 0", op(4, konst(2.0), konst(0.0), 7.0, -0.1), 10, 1e30, 2.0, 2.0 - 1e30,
                 -0.1, 1});
    v.push_back({"inverted product by 0, negative target", op(4, konst(2.0), konst(0.0), -7.0, -0.1), 10, -1e30,
                 2.0, 2.0 + 1e30, -0.1, 1});
    for (int32_t o : {0, 5, -1})
      v.push_back({"single term", op(o, konst(3.0), konst(100.0), 3.0, -0.5), 0, 3.0, 3.0, 0.0, -0.5, 0});
    v.push_back({"target 0, relative tolerance", op(0, konst(0.05), {}, 0.0, 0.1), 0, 0.0, 0.05, 0.05, 0.1, 0});
    v.push_back({"absolute -0.5", op(0, konst(10.4), {}, 10.0, -0.5), 0, 10.0, 10.4, 0.4, -0.5, 0});
    v.push_back({"relative +0.05", op(0, konst(10.4), {}, 10.0, 0.05), 0, 10.0, 10.4, 0.04, 0.05, 0});
    v.push_back({"absolute digit without a unit class", op(0, konst(10.4), {}, 10.0, 0.05, 100), 0, 10.0, 10.4,
                 0.04, 0.05, 0});
    v.push_back({"absolute digit with a unit class", op(0, konst(10.4, 1001), {}, 10.0, 0.05, 100), 0, 10.0,
                 10.4, 0.4, -0.05, 1});
    // 300 K is 26.85 C: the constant is converted in a specification...
    v.push_back({"constant converted", op(0, konst(300.0, 1003), {}, 26.85, -0.01), 0, 26.85, 26.85, 0.0, -0.01,
                 0});
    // ... but not in a defined quantity, whose value 300 C is turned into K.
    {
      Item it = op(0, konst(300.0, 1003), {}, 0.0, 0.0, 0, 2);
      it.resunit = 1003;
      v.push_back({"defined quantity", it, 0, 0.0, 573.15, 0.0, 0.0, 1});
    }
    v.push_back({"sum", op(1, konst(2.0), konst(3.0), 5.0, -0.001), 0, 5.0, 5.0, 0.0, -0.001, 0});
    v.push_back({"difference", op(2, konst(2.0), konst(3.0), -1.0, -0.001), 0, -1.0, -1.0, 0.0, -0.001, 0});
    v.push_back({"inverted quotient", op(3, konst(8.0), konst(4.0), 2.0, -0.001), 10, 8.0, 8.0, 0.0, -0.001, 0});
    v.push_back({"missing term 1 times a term", op(4, unserved(), konst(0.5), 1.0, 0.01), 0, 1.0, kMissing, 0.0,
                 0.01, -1});
    v.push_back({"inverted, missing term 2", op(1, konst(3.0), unserved(), 1.0, 0.01), 10, 1.0, kMissing, 0.0,
                 0.01, -1});
    v.push_back({"missing term 1 of a defined quantity", op(0, unserved(), {}, 0.0, 0.0, 0, 2), 0, 0.0, kMissing,
                 0.0, 0.0, -1});
    v.push_back({"kind outside 1 to 8 keeps 0", op(0, kind(9), {}, 0.0, -0.1), 0, 0.0, 0.0, 0.0, -0.1, 0});
    v.push_back({"stream number 0", op(0, numbered(0, 201), {}, 0.0, -0.1), 0, 0.0, kMissing, 0.0,
                 -0.1, -1});
    v.push_back({"a stream without results", op(0, numbered(kFlare, 201), {}, 0.0, -0.1), 0, 0.0, kMissing, 0.0,
                 -0.1, -1});
    v.push_back({"a stream past the list", op(0, numbered(999, 202), {}, 0.0, -0.1), 0, 0.0, kMissing, 0.0, -0.1,
                 -1});
    // A tolerance that is not stored counts as none given (0.01): it does
    // not accept any value.
    v.push_back({"own tolerance not stored", op(0, konst(10.4), {}, 10.0, kMissing), 0, 10.0, 10.4, 0.04, 0.01,
                 1});
    {
      Item it = op(0, konst(10.4), {}, 10.0, 0.0);
      it.tolsrc = 1;  // the problem stores no default tolerances
      v.push_back({"default tolerance not stored", it, 0, 10.0, 10.4, 0.04, 0.01, 1});
    }
    return v;
  }();
  return c;
}

// A kind-7 term: the equation-of-state parameter of kind 1 (Tc) of
// component 5 in method set 1.
Term tcterm() {
  Term t = kind(7);
  t.more[8] = 1;
  t.more[9] = 5 * 10000;
  t.more[30] = 1;
  return t;
}

// A kind-1 term over the component index entries first..last.
Term ranged(int32_t s, int32_t code, int32_t phase, int32_t w11, int32_t first, int32_t last) {
  Term t = prop(s, code, phase, w11);
  t.more[9] = first * 10000 + last;
  return t;
}

// A kind-5 term: the target of the specification at position k of the
// list of the unit added to the plant.
Term listed(int32_t k) {
  Term t = kind(5);
  t.more[5] = kListUnit;
  t.more[19] = k;
  return t;
}

// The unit whose data block lists specifications 8 and 3 (SYSTEM sector
// 15).
void listunit(dbbuild::DbDesc& d) {
  dbbuild::UnitDesc u;
  u.unit.id = "SPEC-LIST";
  u.unit.type = 10001;
  u.data.system.count = 23;
  u.data.system.values[15] = {{1, 8}, {2, 3}};
  d.cases[0].units.push_back(u);
  // WELL-01 again, under a copy of the plant's set without its transport
  // methods.
  dbbuild::MethodSetSpec bare = d.methodsets.at(0);
  bare.set.name = "NO-TRANSPORT";
  for (int p = 12; p <= 16; ++p) bare.set.codes[static_cast<std::size_t>(p - 1)] = 0;
  d.methodsets.push_back(bare);
  dbbuild::Stream s = d.cases[0].streams.at(0);
  s.id = "NO-TRANSPORT";
  s.ints[20] = static_cast<int32_t>(d.methodsets.size());
  d.cases[0].streams.push_back(s);
  // Control item 1: 2 + 3 against 5.
  Item c = op(1, konst(2.0), konst(3.0), 5.0, -0.1);
  dbbuild::EntityDesc e = entity(c, 1);
  e.entity.id = "CONTROL-1";
  d.controls.push_back(e);
}

// Stream property items: defined quantities of one kind-1 term.
struct PropCase {
  const char* name;
  Term term;
};
const std::vector<PropCase>& propcases() {
  static const std::vector<PropCase> c = {
      {"201", prop(kWell, 201)},
      {"202", prop(kWell, 202)},
      {"212 vapour", prop(kWell, 212, 1)},
      {"212 liquid", prop(kWell, 212, 2)},
      {"212 total", prop(kWell, 212, 0)},
      {"225", prop(kWell, 225)},
      {"225 water-free", prop(kWell, 225, 0, 20000)},
      {"211 vapour fraction with water", prop(kWell, 211, 1, 10200)},
      {"211 total rate water-free", prop(kWell, 211, 0, 100)},
      {"211 total rate with water", prop(kWell, 211, 0, 10100)},
      {"211 liquid percent with water", prop(kWell, 211, 2, 10300)},
      {"211 liquid ppm water-free", prop(kWell, 211, 2, 400)},
      {"211 vapour mass rate with water", prop(kWell, 211, 1, 10120)},
      {"211 vapour standard volume rate", prop(kWell, 211, 1, 10140)},
      {"211 fraction in an absent phase", prop(kWell, 211, 3, 10200)},
      {"301 vapour molecular weight", prop(kWell, 301, 1, 10000)},
      {"306 methane", prop(kMethane, 306, 1)},
      {"310 methane", prop(kMethane, 310, 1)},
      {"701 methane", prop(kMethane, 701, 1)},
      {"201 without a rate", prop(kNoRate, 201)},
      {"211 without a rate", prop(kNoRate, 211, 0, 10200)},
      {"200 has no value", prop(kWell, 200)},
      {"695 liquid with water", numbered(kWell, 695, 2, 10000)},
      {"695 vapour water-free", numbered(kWell, 695, 1, 20000)},
      {"696 vapour with water", numbered(kWell, 696, 1, 10000)},
      {"692 is 0", numbered(kWell, 692)},
      {"cubic parameter: Tc of methane in set 1", tcterm()},
      {"500 vapour with water", prop(kWell, 500, 1, 10000)},
      {"501 liquid water-free", prop(kWell, 501, 2, 20000)},
      {"502 hydrocarbon liquid", prop(kWell, 502, 12, 10000)},
      {"502 of the vapour has no value", prop(kWell, 502, 1, 10000)},
      {"target of the unit's first specification", listed(1)},
      {"target of the unit's second specification", listed(2)},
      {"a position outside the unit's list", listed(3)},
      {"211 range C1 to C2 of the vapour, fraction with water", ranged(kWell, 211, 1, 10200, 5, 6)},
      {"211 range H2S to H2S of the total, mass rate water-free", ranged(kWell, 211, 0, 120, 3, 3)},
      {"301 range C1 to C3 of the liquid", ranged(kWell, 301, 12, 10000, 5, 7)},
      {"306 range C1 of the vapour", ranged(kWell, 306, 1, 0, 5, 5)},
      {"701 of 1 mole % H2S", ranged(kSour, 701, 1, 0, 3, 3)},
      {"405 of the liquid at the problem's temperature", prop(kWell, 405, 12)},
      {"500 without a viscosity method has no value", prop(kNoTransport, 500, 1, 10000)},
      {"502 without a surface-tension method has no value", prop(kNoTransport, 502, 12, 10000)},
  };
  return c;
}

class SpecEval : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const OpCase& c : opcases()) items.push_back(c.item);
    for (const PropCase& c : propcases()) {
      Item it;
      it.type = 2;
      it.t1 = c.term;
      items.push_back(it);
    }
    Item stop;  // code 802
    stop.type = 2;
    stop.t1 = prop(kWell, 802);
    items.push_back(stop);
    for (double target : kCelsiusTargets) items.push_back(op(0, konst(303.57, 1003), {}, target, -0.5));
    build(items, listunit);
    ASSERT_EQ(methane, kMethane);
    ASSERT_EQ(norate, kNoRate);
    ASSERT_EQ(sour, kSour);
  }
  static int32_t propitem(std::size_t k) { return static_cast<int32_t>(opcases().size() + k + 1); }
  // The items after the electrolyte stop: 303.57 K against kCelsiusTargets.
  static int32_t celsiusitem(std::size_t k) { return propitem(propcases().size() + 1 + k); }
};

TEST_F(SpecEval, OperatorsModesAndTolerances) {
  for (std::size_t k = 0; k < opcases().size(); ++k) {
    const OpCase& c = opcases()[k];
    SCOPED_TRACE(c.name);
    const Result r = eval(static_cast<int32_t>(k + 1), c.option);
    EXPECT_DOUBLE_EQ(r.spvalu, c.spvalu);
    // Unit conversions take the support file's single-precision offsets.
    EXPECT_NEAR(r.spcalc, c.spcalc, 1e-7 * std::max(100.0, std::fabs(c.spcalc)));
    EXPECT_NEAR(r.error, c.error, 1e-7 * std::max(100.0, std::fabs(c.error)));
    EXPECT_DOUBLE_EQ(r.sptol, c.sptol);
    EXPECT_EQ(r.notmet, c.notmet);
  }
}

// The ten-thousands digit of the option word evaluates a control item.
TEST_F(SpecEval, ControlItem) {
  const Result r = eval(1, 10000);
  EXPECT_EQ(r.spvalu, 5.0);
  EXPECT_EQ(r.spcalc, 5.0);
  EXPECT_EQ(r.notmet, 0);
  EXPECT_EQ(simdb::VSCURRENT.kind, simdb::kVsCurItem);
}

TEST_F(SpecEval, TargetOnly) {
  const Result r = eval(8, 100);  // "absolute -0.5": the target only
  EXPECT_EQ(r.spvalu, 10.0);
  EXPECT_EQ(r.spcalc, 0.0);
  EXPECT_EQ(r.notmet, 1);
}

// The values of the stream property codes, from the stream's own record.
TEST_F(SpecEval, StreamPropertyCodes) {
  // Values of the streams as stored.
  struct StreamData {
    double rv[96];
    std::vector<double> z, y, x;
  };
  const auto read = [](int32_t s) {
    StreamData d{};
    simdb::SRSETT(s);
    for (int k = 1; k <= 95; ++k) d.rv[k] = streamprops::surv(k);
    const int32_t n = streamprops::specnct();
    for (int32_t i = 1; i <= n; ++i) {
      d.z.push_back(streamprops::sucv(2, i));
      d.y.push_back(streamprops::sucv(3, i));
      d.x.push_back(streamprops::sucv(4, i));
    }
    return d;
  };
  const StreamData w = read(kWell);
  const double f = w.rv[11], vf = w.rv[19], lf = w.rv[25], wf = w.rv[14];
  const double sz = std::accumulate(w.z.begin(), w.z.end(), 0.0), sy = std::accumulate(w.y.begin(), w.y.end(), 0.0);
  double ymw = 0.0;
  for (std::size_t i = 0; i < w.y.size(); ++i) ymw += w.y[i] * propmethods::compconst(propmethods::kCompMw, int32_t(i + 1));
  ymw /= sy;  // molecular weight of the vapour
  const auto mw = [](int32_t i) { return propmethods::compconst(propmethods::kCompMw, i); };
  const double mw1 = mw(5);
  const double ghv1 = propmethods::compconst(propmethods::kCompGrossHv, 5);
  const double rho0 = simdb::WORKHEAD.stdpres / (8.314471 * simdb::WORKHEAD.stdtemp);
  ASSERT_GT(ghv1, 0.0);
  // The actual volume flows of the stream, as the volume routine gives them.
  simdb::SRSET(kWell, 0);
  int32_t h = 0, th = 0, tt = 0, fo = 0, st = 0;
  propmethods::THSETSELECT(h, th, tt, fo, 1);
  double totdry = 0, tot = 0, vapdry = 0, vap = 0, liqdry = 0, liq = 0;
  streamprops::STRMPHVOL(totdry, tot, vapdry, vap, liqdry, liq, st);
  ASSERT_GT(vap, 0.0);
  // The transport properties of its phases by its method set.
  propmethods::StreamTransport visc{}, cond{}, sigma{};
  propmethods::STRMTRANSPORT(kWell, 0, 0, propmethods::kTpVapVisc, 0, visc, st);
  propmethods::STRMTRANSPORT(kWell, 0, 0, 0, propmethods::kTpLiqCond, cond, st);
  propmethods::STRMTRANSPORT(kWell, 1, 0, 0, propmethods::kTpSurfTen, sigma, st);
  ASSERT_GT(visc.vap, 0.0);
  ASSERT_GT(cond.liqdry, 0.0);
  ASSERT_GT(sigma.liqnofree, 0.0);
  // The true vapour pressure of the liquid at the problem's temperature
  // (not the stream's), by the stream's set.
  double tvp = 0.0;
  {
    std::vector<double> x(w.x.begin(), w.x.end()), y(x.size()), k(x.size());
    const double sx = std::accumulate(x.begin(), x.end(), 0.0);
    for (double& v : x) v /= sx;
    int32_t ier = 0;
    ASSERT_GT(simdb::GCLVALUES.reals[1], 0.0);
    ASSERT_NE(simdb::GCLVALUES.reals[1], w.rv[1]);
    streamprops::SPETVP(kWell, 1, streamprops::specnct(), simdb::GCLVALUES.reals[1], x, y, k, ier, tvp);
    ASSERT_EQ(ier, 0);
  }
  const std::vector<double> expected = {
      303.57,
      7432.0,
      w.rv[20] * vf * f,
      w.rv[26] * lf * f,
      w.rv[12] * f,
      lf + wf,
      lf,
      1.0,
      f * (1.0 - w.z[kWater - 1] / sz),
      f,
      100.0,
      1e6,
      f * vf * ymw,
      f * vf * simdb::WORKHEAD.stdmolvol,
      0.0,
      ymw,
      rho0 * ghv1,
      rho0 * ghv1 / std::sqrt(mw1 / 28.964),
      mw1 * 7000.0 * 100.0 / 379.49,
      280.0,
      0.0,
      0.0,
      liq,
      vapdry,
      f * vf * ymw / vap,
      0.0,
      propmethods::compconst(propmethods::kCompTc, 5),
      visc.vap,
      cond.liqdry,
      sigma.liqnofree,
      0.0,
      10.0,
      -7.0,
      -1.5e35,
      (w.y[4] + w.y[5]) / sy,
      f * w.z[2] / sz * mw(3),
      (w.x[4] * mw(5) + w.x[5] * mw(6) + w.x[6] * mw(7)) / (w.x[4] + w.x[5] + w.x[6]),
      rho0 * (w.y[4] / sy) * ghv1 / (1.0 - w.y[kWater - 1] / sy),
      0.01 * mw(3) * 7000.0 * 100.0 / 379.49,
      tvp,
      -1.5e35,
      -1.5e35,
  };
  ASSERT_EQ(expected.size(), propcases().size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(propcases()[k].name);
    const Result r = eval(propitem(k));
    EXPECT_NEAR(r.spcalc, expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])));
  }
}

// The inverted mode tests the same band as the normal one: the target
// moves into kelvin and the absolute tolerance of 0.5 C becomes a relative
// one of 0.5 K over the target (not 273.65 K, the kelvin value of 0.5 C).
TEST_F(SpecEval, InvertedToleranceOfAnOffsetUnit) {
  for (std::size_t k = 0; k < std::size(kCelsiusTargets); ++k) {
    const double c = kCelsiusTargets[k];
    SCOPED_TRACE(c);
    const Result normal = eval(celsiusitem(k)), inverted = eval(celsiusitem(k), 10);
    const int32_t met = std::fabs(303.57 - 273.15 - c) <= 0.5 ? 0 : 1;
    EXPECT_EQ(normal.notmet, met);
    EXPECT_EQ(inverted.notmet, met);
    // The support file holds the offset in single precision.
    EXPECT_NEAR(inverted.spvalu, c + 273.15, 1e-5);
    EXPECT_EQ(inverted.spcalc, 303.57);
    EXPECT_NEAR(inverted.sptol, 0.5 / (c + 273.15), 1e-10);
  }
}

// Code 802 (a code of the electrolyte group the database may hold) fails
// the specification's evaluation with one line, in a child process that
// goes on to evaluate the next term (the code used to end the process).
TEST_F(SpecEval, IllegalElectrolyteCodeFailsTheSpecificationAndTheRunGoesOn) {
  const auto child = [] {
    static std::vector<std::string> lines;
    accessif::set_msgsink_observer([](std::string_view l) {
      lines.emplace_back(l.substr(0, l.find_last_not_of(' ') + 1));
    });
    const Result r = eval(propitem(propcases().size()));
    accessif::set_msgsink_observer(nullptr);
    const Result next = eval(celsiusitem(0));
    const bool ok = r.spcalc == kMissing && r.notmet == -1 && next.notmet != -1 && next.spcalc != kMissing &&
                    lines == std::vector<std::string>{"SPE800 - ILLEGAL INVOCATION FOR ELECTROLYTES: STREAM "
                                                      "PROPERTY CODE 802 HAS NO VALUE"};
    std::fprintf(stderr, "spcalc %g notmet %d lines %zu%s\n", r.spcalc, r.notmet, lines.size(),
                 ok ? " went on" : "");
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "went on");
}

}  // namespace
