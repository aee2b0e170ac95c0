// The package flash EDLFLS and the package K-value and enthalpy routes, with
// a fake package behind the entries whose answers the tests choose, and
// without one.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../flashdrv/uflfixture.h"
#include "addons/altwater.h"
#include "addons/edlfls.h"
#include "addons/pkgcalls.h"
#include "addons/pkgentries.h"
#include "addons/pkgroutes.h"
#include "datamgr/msgstate.h"
#include "datamgr/stdunits.h"
#include "isoflash/flalgos.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"
#include "userfix.h"

namespace {

using namespace addons;

// What the fake electrolyte flash answers: x, y, P in MPa, the fractions,
// the convergence flag and the error code; and what it was given.
struct FakeFlash {
  // The copy loop in package runs over x.size() and indexes y with it, so y must be at least as
  // long as x, and the caller's arrays too.
  std::vector<double> x, y;
  double pmpa = 0.0, fliqhc = 0.0, fvapor = 0.0;
  int32_t conv = 0, error = 0;
  // Recorded on entry, before the answer overwrites the same word.
  double gotp = 0.0;
  int32_t gotspec = 0, gotnc = 0;
};
// At namespace scope because a replacement routine receives only the entry and its words; SetUp
// resets it for every PackageFlash test.
FakeFlash fake;

// Word k counts from 1, so word(w, 4) is w[3]. T must be the type the caller stored there, since
// the cast checks nothing.
template <class T>
T& word(PkgWords w, std::size_t k) {
  return *static_cast<T*>(w[k - 1]);
}

void package(PkgEntry e, PkgWords w) {
  if (e == PkgEntry::PKGELECFLASH) {
    fake.gotspec = word<int32_t>(w, 1);
    fake.gotp = word<double>(w, 4);
    fake.gotnc = word<int32_t>(w, 7);
    // Raw indices count from 0: w[8] and w[9] are words 9 and 10, whose pointers lead straight to
    // the arrays.
    auto* x = static_cast<double*>(w[8]);
    auto* y = static_cast<double*>(w[9]);
    for (std::size_t i = 0; i < fake.x.size(); ++i) {
      x[i] = fake.x[i];
      y[i] = fake.y[i];
    }
    // Word 4 carries the pressure both ways, so this write has to follow the read into gotp.
    word<double>(w, 4) = fake.pmpa;
    word<double>(w, 12) = fake.fliqhc;
    word<double>(w, 13) = fake.fvapor;
    word<int32_t>(w, 16) = fake.conv;
    word<int32_t>(w, 17) = fake.error;
  }
}

// Puts the fake behind the electrolyte flash entry for one test and undoes every global it
// changes, because the entry table outlives the test.
class PackageFlash : public usertest::UserState {
 protected:
  void SetUp() override {
    UserState::SetUp();
    PKGREPLACE(PkgEntry::PKGELECFLASH, package);
    // Clears an error or convergence flag left by an earlier test.
    fake = FakeFlash{};
    // Component 2 has x = 0, which exercises the K-value's zero divisor; component 3 has y = 0 and
    // a nonzero x, so its K is an ordinary 0.
    fake.x = {0.5, 0.0, 0.5};
    fake.y = {0.8, 0.2, 0.0};
    fake.pmpa = 2.5;
    // 0.3 and 0.6 leave 0.1 of the feed over, which shows up as the free-water fraction.
    fake.fliqhc = 0.3;
    fake.fvapor = 0.6;
    savedtrace = datamgr::STDUNITS.trace;
  }
  void TearDown() override {
    PKGREPLACE(PkgEntry::PKGELECFLASH, nullptr);
    EDLPRINT = 0;
    datamgr::STDUNITS.trace = savedtrace;
    // A flash with free water leaves its solubility here, as ResultsTakenBack checks, so it is
    // cleared for the tests that follow.
    propmethods::THSETHEAD.xwsol = propmethods::THSETHEAD.kwpure = 0.0;
    UserState::TearDown();
  }
  // A flash of the three-component feed z at 350 K and 1000 kPa with the
  // free water at position fw.
  int32_t flash(int32_t spec, std::vector<double> z, int32_t fw) {
    // The starting values differ from what the fake answers, so a test can tell a result that was
    // written from one left alone.
    x.assign(3, 0.1);
    y.assign(3, 0.2);
    k.assign(3, -1.0);
    t = 350.0;
    // Set again on every call because a successful flash replaces p with the package's pressure.
    p = 1000.0;
    ftotlq = fliqhc = fwater = fvapor = -7.0;
    int32_t status = -1;
    EDLFLS(spec, 0.25, t, p, 750, 3, z, x, y, k, ftotlq, fliqhc, fwater, fvapor, 0, fw, status);
    return status;
  }
  std::vector<double> x, y, k;
  double t = 0.0, p = 0.0, ftotlq = 0.0, fliqhc = 0.0, fwater = 0.0, fvapor = 0.0;
  int32_t savedtrace = 0;
};

TEST_F(PackageFlash, ResultsTakenBack) {
  ASSERT_EQ(flash(1, {0.4, 0.4, 0.2}, 3), 0);
  EXPECT_EQ(fake.gotp, 1.0);  // MPa
  EXPECT_EQ(fake.gotnc, 3);
  EXPECT_EQ(p, 2500.0);       // back in kPa
  EXPECT_EQ(x, fake.x);
  EXPECT_EQ(y, fake.y);
  EXPECT_EQ(k, (std::vector<double>{0.8 / 0.5, 0.0, 0.0}));  // K = y / x, 0 where x is 0
  EXPECT_NEAR(fwater, 1.0 - 0.3 - 0.6, 1e-15);
  // Total liquid is everything that is not vapour: 1 - 0.6 = 0.4, the 0.3 of hydrocarbon liquid
  // plus 0.1 of water.
  EXPECT_NEAR(ftotlq, 1.0 - 0.6, 1e-15);
  // The liquid fraction at the free-water position 3, fake.x[2].
  EXPECT_EQ(propmethods::THSETHEAD.xwsol, 0.5);
  EXPECT_EQ(propmethods::THSETHEAD.kwpure, 0.0);
  // No free water in the feed: no water phase.
  ASSERT_EQ(flash(1, {0.5, 0.5, 0.0}, 3), 0);
  EXPECT_EQ(fwater, 0.0);
  // Without a water phase the total is the hydrocarbon liquid alone, 0.3, and not 1 - 0.6 = 0.4.
  EXPECT_EQ(ftotlq, 0.3);
}

TEST_F(PackageFlash, FailuresAndTheirMessages) {
  struct Case {
    int32_t error, conv, status;
    const char* message;
  };
  // Negative error codes are tried with the convergence flag at 0, then the flag with no error.
  // Flag 1 fails with status 20, while flag 2 still counts as success and gives no message.
  for (const Case& c : {Case{-1, 0, 1, "1000001080"}, Case{-2, 0, 10, "1000001090"}, Case{0, 1, 20, "1000001091"},
                        Case{0, 2, 0, nullptr}}) {
    fake.error = c.error;
    fake.conv = c.conv;
    // Without this the last case, which expects no message, would find the one from the case
    // before.
    datamgr::MSGSTATE.nlines = 0;
    EXPECT_EQ(flash(1, {0.4, 0.4, 0.2}, 0), c.status) << c.error << " " << c.conv;
    const std::string shown = usertest::lastmessage();
    if (c.message != nullptr) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
  }
}

// An entry with nothing behind it gives the same status and message as error code -1, and the
// caller's values keep what flash put in them, the pressure still in kPa.
TEST_F(PackageFlash, NoPackageIsAFailedFlash) {
  PKGREPLACE(PkgEntry::PKGELECFLASH, nullptr);
  EXPECT_EQ(flash(1, {0.4, 0.4, 0.2}, 3), 1);
  EXPECT_NE(usertest::lastmessage().find("1000001080"), std::string::npos);
  EXPECT_EQ(x, std::vector<double>(3, 0.1));
  EXPECT_EQ(y, std::vector<double>(3, 0.2));
  EXPECT_EQ(k, std::vector<double>(3, -1.0));
  EXPECT_EQ(p, 1000.0);
  EXPECT_EQ(fwater, -7.0);
  // The T-P flashes reach it through their electrolyte entry.
  std::vector<double> z{0.4, 0.4, 0.2};
  isoflash::TpFlashArgs a;
  a.nflash = a.ncomp = 3;
  a.z = z;
  a.x = x;
  a.y = y;
  a.k = k;
  a.t = 350.0;
  a.p = 1000.0;
  // Starts at 0 so that the expected 1 has to come from the call.
  int32_t status = 0;
  isoflash::FLALGOS.edlfls(a, status);
  EXPECT_EQ(status, 1);
}

TEST_F(PackageFlash, Dump) {
  // Sends the dump to the test's own file, where lines() reads it; TearDown restores the saved
  // unit.
  datamgr::STDUNITS.trace = lineunit();
  EDLPRINT = 10;
  struct Case {
    int32_t spec;
    const char* name;
    bool target;
  };
  // The names are padded to 14 characters. Types 7 and 2 also print their specification, which
  // adds a line at index 10 and moves the column heading to 11.
  for (const Case& c : {Case{7, "VFRACTION,    ", true}, Case{11, "BUBBLE POINT, ", false},
                        Case{2, "ADIABATIC,    ", true}, Case{5, "              ", false},
                        Case{12, "              ", false}}) {
    ASSERT_EQ(flash(c.spec, {0.4, 0.4, 0.2}, 3), 0);
    const std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), 16u);
    EXPECT_EQ(l[1], " ----  STARTING DUMP FROM EDLFLS ---");
    EXPECT_EQ(l[2].substr(0, 11), " TEMP(K) = ");
    EXPECT_NE(l[2].find(" PRESS(KPA) = "), std::string::npos);
    EXPECT_EQ(l[3], std::string(" FLASH TYPE IS ") + c.name);
    // The name ends in three dots and nine blanks, the fixed answer of PKGMETHNAME, for which this
    // fixture installs no routine.
    EXPECT_EQ(l[4], " METHOD PASSED TO CFLASH IS T & P FIXED ...         ");
    EXPECT_EQ(l[6].substr(0, 25), " TOTAL LIQUID FRACTION = ");
    EXPECT_EQ(l[9].substr(0, 25), " VAPOR FRACTION        = ");
    const std::size_t heads = c.target ? 11 : 10;
    EXPECT_EQ(l[10].substr(0, 33) == " SPECIFICATION (H, S OR VFRAC) = ", c.target) << c.spec;
    EXPECT_NE(l[heads].find("COMPONENT"), std::string::npos);
    EXPECT_NE(l[heads].find("KVALUE"), std::string::npos);
    // The lines before the heading, two for the heading block, one for each of three components
    // and the closing line: 17 with a specification, 16 without.
    EXPECT_EQ(l.size(), heads + 2 + 3 + 1);
    EXPECT_EQ(l.back(), " ----  END OF DUMP FROM EDLFLS ---");
  }
  // A lower bound, because the counter may already hold calls from other tests.
  EXPECT_GE(EDLTIMING.calls, 5);
}

