// The true vapour pressure by bubble-point iteration on built databases:
// an ideal set against the closed form sum z Psat, a Peng-Robinson set
// against the independent bubble pressures of the C2-NC7 binary, the
// add-on package's K method, the release of a stale bracket, the labels
// of the messages and the comparison tables of the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../isoflash/gbcase.h"
#include "../propmethods/eosroutefix.h"
#include "access/rptwrite.h"
#include "access/uomconvert.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/msgstate.h"
#include "datamgr/workarray.h"
#include "kvalfug/twoliq.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "reportlines.h"
#include "simdb/runswitches.h"
#include "simdb/srslot.h"
#include "streamprops/spetvp.h"
#include "streamprops/spropblocks.h"
#include "streamprops/streamlabel.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

// Vapour pressures of Perry's Chemical Engineers' Handbook, 8th ed., Table
// 2-8: ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^C5.
const double kNc5Vp[5] = {78.741, -5420.3, -8.8253, 9.6171e-06, 2};
const double kNc6Vp[5] = {104.65, -6995.5, -12.702, 1.2381e-05, 2};
double psat(const double* c, double t) {
  return 0.001 * std::exp(c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]));
}

// n-pentane and n-hexane with their vapour pressures; set 1 ideal K-values
// (Psat / P), set 2 a K method of the add-on package, set 3 the user-added
// K method 901 (a scripted routine in the tests).
json idealdesc() {
  auto vp = [](const char* id, const double* c) {
    return json{{"component", id}, {"form", 20},    {"unit", "K"},
                {"log", 1},        {"basis", 1},    {"factor", 0.001},
                {"tmin", 200.0},   {"tmax", 500.0}, {"coefficients", {c[0], c[1], c[2], c[3], c[4]}}};
  };
  return json{{"name", "TVP"},
              {"components", json::array({{{"id", "NC5"}, {"library", "NC5"}}, {{"id", "NC6"}, {"library", "NC6"}}})},
              {"method_sets", json::array({{{"name", "IDEAL"}, {"codes", {{"1", 1}}}},
                                           {{"name", "PACKAGE"}, {"codes", {{"1", 601}}}},
                                           {{"name", "USER"}, {"codes", {{"1", 901}}}}})},
              {"correlations", json::array({json{{"type", 1001}, {"set", 1},
                                                 {"entries", {vp("NC5", kNc5Vp), vp("NC6", kNc6Vp)}}}})}};
}

struct Tvp {
  Vec y, k;
  int32_t ier = -7;
  double tvp = 0.0;
};
Tvp tvp(int32_t set, double t, const Vec& z) {
  Tvp r;
  r.y.assign(z.size(), 0.0);
  r.k.assign(z.size(), 0.0);
  streamprops::SPETVP(0, set, static_cast<int32_t>(z.size()), t, z, r.y, r.k, r.ier, r.tvp);
  return r;
}

class SpeTvp : public eostest::EosRouteTest {};

// With ideal K-values the bubble pressure is sum z Psat(T) (Raoult's law);
// the iteration stops at |sum K x - 1| <= 1e-5, which bounds the relative
// error of the pressure. The method set loaded on entry is loaded again.
TEST_F(SpeTvp, IdealSetGivesRaoultsLaw) {
  open(idealdesc(), "ideal");
  const struct {
    double t;
    Vec z;
  } cases[] = {{310.928, {1.0, 0.0}}, {310.928, {0.3, 0.7}}, {280.0, {0.5, 0.5}}, {400.0, {0.1, 0.9}}};
  for (const auto& c : cases) {
    propmethods::THSETHEAD.loadedset = 2;
    int32_t f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    streamprops::STRMTHSET(f1, f2, f3, f4, 2);
    const Tvp r = tvp(1, c.t, c.z);
    const double want = c.z[0] * psat(kNc5Vp, c.t) + c.z[1] * psat(kNc6Vp, c.t);
    EXPECT_EQ(r.ier, 0);
    EXPECT_NEAR(r.tvp, want, 1e-5 * want) << c.t << " " << c.z[0];
    EXPECT_EQ(propmethods::THSETHEAD.loadedset, 2);
  }
}

