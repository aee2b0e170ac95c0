// The statuses of the re-flash and property exports, in the order they are
// tested, and their bad input; the debug files (labels and their order,
// written anew by each call, the error line, the unit closed on every
// path); and the resources that many calls leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>

#include "access/msgsink.h"
#include "datamgr/coremem.h"
#include "flashdrv/dbgfile.h"
#include "isoflash/flalgos.h"
#include "kvalfug/kcalc.h"
#include "platform/units.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "vflfixture.h"

namespace {

using namespace vfltest;

const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST_F(VflashTest, VflashStatusesInTheirOrder) {
  open("C2-NC7");
  struct Case {
    const char* what;
    std::string id;
    int type;
    Vec z;
    int ncomp;
    double t;
    int ierr;
  } cases[] = {
      {"all-zero composition before a blank id", "", 1, {0.0, 0.0}, 2, 300.0, -1},
      {"blank id", "            ", 1, {0.5, 0.5}, 2, 300.0, -2},
      {"unknown id", "NOSUCH", 1, {0.5, 0.5}, 2, 300.0, -2},
      {"an id of spaces only", "                    ", 1, {0.5, 0.5}, 2, 300.0, -2},
      {"type 0", "FEEDPR", 0, {0.5, 0.5}, 2, 300.0, -102},
      {"type 13", "FEEDPR", 13, {0.5, 0.5}, 2, 300.0, -102},
      {"NCOMP 0", "FEEDPR", 1, {0.5, 0.5}, 0, 300.0, -1},
      {"NCOMP above the problem's", "FEEDPR", 1, {0.5, 0.5, 0.1}, 3, 300.0, -5},
      {"a composition that is not a number", "FEEDPR", 1, {kNan, 0.5}, 2, 300.0, -1},
      {"a negative amount", "FEEDPR", 1, {1.5, -0.5}, 2, 300.0, -105},
      {"a temperature that is not a number", "FEEDPR", 1, {0.5, 0.5}, 2, kNan, -105},
      {"an id of more than 12 characters: its first 12 count", "FEEDPR      AND MORE", 1, {0.5, 0.5}, 2, 300.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VfIn in;
    in.id = c.id, in.type = c.type, in.z = c.z, in.ncomp = c.ncomp, in.t = c.t;
    const Vf o = vflash(in);
    EXPECT_EQ(o.ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(o.t, 0.0);
      EXPECT_EQ(o.f[0], 0.0);
    }
    for (double v : {o.t, o.p, o.h[0], o.h[1], o.s[0], o.s[1], o.f[0], o.f[1]}) EXPECT_TRUE(std::isfinite(v));
  }
}

// A problem of more components than a stream vector holds is refused
// before anything is written.
TEST_F(VflashTest, ProblemsBeyondTheVectorsAreRefused) {
  open("C2-NC7");
  int32_t& nc = simdb::probdim(simdb::kPdComponents);
  const int32_t kept = nc;
  nc = 201;
  VfIn in;
  in.z = {2.0, 2.0};
  const Vf f = vflash(in);
  const Vp p = vprops("FEEDPR", 300.0, 1000.0, {2.0, 2.0}, 1);
  nc = kept;
  EXPECT_EQ(f.ierr, -5);
  EXPECT_EQ(f.comp[0], 2.0);
  EXPECT_EQ(f.c[0][0], -7.0);
  EXPECT_EQ(p.ierr, -5);
  EXPECT_EQ(p.props[0], -7.0);
}

TEST_F(VflashTest, VpropsStatusesInTheirOrder) {
  open("C2-NC7");
  struct Case {
    const char* what;
    std::string id;
    Vec z;
    int phase;
    double t;
    int ierr;
  } cases[] = {
      {"blank id before an all-zero composition", "", {0.0, 0.0}, 1, 300.0, -3},
      {"unknown id", "NOSUCH", {0.5, 0.5}, 1, 300.0, -3},
      {"all-zero composition", "FEEDPR", {0.0, 0.0}, 1, 300.0, -1},
      {"phase 3 after a successful flash", "FEEDPR", {0.5, 0.5}, 3, 300.0, -23},
      {"a composition above the problem's count", "FEEDPR", {0.5, 0.5, 0.5}, 1, 300.0, -5},
      {"a negative amount", "FEEDPR", {1.5, -0.5}, 1, 300.0, -405},
      {"a temperature that is not a number", "FEEDPR", {0.5, 0.5}, 1, kNan, -405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vp o = vprops(c.id, c.t, 1000.0, c.z, c.phase);
    EXPECT_EQ(o.ierr, c.ierr);
    for (double v : o.props) EXPECT_TRUE(std::isfinite(v));
  }
}

// Null pointers and bad lengths are refused before anything is touched.
TEST_F(VflashTest, BadArgumentsAreRefused) {
  open("C2-NC7");
  int debug = 0, type = 1, ncomp = 2, iesti = 1, maxit = 10, phase = 1, nprops = 9, ierr = 0;
  double t = 300.0, p = 1e6, v = 0.0, out[11] = {}, z[2] = {0.5, 0.5}, c[3][2] = {}, props[9] = {};
  const char* id = "FEEDPR";
  VFLASH(&debug, id, 6, &t, &p, &v, &v, &v, z, &type, &ncomp, &iesti, &v, &v, &maxit, &v, &out[0], &out[1],
         &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9], &out[10], c[0], c[1], nullptr,
         &ierr);
  EXPECT_EQ(ierr, -5);
  VFLASH(&debug, id, -1, &t, &p, &v, &v, &v, z, &type, &ncomp, &iesti, &v, &v, &maxit, &v, &out[0], &out[1],
         &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9], &out[10], c[0], c[1], c[2], &ierr);
  EXPECT_EQ(ierr, -5);
  VFLASH(&debug, id, 6, &t, &p, &v, &v, &v, z, &type, &ncomp, &iesti, &v, &v, &maxit, &v, &out[0], &out[1],
         &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9], &out[10], c[0], c[1], c[2], nullptr);
  ierr = 0;
  VPROPS(&debug, id, 6, &t, &p, z, &phase, &ncomp, &nprops, nullptr, &ierr);
  EXPECT_EQ(ierr, -5);
  VPROPS(&debug, nullptr, 6, &t, &p, z, &phase, &ncomp, &nprops, props, &ierr);
  EXPECT_EQ(ierr, -5);
  EXPECT_EQ(z[0], 0.5);
}

