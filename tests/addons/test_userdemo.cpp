// The library's own user-added routines: the demonstrations against their
// published correlations written out here, their messages, the placeholder
// report and the single-precision comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "access/rptstate.h"
#include "addons/uaddummy.h"
#include "addons/ukhsdemo.h"
#include "mevlon511_useradd.h"
#include "userfix.h"

namespace {

using namespace addons;
using usertest::UserState;

TEST(FuzzyCompare, SinglePrecisionCases) {
  struct Case {
    float a, b;
    int want;
  };
  // 1 + 2^-23 (1.0000001f) differs from 1 by more than the tolerance
  // 1.19e-7 in single precision; the next float below 1 does not.
  for (const Case& c : {Case{0.0f, 0.0f, 0}, Case{1.0f, -1.0f, 1}, Case{-1.0f, 1.0f, -1},
                        Case{1.0f, 0.99999994f, 0}, Case{0.99999994f, 1.0f, 0}, Case{1.0f, 1.0000001f, -1},
                        Case{1.0e-8f, 1.0000002e-8f, -1}, Case{2.0f, 1.0f, 1}, Case{-3.0f, -3.0f, 0}}) {
    EXPECT_EQ(fuzzycmpr4(c.a, c.b), c.want) << c.a << " " << c.b;
    EXPECT_EQ(FUZZYCMPR4(&c.a, &c.b), c.want);
  }
}

// The report writer at its defaults.
class Placeholder : public UserState {
 protected:
  void SetUp() override {
    UserState::SetUp();
    accessif::RPTRESET();
  }
};

TEST_F(Placeholder, TransportRoutinesReportAndReturnNothing) {
  // No test word: the demonstration transport routines and the
  // placeholders answer the message and leave the result alone.
  std::vector<float> vec(MEVLON511_USER_VECTOR, 0.0f);
  vec[0] = 1.0f;
  for (auto* f : {UTRAN1, UTRAN2, UTRAN3, UTRAN4, UTRAN5}) {
    float r = 0.0f;
    f(2, 2, vec, r);
    EXPECT_EQ(r, 0.0f);
    EXPECT_NE(usertest::lastmessage().find("1700010034"), std::string::npos) << usertest::lastmessage();
  }
  const int mode = 2;
  UADDUMMY(&mode, "UTRAN4", 6);
  EXPECT_NE(usertest::lastmessage().find("1700010035"), std::string::npos);
}

TEST_F(Placeholder, BoxOfTwelveLinesNamingTheRoutine) {
  // The report on a file of the test.
  accessif::RPTSTATE.chan[0].unit = lineunit();
  uaddummy(1, "UTRAN3");
  std::string out;
  for (const std::string& l : lines()) out += l + "\n";
  const std::string named = " *" + std::string(25, ' ') + "UTRAN3" + std::string(26, ' ') + "*";
  for (const std::string& line : {std::string(" *  AN INVALID CALL HAS BEEN MADE TO USER-ADDED SUBROUTINE *"), named,
                                  std::string(" *      CORRECTLY PERFORM THE REQUESTED CALCULATIONS.      *"),
                                  std::string(" *       YOUR NEEDS BEFORE RE-RUNNING THIS PROBLEM.        *"),
                                  " " + std::string(59, '*')})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(named.size(), 60u);
}

TEST_F(Placeholder, ThermodynamicRoutinesAnswerNotAvailable) {
  // Reached by an ordinary request, the placeholders and a demonstration
  // without its test word write the box and the message and answer "not
  // available" (11) in the full area; the run goes on.
  for (auto* f : {UKHS1, UKHS2, UKHS4, UKHS6, UKHS15}) {
    USERADDCOM = {};
    USERADD50 = {};
    USERADDCOM.ixxflg = USERADD50.iuflag = 1;
    datamgr::MSGSTATE.nlines = 0;
    f();
    EXPECT_EQ(USERADDCOM.iustat, 11);
    EXPECT_EQ(USERADD50.iustat, 11);
    EXPECT_NE(USERADDCOM.iunew, 0);
    EXPECT_NE(usertest::lastmessage().find("1700010034"), std::string::npos) << usertest::lastmessage();
  }
  // A routine's own call of the box with mode 3 ends the run.
  const int mode = 3;
  const std::string report = usertest::run_ends([&] { UADDUMMY(&mode, "UKHS6 ", 6); });
  EXPECT_NE(report.find("1700010034"), std::string::npos) << report;
}

// The published Gunn-Yamada saturated-liquid volume (Gunn and Yamada,
// AIChE J. 17 (1971) 1341), relative to its scaling volume.
double gunnyamada(double tr, double w) {
  const double v0 = tr <= 0.8 ? 0.33593 - 0.33953 * tr + 1.51941 * std::pow(tr, 2) - 2.02512 * std::pow(tr, 3) +
                                    1.11422 * std::pow(tr, 4)
                              : 1.0 + 1.3 * std::sqrt(1.0 - tr) * std::log10(1.0 - tr) - 0.50879 * (1.0 - tr) -
                                    0.91534 * std::pow(1.0 - tr, 2);
  return v0 * (1.0 - w * (0.29607 - 0.09045 * tr - 0.04842 * tr * tr));
}

class Demonstration : public UserState {
 protected:
  void SetUp() override {
    UserState::SetUp();
    testword();
  }
};

TEST_F(Demonstration, LiquidDensityFallsFromItsStandardValueAt60F) {
  // n-heptane: M 100.204, specific gravity 0.6880, Tc 540.2 K, omega 0.350
  // (Poling, Prausnitz, O'Connell, 5th ed., Appendix A).
  simdb::CONVCOMPS.mw[0] = 100.204f;
  simdb::CONVCOMPS.density[0] = 0.6880f;
  simdb::CONVCOMPS.tc[0] = static_cast<float>(540.2 * 1.8 - 459.67);
  simdb::CONVCOMPS.omega[0] = 0.350f;
  UserAddCom& u = USERADDCOM;
  const double tcr = 540.2 * 1.8, p = 50.0;
  double last = 1e30;
  for (double tf : {60.0, 150.0, 300.0}) {
    u = {};
    u.ixxflg = 4;
    u.iuphas = 2;
    u.ncuser = 1;
    u.xuser2[0] = 1.0f;
    u.tuser = static_cast<float>(tf);
    u.puser = static_cast<float>(p);
    UKHS1();
    ASSERT_EQ(u.iunew, 1);
    const double tr = tf + 459.67;
    // Z = M P / (rho R T) with R = 10.731 psia ft3 / (lbmol R).
    const double rho = 100.204 * p / (u.vuser4 * 10.731 * tr);
    const double want = 0.6880 * 62.2997 * gunnyamada(519.67 / tcr, 0.35) / gunnyamada(tr / tcr, 0.35);
    EXPECT_NEAR(rho, want, 1e-5 * want) << tf;
    if (tf == 60.0) {
      EXPECT_NEAR(rho, 0.6880 * 62.2997, 1e-5 * rho);
    }
    EXPECT_LT(rho, last);
    last = rho;
  }
  // Other requests stay unanswered; a component without data cannot be served.
  u.iuphas = 1;
  u.iunew = 0;
  UKHS1();
  EXPECT_EQ(u.iunew, 0);
  u.iuphas = 2;
  u.ncuser = 2;
  u.xuser2[1] = 0.5f;
  UKHS1();
  EXPECT_EQ(u.iustat, 99);
}

TEST_F(Demonstration, AmmoniaKValueAndItsDerivative) {
  const int32_t unit = lineunit();
  UserAdd50& c = USERADD50;
  simdb::CONVCOMPS.library[1] = 16020020;
  auto kvalues = [&](float tf) {
    c.iuflag = 1;
    c.ncuser = 3;
    c.tuser = tf;
    c.puser = 14.6959f * 2.0f;  // 1520 mmHg
    c.dtuser = 1.0f;
    std::fill(std::begin(c.ruser1), std::end(c.ruser1), 0.0f);
    std::fill(std::begin(c.ruser2), std::end(c.ruser2), 0.0f);
    UKHS5();
  };
  kvalues(100.0f);
  const double tk = (100.0 + 459.67) / 1.8;
  const double k = std::exp(346.231 - 19183.6 / tk - 48.3307 * std::log(tk)) / 1520.0;
  EXPECT_NEAR(c.ruser1[1], k, 1e-5 * k);
  EXPECT_EQ(c.ruser1[0], 1.0f);
  EXPECT_EQ(c.ruser1[2], 1.0f);
  // dK/dT per kelvin against a central difference of the K-value.
  const float k0 = c.ruser1[1], dk = c.ruser2[1];
  kvalues(100.0f + 0.9f);
  const double kp = c.ruser1[1];
  kvalues(100.0f - 0.9f);
  const double km = c.ruser1[1];
  EXPECT_NEAR(dk, (kp - km) / 1.0, 2e-3 * dk);
  EXPECT_GT(k0, 0.0f);
  EXPECT_TRUE(lines().empty());

  // Without ammonia: K = 1 everywhere and the warning on the first five calls only.
  simdb::CONVCOMPS.library[1] = 0;
  c.iuwork[4] = 0;
  int warnings = 0;
  for (int call = 1; call <= 7; ++call) {
    kvalues(100.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.ruser1[i], 1.0f);
    for (const std::string& l : lines()) warnings += l.find("**WARNING-SPECIAL NH3 KS REQUESTED FOR SYSTEM WITH NONH3") == 0;
  }
  EXPECT_EQ(warnings, 5);
  // Another kind: the fatal-error line and no values.
  c.iuflag = 2;
  UKHS5();
  const std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1], " ** FATAL ERROR -USER THERMO U5 IS KVALUES-IUFLAG=    2");
  (void)unit;
}