// Bad input gives no pressure and status 1, never a number that is not
// one: an all-zero composition, a temperature or amount that is not a
// positive number.
TEST_F(SpeTvp, BadInputGivesNoPressure) {
  open(idealdesc(), "bad");
  const double nan = std::nan("");
  const struct {
    double t;
    Vec z;
  } cases[] = {{310.928, {0.0, 0.0}}, {nan, {0.5, 0.5}}, {-5.0, {0.5, 0.5}}, {310.928, {nan, 0.5}}};
  for (const auto& c : cases) {
    const Tvp r = tvp(1, c.t, c.z);
    EXPECT_EQ(r.tvp, -1.5e35) << c.t << " " << c.z[0];
    EXPECT_EQ(r.ier, 1) << c.t << " " << c.z[0];
  }
}

// A K method of the add-on package gives no pressure and leaves IER alone.
TEST_F(SpeTvp, PackageKMethodGivesMissing) {
  open(idealdesc(), "pkg");
  const Tvp r = tvp(2, 310.928, {0.5, 0.5});
  EXPECT_EQ(r.tvp, -1.5e35);
  EXPECT_EQ(r.ier, -7);
}

// Peng-Robinson bubble pressures of C2-NC7 (tests/streamprops/data). At
// 400 K and above Wilson's start lies above the bubble point: the first
// steps must go down, not into the trivial solution of equal phases.
TEST_F(SpeTvp, CubicSetMatchesReferenceBubblePressures) {
  open(eostest::description(eostest::kC2Nc7), "pr");
  std::ifstream in(std::string(MEVLON_SOURCE_DIR) + "/tests/streamprops/data/c2nc7_bubble_pr.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream s(line);
    std::string f[7];
    for (auto& x : f) std::getline(s, x, ',');
    std::stringstream zs(f[4]);
    Vec z(2);
    zs >> z[0] >> z[1];
    const double t = std::stod(f[3]), want = std::stod(f[5]);
    const Tvp r = tvp(eostest::setnumber(eostest::kPr, 102), t, z);
    EXPECT_EQ(r.ier, 0) << line;
    EXPECT_NEAR(r.tvp, want, 1e-4 * want) << line;
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

// The bracket release: in each sign pattern the non-bracketing point is
// dropped when it lies within a relative 1e-6 of another point (first
// comparison strictly, second inclusively), the later points move down and
// the third place is cleared; otherwise nothing changes.
TEST(TvpRelease, SignPatterns) {
  const double p = 100.0, near = 100.0 * (1.0 + 5e-7), far = 150.0;
  const struct {
    std::array<double, 3> g, p;
    int32_t kase;
    std::array<double, 3> pafter;
  } cases[] = {
      {{-1, 1, 1}, {p, near, far}, 1, {near, far, 0}},
      {{-1, -1, 1}, {far, p, near}, 2, {far, near, 0}},
      {{-1, 1, -1}, {far, near, p}, 3, {far, near, 0}},
      {{1, -1, -1}, {p, far, near}, 4, {far, near, 0}},
      {{1, 1, -1}, {near, p, far}, 5, {near, far, 0}},
      {{1, -1, 1}, {near, far, p}, 6, {near, far, 0}},
      {{-1, 1, 1}, {p, far, 2 * far}, 0, {p, far, 2 * far}},  // not close: kept
      {{1, 1, 1}, {p, near, far}, 0, {p, near, far}},         // no sign change
      {{0, 1, -1}, {p, near, far}, 0, {p, near, far}},        // a zero matches no sign
  };
  for (const auto& c : cases) {
    std::array<double, 3> pv = c.p, gv = c.g;
    EXPECT_EQ(streamprops::tvprelease(pv, gv), c.kase);
    EXPECT_EQ(pv, c.pafter) << c.kase;
    if (c.kase != 0) {
      EXPECT_EQ(gv[2], 0.0);
    }
  }
}

// Stream labels: option 1 (mode 0, style 1) with the caller's id and
// description; option 101 writes no kind word; style 0 keeps the fixed
// columns of the id.
TEST(StreamLabel, Texts) {
  const struct {
    int32_t option;
    const char *id, *desc, *want;
  } cases[] = {{1, "S5", "FEED", "STREAM 5, 'S5', 'FEED'"},
               {1, "", "", "STREAM 5"},
               {101, "S5", "", "5, 'S5'"},
               {0, "S5", "FEED", "STREAM    5 - 'S5'           - 'FEED'"}};
  for (const auto& c : cases) {
    const auto l = streamprops::STREAMLABEL(c.option, 5, c.id, c.desc);
    std::string s(l.sv());
    s.erase(s.find_last_not_of(' ') + 1);
    EXPECT_EQ(s, c.want) << c.option;
  }
}

}  // namespace

namespace {

// Propane, n-octane and water: set 1 Peng-Robinson with water (the third
// component) as free water, set 2 with a liquid-liquid method.
json waterdesc() {
  json pr = json::array({{{"records", {1}}, {"eos", "PR"}}});
  return json{{"name", "FW"},
              {"components", json::array({{{"id", "C3"}, {"library", "C3"}}, {{"id", "NC8"}, {"library", "NC8"}},
                                          {{"id", "WATER"}, {"library", "H2O"}}})},
              {"method_sets", json::array({{{"name", "PR-FW"},
                                            {"codes", {{"1", 102}}},
                                            {"options", {{"1", 100000}}},
                                            {"set_options", {{"1", 3}}},
                                            {"method_data", pr}},
                                           {{"name", "PR-LLE"},
                                            {"codes", {{"1", 102}, {"2", 102}}},
                                            {"method_data", json::array({{{"records", {1, 2}}, {"eos", "PR"}}})}}})},
              {"cases", json::array({{{"streams", json::array({{{"id", "FEED"},
                                                                {"temperature", 300.0},
                                                                {"pressure", 500.0},
                                                                {"flow", 1.0},
                                                                {"composition", {{"C3", 0.2}, {"NC8", 0.5}, {"WATER", 0.3}}}}})}}})}};
}

// With free water only min(XWD, z_w) of the water counts: two liquids with
// the same hydrocarbon and more water than the hydrocarbon dissolves have
// the same true vapour pressure, above that of the dry hydrocarbon.
TEST_F(SpeTvp, FreeWaterCountsUpToItsSolubility) {
  open(waterdesc(), "fw");
  const Tvp dry = tvp(1, 350.0, {0.3, 0.7, 0.0});
  const Tvp wet = tvp(1, 350.0, {0.15, 0.35, 0.5});
  const Tvp wetter = tvp(1, 350.0, {0.06, 0.14, 0.8});
  ASSERT_EQ(dry.ier, 0);
  ASSERT_EQ(wet.ier, 0);
  ASSERT_EQ(wetter.ier, 0);
  EXPECT_NEAR(wet.tvp, wetter.tvp, 1e-4 * wet.tvp);
  EXPECT_GT(wet.tvp, dry.tvp);
}

// STRMTHSET marks the first-liquid composition missing for a set with a
// liquid-liquid method, in the K-value routes' record and in the current
// stream's liquid sub-record in core, and leaves it for a set without one.
TEST_F(SpeTvp, MethodSetWithLiquidLiquidMethodForgetsTheSplit) {
  open(waterdesc(), "lle");
  simdb::SRSET(1, 0);
  auto& rec = kvalfug::TWOLIQREC;
  kvalfug::TWOLIQSIZE(3);
  for (int32_t set : {1, 2}) {
    rec.x1[0] = 0.4;
    int32_t f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    streamprops::STRMTHSET(f1, f2, f3, f4, set);
    EXPECT_EQ(rec.x1[0], set == 2 ? -1.5e35 : 0.4) << set;
  }
  EXPECT_EQ(datamgr::dw(propmethods::phptr(propmethods::kPhComposition, 1) + 1), -1.5e35);
}

}  // namespace

namespace {

// Scripted K-values: K_i = c_i / P (c in kPa; the routine receives P in
// unit set 5, turned back to kPa, set 1, here), or K = 2 whatever P.
double g_c[2] = {0.0, 0.0};
bool g_stuck = false;
void scripted() {
  addons::UserAddCom& u = addons::USERADDCOM;
  for (int i = 0; i < 2; ++i)
    u.ruser1[i] = static_cast<float>(g_stuck ? 2.0 : g_c[i] / accessif::UOMCONVERT(u.puser, 4, 5, 1));
  u.iustat = 0;
  u.iunew = 1;  // answered in the full area
}

// With K = c/P the bubble pressure is sum z c; K-values that never sum to
// 1 use the 99 iterations: IER 1 and message 1030001199, the pressure the
// last iterate within its limits.
TEST_F(SpeTvp, ScriptedKValues) {
  open(idealdesc(), "user");
  const addons::UkhsRoutines saved = addons::UKHSROUTINES;
  addons::UKHSROUTINES.routine[0] = scripted;
  g_c[0] = 150.0;
  g_c[1] = 40.0;
  g_stuck = false;
  const Tvp r = tvp(3, 310.928, {0.25, 0.75});
  EXPECT_EQ(r.ier, 0);
  EXPECT_NEAR(r.tvp, 0.25 * 150.0 + 0.75 * 40.0, 1e-5 * 67.5);
  g_stuck = true;
  const int32_t warnings = datamgr::MSGSTATE.wcount;
  const Tvp s = tvp(3, 310.928, {0.25, 0.75});
  EXPECT_EQ(s.ier, 1);
  EXPECT_EQ(datamgr::MSGSTATE.wcount, warnings + 1);
  EXPECT_GE(s.tvp, 1e-4);
  EXPECT_LE(s.tvp, 1e10);
  addons::UKHSROUTINES = saved;
}

}  // namespace

namespace {

using reporttest::has;
using reporttest::value;

// What the trace of one evaluation of the iteration shows: the pressure,
// the component lines of the largest K x and K changes, the K table, and
// (before a new vapour) the largest vapour change and the vapour table.
struct Eval {
  double p = 0.0;
  std::string kxline, kline, yline;
  Vec k, nx, yold, ynew, pctdif;
  int kworst = -1, yworst = -1;
};

// SPETVP of z at t with the trace at level 3, read back from the report:
// the estimate and the evaluations in order.
std::vector<Eval> tracedtvp(const std::filesystem::path& folder, int32_t set, double t, const Vec& z,
                            double& estimate) {
  accessif::RPTWRITE("MARK");
  simdb::runswitch(streamprops::kSpTraceWord) = 3;
  const Tvp r = tvp(set, t, z);
  simdb::runswitch(streamprops::kSpTraceWord) = 0;
  EXPECT_EQ(r.ier, 0);
  PACLOS();
  std::vector<Eval> ev;
  for (const std::string& l : reporttest::reportlines(folder)) {
    if (has(l, "SPETVP ESTIMATE TVP=")) estimate = value(l, "TVP=");
    if (has(l, "VAP Z=")) ev.emplace_back();
    if (ev.empty()) continue;
    Eval& e = ev.back();
    const int c = has(l, "CMP") ? static_cast<int>(value(l, "CMP")) - 1 : -1;
    if (has(l, "GFLSH=")) e.p = value(l, "TVP=");
    if (has(l, "OLD KX=")) e.kxline = l;
    if (has(l, "OLD K=")) e.kline = l;
    if (has(l, "OLD Y=")) e.yline = l;
    if (has(l, " K=") && !has(l, "OLD")) {
      e.k.resize(z.size());
      e.nx.resize(z.size());
      e.k[c] = value(l, " K=");
      e.nx[c] = has(l, "NX") ? value(l, "NX    =") : value(l, "WATERX=");
      if (has(l, "** KWORST")) e.kworst = c;
    }
    if (has(l, "YOLD=")) {
      for (Vec* v : {&e.yold, &e.ynew, &e.pctdif}) v->resize(z.size());
      e.yold[c] = value(l, "YOLD=");
      e.ynew[c] = value(l, "YNEW=");
      e.pctdif[c] = value(l, "PCT DIF=");
      if (has(l, "** WORST")) e.yworst = c;
    }
  }
  return ev;
}

Vec normalised(Vec v) {
  double s = 0.0;
  for (double x : v) s += x;
  for (double& x : v) x /= s;
  return v;
}

// The comparison tables of the iteration (trace level 3), read back from
// the report. With ideal K-values every K of an evaluation is Psat(T) / P
// at that evaluation's pressure; the first old K-values are Wilson's start
// Pc exp(5.37 (1 + w)(1 - Tc / T)) / P0 with P0 the estimate, later ones the
// previous evaluation's; the K x line shows K z and its change, the K line
// the largest percent change of K, marked in the table; the vapour tables
// compare the normalised K z of successive evaluations (the first with the
// Wilson vapour); the last evaluation sums K z to 1. Values are printed to
// six digits.
TEST_F(SpeTvp, TraceTablesOfTheIteration) {
  open(idealdesc(), "trace");
  const Vec z{0.4, 0.6};
  const double t = 320.0;
  const double* vp[2] = {kNc5Vp, kNc6Vp};
  Vec kold(2), yold(2);
  for (int32_t c = 1; c <= 2; ++c) {
    const double tc = propmethods::compconst(propmethods::kCompTc, c);
    const double w = propmethods::compconst(propmethods::kCompOmega, c);
    kold[c - 1] = propmethods::compconst(propmethods::kCompPc, c) * std::exp(5.37 * (1 + w) * (1 - tc / t));
  }
  double p0 = 0.0;
  const std::vector<Eval> ev = tracedtvp(dir / "trace", 1, t, z, p0);
  opened = false;
  ASSERT_GE(ev.size(), 2u);
  for (int c = 0; c < 2; ++c) {
    kold[c] /= p0;
    yold[c] = z[c] * kold[c];
  }
  yold = normalised(yold);
  // Six printed digits: a value to 1e-5 of itself, a difference to 1e-5 of
  // the values it is taken from.
  const auto near = [](double got, double want, double scale = 0.0) {
    EXPECT_NEAR(got, want, 1e-5 * std::max(std::fabs(want), scale));
  };
  // The component that a line names, checked to change most from a to b
  // (in percent, or absolutely): ideal K-values change all by the same
  // percentage after the start, so equal changes within the printed digits
  // may each be named.
  const auto named = [](const std::string& line, const Vec& a, const Vec& b, bool percent) {
    const int c = static_cast<int>(value(line, "CMP")) - 1;
    const auto d = [&](int i) { return std::fabs(b[i] - a[i]) / (percent ? a[i] / 100 : 1.0); };
    const auto tol = [&](int i) { return 1e-5 * (std::fabs(b[i]) + std::fabs(a[i])) / (percent ? a[i] / 100 : 1.0); };
    for (int i = 0; i < 2; ++i) EXPECT_GE(d(c) + tol(c) + tol(i), d(i)) << line;
    return c;
  };
  for (std::size_t n = 0; n < ev.size(); ++n) {
    SCOPED_TRACE(n + 1);
    const Eval& e = ev[n];
    ASSERT_EQ(e.k.size(), 2u);
    Vec kz(2), kzold(2);
    for (int i = 0; i < 2; ++i) {
      near(e.k[i], psat(vp[i], t) / e.p);
      near(e.nx[i], z[i]);
      kz[i] = e.k[i] * z[i];
      kzold[i] = kold[i] * z[i];
    }
    int c = named(e.kxline, kzold, kz, false);
    near(value(e.kxline, "OLD KX="), kzold[c]);
    near(value(e.kxline, "CAL KX="), kz[c]);
    near(value(e.kxline, "MAX ABS CHG="), kz[c] - kzold[c], kz[c] + kzold[c]);
    c = named(e.kline, kold, e.k, true);
    EXPECT_EQ(e.kworst, c);
    near(value(e.kline, "OLD K="), kold[c]);
    near(value(e.kline, "CAL K="), e.k[c]);
    near(value(e.kline, "MAX PCT CHG="), 100 * (e.k[c] - kold[c]) / kold[c], 100 * (e.k[c] + kold[c]) / kold[c]);
    kold = e.k;
    if (n + 1 == ev.size()) {
      EXPECT_NEAR(kz[0] + kz[1], 1.0, 2e-5);
      EXPECT_TRUE(e.yline.empty());
      break;
    }
    const Vec ynew = normalised(kz);
    ASSERT_EQ(e.yold.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      near(e.yold[i], yold[i]);
      near(e.ynew[i], ynew[i]);
      near(e.pctdif[i], 100 * (ynew[i] - yold[i]) / yold[i], 100 * (ynew[i] + yold[i]) / yold[i]);
    }
    c = named(e.yline, yold, ynew, true);
    EXPECT_EQ(e.yworst, c);
    near(value(e.yline, "MAX PCT CHG="), 100 * (ynew[c] - yold[c]) / yold[c], 100 * (ynew[c] + yold[c]) / yold[c]);
    yold = ynew;
  }
}

// The free-water line of the K table: XWD, the water fraction of z, WATERX
// = min(XWD, z_w) and the water's K; the hydrocarbons' NX leave the water
// out (0.15 and 0.35 of 0.5). The last evaluation sums K NX over the
// hydrocarbons plus K WATERX for the water to 1.
TEST_F(SpeTvp, TraceTableOfFreeWater) {
  open(waterdesc(), "fwtrace");
  const Vec z{0.15, 0.35, 0.5};
  double p0 = 0.0;
  const std::vector<Eval> ev = tracedtvp(dir / "fwtrace", 1, 350.0, z, p0);
  opened = false;
  ASSERT_FALSE(ev.empty());
  const auto lines = reporttest::reportlines(dir / "fwtrace");
  const auto water = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return has(l, "XWD   ="); });
  ASSERT_NE(water, lines.rend());
  EXPECT_EQ(value(*water, "CMP"), 3);
  const double xwd = value(*water, "XWD   =");
  EXPECT_GT(xwd, 0.0);
  EXPECT_NEAR(value(*water, "X(I)  ="), 0.5, 1e-12);
  EXPECT_NEAR(value(*water, "WATERX="), std::min(xwd, 0.5), 2e-6 * xwd);
  const Eval& e = ev.back();
  EXPECT_NEAR(e.nx[0], 0.3, 1e-6);
  EXPECT_NEAR(e.nx[1], 0.7, 1e-6);
  EXPECT_NEAR(e.k[0] * e.nx[0] + e.k[1] * e.nx[1] + e.k[2] * e.nx[2], 1.0, 2e-5);
}

}  // namespace