// No database open: the id names no stream. No problem bounds the client's
// count then, so VFLASH answers before it touches any array: a count of 40
// leaves the composition as given and the outputs as they were.
TEST(VexportsClosed, NoDatabaseGivesTheUnknownIdStatus) {
  VfIn in;
  EXPECT_EQ(vflash(in).ierr, -2);
  EXPECT_EQ(vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, 1).ierr, -3);
  in.z.assign(40, 2.0);
  in.t = 7.0;
  const Vf o = vflash(in);
  EXPECT_EQ(o.ierr, -2);
  EXPECT_EQ(o.comp, in.z);
  for (const Vec& c : o.c) EXPECT_EQ(c, Vec(40, -7.0));
  for (double v : {o.t, o.p, o.h[0], o.s[0], o.f[0]}) EXPECT_EQ(v, 0.0);  // the helper's own start values
  // VPROPS likewise: the properties stay as they were.
  const Vp p = vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, 1);
  EXPECT_EQ(p.ierr, -3);
  for (double v : p.props) EXPECT_EQ(v, -7.0);
}

// The start of the variable a saturation point solves (the temperature of
// the odd types, the pressure of the even ones) may be missing, -1.5e35 in
// its unit (-1.5e38 Pa, which is -1.5e35 kPa): the point is the one found
// from a start; a start of 0 is a temperature or pressure out of range.
TEST_F(VflashTest, MissingStartValuesAndZeroStarts) {
  open("C2-NC7");
  VfIn in;
  in.p = 2000.0;
  in.type = 7;
  const Vf from = vflash(in);
  ASSERT_EQ(from.ierr, 0);
  in.t = -1.5e35;
  const Vf missing = vflash(in);
  EXPECT_EQ(missing.ierr, 0);
  EXPECT_NEAR(missing.t, from.t, 1e-3);
  in.t = 0.0;
  EXPECT_EQ(vflash(in).ierr, -101);
  in.t = 300.0;
  in.type = 6;
  const Vf pfrom = vflash(in);
  ASSERT_EQ(pfrom.ierr, 0);
  in.p = -1.5e35;  // kPa: the helper passes Pa
  const Vf pmissing = vflash(in);
  EXPECT_EQ(pmissing.ierr, 0);
  EXPECT_NEAR(pmissing.p, pfrom.p, 1e-3 * pfrom.p);
  in.p = 0.0;
  EXPECT_EQ(vflash(in).ierr, -101);
}

