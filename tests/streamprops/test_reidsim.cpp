// The simulated Reid vapour-pressure tests on a built database of
// n-pentane and isopentane (Peng-Robinson K-values, ideal-gas vapour,
// COSTALD liquid): pure components against their published vapour
// pressures at 100 F, the short cut below 4 psia, the outcomes of the
// frame and the volume search, and the trace lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "access/rptwrite.h"
#include "datamgr/msgstate.h"
#include "flashdrv/flstream.h"
#include "isoflash/flalgos.h"
#include "propmethods/methsets.h"
#include "reportlines.h"
#include "simdb/gvalues.h"
#include "simdb/runswitches.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamprops/compcurve.h"
#include "streamprops/rvpconvert.h"
#include "streamprops/rvpsim.h"
#include "streamprops/spropblocks.h"
#include "streamprops/streamlabel.h"
#include "streamprops/spetvp.h"
#include "streamprops/strmphvol.h"
#include "streamprops/strmvappres.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

class ReidSim : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    json sets = json::array();
    for (const char* name : {"PR", "PACKAGE"}) {
      const bool pr = std::string(name) == "PR";
      sets.push_back({{"name", name},
                      {"codes", {{"1", pr ? 102 : 601}, {"8", 303}, {"9", 1}}},
                      {"method_data", json::array({{{"records", {1}}, {"eos", "PR"}},
                                                   {{"records", {8}},
                                                    {"liquid_density", {{"method", 303}, {"library", {"NC5", "IC5", "N2"}}}}}})}});
    }
    // Vapour pressures for the flash's K-value estimates: Perry's Chemical
    // Engineers' Handbook, 8th ed., Table 2-8, ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^2.
    auto vp = [](const char* id, std::vector<double> c) {
      return json{{"component", id}, {"form", 20},    {"unit", "K"},
                  {"log", 1},        {"basis", 1},    {"factor", 0.001},
                  {"tmin", 200.0},   {"tmax", 460.0}, {"coefficients", {c[0], c[1], c[2], c[3], 2.0}}};
    };
    const json corr = json::array({json{{"type", 1001},
                                        {"set", 1},
                                        {"entries", {vp("NC5", {78.741, -5420.3, -8.8253, 9.6171e-06}),
                                                     vp("IC5", {71.308, -4976.0, -7.7169, 8.7271e-06}),
                                                     vp("AIR", {58.282, -1084.1, -8.3144, 0.044127})}}}});
    const json desc{{"name", "RVP"}, {"correlations", corr},
                    {"components", json::array({{{"id", "NC5"}, {"library", "NC5"}}, {{"id", "IC5"}, {"library", "IC5"}},
                                                {{"id", "AIR"}, {"library", "N2"}, {"number", 16020010}}})},
                    {"method_sets", sets},
                    {"cases", json::array({{{"streams", json::array({{{"id", "FEED"},
                                                                      {"temperature", 300.0},
                                                                      {"pressure", 200.0},
                                                                      {"composition", {{"NC5", 0.5}, {"IC5", 0.5}}},
                                                                      {"flow", 1.0}}})}}})}};
    open(desc, "rvp");
  }
  static double tvp100(const Vec& z) {
    Vec y(z.size()), k(z.size());
    int32_t ier = 0;
    double t = 0.0;
    streamprops::SPETVP(1, 1, static_cast<int32_t>(z.size()), streamprops::kRvpT100, z, y, k, ier, t);
    EXPECT_EQ(ier, 0);
    return t;
  }
};

