// Specification items in the flash driver: what CFLASH takes from an item
// (the fraction flash that a fraction specification becomes, the option,
// target and tolerance of a general one), and general specifications met
// or failed through CFLASH on the gas plant's two-phase stream with free
// water, also under the problem's options of the specified-variable flash.
#include <gtest/gtest.h>

#include <cmath>

#include "datamgr/msgstate.h"
#include "flashdrv/cflash.h"
#include "flashdrv/cflspec.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "simdb/probdims.h"
#include "streamprops/speceval.h"
#include "flgtracefix.h"
#include "specfixture.h"

namespace {

using namespace spectest;

constexpr int32_t kWell = 1;

Item general(Term t1, double target, double tol, int32_t tolsrc = 0, Term t2 = {}) {
  Item it;
  it.op = t2.kind > 0 ? 1 : 0;
  it.t1 = t1;
  it.t2 = t2;
  it.target = target;
  it.tol = tol;
  it.tolsrc = tolsrc;
  return it;
}
Item quotient(Item it) {
  it.op = 3;
  return it;
}
Term current(int32_t code, int32_t phase = 0, int32_t w11 = 0) { return prop(0, code, phase, w11); }
Term mixed(int32_t code, int32_t w11) {
  Term t = prop(0, code, 0, w11);
  t.kind = 2;
  return t;
}

// The temperature of a term's distillation curve at 50 %.
Item curvepoint(Item it) {
  it.t1.more = {{15, 1}, {16, 1}};
  it.param = 50.0;
  return it;
}

struct ItemCase {
  const char* name;
  Item item;
  int32_t spec, option;  // what the item becomes
  double sptol;          // its tolerance
};

const std::vector<ItemCase>& itemcases() {
  static const std::vector<ItemCase> c = {
      {"temperature", general(current(201), 303.57, -0.5), 12, 12, -0.5},
      {"vapour fraction", general(current(219, 0, 210), 0.8, 0.001), 7, 0, 0.001},
      {"total liquid fraction, water-free basis", general(current(225, 0, 20210), 0.2, 0.002), 6, 0, 0.002},
      {"total liquid fraction", general(current(225, 0, 210), 0.2, 0.002), 5, 0, 0.002},
      {"vapour fraction over the mixed feed's", general(current(219, 0, 210), 0.8, 0.001, 0, mixed(219, 210)), 7, 0,
       0.001},
      {"vapour fraction plus a stream term", general(current(219, 0, 210), 0.8, 0.001, 0, current(219, 0, 210)), 12,
       12, 0.001},
      {"hydrocarbon-liquid term", general(current(201, 12), 303.57, -0.5), 12, 13, -0.5},
      {"vapour fraction on the rate form", general(current(219, 0, 110), 0.8, 0.001), 12, 12, 0.001},
      // The plant stores no default tolerances: one not stored counts as
      // none given (0.01), whatever the term.
      {"vapour fraction, default tolerance 4", general(current(219, 0, 210), 0.8, 0.001, 4), 7, 0, 0.01},
      {"no tolerance", general(current(201), 303.57, 0.0), 12, 12, 0.01},
      {"a term without a value", general(kind(2), 1.0, 0.01), 12, 12, 0.01},
      {"temperature not met at the start", general(current(201), 320.0, -0.01), 12, 12, -0.01},
      {"vapour composition only", general(current(211, 1, 10200), 0.5, -0.001), 12, 12, -0.001},
      {"temperature above the dew point", general(current(201), 450.0, -0.01), 12, 12, -0.01},
      {"liquid TBP at 50 % only", curvepoint(general(current(400, 12), 500.0, -0.01)), 12, 13, -0.01},
      {"liquid true vapour pressure only", general(current(405, 12), 50.0, -0.01), 12, 13, -0.01},
      {"temperature, default tolerance 1", general(current(201), 320.0, 0.0, 1), 12, 12, 0.01},
      {"enthalpy flow", general(current(212), -1.0e6, 1e-4), 12, 12, 1e-4},
      {"vapour enthalpy flow, absolute", general(current(212, 1), -3.0e5, -30.0), 12, 12, -30.0},
      {"liquid enthalpy flow in MJ/h", quotient(general(current(212, 2), -400.0, 1e-4, 0, konst(1000.0))), 12, 12,
       1e-4},
      {"enthalpy flow, absolute", general(current(212), -1.0e6, -100.0), 12, 12, -100.0},
      {"molar entropy", general(current(213), 203.0, -0.01), 12, 12, -0.01},
      // The enthalpy flow less 5e6 kJ/h: below 0 where the stream is all
      // vapour (the target is that of 450 K at the stream's pressure).
      {"enthalpy flow less 5e6 above the dew point",
       general(current(212), -2430121.329, 1e-4, 0, konst(-5.0e6)), 12, 12, 1e-4},
      {"enthalpy flow less 5e6 above the dew point, absolute",
       general(current(212), -2430121.329, -243.0121329, 0, konst(-5.0e6)), 12, 12, -243.0121329},
      // Values that fall as the solved variable rises: 1000 K over the
      // temperature, 1e6 kPa^2 over the pressure; and the pressure itself.
      {"1000 K over the temperature", quotient(general(konst(1000.0), 1000.0 / 450.0, -1e-6, 0, current(201))), 12,
       12, -1e-6},
      {"pressure", general(current(202), 200.0, -0.01), 12, 12, -0.01},
      {"1e6 kPa2 over the pressure", quotient(general(konst(1.0e6), 1.0e6 / 200.0, -1e-6, 0, current(202))), 12, 12,
       -1e-6},
  };
  return c;
}

class CflashSpec : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const ItemCase& c : itemcases()) items.push_back(c.item);
    // The plant's set with its entropies: the ideal gas's plus the departure.
    build(items, [](dbbuild::DbDesc& d) {
      d.methodsets[0].set.options[9] = 3;
      d.methodsets[0].set.options[10] = 3;
    });
  }
  static int32_t item(const char* name) {
    for (std::size_t k = 0; k < itemcases().size(); ++k)
      if (std::string(itemcases()[k].name) == name) return static_cast<int32_t>(k + 1);
    return 0;
  }
};