// A vapour-fraction target outside 0 to 1, or not a number, is refused
// before any flash (status -1030); the ends 0 and 1 are targets.
TEST_F(VflashTest, VapourFractionTargetOutsideZeroToOneIsRefused) {
  open("C2-NC7");
  VfIn in;
  in.type = 12;
  in.p = 2000.0;
  in.iesti = 0;
  in.maxit = 5000;
  for (double v : {-0.1, 1.5, kNan, -std::numeric_limits<double>::infinity()}) {
    in.vfrac = v;
    const Vf o = vflash(in);
    EXPECT_EQ(o.ierr, -1030) << v;
    EXPECT_EQ(o.t, 0.0) << v;
  }
  for (double v : {0.0, 1.0}) {
    in.vfrac = v;
    const Vf o = vflash(in);
    EXPECT_EQ(o.ierr, 0) << v;
    EXPECT_NEAR(o.f[0], v, 1e-4) << v;
  }
}

// A tolerance outside (0, 1) and enthalpy limits given reversed are
// refused before any flash (-1040, -1050), each also when not a number.
// Before, a tolerance of 2 or 1e10 answered the first limit as solved (a
// vapour fraction of 0.766 for 0.5) and reversed limits a state far above
// the dew point at a fraction of 1.
TEST_F(VflashTest, VapourFractionToleranceAndReversedLimitsAreRefused) {
  open("C2-NC7");
  VfIn in;
  in.t = 350.0, in.p = 2000.0, in.z = {0.6, 0.4};
  const Vf lo = vflash(in);
  in.t = 400.0;
  const Vf hi = vflash(in);
  ASSERT_EQ(lo.ierr, 0);
  ASSERT_EQ(hi.ierr, 0);
  const double hlo = lo.f[0] * lo.h[0] + lo.f[1] * lo.h[1], hhi = hi.f[0] * hi.h[0] + hi.f[1] * hi.h[1];
  in.type = 12, in.iesti = 1, in.maxit = 5000;
  in.vfrac = 0.5 * (lo.f[0] + hi.f[0]);
  struct Case {
    const char* what;
    int iesti;
    double tol, hmin, hmax;
    int ierr;
  } cases[] = {
      {"tolerance 2", 1, 2.0, hlo, hhi, -1040},
      {"tolerance 1e10", 1, 1e10, hlo, hhi, -1040},
      {"tolerance 1", 1, 1.0, hlo, hhi, -1040},
      {"tolerance 0", 1, 0.0, hlo, hhi, -1040},
      {"negative tolerance", 1, -1e-5, hlo, hhi, -1040},
      {"tolerance not a number", 1, kNan, hlo, hhi, -1040},
      {"tolerance 2 with the limits estimated", 0, 2.0, 0.0, 0.0, -1040},
      {"reversed limits", 1, 1e-5, hhi, hlo, -1050},
      {"lower limit not a number", 1, 1e-5, kNan, hhi, -1050},
      {"upper limit infinite", 1, 1e-5, hlo, std::numeric_limits<double>::infinity(), -1050},
      {"equal limits are no reversed limits", 1, 1e-5, hlo, hlo, -1010},
      {"reversed limits are not read when estimated", 0, 1e-5, hhi, hlo, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in.iesti = c.iesti, in.tol = c.tol, in.hmin = c.hmin, in.hmax = c.hmax;
    const Vf o = vflash(in);
    EXPECT_EQ(o.ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(o.t, 0.0);
      EXPECT_EQ(o.f[0], 0.0);
    } else {
      EXPECT_NEAR(o.f[0], in.vfrac, c.tol);
    }
  }
}

// A target that does not lie between the vapour fractions at the two
// limits is reported after the flashes at the limits (the debug file's
// "Iter =" lines count the flashes), not after the search's limit of
// flashes: both limits below the bubble point, both above the dew point.
TEST_F(VflashTest, VapourFractionOutsideTheLimitsFractionsFailsAfterTheirFlashes) {
  open("C2-NC7");
  VfIn in;
  in.p = 2000.0, in.z = {0.6, 0.4};
  const auto total = [&in](double t) {
    VfIn at = in;
    at.t = t;
    const Vf o = vflash(at);
    EXPECT_EQ(o.ierr, 0);
    return o.f[0] * o.h[0] + o.f[1] * o.h[1];
  };
  in.type = 7;
  in.t = 300.0;
  const Vf bubble = vflash(in);
  in.type = 5;
  const Vf dew = vflash(in);
  ASSERT_EQ(bubble.ierr, 0);
  ASSERT_EQ(dew.ierr, 0);
  in.type = 1;
  const double liquid[2] = {total(bubble.t - 40.0), total(bubble.t - 20.0)};
  const double vapour[2] = {total(dew.t + 20.0), total(dew.t + 40.0)};
  in.type = 12, in.iesti = 1, in.maxit = 5000, in.tol = 1e-6, in.debug = 1;
  for (const double* limits : {liquid, vapour}) {
    for (double target : {0.0, 0.5, 1.0}) {
      SCOPED_TRACE(std::string(limits == liquid ? "liquid" : "vapour") + " limits, target " + std::to_string(target));
      in.hmin = limits[0], in.hmax = limits[1], in.vfrac = target;
      const Vf o = vflash(in);
      int flashes = 0;
      for (const std::string& l : lines("VFlash.txt")) flashes += l.find("Iter =") != std::string::npos;
      const bool met = target == (limits == liquid ? 0.0 : 1.0);
      EXPECT_EQ(o.ierr, met ? 0 : -1010);
      EXPECT_EQ(flashes, met ? 1 : 2);
    }
  }
}

// The lines the message sink received.
std::vector<std::string> sunk;
void sink(std::string_view line) { sunk.emplace_back(line); }

// The entropy types of UFLSH flash at a specification that no export lets
// a client store: called by a client they fail with status 1 and one line,
// on a fresh session and after a VFLASH of type 9 alike, which holds its
// specification for its own flash only. Before, the VFLASH left its
// entropy there and the same UFLSH call then answered status 0 (an all
// liquid state at the leftover divided again by this feed's total).
TEST_F(VflashTest, UflshEntropyTypesFindNoSpecificationLeftByAnotherExport) {
  open("CO2-C3");
  const ufltest::Vector feed = ufltest::feed(2.0, 250.0, 1000.0, {0.5, 0.5});
  const auto uflsh = [&feed](int type) {
    ufltest::Vector v{}, l{}, w{};
    std::array<float, flashdrv::kVectorComps> k{};
    int status = -1;
    sunk.clear();
    UFLSH(feed.data(), v.data(), l.data(), w.data(), k.data(), &type, &status);
    for (const ufltest::Vector* p : {&v, &l, &w})
      for (int i = 0; i < 12; ++i) EXPECT_EQ((*p)[static_cast<std::size_t>(i)], 0.0f) << type << " word " << i + 1;
    return status;
  };
  accessif::set_msgsink_observer(sink);
  const auto refused = [&](const char* when) {
    for (int type : {8, 9}) {
      SCOPED_TRACE(std::string(when) + ", type " + std::to_string(type));
      EXPECT_EQ(uflsh(type), 1);
      ASSERT_EQ(sunk.size(), 1u);
      EXPECT_NE(sunk[0].find("NO ENTROPY SPECIFICATION"), std::string::npos) << sunk[0];
    }
  };
  refused("fresh session");
  VfIn in;
  in.t = 250.0, in.p = 1000.0;
  const Vf iso = vflash(in);
  ASSERT_EQ(iso.ierr, 0);
  in.type = 9;
  in.s = iso.f[0] * iso.s[0] + iso.f[1] * iso.s[1];
  in.t = 240.0;
  const Vf isen = vflash(in);
  ASSERT_EQ(isen.ierr, 0);
  EXPECT_NEAR(isen.t, 250.0, 0.05);
  refused("after VFLASH type 9");
  // VFLASH's own entropy types are unchanged by the refusals.
  EXPECT_EQ(vflash(in).t, isen.t);
  accessif::set_msgsink_observer(nullptr);
}

// The labels of a debug file in order (the text before the values).
std::vector<std::string> labels(const std::string& file) {
  std::vector<std::string> out;
  for (const std::string& l : lines(file)) {
    const std::size_t colon = l.find(':');
    out.push_back(colon == std::string::npos ? l.substr(0, 12) : l.substr(0, colon + 1));
  }
  return out;
}

TEST_F(VflashTest, DebugFilesHoldTheirLabelsInOrderAndCloseOnEveryPath) {
  open("C2-NC7");
  VfIn in;
  in.debug = 1;
  in.t = 300.0, in.p = 1000.0;
  ASSERT_EQ(vflash(in).ierr, 0);
  const std::vector<std::string> v = labels("VFlash.txt");
  const std::vector<std::string> head = {
      " Debug from VFlash for file:", " Stream ID                 :", " TEMPIN                    :",
      " PRESIN                    :", " VFRAC                     :", " ENTHIN                    :",
      " ENTRIN                    :", " NCOMP                     :", " IFTYPE                    :",
      " HMIN                      :", " HMAX                      :", " IESTI                     :",
      " DTEMP  (Input units)      :", " DPRES  (Input units)      :", " DENTH  (Input units)      :",
      " DENTR  (Input units)      :", " DHMIN  (Input units)      :", " DHMAX  (Input units)      :",
      "  Thermo set", " Before Flas", " After Flash", " Stream ID                 :",
      " TEMPOT                    :", " PRESOT                    :", " ENTHV                     :",
      " ENTHL                     :", " ENTHW                     :", " ENTHT                     :",
      " ENTRV                     :", " ENTRL                     :", " ENTRW                     :",
      " FRACV                     :", " FRACL                     :", " FRACW                     :",
      " COMPIN(I)  "};
  ASSERT_EQ(v.size(), head.size() + 2);  // a line per component follows the table head
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(v[i], head[i]) << i;
  EXPECT_FALSE(platform::unit_open(flashdrv::kDebugUnit));

  // Written anew: an error call leaves its own lines, the error line last.
  in.id = "NOSUCH";
  EXPECT_EQ(vflash(in).ierr, -2);
  const std::vector<std::string> e = lines("VFlash.txt");
  ASSERT_EQ(e.size(), 19u);
  EXPECT_EQ(e.back(), "  ***Error exit with code:  -2");
  EXPECT_FALSE(platform::unit_open(flashdrv::kDebugUnit));
  // Debugging off: no file written.
  in.debug = 0;
  std::filesystem::remove("VFlash.txt");
  vflash(in);
  EXPECT_FALSE(std::filesystem::exists("VFlash.txt"));

  // A debug file that cannot be opened: its I/O status, and nothing done.
  std::filesystem::create_directory("VFlash.txt");
  in.id = "FEEDPR", in.debug = 1, in.z = {1.0, 1.0};
  const Vf blocked = vflash(in);
  EXPECT_GT(blocked.ierr, 0);
  EXPECT_EQ(blocked.comp[0], 1.0);  // not even normalised
  std::filesystem::remove("VFlash.txt");

  const Vp p = vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, 2, 1);
  EXPECT_EQ(p.ierr, -13);  // no transport methods in these sets
  const std::vector<std::string> w = labels("VProps.txt");
  const std::vector<std::string> vhead = {
      " Debug from VProps for file:", " Stream ID                 :", " TEMPIN                    :",
      " PRESIN                    :", " NCOMP                     :", " IPHASE                    :",
      "  Thermo set", " DTEMP  (Input units)      :", " DPRES  (Input units)      :"};
  ASSERT_GE(w.size(), vhead.size() + 22);
  for (std::size_t i = 0; i < vhead.size(); ++i) EXPECT_EQ(w[i], vhead[i]) << i;
  const std::vector<std::string> all = lines("VProps.txt");
  EXPECT_EQ(all[9].substr(0, 27), "  ENTH, CP (input units) = ");
  EXPECT_EQ(all[15].substr(0, 12), "  Dry/Wet Vo");
  EXPECT_EQ(all[16].substr(0, 11), "  STRM(1) =");
  EXPECT_EQ(all.back(), "  ***Error exit with code:  -13");
  EXPECT_EQ(all[all.size() - 2].substr(0, 20), "  PROPRS (SI units) ");
  EXPECT_FALSE(platform::unit_open(flashdrv::kDebugUnit));
}