namespace {

// The Peng-Robinson equation written out (gbtest::Textbook) for the CO2-C3
// binary of eostest::kCo2C3 with its kij: ln phi of each component at the
// largest (vapour) or smallest (liquid) real root above B.
std::vector<double> prlnphi(double t, double p, const std::array<double, 2>& x, bool vapour) {
  static const gbtest::Textbook pr = gbtest::Textbook::binary(eostest::kPr, eostest::kCo2C3);
  std::vector<double> out;
  pr.lnphi({x[0], x[1]}, t, p, !vapour, out);
  return out;
}

// The bubble pressure of z at t by substitution on real roots (y = K z,
// P times the sum of K z) from p and y, to 1e-12.
double prbubble(double t, const std::array<double, 2>& z, double p, std::array<double, 2> y) {
  for (int n = 0; n < 20000; ++n) {
    const auto fl = prlnphi(t, p, z, false), fv = prlnphi(t, p, y, true);
    std::array<double, 2> kz{z[0] * std::exp(fl[0] - fv[0]), z[1] * std::exp(fl[1] - fv[1])};
    const double s = kz[0] + kz[1];
    const double change = std::fabs(kz[0] / s - y[0]) + std::fabs(s - 1.0);
    y = {kz[0] / s, kz[1] / s};
    p *= s;
    if (change < 1e-12) break;
  }
  return p;
}

// Near the CO2-C3 binary's critical line under Peng-Robinson the search
// meets its sum with the incipient vapour on a pseudo root: a little off
// the real bubble point (a dense vapour with one real root), or where the
// composition has none at all (both phases on pseudo roots). The answer is
// either missing or a bubble point on real roots: the Peng-Robinson
// equation written out here puts the answered vapour and the liquid
// within 1e-4 of equal fugacity, and where the row's pressure must be
// found it lies within 1e-4 of the bubble pressure computed here. The
// rows that may answer missing: above the mixture's critical temperature
// (0.8 at 310 and 313 K, 0.2 at 358 K: no bubble point), and two whose
// bubble point lies 1.5 % below the pseudo-root point, out of the
// substitution's reach (0.95 at 301 K: 6,665.7 kPa; 0.05 at 365 K:
// 4,402.4 kPa).
TEST_F(SpeTvp, NearCriticalPointsAreBubblePointsOnRealRoots) {
  open(eostest::description(eostest::kCo2C3), "crit");
  const struct {
    double t, z1;
    bool found;
  } rows[] = {{300.0, 0.8, true},   {303.0, 0.8, true},   {304.0, 0.8, true},  {310.0, 0.8, false},
              {313.0, 0.8, false},  {300.0, 0.95, true},  {301.0, 0.95, false}, {364.0, 0.05, true},
              {365.0, 0.05, false}, {358.0, 0.2, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.t) + " " + std::to_string(row.z1));
    const std::array<double, 2> z{row.z1, 1.0 - row.z1};
    const Tvp r = tvp(eostest::setnumber(eostest::kPr, 102), row.t, {z[0], z[1]});
    if (r.tvp < -1e35) {
      EXPECT_EQ(r.ier, 1);
      EXPECT_FALSE(row.found);
      continue;
    }
    ASSERT_EQ(r.ier, 0);
    const std::array<double, 2> y{r.y[0] / (r.y[0] + r.y[1]), r.y[1] / (r.y[0] + r.y[1])};
    EXPECT_GT(std::fabs(y[0] - z[0]), 1e-3);  // not the trivial solution
    const auto fl = prlnphi(row.t, r.tvp, z, false), fv = prlnphi(row.t, r.tvp, y, true);
    for (int i = 0; i < 2; ++i) EXPECT_LE(std::fabs(std::log(z[i] / y[i]) + fl[i] - fv[i]), 1e-4) << i;
    if (row.found) {
      EXPECT_NEAR(r.tvp, prbubble(row.t, z, r.tvp, y), 1e-4 * r.tvp);
    }
  }
}

}  // namespace
