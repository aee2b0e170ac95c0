// "VapCV", the vapour's heat capacity at constant volume, on a methane
// vapour: in an ideal-gas set it is the ideal-gas enthalpy change over the
// 1 K step less R (the enthalpy from the landed phase enthalpy routine at
// both temperatures); in a Peng-Robinson set the ideal-gas Cp integral of
// the published polynomial less R plus the cubic's constant-volume
// departure -T a''(T) / (2 sqrt2 b) ln((V + (1 - sqrt2) b) / (V + (1 +
// sqrt2) b)) at the vapour's molar volume, evaluated here.
#include <gtest/gtest.h>

#include <cmath>

#include "../propmethods/builtdb.h"
#include "datamgr/workarray.h"
#include "descjson.h"
#include "flashdrv/flphaseprops.h"
#include "propmethods/methsets.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamfix.h"

namespace {

using descjson::Value;

constexpr double kR = 8.314471;
// Methane: Poling, Prausnitz and O'Connell, 5th ed., Appendix A (the
// project's data/components.tsv and data/correlations.tsv).
constexpr double kTc = 190.56, kPc = 4599.0, kOmega = 0.011;
constexpr double kA[] = {4.568, -8.975e-3, 3.631e-5, -3.407e-8, 1.091e-11};  // Cp/R polynomial

double hig(double t) {  // ideal-gas enthalpy from any reference, kJ/kmol
  double s = 0.0;
  for (int i = 0; i < 5; ++i) s += kA[i] * std::pow(t, i + 1) / (i + 1);
  return kR * s;
}

// The ideal-gas enthalpy change of the ideal-set stream IGAS from 300 to
// 301 K by the landed phase enthalpy routine.
double idealstep() {
  simdb::SRSET(simdb::ISRNO("IGAS"), 2);
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 2);
  double h[2];
  for (int i = 0; i < 2; ++i) {
    datamgr::set_dw(int64_t{simdb::srcurrent(2).real[0]} + 1, 300.0 + i);
    int32_t st = -1;
    flashdrv::FLENTHALPY(st);
    EXPECT_EQ(st, 0);
    h[i] = datamgr::dw(int64_t{simdb::srcurrent(2).real[0]} + 12);
  }
  return h[1] - h[0];
}

class VapCv : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    const auto stream = [](const char* id, int set) {
      return Value{{"id", id},           {"method_set", set},    {"temperature", 300.0},       {"pressure", 5000.0},
                   {"flow", 10.0},       {"vapour_fraction", 1.0}, {"liquid_fraction", 0.0}, {"water_fraction", 0.0},
                   {"composition", {{"C1", 1.0}}}, {"vapour", {{"C1", 1.0}}}};
    };
    const Value desc{
        {"name", "CV"},
        {"components", Value::array({Value{{"id", "C1"}, {"library", "C1"}}})},
        {"method_sets",
         Value::array({Value{{"name", "PR"},
                             {"codes", {{"1", 102}, {"6", 102}, {"7", 102}, {"8", 102}, {"9", 102}, {"10", 102}, {"11", 102}}},
                             {"method_data", Value::array({Value{{"records", Value::array({1, 6, 7, 8, 9, 10, 11})},
                                                                 {"eos", "PR"},
                                                                 {"kij", "library"}}})}},
                       Value{{"name", "IDEAL"}, {"codes", {{"1", 1}, {"6", 1}, {"7", 1}, {"8", 1}, {"9", 1}}}}})},
        {"correlations", Value::array({Value{{"set", 1}, {"types", Value::array({110, 211, 903, 1001, 1231})},
                                             {"library", true}},
                                       Value{{"set", 2}, {"types", Value::array({110, 211, 903, 1001, 1231})},
                                             {"library", true}}})},
        {"cases", Value::array({Value{{"streams", Value::array({stream("GAS", 1), stream("IGAS", 2)})}}})}};
    openbuilt(desc.dump(), "cv");
  }
};

TEST_F(VapCv, IdealGasIsCpLessR) {
  const auto r = streamtest::padatr("STREAM", "VapCV", "IGAS", 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.idim, 100030);
  const double want = idealstep() - kR;
  EXPECT_NEAR(r.v[0], want, 1e-4 * want);
}

TEST_F(VapCv, PengRobinsonVapourAgainstTheCubicsDeparture) {
  const double t = 300.0, p = 5000.0;
  const double kappa = 0.37464 + 1.54226 * kOmega - 0.26992 * kOmega * kOmega;
  const auto a = [&](double tt) {
    const double al = 1.0 + kappa * (1.0 - std::sqrt(tt / kTc));
    return 0.45723552892138225 * kR * kR * kTc * kTc / kPc * al * al;
  };
  const double b = 0.07779607390388849 * kR * kTc / kPc;
  // The vapour root: Newton on P(V) from the ideal-gas volume.
  double v = kR * t / p;
  for (int i = 0; i < 50; ++i) {
    const double d = v * v + 2 * b * v - b * b;
    const double f = kR * t / (v - b) - a(t) / d - p;
    const double df = -kR * t / ((v - b) * (v - b)) + a(t) * (2 * v + 2 * b) / (d * d);
    v -= f / df;
  }
  const double tm = t + 0.5, h = 0.01;  // the step's midpoint, at the vapour's volume
  const double a2 = (a(tm + h) - 2 * a(tm) + a(tm - h)) / (h * h);
  const double s2 = std::sqrt(2.0);
  const double dep = -tm * a2 / (2 * s2 * b) * std::log((v + (1 - s2) * b) / (v + (1 + s2) * b));
  const auto r = streamtest::padatr("STREAM", "VapCV", "GAS", 1);
  const auto r2 = streamtest::padatr("STREAM", "VapCV", "GAS", 2);
  const double want = hig(t + 1.0) - hig(t) - kR + dep;
  ASSERT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.v[0], want, 0.01 * want);
  // In set 2: Btu/(lb-mol F).
  EXPECT_NEAR(r2.v[0], r.v[0] / 1.05505585262 * 0.45359237 / 1.8, 1e-5 * r2.v[0]);
}

}  // namespace