// Debugging on or off, a failed transport request keeps -13 and the other
// properties.
TEST_F(VflashTest, TransportFailureGivesTheSameAnswerWithAndWithoutDebugging) {
  open("C2-NC7");
  for (int phase : {1, 2}) {
    const Vp off = vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, phase, 0);
    const Vp on = vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, phase, 1);
    EXPECT_EQ(off.ierr, -13);
    EXPECT_EQ(on.ierr, -13);
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(on.props[k], off.props[k]) << phase << " " << k;
    EXPECT_NE(off.props[3], 0.0);
  }
}

// Ten thousand calls of every type leave the stream slots, the work
// array's free space and the open units as they were.
TEST_F(VflashTest, ManyCallsLeaveNoResourcesBehind) {
  open("C2-NC7");
  const auto streams = [] {
    int n = 0;
    for (int32_t s = 1; s <= simdb::ISRNOS(); ++s) n += simdb::ISRSTA(s) >= 2 ? 1 : 0;
    return n;
  };
  const auto units = [] {
    int n = 0;
    for (int u = 1; u <= platform::kMaxUnit; ++u) n += platform::unit_open(u) ? 1 : 0;
    return n;
  };
  // The first free area of a fixed size: where the free space begins.
  const auto freestart = [] {
    int32_t h = datamgr::ICMGTR(5000, 0);
    const int32_t at = h;
    datamgr::CMFRER(h);
    return at;
  };
  VfIn in;
  in.t = 330.0, in.p = 2000.0, in.z = {0.6, 0.4};
  in.hmin = -3.0e7, in.hmax = 1.0e7, in.maxit = 30, in.tol = 1e-4, in.vfrac = 0.5;
  in.h = -1.0e7, in.s = -50000.0;
  vflash(in);
  const int s0 = streams(), u0 = units();
  const int32_t f0 = freestart();
  for (int k = 0; k < 12 * 10000; ++k) {
    in.type = 1 + k % 12;
    in.debug = k % 12000 < 12 ? 1 : 0;
    vflash(in);
  }
  EXPECT_EQ(streams(), s0);
  EXPECT_EQ(units(), u0);
  EXPECT_EQ(freestart(), f0);
}

}  // namespace
// A K-value entry that fails from its g_failfrom-th call on (0: never),
// counting its calls.
int g_kcalls = 0, g_failfrom = 0;
void failingk(int32_t a, int32_t b, std::span<const double> c, std::span<const double> d, std::span<double> k, double t,
              double p, double& e, double& f, int32_t& g, int32_t h, int32_t i, int32_t& j, int32_t l, int32_t& status) {
  ++g_kcalls;
  kvalfug::KCALC(a, b, c, d, k, t, p, e, f, g, h, i, j, l, status);
  if (g_failfrom > 0 && g_kcalls >= g_failfrom) status = 1;
}