// Pure n-pentane and isopentane: the Reid vapour pressure of a pure
// component lies close to its true vapour pressure at 100 F (GPA Standard
// 2145-09: 15.57 and 20.44 psia); the simulations land within 5 %.
TEST_F(ReidSim, PureComponentsNearTheirVapourPressure) {
  const struct {
    Vec z;
    double psia;
  } cases[] = {{{1.0, 0.0, 0.0}, 15.57}, {{0.0, 1.0, 0.0}, 20.44}};
  for (const auto& c : cases) {
    const double tvp = tvp100(c.z);
    EXPECT_NEAR(tvp * 0.1450373, c.psia, 0.05 * c.psia);
    for (int32_t method : {3, 4, 5, 6}) {
      int32_t ier = 0;
      double rvp = 0.0;
      if (method == 3)
        streamprops::SPERV1(1, 1, 3, c.z, tvp, ier, rvp);
      else
        streamprops::SPERV2(method, 1, 1, 3, c.z, tvp, ier, rvp);
      EXPECT_EQ(ier, 0) << method;
      EXPECT_NEAR(rvp, c.psia, 0.05 * c.psia) << method << " " << c.z[0];
    }
  }
}

}  // namespace

namespace {

// The frame's short cuts, none of which flashes: an empty composition
// gives 0; a true vapour pressure not above 0 gives -1.5e35; a failed true
// vapour pressure (ier in above 0) gives 0.96 p; below 4 psia
// (1 - (8 - p)/100) p, so 2 psia gives 1.88; a K method of the add-on
// package gives -1.5e35; a sample without liquid at 36 F (process) or
// 33 F (standard tests), here the air alone, gives 0.96 p.
TEST_F(ReidSim, ShortCuts) {
  const double two = 2.0 / 0.1450373, ten = 10.0 / 0.1450373;
  const struct {
    const char* what;
    int32_t set;
    std::vector<double> z;
    double tvp;
    int32_t ierin;
    double want;
  } cases[] = {{"empty", 1, {0, 0, 0}, ten, 0, 0.0},
               {"no pressure", 1, {1, 0, 0}, 0.0, 0, -1.5e35},
               {"failed pressure", 1, {1, 0, 0}, ten, 1, 9.6},
               {"below 4 psia", 1, {1, 0, 0}, two, 0, 1.88},
               {"package", 2, {1, 0, 0}, ten, 0, -1.5e35},
               {"no liquid when chilled", 1, {0, 0, 1}, ten, 0, 9.6}};
  for (const auto& c : cases)
    for (int32_t method : {3, 4, 5, 6}) {
      int32_t ier = c.ierin;
      double rvp = -7.0;
      if (method == 3)
        streamprops::SPERV1(1, c.set, 3, c.z, c.tvp, ier, rvp);
      else
        streamprops::SPERV2(method, 1, c.set, 3, c.z, c.tvp, ier, rvp);
      EXPECT_NEAR(rvp, c.want, 1e-9) << c.what << " " << method;
      EXPECT_EQ(ier, c.ierin) << c.what << " " << method;
    }
}

}  // namespace