TEST_F(CflashSpec, WhatTheItemBecomes) {
  for (std::size_t k = 0; k < itemcases().size(); ++k) {
    const ItemCase& c = itemcases()[k];
    SCOPED_TRACE(c.name);
    const flashdrv::CflSpecItem s = flashdrv::CFLSPECITEM(12, static_cast<int32_t>(k + 1));
    EXPECT_TRUE(s.read);
    EXPECT_EQ(s.spec, c.spec);
    if (c.spec == 12) {
      EXPECT_EQ(s.option, c.option);
    }
    EXPECT_EQ(s.spvalu, c.item.target);
    EXPECT_EQ(s.sptol, c.sptol);
  }
  // Item 50 prepares nothing; a fraction code takes the item's tolerance
  // only when an item is given.
  EXPECT_FALSE(flashdrv::CFLSPECITEM(12, 50).read);
  EXPECT_FALSE(flashdrv::CFLSPECITEM(7, 0).read);
  const flashdrv::CflSpecItem f = flashdrv::CFLSPECITEM(5, item("temperature"));
  EXPECT_EQ(f.spec, 5);
  EXPECT_EQ(f.sptol, -0.5);
  flashdrv::CflTarget g;
  int32_t passed = item("temperature");
  flashdrv::CFLSPECAPPLY(f, g, passed);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(g.sptol, -0.5);
}