TEST_F(Demonstration, TransportValueShowsTheRequest) {
  std::vector<float> vec(MEVLON511_USER_VECTOR, 0.0f);
  vec[0] = 1.0f;
  float r = 0.0f;
  UTRAN1(2, 3, vec, r);
  EXPECT_EQ(r, 6.0f);
}

TEST_F(Demonstration, ViscosityTable) {
  lineunit();
  // Three points in degF and cP.
  float* w = USERCOEF;
  const double tf[3] = {50.0, 100.0, 200.0}, mu[3] = {2.0, 1.2, 0.5};
  w[0] = 3.0f;
  for (int k = 0; k < 3; ++k) {
    w[10 + k] = static_cast<float>(tf[k]);
    w[20 + k] = static_cast<float>(mu[k]);
  }
  std::vector<float> vec(MEVLON511_USER_VECTOR, 0.0f);
  vec[0] = 1.0f;
  auto viscosity = [&](float flag, float t) {
    w[1] = flag;
    vec[1] = t;
    float r = -1.0f;
    UTRAN2(2, 2, vec, r);
    return static_cast<double>(r);
  };
  auto kelvin = [](double f) { return (f + 459.67) / 1.8; };
  // Linear in T inside an interval, at the first point (points 1 and 2)
  // and extrapolated beyond the last.
  EXPECT_NEAR(viscosity(1.0f, 150.0f), 1.2 + (0.5 - 1.2) * 0.5, 1e-5);
  EXPECT_NEAR(viscosity(0.0f, 50.0f), 2.0, 1e-5);
  EXPECT_NEAR(viscosity(1.0f, 250.0f), 0.5 + (0.5 - 1.2) * 0.5, 1e-5);
  // ln mu linear in 1/T.
  const double f = (1.0 / kelvin(75.0) - 1.0 / kelvin(50.0)) / (1.0 / kelvin(100.0) - 1.0 / kelvin(50.0));
  const double want = std::exp(std::log(2.0) + (std::log(1.2) - std::log(2.0)) * f);
  EXPECT_NEAR(viscosity(2.0f, 75.0f), want, 1e-5 * want);
  EXPECT_TRUE(lines().empty());

  // The table checks: each gives its line and 0.
  struct Bad {
    int word;
    float value;
    const char* line;
  };
  for (const Bad& b : {Bad{0, 11.0f, " ERROR !! - NUMBER OF DATA POINTS MUST BE FROM 2 TO 10"},
                       Bad{1, 3.0f, " ERROR !! - INVALID EXTRAPOLATION FLAG SET 3"},
                       Bad{11, 50.0f, " ERROR !! - TEMPERATURES MUST BE IN INCREASING ORDER"},
                       Bad{21, 0.0f, " ERROR !! - INCORRECT ENTRY OF TABULAR DATA"}}) {
    const float keep = w[b.word];
    w[b.word] = b.value;
    vec[1] = 100.0f;
    float r = -1.0f;
    UTRAN2(2, 2, vec, r);
    w[b.word] = keep;
    EXPECT_EQ(r, 0.0f) << b.line;
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 1u) << b.line;
    EXPECT_EQ(l[0], b.line);
  }
  // Another request: status 99 in the full area.
  float r = 0.0f;
  UTRAN2(1, 2, vec, r);
  EXPECT_EQ(USERADDCOM.iustat, 99);
  EXPECT_EQ(USERADDCOM.iunew, 1);
}