// A package whose electrolyte flash splits any two-component feed z into
// 40 % vapour y = (0.9, 0.1) and 60 % liquid x = (z - 0.4 y) / 0.6, and
// what it was given.
struct Given {
  double t = 0.0, pmpa = 0.0;
  int32_t method = 0, set = 0;
};
Given given;
void split(PkgEntry e, PkgWords w) {
  if (e != PkgEntry::PKGELECFLASH) return;
  given = {word<double>(w, 3), word<double>(w, 4), word<int32_t>(w, 5), word<int32_t>(w, 6)};
  const auto* z = static_cast<const double*>(w[7]);
  auto* x = static_cast<double*>(w[8]);
  auto* y = static_cast<double*>(w[9]);
  y[0] = 0.9;
  y[1] = 0.1;
  // For z = (0.5, 0.5) this gives x = (0.2333, 0.7667), which sums to 1. The first feed fraction
  // must lie between 0.36 and 0.96, or a liquid fraction turns negative.
  for (int i = 0; i < 2; ++i) x[i] = (z[i] - 0.4 * y[i]) / 0.6;
  word<double>(w, 12) = 0.6;
  word<double>(w, 13) = 0.4;
}

class ElectrolyteRun : public ufltest::UflshTest {
 protected:
  void TearDown() override {
    // The switch is global, and left on it would send later flashes to the package.
    PKGWATERMODE = 0;
    PKGREPLACE(PkgEntry::PKGELECFLASH, nullptr);
    UflshTest::TearDown();
  }
};

