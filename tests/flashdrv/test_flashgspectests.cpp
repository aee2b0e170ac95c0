// The enthalpy and entropy tests of the specified-variable flash on a
// temporary stream record: each row sets the record's words, the target,
// the given and default tolerances and the phase fractions, and expects
// the test's verdict and the tolerance it applied, worked out here from
// the tests' rules: a tolerance of 0 takes the default, doubled when the
// liquids (hydrocarbon and water) are between 0 and 1 of the stream; a
// positive tolerance is relative, to |target| for the entropy and, for the
// enthalpy, to |target| raised to at least 50 times the heat capacity of
// the first phase present (vapour word 22, liquid word 28, else word 17);
// a negative one is absolute. A stream with solids tests its total
// enthalpy (word 12 x word 11 + word 36 x word 35) on |target| alone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "flashdrv/flashg.h"
#include "flashdrv/flstream.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

class FlashGSpecTests : public ufltest::UflshTest {};

struct Row {
  const char* name;
  bool entropy, total;
  std::map<int, double> words;
  double fvapor, fliqhc, fwater, spvalu, gtol, sptol;
  int32_t jerr;
  double sptolout;
};

TEST_F(FlashGSpecTests, EnthalpyAndEntropyRows) {
  open(eostest::kCo2C3);
  int32_t stream = 0, st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  ASSERT_EQ(st, 0);
  const std::map<int, double> cps{{17, 30.0}, {22, 40.0}, {28, 120.0}};
  const auto with = [&](std::map<int, double> w) {
    w.insert(cps.begin(), cps.end());
    return w;
  };
  const Row rows[] = {
      // Target 0: the scale is 50 c of the first phase present.
      {"H target 0, vapour", false, false, with({{12, 0.15}}), 1.0, 0.0, 0.0, 0.0, 1e-4, 0.0, 0, 50 * 40.0 * 1e-4},
      {"H target 0, vapour, missed", false, false, with({{12, 0.25}}), 1.0, 0.0, 0.0, 0.0, 1e-4, 0.0, 1,
       50 * 40.0 * 1e-4},
      {"H target 0, liquid", false, false, with({{12, 0.55}}), 0.0, 1.0, 0.0, 0.0, 1e-4, 0.0, 0, 50 * 120.0 * 1e-4},
      {"H target 0, water only", false, false, with({{12, -0.14}}), 0.0, 0.0, 1.0, 0.0, 1e-4, 0.0, 0,
       50 * 30.0 * 1e-4},
      // A large target is its own scale; two phases double the default.
      {"H two phases", false, false, with({{12, -49993.0}}), 0.5, 0.5, 0.0, -50000.0, 1e-4, 0.0, 0,
       2 * 1e-4 * 50000.0},
      {"H two phases, missed", false, false, with({{12, -49989.0}}), 0.5, 0.5, 0.0, -50000.0, 1e-4, 0.0, 1,
       2 * 1e-4 * 50000.0},
      {"H liquid and free water", false, false, with({{12, -49993.0}}), 0.0, 0.7, 0.3, -50000.0, 1e-4, 0.0, 1,
       1e-4 * 50000.0},
      {"H vapour and free water", false, false, with({{12, -49993.0}}), 0.7, 0.0, 0.3, -50000.0, 1e-4, 0.0, 0,
       2 * 1e-4 * 50000.0},
      // A given tolerance: positive relative, negative absolute.
      {"H relative", false, false, with({{12, -49993.0}}), 1.0, 0.0, 0.0, -50000.0, 1e-4, 2e-4, 0, 2e-4 * 50000.0},
      {"H absolute", false, false, with({{12, 102.5}}), 1.0, 0.0, 0.0, 100.0, 1e-4, -3.0, 0, -3.0},
      {"H absolute, missed", false, false, with({{12, 103.5}}), 1.0, 0.0, 0.0, 100.0, 1e-4, -3.0, 1, -3.0},
      // With solids: the total enthalpy, scaled by |target| alone.
      {"H total", false, true, with({{12, 100.0}, {11, 2.0}, {35, 0.5}, {36, 40.0}}), 1.0, 0.0, 0.0, 219.99,
       1e-4, 0.0, 0, 1e-4 * 219.99},
      {"H total, missed", false, true, with({{12, 100.0}, {11, 2.0}, {35, 0.5}, {36, 40.0}}), 1.0, 0.0, 0.0, 220.05,
       1e-4, 0.0, 1, 1e-4 * 220.05},
      // The entropy test on word 13.
      {"S one phase", true, false, {{13, 150.01}}, 1.0, 0.0, 0.0, 150.0, 1e-4, 0.0, 0, 1e-4 * 150.0},
      {"S one phase, missed", true, false, {{13, 150.02}}, 1.0, 0.0, 0.0, 150.0, 1e-4, 0.0, 1, 1e-4 * 150.0},
      {"S two phases", true, false, {{13, 150.02}}, 0.4, 0.6, 0.0, 150.0, 1e-4, 0.0, 0, 2e-4 * 150.0},
      {"S absolute", true, false, {{13, 150.4}}, 0.4, 0.6, 0.0, 150.0, 1e-4, -0.5, 0, -0.5},
      {"S absolute, missed", true, false, {{13, 150.6}}, 0.4, 0.6, 0.0, 150.0, 1e-4, -0.5, 1, -0.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int k : {11, 12, 13, 17, 22, 28, 35, 36}) flashdrv::setrv(k, 0.0);
    for (const auto& [k, v] : r.words) flashdrv::setrv(k, v);
    int32_t jerr = -1;
    double spcalc = 0.0, sperr = 0.0, sptol = r.sptol;
    if (r.entropy) {
      flashdrv::SPECTESTS(jerr, spcalc, r.spvalu, sperr, r.gtol, sptol, r.fliqhc, r.fwater, r.fvapor);
      EXPECT_EQ(spcalc, r.words.at(13));
    } else {
      flashdrv::SPECTESTH(jerr, spcalc, r.spvalu, sperr, r.gtol, sptol, r.fliqhc, r.fwater, r.fvapor, r.total);
      const auto w = [&](int k) { return r.words.contains(k) ? r.words.at(k) : 0.0; };
      EXPECT_DOUBLE_EQ(spcalc, r.total ? w(12) * w(11) + w(36) * w(35) : w(12));
    }
    EXPECT_DOUBLE_EQ(sperr, spcalc - r.spvalu);
    EXPECT_NEAR(sptol, r.sptolout, 1e-12 * std::fabs(r.sptolout));
    EXPECT_EQ(jerr, r.jerr);
  }
  simdb::SRKILL(stream);
}

}  // namespace