// The phases of the flashed stream balance its feed, component by component.
void expectbalance(double tol) {
  using flashdrv::rv;
  const double vf = rv(19), lf = rv(25), wf = rv(14);
  EXPECT_NEAR(vf + lf + wf, 1.0, 1e-9);
  const int32_t n = simdb::probdim(simdb::kPdVectorLength);
  const int32_t water = 4;
  double sz = 0.0;
  for (int32_t i = 1; i <= n; ++i) sz += flashdrv::cv(flashdrv::Comp::Z, i);
  for (int32_t i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    const double phases = vf * flashdrv::cv(flashdrv::Comp::Y, i) + lf * flashdrv::cv(flashdrv::Comp::X, i) +
                          (i == water ? wf : 0.0);
    EXPECT_NEAR(phases, flashdrv::cv(flashdrv::Comp::Z, i) / sz, tol);
  }
}

// A general specification through CFLASH (temperature solved) from 303.57
// K answered by the first isothermal flash there, with status 0.
void expectfirstflash(int32_t item) {
  int32_t status = -1, inner = 0;
  flashdrv::CFLASH(kWell, 1, 12, item, 0.0, 0, 0, 303.57, 0.0, status, &inner);
  ASSERT_EQ(status, flashdrv::kCflOk);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(flashdrv::rv(1), 303.57);
  expectbalance(1e-6);
}

// General specifications through CFLASH (temperature solved): met at the
// start, met by the L/F iterations, turned into a vapour-fraction flash;
// at each solution the specification holds within its tolerance.
TEST_F(CflashSpec, SpecificationsMet) {
  struct Case {
    const char* item;
    int rv;         // the record value the specification names
    double target, tol;  // absolute
    double balance;      // of the phase compositions
  };
  // The fraction flash takes the item's positive tolerance (1e-3) for its
  // residual sum y - sum x, which bounds how well the phases balance.
  const Case cases[] = {
      {"temperature", 1, 303.57, 0.5, 1e-6},
      {"temperature not met at the start", 1, 320.0, 0.01, 1e-6},
      {"temperature above the dew point", 1, 450.0, 0.01, 1e-6},
      {"vapour fraction", 19, 0.8, 0.001 * 0.8, 1e-4},
      {"temperature, default tolerance 1", 1, 320.0, 0.01 * 320.0, 1e-6},
      {"vapour fraction, default tolerance 4", 19, 0.8, 0.01 * 0.8, 1e-3},
      // The hydrocarbon liquid alone: the free water is no part of it.
      {"total liquid fraction, water-free basis", 25, 0.2, 0.002 * 0.2, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    int32_t status = -1;
    flashdrv::CFLASH(kWell, 1, 12, item(c.item), 0.0, 0, 0, 0.0, 0.0, status);
    ASSERT_EQ(status, flashdrv::kCflOk);
    EXPECT_LE(std::fabs(flashdrv::rv(c.rv) - c.target), c.tol);
    expectbalance(c.balance);
    // The item itself, evaluated on the answer, is met.
    double spvalu = 0.0, spcalc = 0.0, error = 0.0, sptol = 0.0;
    int32_t notmet = -2;
    streamprops::SPECEVAL(item(c.item), 0, spvalu, spcalc, error, sptol, notmet);
    EXPECT_EQ(notmet, 0) << spcalc;
  }
  // Met at the start: the first isothermal flash, made with fresh K-values,
  // is the solution and its own check (one flash).
  expectfirstflash(item("temperature"));
}

// A general specification whose answer lies in one phase is met by the
// iterations on T or P that follow the L/F iterations, whichever way its
// value moves with the solved variable: 1000 K over the temperature falls
// as T rises (the temperature itself rises); at the stream's temperature,
// below the dew pressure of its water, the pressure rises with P (1e6
// kPa^2 over it falls). At each answer the value computed here from
// its T or P meets the target, the item evaluated there is met, and an
// isothermal flash at that T and P finds the same vapour.
TEST_F(CflashSpec, MetWhicheverWayTheValueMoves) {
  struct Case {
    const char* item;
    int32_t var;      // 1 temperature, 2 pressure solved
    double over;      // the value is this over T or P (0: T or P itself)
    double target, tol;  // absolute
  };
  const Case cases[] = {
      {"1000 K over the temperature", 1, 1000.0, 1000.0 / 450.0, 1e-6},
      {"temperature above the dew point", 1, 0.0, 450.0, 0.01},
      {"pressure", 2, 0.0, 200.0, 0.01},
      {"1e6 kPa2 over the pressure", 2, 1.0e6, 1.0e6 / 200.0, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    int32_t status = -1;
    // From the stream's stored temperature and pressure.
    flashdrv::CFLASH(kWell, c.var, 12, item(c.item), 0.0, 0, 0, 303.57, 7432.0, status);
    EXPECT_EQ(status, flashdrv::kCflOk);
    if (status != flashdrv::kCflOk) continue;
    const double t = flashdrv::rv(1), p = flashdrv::rv(2);
    const double solved = c.var == 1 ? t : p;
    const double value = c.over > 0.0 ? c.over / solved : solved;
    EXPECT_LE(std::fabs(value - c.target), c.tol) << solved;
    if (c.var == 2) {
      EXPECT_EQ(t, 303.57);
    }
    double spvalu = 0.0, spcalc = 0.0, error = 0.0, sptol = 0.0;
    int32_t notmet = -2;
    streamprops::SPECEVAL(item(c.item), 0, spvalu, spcalc, error, sptol, notmet);
    EXPECT_EQ(notmet, 0) << spcalc;
    EXPECT_EQ(flashdrv::rv(19), 1.0);
    expectbalance(1e-6);
    flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, t, p, status);
    ASSERT_EQ(status, flashdrv::kCflOk);
    EXPECT_EQ(flashdrv::rv(19), 1.0);
  }
  // The stream back at its stored temperature and pressure, which the
  // database keeps for the tests that follow.
  int32_t status = -1;
  flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, 303.57, 7432.0, status);
  EXPECT_EQ(status, flashdrv::kCflOk);
}