namespace {

// STRMVAPPRES on the stream FEED (n-pentane and isopentane): the true
// vapour pressure at the problem's temperature; option 0 gives no Reid
// value; method 2 is the correlation at the true vapour pressure at 100 F
// (here the same temperature); method 1 weighs it with the D86 slope; a
// method outside 1 to 7 gives -1.5e35.
TEST_F(ReidSim, StreamVapourPressures) {
  simdb::SRSET(1, 0);
  ASSERT_NEAR(flashdrv::rv(1), 300.0, 1e-9);
  simdb::GCLVALUES.reals[1] = streamprops::kRvpT100;
  const double tvp = tvp100({0.5, 0.5, 0.0});
  double rvp = 0.0, t = 0.0;
  streamprops::STRMVAPPRES(rvp, t, 0);
  EXPECT_NEAR(t, tvp, 1e-9 * tvp);
  EXPECT_EQ(rvp, -1.5e35);
  const double p = tvp * 0.1450373;
  const double poly2 = -0.2451536 + p * (1.1158916 + p * (-0.0393095 + p * (0.00116851 - 1.486799e-5 * p)));
  simdb::GCLVALUES.ints[17] = 2;
  streamprops::STRMVAPPRES(rvp, t, 1);
  EXPECT_NEAR(rvp, poly2, 1e-9);
  simdb::GCLVALUES.ints[17] = 1;
  streamprops::STRMVAPPRES(rvp, t, 1);
  // Method 1: f p + (1 - f) R(p), f = (4 - S)/(4 + S), S the D86 slope
  // between 5 and 15 % in K per per cent.
  const double r = 0.35888 + p * (0.64493 + p * (0.0935555 + p * (-0.011828 + p * (0.00063998 - 1.245e-5 * p))));
  std::array<double, 21> c{};
  ASSERT_EQ(streamprops::COMPCURVE(2, 0, std::vector<double>{0.5, 0.5, 0.0}, 3, c), 0);
  const double slope = (c[3] - c[1]) / 10.0, f = (4.0 - slope) / (4.0 + slope);
  EXPECT_NEAR(rvp, f * p + (1.0 - f) * r, 1e-9);
  for (int32_t m : {0, 8}) {
    simdb::GCLVALUES.ints[17] = m;
    streamprops::STRMVAPPRES(rvp, t, 1);
    EXPECT_EQ(rvp, -1.5e35) << m;
    EXPECT_NEAR(t, tvp, 1e-9 * tvp);
  }
}

}  // namespace

