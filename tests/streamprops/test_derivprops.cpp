// The package derived properties without a package and with a routine put
// behind the package's derived-property entry, and the Cv routes that the
// absent package cannot serve.
#include <gtest/gtest.h>

#include <string>

#include "addons/pkgcalls.h"
#include "datamgr/msgstate.h"
#include "propmethods/methodcodes.h"
#include "simdb/srcurrent.h"
#include "datamgr/workarray.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamfix.h"
#include "streamprops/derivprops.h"
#include "streamprops/spropreq.h"
#include "streamprops/strmcpcv.h"

namespace {

using namespace streamprops;
using DerivProps = streamtest::GasPlant;

// A package whose derived property k (by keyword position) is 100 + k; it
// checks its argument words.
void fakepackage(addons::PkgEntry, addons::PkgWords w) {
  const int32_t nkeys = *static_cast<int32_t*>(w[9]);
  const std::string phase(static_cast<char*>(w[7]), 6), method(static_cast<char*>(w[5]), 6);
  const std::string keys(static_cast<char*>(w[10]), static_cast<std::size_t>(6 * nkeys));
  auto* out = static_cast<double*>(w[12]);
  for (int32_t k = 0; k < nkeys; ++k) {
    const std::string key = keys.substr(static_cast<std::size_t>(6 * k), 6);
    out[k] = key == "JT    " ? 101.0 : key == "VSND  " ? 103.0 : key == "CVOL  " ? 105.0 : 0.0;
  }
  *static_cast<int32_t*>(w[13]) = method == "SMIRK " && (phase == "VAPOUR" || phase == "LIQUID") ? 0 : 99;
}

class PackageGuard {
 public:
  PackageGuard() { addons::PKGREPLACE(addons::PkgEntry::PKGDERIVPROP, fakepackage); }
  ~PackageGuard() { addons::PKGREPLACE(addons::PkgEntry::PKGDERIVPROP, nullptr); }
};

double stored(int32_t k) { return datamgr::dw(int64_t{simdb::SRPOINTERS.k11real1} + k); }

// Without a package the requested properties are stored and answered
// missing (not 0); with one, its values.
TEST_F(DerivProps, MissingWithoutAPackageTheValuesWithOne) {
  SPROPREQUEST.ngeneric = 2;
  SPROPREQUEST.generic[54 - 1] = 1;
  SPROPREQUEST.generic[56 - 1] = 1;
  const int32_t n = simdb::ISRNO("SEP-VAP");
  simdb::SRSET(n, 2);
  int32_t phase = 0;
  KSLDRP(phase, kDerivPackage, n);
  EXPECT_EQ(phase, 1) << "phase 0 of a vapour stream becomes 1";
  EXPECT_EQ(stored(54), -1.5e35);
  EXPECT_EQ(stored(56), -1.5e35);
  double v = 0.0;
  DERIVPROP(1, kDerivPackage, 54, v);
  EXPECT_EQ(v, -1.5e35);
  DERIVPROP(1, 0, 54, v);
  EXPECT_EQ(v, -1.5e35) << "another package number: no value";
  {
    PackageGuard pkg;
    phase = 1;
    KSLDRP(phase, kDerivPackage, n);
    EXPECT_EQ(stored(54), 101.0);
    EXPECT_EQ(stored(56), 103.0);
    DERIVPROP(0, kDerivPackage, 58, v);
    EXPECT_EQ(v, 105.0);
    double cv = 7.0;
    int32_t st = -1;
    CVPKGDERIV(3, 300.0, 100.0, std::vector<double>{0.5, 0.5, 0.0}, cv, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(cv, 105.0);
  }
  // A two-phase stream has no derived properties (fraction below 0.9999).
  const int32_t w = simdb::ISRNO("WELL-01");
  simdb::SRSET(w, 2);
  phase = 0;
  KSLDRP(phase, kDerivPackage, w);
  EXPECT_EQ(phase, 0);
}

// Routes the absent package cannot serve leave Cv missing: its derived
// property, its per-component values (status 11), the user hook.
TEST_F(DerivProps, CvRoutesWithoutAPackage) {
  const std::vector<double> y{0.6, 0.4};
  double cv = 7.0;
  int32_t st = -1;
  CVPKGDERIV(2, 300.0, 100.0, y, cv, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(cv, 7.0);
  CVPKGCOMP(2, 300.0, 100.0, y, 721, 0, cv, st);
  EXPECT_EQ(st, 1) << "status 11 of the package: no value";
  EXPECT_EQ(cv, 7.0);
  // STRMCPCV by the vapour enthalpy code of the loaded set: the user hook
  // (901, 902) and both package routes answer missing, not the caller's
  // value; the stream is current again afterwards.
  const int32_t n = simdb::ISRNO("SEP-VAP");
  int32_t& code = propmethods::METHODCODES.vapenth.code;
  const int32_t keep = code;
  for (int32_t c : {901, 902, 712, 725}) {
    code = c;
    int32_t stream = n;
    double value = 7.0;
    STRMCPCV(stream, value);
    EXPECT_EQ(value, -1.5e35) << c;
    EXPECT_EQ(stream, n);
    EXPECT_EQ(simdb::srcurrent(2).number, n);
  }
  code = keep;
}

// The package's waiting messages are drained after a derived-property
// call: one numbered message each until the query reports none.
TEST_F(DerivProps, PackageMessagesDrained) {
  static int waiting = 0;
  addons::PKGREPLACE(addons::PkgEntry::PKGMSGNEXT, [](addons::PkgEntry, addons::PkgWords w) {
    *static_cast<int32_t*>(w[5]) = waiting > 0 ? waiting-- : 0;
  });
  PackageGuard pkg;
  waiting = 3;
  const int32_t before = datamgr::MSGSTATE.mcount;
  simdb::SRSET(simdb::ISRNO("SEP-VAP"), 0);
  double v = 0.0;
  DERIVPROP(1, kDerivPackage, 54, v);
  addons::PKGREPLACE(addons::PkgEntry::PKGMSGNEXT, nullptr);
  EXPECT_EQ(v, 101.0);
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(datamgr::MSGSTATE.mcount - before, 3);
}

}  // namespace