// The enthalpy flow (code 212) of the stream, of its vapour or of its
// liquid: rv 12, 20 x 19 or 26 x 25, times the rate.
double enthalpyflow(int phase) {
  using flashdrv::rv;
  return rv(11) * (phase == 1 ? rv(20) * rv(19) : phase == 2 ? rv(26) * rv(25) : rv(12));
}

// A specification on an enthalpy flow of the stream being flashed, which
// the flash fills only at its end, is met at the trials' own enthalpies:
// the answer meets it, and so does the enthalpy flow that an isothermal
// flash at the answer's temperature and pressure finds (that flash's own
// split, converged to 1e-6 of the flow here).
TEST_F(CflashSpec, EnthalpyFlowsMet) {
  struct Case {
    const char* item;
    int phase;
    double scale;  // of the term: kJ/h, or MJ/h through the quotient
    double target, tol;  // tolerance in the term's unit
  };
  const Case cases[] = {
      {"enthalpy flow", 0, 1.0, -1.0e6, 1e-4 * 1.0e6},
      {"vapour enthalpy flow, absolute", 1, 1.0, -3.0e5, 30.0},
      {"liquid enthalpy flow in MJ/h", 2, 1000.0, -400.0, 1e-4 * 400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    int32_t status = -1;
    flashdrv::CFLASH(kWell, 1, 12, item(c.item), 0.0, 0, 0, 0.0, 0.0, status);
    ASSERT_EQ(status, flashdrv::kCflOk);
    EXPECT_LE(std::fabs(enthalpyflow(c.phase) / c.scale - c.target), c.tol);
    expectbalance(1e-6);
    const double t = flashdrv::rv(1), p = flashdrv::rv(2);
    flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, t, p, status);
    ASSERT_EQ(status, flashdrv::kCflOk);
    EXPECT_LE(std::fabs(enthalpyflow(c.phase) / c.scale - c.target), c.tol + 1e-6 * std::fabs(c.target));
    // Only such terms on the stream being flashed have the enthalpies evaluated.
    EXPECT_TRUE(flashdrv::SPECREADSENTHALPY(item(c.item), kWell));
  }
  for (const char* other : {"temperature", "vapour fraction plus a stream term", "a term without a value"}) {
    EXPECT_FALSE(flashdrv::SPECREADSENTHALPY(item(other), kWell)) << other;
  }
}