namespace {

// Every isothermal-flash algorithm replaced by one scripted flash (the
// caller saves FLALGOS and puts it back).
void scriptall(void (*one)(isoflash::TpFlashArgs&), void (*two)(isoflash::TpFlashArgs&, int32_t)) {
  isoflash::FlAlgos& f = isoflash::FLALGOS;
  f.flasht = f.krscheme = one;
  f.flashn = f.flashc = f.fls3w1 = f.flas3p = f.flasgb = two;
}

// A scripted flash in place of every algorithm: all liquid (x = y = z), a
// failure at 100 F when asked, and nine tenths vapour when chilled (below
// 280 K) when asked.
bool g_fail100 = false, g_vapour36 = false;
void scripted(isoflash::TpFlashArgs& a) {
  a.iffail = g_fail100 && a.t > 300.0 ? 1 : 0;
  a.fvapor = g_vapour36 && a.t < 280.0 ? 0.9 : 0.0;
  a.fwater = 0.0;
  a.fliqhc = a.ftotlq = 1.0 - a.fvapor;
  for (int32_t i = 0; i < a.nflash; ++i) {
    a.x[static_cast<std::size_t>(i)] = a.z[static_cast<std::size_t>(i)];
    a.y[static_cast<std::size_t>(i)] = a.z[static_cast<std::size_t>(i)];
    a.k[static_cast<std::size_t>(i)] = 1.0;
  }
}
void scripted2(isoflash::TpFlashArgs& a, int32_t) { scripted(a); }

// The volume search's failures with a scripted flash: a flash failing at
// 100 F gives IER 6 and leaves the Reid value of the frame (0.96 p); a
// sample whose volume never responds to the pressure uses its 20
// iterations: IER 9 with message 1030001199, the value not written, and
// for "D5191" no correction after the failed search; a sample of "PROCESS"
// that had vapour when chilled (leaving an apparatus of five times its
// small liquid volume) and is all liquid at 100 F over-fills it with
// liquid alone: IER 7 at the first flash, the value not written, no
// message.
TEST_F(ReidSim, VolumeSearchFailures) {
  const isoflash::FlAlgos saved = isoflash::FLALGOS;
  scriptall(scripted, scripted2);
  const double tvp = 10.0 / 0.1450373;
  const struct {
    bool fail, vapour;
    int32_t method, ier, messages;
  } cases[] = {{true, false, 5, 6, 1}, {false, false, 5, 9, 1}, {false, false, 6, 9, 1}, {false, true, 3, 7, 0}};
  for (const auto& c : cases) {
    g_fail100 = c.fail;
    g_vapour36 = c.vapour;
    const int32_t warnings = datamgr::MSGSTATE.wcount;
    int32_t ier = 0;
    double rvp = 0.0;
    const std::vector<double> z{1.0, 0.0, 0.0};
    if (c.method == 3) streamprops::SPERV1(1, 1, 3, z, tvp, ier, rvp);
    else streamprops::SPERV2(c.method, 1, 1, 3, z, tvp, ier, rvp);
    EXPECT_EQ(ier, c.ier) << c.method;
    EXPECT_NEAR(rvp, 9.6, 1e-9) << c.method;
    EXPECT_EQ(datamgr::MSGSTATE.wcount, warnings + c.messages) << c.method;
  }
  g_fail100 = g_vapour36 = false;
  isoflash::FLALGOS = saved;
}

// A sample whose volume at 100 F is least at p0, 2 % above the apparatus
// volume, and rises steeply on both sides (the vapour fraction of the
// scripted flash set for it from the liquid's molar volume vl): the steps
// close in on p0 and shrink below 0.0001 psi without bracketing points. The
// search stops as "steps too small": IER 8 with message 1030001199, and the
// value, 2 % or more off, is not written.
double g_p0 = 0.0, g_vl = 0.0, g_vtot = 0.0;
void cusp(isoflash::TpFlashArgs& a) {
  scripted(a);
  const double target = g_vtot * (1.02 + 100.0 * std::fabs(a.p - g_p0) / g_p0);
  const double vf = std::clamp((target - g_vl) / (8.314471 * a.t / a.p - g_vl), 0.0, 1.0);
  a.fvapor = vf;
  a.fliqhc = a.ftotlq = 1.0 - vf;
}
void cusp2(isoflash::TpFlashArgs& a, int32_t) { cusp(a); }

TEST_F(ReidSim, VolumeSearchStepsTooSmall) {
  const Vec z{0.5, 0.5, 0.0};
  int32_t f1 = 0, f2 = 0, f3 = 0, f4 = 0;
  streamprops::STRMTHSET(f1, f2, f3, f4, 1);
  int32_t temp = 0, st = 0;
  simdb::SRCREA(3, "            ", temp, st);
  simdb::SRSET(temp, 0);
  for (int32_t i = 1; i <= 3; ++i) {
    flashdrv::setcv(flashdrv::Comp::Z, i, z[static_cast<std::size_t>(i - 1)]);
    flashdrv::setcv(flashdrv::Comp::X, i, z[static_cast<std::size_t>(i - 1)]);
    flashdrv::setcv(flashdrv::Comp::Y, i, 0.0);
  }
  for (const auto& [k, v] : {std::pair{1, streamprops::kRvpT100}, {2, 50.0}, {3, 1.0}, {4, 0.0}, {11, 1.0},
                             {14, 0.0}, {19, 0.0}, {25, 1.0}})
    flashdrv::setrv(k, v);
  double td = 0, tot = 0, vd = 0, vv = 0, ld = 0;
  streamprops::STRMPHVOL(td, tot, vd, vv, ld, g_vl, st);
  ASSERT_GT(g_vl, 0.0);
  g_p0 = 0.01;  // steps of 2e-6 kPa around it are below 0.0001 psi
  g_vtot = 2.0 * g_vl;  // below the vapour's molar volume at every pressure the search tries
  const isoflash::FlAlgos saved = isoflash::FLALGOS;
  scriptall(cusp, cusp2);
  const int32_t warnings = datamgr::MSGSTATE.wcount;
  streamprops::RvpFlash f(3, f1, f3);
  double verr = 0.0, rvp = -7.0;
  int32_t ier = 0;
  streamprops::SPERV3(1, 3, 0.5 * g_p0 / 0.95, streamprops::kRvpT100, 0, 0, 0.0, g_vtot, 1.0, f, verr, ier, rvp);
  isoflash::FLALGOS = saved;
  EXPECT_EQ(ier, 8);
  EXPECT_EQ(rvp, -7.0);
  EXPECT_GT(std::fabs(verr), 0.01);
  EXPECT_EQ(datamgr::MSGSTATE.wcount, warnings + 1);
  EXPECT_NEAR(flashdrv::rv(2), g_p0, 1e-2 * g_p0);
  simdb::SRKILL(temp);
}

// The trace of the vapour-pressure routines at the units digit of the
// special-property trace word: nothing at level 0 (before the mark); at
// level 1 the entry, estimate, iteration and exit lines of SPETVP (the exit
// line with its result), the frame of "PROCESS" with its input and exit
// lines and the search of SPERV3 (no blank line before a search line while
// the flash does not print), none of the level-2 lines or tables, and the
// warning of a search that uses its 20 iterations.
TEST_F(ReidSim, TraceLines) {
  const Vec z{0.5, 0.5, 0.0};
  const double tvp = tvp100(z);  // level 0
  accessif::RPTWRITE("MARK");
  simdb::runswitch(streamprops::kSpTraceWord) = 21;  // storage traces on, level 1
  EXPECT_EQ(tvp100(z), tvp);
  int32_t ier = 0;
  double rvp = 0.0;
  streamprops::SPERV1(1, 1, 3, z, tvp, ier, rvp);
  ASSERT_EQ(ier, 0);
  const isoflash::FlAlgos saved = isoflash::FLALGOS;
  scriptall(scripted, scripted2);
  streamprops::SPERV2(5, 1, 1, 3, std::vector<double>{1.0, 0.0, 0.0}, 10.0 / 0.1450373, ier, rvp);
  isoflash::FLALGOS = saved;
  EXPECT_EQ(ier, 9);
  simdb::runswitch(streamprops::kSpTraceWord) = 0;
  PACLOS();
  opened = false;
  std::vector<std::string> lines;
  for (const auto& e : std::filesystem::directory_iterator(dir / "rvp")) {
    if (e.path().extension() != ".pds") continue;
    std::ifstream in(e.path());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const auto mark = std::find(lines.begin(), lines.end(), " MARK");
  ASSERT_NE(mark, lines.end());
  const auto after = [&](const std::string& label) {
    return std::find_if(mark, lines.end(), [&](const std::string& l) { return l.find(label) != std::string::npos; });
  };
  EXPECT_TRUE(
      std::none_of(lines.begin(), mark, [](const std::string& l) { return l.find("SPETVP") != std::string::npos; }));
  for (const char* label :
       {"ENTERED SPETVP - ISRNUM=1 STREAM 1", "SPETVP METUSE=1 TBSTVP=", "SPETVP ESTIMATE TVP=", "SPETVP ITER=1 TVP=",
        "ENTERED SPERV1 - RVP(PROCESS) STREAM 1 \"FEED", "SPERV1.. INPUT TVP(KPA)=",
        "ENTERED SPERV3.....HOT VOLUME SPEC = VTOT=", "SPERV3.. ITER 1 P=", "LEAVING SPERV1 - IER=0 RVP(PSI)=",
        "ENTERED SPERV2 - RVP(D4953) STREAM 1", " .. WARNING ..  STREAM FEED", "RVP CALCULATION DID NOT CONVERGE",
        "AFTER 20 ITERATIONS", "ABS. RELATIVE ERROR ="})
    EXPECT_NE(after(label), lines.end()) << label;
  for (const char* label : {"PNEW=", "NEW TVP=", "VAP Z=", "OLD KX=", "FLASH AT 36 DEG F", "IAIR=", "MOLE FRN"})
    EXPECT_EQ(after(label), lines.end()) << label;
  // Without flash prints no blank line parts the search lines.
  const auto search = after("SPERV3.. ITER 1 P=");
  ASSERT_NE(search, lines.end());
  EXPECT_NE((search - 1)->find_first_not_of(' '), std::string::npos);
  const auto leave = after("LEAVING SPETVP - ISRNUM=1 TVP=");
  ASSERT_NE(leave, lines.end());
  EXPECT_NEAR(std::stod(leave->substr(leave->find("TVP=") + 4)), tvp, 1e-5 * tvp);
}

}  // namespace

namespace {

using reporttest::has;
using reporttest::value;
using Lines = std::vector<std::string>;
using Table = std::map<int, double>;

// The composition tables under header in lines [from, to): position and
// fraction of each row.
std::vector<Table> tables(Lines::const_iterator from, Lines::const_iterator to, const std::string& header) {
  std::vector<Table> out;
  for (auto l = from; l != to; ++l) {
    if (*l != " " + header) continue;
    out.emplace_back();
    for (auto r = l + 1; r != to; ++r) {
      std::istringstream in(*r);
      int pos = 0;
      double v = 0.0;
      std::string rest;
      if (!(in >> pos >> v) || (in >> rest)) break;
      out.back()[pos] = v;
    }
  }
  return out;
}

// The first line from `from` on that holds text, or (start) begins with it
// after the carriage-control blank.
Lines::const_iterator findline(Lines::const_iterator from, Lines::const_iterator to, const std::string& text,
                           bool start = false) {
  return std::find_if(from, to,
                      [&](const std::string& l) { return start ? l.rfind(" " + text, 0) == 0 : has(l, text); });
}

void expecttable(const Table& got, const Table& want) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [pos, v] : want) EXPECT_NEAR(got.at(pos), v, 1e-5 * v) << pos;
}