TEST_F(Demonstration, PetroleumFractionEnthalpy) {
  const int32_t unit = lineunit();
  // A fraction of M 100, specific gravity 0.72, Tb 200 F, Tc 530 F; the
  // Watson-factor enthalpy and the heat of vaporisation written out.
  simdb::CONVCOMPS.mw[0] = 100.0f;
  simdb::CONVCOMPS.density[0] = 0.72f;
  simdb::CONVCOMPS.tb[0] = 200.0f;
  simdb::CONVCOMPS.tc[0] = 530.0f;
  UserAddCom& u = USERADDCOM;
  const double tbr = 659.67, tcr = 989.67, k = std::pow(tbr, 0.33333) / 0.72;
  auto h = [&](double tf) {
    return (0.055 * k + 0.35) * ((0.6811 - 0.308 * 0.72) * (tf - 32.0) +
                                 0.5 * (0.000815 - 0.000306 * 0.72) * (tf * tf - 1024.0));
  };
  const double hvb = tbr * (8.75 + 4.571 * std::log10(tbr / 1.8));
  for (int32_t phase : {2, 1}) {
    u = {};
    u.iuout = unit;
    u.ixxflg = 2;
    u.iuphas = phase;
    u.ncuser = 1;
    u.xuser1[0] = u.xuser2[0] = 1.0f;
    u.tuser = 150.0f;
    u.dtuser = 1.0f;
    UKHS3();
    EXPECT_EQ(u.iustat, 1);
    EXPECT_EQ(u.iunew, 1);
    for (double tf : {150.0, 151.0}) {
      const double tr = tf + 459.67;
      double want = 100.0 * h(tf) / (tr * 1.9872);
      if (phase == 1) want += hvb * std::pow((1.0 - tr / tcr) / (1.0 - tbr / tcr), 0.38) / (tr * 1.9872);
      EXPECT_NEAR(tf == 150.0 ? u.vuser1 : u.vuser2, want, 1e-5 * std::fabs(want)) << phase << " " << tf;
    }
  }
  // Another kind: the error line and status 99; a component without data:
  // status 99 and no value that is not a number.
  u.ixxflg = 3;
  UKHS3();
  EXPECT_EQ(u.iustat, 99);
  const std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1], " *** ERROR - USER METHOD U3 IS ENTHALPY - IXXFLG =     3");
  u.ixxflg = 2;
  u.ncuser = 2;
  u.xuser1[1] = u.xuser2[1] = 0.5f;
  u.vuser1 = 0.0f;
  UKHS3();
  EXPECT_EQ(u.iustat, 99);
  EXPECT_FALSE(std::isnan(u.vuser1));
  // The set-up call answers 3 before the test word is looked at.
  USERCOEF[2598] = 0.0f;
  u.ixxflg = -1;
  UKHS3();
  EXPECT_EQ(u.iustat, 3);
}

}  // namespace