// A target below 0 with a relative tolerance, where the evaluator's
// relative error has the sign turned, is iterated as the same target with
// the same tolerance given absolute: the same flashes to the same answer,
// in the L/F iterations (a two-phase answer) and in the iterations on T
// that follow them where the answer lies above the dew point.
TEST_F(CflashSpec, NegativeTargetIteratesOnTheValuesDifference) {
  struct Case {
    const char* relative;
    const char* absolute;
    double shift;  // the constant term, kJ/h
    double target, tol;
  };
  const Case cases[] = {
      {"enthalpy flow", "enthalpy flow, absolute", 0.0, -1.0e6, 100.0},
      {"enthalpy flow less 5e6 above the dew point", "enthalpy flow less 5e6 above the dew point, absolute", -5.0e6,
       -2430121.329, 243.0121329},
  };
  for (const Case& c : cases) {
    double t[2] = {0.0, 0.0};
    int32_t inner[2] = {0, 0};
    const char* names[2] = {c.relative, c.absolute};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(names[k]);
      int32_t status = -1;
      flashdrv::CFLASH(kWell, 1, 12, item(names[k]), 0.0, 0, 0, 303.57, 0.0, status, &inner[k]);
      ASSERT_EQ(status, flashdrv::kCflOk);
      EXPECT_LE(std::fabs(enthalpyflow(0) + c.shift - c.target), c.tol);
      t[k] = flashdrv::rv(1);
    }
    EXPECT_EQ(inner[0], inner[1]) << c.relative;
    EXPECT_EQ(t[0], t[1]) << c.relative;
  }
}

// A specification on the molar entropy of the stream being flashed (code
// 213), which no flash fills, is met at the trials' own entropies: the
// entropy of an isothermal flash at the answer's temperature and pressure
// meets it (its own split, converged to about 1e-5 of the fractions).
TEST_F(CflashSpec, MolarEntropyMet) {
  EXPECT_TRUE(flashdrv::SPECREADSENTROPY(item("molar entropy"), kWell));
  EXPECT_FALSE(flashdrv::SPECREADSENTHALPY(item("molar entropy"), kWell));
  EXPECT_FALSE(flashdrv::SPECREADSENTROPY(item("enthalpy flow"), kWell));
  int32_t status = -1;
  flashdrv::CFLASH(kWell, 1, 12, item("molar entropy"), 0.0, 0, 0, 0.0, 0.0, status);
  ASSERT_EQ(status, flashdrv::kCflOk);
  expectbalance(1e-6);
  const double t = flashdrv::rv(1), p = flashdrv::rv(2);
  flashdrv::CFLASH(kWell, 0, 1, 0, 0.0, 0, 0, t, p, status);
  ASSERT_EQ(status, flashdrv::kCflOk);
  flashdrv::FLENTROPY(status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(flashdrv::rv(13), 203.0, 0.01 + 1e-4);
  // Between 303.57 and 320 K at the stream's pressure (200.06 and 203.81).
  EXPECT_GT(t, 303.57);
  EXPECT_LT(t, 320.0);
}

// The plant with one of the problem's calculation-control words at 1.
template <int kWord>
class CflashSpecOption : public CflashSpec {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const ItemCase& c : itemcases()) items.push_back(c.item);
    build(items, [](dbbuild::DbDesc& d) { d.records["GCL"].ints[kWord - 1] = 1; });
  }
};
using CflashSpecFirstFlash = CflashSpecOption<24>;

// With the calculation-control word 24 at 1 the first fixed-fraction flash
// of the L/F iterations is the answer: a temperature not met at the start
// stays at the first flash's (its vapour fraction taken as it is), with
// status 0.
TEST_F(CflashSpecFirstFlash, FirstFixedFractionFlashIsTheAnswer) {
  expectfirstflash(item("temperature not met at the start"));
}

