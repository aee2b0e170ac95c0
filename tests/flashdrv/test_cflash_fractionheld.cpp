// Fraction specifications of the flash driver on the gas plant's streams:
// an answer of status 0 must be a state that has the fraction asked for.
// Each answer is checked by an isothermal flash at its T and P from the
// stream as it is stored, whose fractions must give the asked fraction
// and whose phases must balance the feed. GG-HOT-OUT condenses only free
// water near its stored temperature; WELL-01 solved for the pressure at
// its temperature meets a near-trivial split far above its bubble point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "isoflash/flset.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methoddata.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "specfixture.h"

namespace {

using flashdrv::Comp;
using flashdrv::cv;
using flashdrv::rv;
using namespace spectest;

class FractionHeld : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    build({});
    namespace fs = std::filesystem;
    fs::create_directories(*dir / "stored");
    for (const auto& e : fs::directory_iterator(*dir / "specs"))
      if (e.is_regular_file()) fs::copy_file(e.path(), *dir / "stored" / e.path().filename());
  }
  // The database as it was written: every request starts from the stored
  // stream, not from what the previous flash wrote back.
  static void reopen() {
    namespace fs = std::filesystem;
    PACLOS();
    fs::remove_all(*dir / "work");
    fs::create_directories(*dir / "work");
    for (const auto& e : fs::directory_iterator(*dir / "stored"))
      fs::copy_file(e.path(), *dir / "work" / e.path().filename());
    builtdb::open((*dir / "work" / fs::path(*db).filename()).string());
  }
};

struct Case {
  const char* stream;
  int32_t spec;  // 5 total liquid fraction, 7 vapour fraction
  int32_t var;   // 1 T solved, 2 P solved
  double value;
  bool met = false;  // inside the two-phase region away from its edges: the flash must answer
};

TEST_F(FractionHeld, AnswersHaveTheFractionAskedFor) {
  // GG-HOT-OUT holds 0.000605 water; 1 % liquid needs hydrocarbon liquid
  // too. WELL-01 at 303.57 K has a vapour fraction of 0.19 to 0.9 only
  // below its bubble pressure near 7.4 MPa; it is 10 % liquid near 280 K
  // at 7432 kPa and 5 % liquid near 5 MPa at 303.57 K.
  const Case cases[] = {
      {"GG-HOT-OUT", 5, 1, 0.000525}, {"GG-HOT-OUT", 5, 1, 0.001}, {"GG-HOT-OUT", 5, 1, 0.01},
      {"GG-HOT-OUT", 7, 1, 0.99},     {"WELL-01", 7, 2, 0.19},     {"WELL-01", 7, 2, 0.5},
      {"WELL-01", 7, 2, 0.9},         {"WELL-01", 5, 1, 0.1, true}, {"WELL-01", 7, 1, 0.9, true},
      {"WELL-01", 5, 2, 0.05, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stream) + " spec " + std::to_string(c.spec) + " var " + std::to_string(c.var) +
                 " value " + std::to_string(c.value));
    reopen();
    const int32_t stream = simdb::ISRNO(c.stream);
    ASSERT_GT(stream, 0);
    simdb::SRSET(stream, 0);
    int32_t status = -1;
    flashdrv::CFLASH(stream, c.var, c.spec, 0, c.value, 0, 0, 0.0, 0.0, status);
    if (c.met) {
      EXPECT_EQ(status, flashdrv::kCflOk);
    }
    if (status != flashdrv::kCflOk) continue;  // a failure is an honest answer
    simdb::SRSET(stream, 0);
    const double t = rv(1), p = rv(2);

    reopen();
    simdb::SRSET(stream, 0);
    int32_t iso = -1;
    flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, t, p, iso);
    ASSERT_EQ(iso, flashdrv::kCflOk);
    simdb::SRSET(stream, 0);
    const double vf = rv(19), lf = rv(25), wf = std::max(rv(14), 0.0);
    // The asked fraction to the driver's 1 % of it.
    const double got = c.spec == 5 ? lf + wf : vf;
    EXPECT_NEAR(got, c.value, 0.01 * c.value) << "T=" << t << " P=" << p;
    // The phases balance the feed: V y_i + L x_i (+ W for water) = z_i.
    const int32_t n = simdb::probdim(simdb::kPdVectorLength), w = isoflash::fldecnt();
    double sz = 0.0;
    for (int32_t i = 1; i <= n; ++i) sz += cv(Comp::Z, i);
    EXPECT_NEAR(vf + lf + wf, 1.0, 1e-9);
    for (int32_t i = 1; i <= n; ++i)
      EXPECT_NEAR(vf * cv(Comp::Y, i) + lf * cv(Comp::X, i) + (i == w ? wf : 0.0), cv(Comp::Z, i) / sz, 1e-6)
          << "component " << i;
    // Two fluid phases: equal fugacities of each component present in both,
    // ln(y_i phi_i^V) = ln(x_i phi_i^L), water aside (free water), to what
    // the isothermal flash settles its K-values to (a change of 1e-3 a
    // step; a few 1e-3 in ln K).
    if (vf > 0.0 && lf > 0.0) {
      std::vector<double> y(static_cast<std::size_t>(n)), x(y.size()), lv(y.size()), ll(y.size());
      for (int32_t i = 1; i <= n; ++i) {
        y[static_cast<std::size_t>(i - 1)] = cv(Comp::Y, i);
        x[static_cast<std::size_t>(i - 1)] = cv(Comp::X, i);
      }
      double zf = 0.0;
      int32_t st = 0, num = 0;
      const std::vector<int32_t> flags(y.size(), 1);
      propmethods::METHODDATA.iseudi = 1;
      kvalfug::FVCALC(n, y, lv, rv(1), rv(2), zf, 0, flags, 0, st, num);
      ASSERT_EQ(st, 0);
      kvalfug::FLCALC(n, x, ll, rv(1), rv(2), zf, 0, flags, 0, st, num);
      ASSERT_EQ(st, 0);
      propmethods::METHODDATA.iseudi = 0;
      for (std::size_t i = 0; i < y.size(); ++i) {
        if (y[i] > 1e-8 && x[i] > 1e-8 && static_cast<int32_t>(i) + 1 != w) {
          EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 5e-3) << "component " << i + 1;
        }
      }
    }
  }
}

}  // namespace