// The simulations' trace at level 4 with the flash print level 1, read
// back from the report. The process test: the composition table of the
// sample (its positive fractions, z), the flash line, the liquid volume
// VFED and the air RAIR = 4 VFED / 24.13464 with TRATE = 1 + RAIR, the
// table after the air is added (RAIR / TRATE of air, z / TRATE of the
// rest), the added air's line, the same table at the start of the search,
// and a blank line before every search line that follows a flash. The
// standard test D323 (no water component): the chilling flash, the first
// air pass adding VVAPOR / 22.45958 moles with VVAPOR = VFED / 3 and VVWET
// 0, and the air charge 4 VFED / 25.51395 of the liquid volume the last
// pass left (its wet liquid volume over its liquid fraction), added as the
// table and the added air's line show.
TEST_F(ReidSim, TraceTablesOfTheSimulations) {
  const Vec z{0.5, 0.5, 0.0};
  const double tvp = tvp100(z);
  accessif::RPTWRITE("MARK");
  simdb::runswitch(streamprops::kSpTraceWord) = 4;
  simdb::runswitch(2) = 1;  // the flash print level
  int32_t ier = 0;
  double rvp = 0.0;
  streamprops::SPERV1(1, 1, 3, z, tvp, ier, rvp);
  EXPECT_EQ(ier, 0);
  streamprops::SPERV2(4, 1, 1, 3, z, tvp, ier, rvp);
  EXPECT_EQ(ier, 0);
  simdb::runswitch(streamprops::kSpTraceWord) = 0;
  simdb::runswitch(2) = 0;
  PACLOS();
  opened = false;
  const Lines lines = reporttest::reportlines(dir / "rvp");
  const auto b1 = findline(lines.begin(), lines.end(), "ENTERED SPERV1");
  const auto e1 = findline(b1, lines.end(), "LEAVING SPERV1");
  const auto b2 = findline(e1, lines.end(), "ENTERED SPERV2"), e2 = findline(b2, lines.end(), "LEAVING SPERV2");
  ASSERT_NE(e2, lines.end());

  const auto flash1 = findline(b1, e1, "SPERV1.. FLASH AT 36 DEG F - VFRAC=");
  ASSERT_NE(flash1, e1);
  EXPECT_EQ(value(*flash1, "IFFAIL="), 0);
  const double vfed = value(*findline(b1, e1, "IEOS=", true), "VFED=");
  const double rair = 4 * vfed / 24.13464, trate = 1 + rair;
  const auto sums = findline(b1, e1, "IAIR=", true);
  EXPECT_EQ(value(*sums, "IAIR="), 3);
  EXPECT_NEAR(value(*sums, "RAIR="), rair, 1e-5 * rair);
  EXPECT_NEAR(value(*sums, "TRATE="), trate, 1e-5);
  EXPECT_NEAR(value(*findline(b1, e1, "SPERV1.. ADDED AIR   IS COMP 3,"), "MOLE FRN="), rair / trate, 1e-5 * rair);
  const std::vector<Table> t1 = tables(b1, e1, "COMP    MOLE FRN");
  ASSERT_EQ(t1.size(), 2u);
  expecttable(t1[0], {{1, 0.5}, {2, 0.5}});
  const Table aired{{1, 0.5 / trate}, {2, 0.5 / trate}, {3, rair / trate}};
  expecttable(t1[1], aired);
  const std::vector<Table> t3 = tables(b1, e1, "  COMP     MOLE FRN");
  ASSERT_EQ(t3.size(), 1u);
  expecttable(t3[0], aired);
  int searchlines = 0;
  for (auto l = b1; l != e1; ++l) {
    if (!has(*l, "SPERV3.. ITER") || !has(*l, " P=")) continue;
    ++searchlines;
    EXPECT_EQ((l - 1)->find_first_not_of(' '), std::string::npos) << *l;
  }
  EXPECT_GE(searchlines, 1);

  const auto flash2 = findline(b2, e2, "SPERV2.. FLASH AT 33 DEG F - LFRAC=");
  ASSERT_NE(flash2, e2);
  EXPECT_EQ(value(*flash2, "IFFAIL="), 0);
  const double vfed2 = value(*findline(b2, e2, "IEOS=", true), "VFED=");
  const auto pass1 = findline(b2, e2, "SPERV2.. SATURATE WITH AIR - PASS 1");
  ASSERT_NE(pass1, e2);
  EXPECT_NEAR(value(*pass1, "VVAPOR="), vfed2 / 3, 1e-5 * vfed2);
  EXPECT_EQ(value(*pass1, "VVWET="), 0.0);
  EXPECT_NEAR(value(*(pass1 + 1), "RAIR  ="), vfed2 / 3 / 22.45958, 1e-5 * vfed2);
  auto lastflash = e2, lastvol = e2;
  for (auto l = b2; l != e2; ++l) {
    if (has(*l, "AIR SATURATION FLASH - LFRAC=")) lastflash = l;
    if (has(*l, "VLWET =")) lastvol = l;
  }
  ASSERT_NE(lastvol, e2);
  const double rair2 = 4 * value(*lastvol, "VLWET =") / value(*lastflash, "LFRAC=") / 25.51395;
  const auto sums2 = findline(b2, e2, "IAIR=", true);
  EXPECT_EQ(value(*sums2, "IWTR="), 0);
  EXPECT_EQ(value(*sums2, "RWTR="), 0.0);
  EXPECT_NEAR(value(*sums2, "RAIR="), rair2, 1e-5 * rair2);
  EXPECT_NEAR(value(*sums2, "TRATE="), 1 + rair2, 1e-5);
  const std::vector<Table> t2 = tables(b2, e2, "COMP    MOLE FRN");
  ASSERT_GE(t2.size(), 3u);
  expecttable(t2[0], {{1, 0.5}, {2, 0.5}});
  // The sample liquid (it holds some air) with the air charge added.
  Table charged = t2[t2.size() - 2];
  charged[3] += rair2;
  for (auto& [pos, v] : charged) v /= 1 + rair2;
  expecttable(t2.back(), charged);
  EXPECT_NEAR(value(*findline(b2, e2, "SPERV2.. ADDED AIR   IS COMP 3,"), "MOLE FRN="), charged[3], 1e-5 * charged[3]);
}

}  // namespace