// A specification on the composition of a phase alone (a component
// fraction, a distillation temperature, a vapour pressure) cannot be met by
// moving the phase fraction: the flash fails (no stop, a status).
// Where the term had its value the specification is not met (1000001030),
// the evaluator did not fail. The liquid's true vapour pressure has none at
// the last state the iterations reach: at the method's 310.928 K that
// liquid (75 % methane) lies above its critical temperature, its phase
// boundary at about 15,790 kPa on the set's equation is a dew point (the
// incipient phase a denser liquid), and it has no bubble pressure, so the
// evaluation fails (1000001010).
TEST_F(CflashSpec, CompositionOnlyFails) {
  const struct {
    const char* name;
    const char* msgkey;
  } rows[] = {{"vapour composition only", "1000001030"},
              {"liquid TBP at 50 % only", "1000001030"},
              {"liquid true vapour pressure only", "1000001010"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int32_t status = -1;
    flashdrv::CFLASH(kWell, 1, 12, item(row.name), 0.0, 0, 0, 0.0, 0.0, status);
    EXPECT_EQ(status, flashdrv::kCflFailed);
    EXPECT_EQ(std::string(datamgr::MSGSTATE.msgkey.sv()), row.msgkey);
  }
}

// With the calculation-control word 25 at 1 the L/F iterations of a
// general specification take the step-size test on the fraction (5e-6 with
// T solved): the temperature is met within its tolerance, and more closely
// than the test of the tolerance alone asks.
using CflashSpecStepTest = CflashSpecOption<25>;
TEST_F(CflashSpecStepTest, FractionIterationsTakeTheStepTest) {
  int32_t status = -1;
  const auto lines = flgtrace::tracelines(*dir / "lfsteps.txt", [&] {
    flashdrv::CFLASH(kWell, 1, 12, item("temperature not met at the start"), 0.0, 0, 0, 303.57, 0.0, status);
  });
  ASSERT_EQ(status, flashdrv::kCflOk);
  EXPECT_LT(flgtrace::find(lines, " FLASHG- KVAR  = 3"), lines.size());
  EXPECT_LT(flgtrace::find(lines, " FLASHG- DVARLF=5.000000E-06"), lines.size());
  // A state within the tolerance after a step above 5e-6 goes on.
  EXPECT_LT(flgtrace::find(lines, " JERRSV=0 JERR=1"), lines.size());
  EXPECT_NEAR(flashdrv::rv(1), 320.0, 1e-3);
  expectbalance(1e-6);
}

// A failed flash traces its failure and dumps the feed's history record.
TEST_F(CflashSpec, FailureTraceDumpsTheFeed) {
  int32_t status = -1;
  const auto lines = flgtrace::tracelines(*dir / "failed.txt", [&] {
    flashdrv::CFLASH(kWell, 1, 12, item("vapour composition only"), 0.0, 0, 0, 0.0, 0.0, status);
  });
  EXPECT_EQ(status, flashdrv::kCflFailed);
  const std::size_t warning = flgtrace::find(lines, " FLASHG - WARNING FLASH DID NOT SOLVE - KFTYPE=  12");
  ASSERT_LT(warning, lines.size());
  EXPECT_LT(flgtrace::find(lines, " FLASHG - SPVALU= ", warning), lines.size());
  EXPECT_LT(flgtrace::find(lines, "PROP STREAM=", warning), lines.size());
}

// A term that cannot be evaluated fails the flash at once with its own
// message.
TEST_F(CflashSpec, TermWithoutValueFailsWithItsMessage) {
  int32_t status = -1;
  flashdrv::CFLASH(kWell, 1, 12, item("a term without a value"), 0.0, 0, 0, 0.0, 0.0, status);
  EXPECT_EQ(status, flashdrv::kCflFailed);
  EXPECT_EQ(std::string(datamgr::MSGSTATE.msgkey.sv()), "1000001010");
}

}  // namespace