// A stream-vector flash of a problem under the package's electrolyte
// switch runs the package's flash and reports its split.
TEST_F(ElectrolyteRun, StreamFlashTakesThePackagesSplit) {
  open(eostest::kC2Nc7);
  PKGREPLACE(PkgEntry::PKGELECFLASH, split);
  PKGWATERMODE = 1;
  const ufltest::Vector f = ufltest::feed(2.0, 300.0, 1000.0, {0.5, 0.5});
  const ufltest::Products o = ufltest::flash(f, 1, 1);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(given.t, 300.0, 1e-3);
  EXPECT_NEAR(given.pmpa, 1.0, 1e-6);
  EXPECT_EQ(given.method, propmethods::METHODCODES.kvalue.code);
  EXPECT_EQ(given.set, 1);
  const double x1 = (0.5 - 0.4 * 0.9) / 0.6, x2 = (0.5 - 0.4 * 0.1) / 0.6;
  EXPECT_NEAR(o.vap[0] / f[0], 0.4, 1e-6);
  EXPECT_NEAR(o.liq[0] / f[0], 0.6, 1e-6);
  EXPECT_EQ(o.wat[0], 0.0f);
  // Element 0 of a product vector is its total flow and element 10 the flow of the first
  // component, so the ratio is a mole fraction.
  EXPECT_NEAR(o.vap[10] / o.vap[0], 0.9, 1e-6);
  EXPECT_NEAR(o.liq[10] / o.liq[0], x1, 1e-6);
  EXPECT_NEAR(o.k[0], 0.9 / x1, 1e-5 * 0.9 / x1);
  EXPECT_NEAR(o.k[1], 0.1 / x2, 1e-5 * 0.1 / x2);
  // Without the package the same flash fails.
  PKGREPLACE(PkgEntry::PKGELECFLASH, nullptr);
  EXPECT_EQ(ufltest::flash(f, 1, 1).status, 1);
}