// An entropy whose re-flash fails answers -33 with the enthalpy and heat
// capacity written and every property the export did not reach missing:
// the client must not read the zeros it cleared as values. The K-values
// fail from the first call past the export's own flash, found by failing
// from every call in turn (earlier ones fail that flash: -401).
TEST_F(VflashTest, FailedEntropyLeavesTheUnreachedPropertiesMissing) {
  open("C2-NC7");
  for (int phase : {1, 2}) {
    SCOPED_TRACE(phase);
    const Vp good = vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, phase);
    isoflash::FLALGOS.kcalc = failingk;
    Vp o;
    for (g_failfrom = 1; g_failfrom < 100; ++g_failfrom) {
      g_kcalls = 0;
      o = vprops("FEEDPR", 300.0, 1000.0, {0.5, 0.5}, phase);
      if (o.ierr != -401) break;
    }
    isoflash::FLALGOS = isoflash::FlAlgos{};
    ASSERT_EQ(o.ierr, -33);
    EXPECT_EQ(o.props[3], good.props[3]);
    EXPECT_EQ(o.props[5], good.props[5]);
    for (int k : {0, 1, 4, 6, 7, 8}) EXPECT_EQ(o.props[k], datamgr::kCmMissingDouble) << k;
    EXPECT_EQ(o.props[2], phase == 2 ? datamgr::kCmMissingDouble : 0.0);
  }
}