// A fake K-value model and enthalpy call that record their words and answer.
struct FakeRoute {
  double t = 0.0, hundred = 0.0;
  int32_t nc = 0, option = 0;
  std::vector<int32_t> list;
  std::string label;
};
FakeRoute route;
void routes(PkgEntry e, PkgWords w) {
  if (e == PkgEntry::PKGKMODEL) {
    route.t = word<double>(w, 1);
    route.hundred = word<double>(w, 2);
    route.nc = word<int32_t>(w, 3);
    // The list in word 4 has no length of its own, so nc must be read first.
    route.list.assign(static_cast<int32_t*>(w[3]), static_cast<int32_t*>(w[3]) + route.nc);
    route.option = word<int32_t>(w, 5);
    // The characters are in word 6 and their count in word 7; no terminator is relied on.
    route.label.assign(static_cast<char*>(w[5]), static_cast<std::size_t>(word<int32_t>(w, 7)));
    for (int32_t i = 0; i < route.nc; ++i) static_cast<double*>(w[7])[i] = 2.0 * (i + 1);
  } else if (e == PkgEntry::PKGHCALL) {
    route.t = word<double>(w, 1);
    route.nc = word<int32_t>(w, 2);
    for (int32_t i = 0; i < route.nc; ++i) static_cast<double*>(w[2])[i] = 100.0 * (i + 1);
  }
}

TEST(PackageRoutes, AbsentPackageIsNotAvailable) {
  std::vector<double> k{3.0, 4.0}, d{5.0, 6.0};
  int32_t status = 0;
  PKGKROUTE(2, 1, 300.0, k, d, status);
  EXPECT_EQ(status, kPkgStatusNotAvailable);
  PKGHROUTE(2, 1, 300.0, k, d, status);
  EXPECT_EQ(status, kPkgStatusNotAvailable);
  EXPECT_EQ(k, (std::vector<double>{3.0, 4.0}));
  EXPECT_EQ(d, (std::vector<double>{5.0, 6.0}));
}

TEST(PackageRoutes, WordsOfThePackageCalls) {
  PKGREPLACE(PkgEntry::PKGKMODEL, routes);
  PKGREPLACE(PkgEntry::PKGHCALL, routes);
  std::vector<double> k(3, 0.0), d(3, 0.0);
  int32_t status = -1;
  PKGKROUTE(3, 2, 310.0, k, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(route.t, 310.0);
  EXPECT_EQ(route.hundred, 100.0);
  EXPECT_EQ(route.list, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(route.option, 2);
  EXPECT_EQ(route.label.size(), 6u);
  EXPECT_EQ(k, (std::vector<double>{2.0, 4.0, 6.0}));
  PKGHROUTE(3, 1, 320.0, k, d, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(route.t, 320.0);
  // The enthalpies come back in the first array, over the K-values of the call before.
  EXPECT_EQ(k, (std::vector<double>{100.0, 200.0, 300.0}));
  PKGREPLACE(PkgEntry::PKGKMODEL, nullptr);
  PKGREPLACE(PkgEntry::PKGHCALL, nullptr);
}

// A package message queue: each call hands out the next message with the
// number of messages still waiting, itself included (0 when empty).
std::vector<std::string> queue;
void messages(PkgEntry e, PkgWords w) {
  if (e != PkgEntry::PKGMSGNEXT) return;
  int32_t& count = word<int32_t>(w, 6);
  count = static_cast<int32_t>(queue.size());
  // An empty queue writes only the count 0, which tells the caller to stop.
  if (queue.empty()) return;
  const std::string code = queue.front().substr(0, 6), text = queue.front();
  std::memcpy(w[1], code.data(), 6);
  // Padding first guarantees 256 readable characters for the copy, however short the text; a
  // longer text is cut.
  std::string padded = text + std::string(256, ' ');
  std::memcpy(w[3], padded.data(), 256);
  queue.erase(queue.begin());
}

// Every waiting message is drained; the trace level decides which become
// numbered messages: the K-value route issues 1030001265 from level 3, the
// enthalpy route 1030001263 from level 3 while two or more wait, and
// 1030001264 at level 4 for the rest.
TEST(PackageRoutes, MessageDrains) {
  PKGREPLACE(PkgEntry::PKGKMODEL, routes);
  PKGREPLACE(PkgEntry::PKGHCALL, routes);
  PKGREPLACE(PkgEntry::PKGMSGNEXT, messages);
  const int32_t warning = datamgr::MSGSTATE.warning;
  datamgr::MSGSTATE.warning = 1;
  struct Case {
    bool kroute;
    int32_t trace, issued;
    const char* last;
  };
  // Three messages arrive with counts 3, 2 and 1. At level 3 the enthalpy route issues the first
  // two and drops the last; at level 4 the last is issued too, under its own number. Level 2
  // issues none but still empties the queue.
  for (const Case& c : {Case{true, 2, 0, nullptr}, Case{true, 3, 3, "1030001265"}, Case{false, 2, 0, nullptr},
                        Case{false, 3, 2, "1030001263"}, Case{false, 4, 3, "1030001264"}}) {
    queue = {"MSG001 first", "MSG002 second", "MSG003 third"};
    PKGTRACE = c.trace;
    datamgr::MSGSTATE.nlines = 0;
    const auto& m = datamgr::MSGSTATE;
    // The counters run on between cases, so only the difference counts; summing the three makes
    // the check independent of severity.
    const int32_t before = m.mcount + m.wcount + m.ecount;
    std::vector<double> k(2, 0.0), d(2, 0.0);
    int32_t status = -1;
    if (c.kroute) {
      PKGKROUTE(2, 1, 300.0, k, d, status);
    } else {
      PKGHROUTE(2, 1, 300.0, k, d, status);
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(queue.empty()) << "the queue is drained";
    EXPECT_EQ(m.mcount + m.wcount + m.ecount - before, c.issued) << c.kroute << " " << c.trace;
    const std::string shown = usertest::lastmessage();
    if (c.last != nullptr) {
      EXPECT_NE(shown.find(c.last), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
  }
  PKGTRACE = 0;
  datamgr::MSGSTATE.warning = warning;
  for (PkgEntry e : {PkgEntry::PKGKMODEL, PkgEntry::PKGHCALL, PkgEntry::PKGMSGNEXT}) PKGREPLACE(e, nullptr);
}

}  // namespace
