// The specified-variable flash after its check flash has rejected a state
// of a general specification: the fixed-fraction flashes of the resumed
// iterations take their general search (isothermal flashes), not the fast
// route that found the rejected state, and the caller's force-search word
// comes back at the exit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flashdrv/cflash.h"
#include "flashdrv/flashr.h"
#include "flashdrv/flstream.h"
#include "flashdrv/specevalhook.h"
#include "isoflash/tpflash.h"
#include "simdb/runswitches.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using flashdrv::rv;
using ufltest::UflshTest;

// A scripted general specification, a vapour fraction of 0.3: the state
// first met is rejected once after the check flash, as if the check had
// found it off. Each evaluation keeps the force-search word and the count
// of isothermal flashes made so far.
struct Evaluation {
  int32_t word = 0, flashes = 0;
  bool rejected = false;
};
std::vector<Evaluation> evaluations;
int32_t stage = 0;  // 0 before the first state met, 1 at its check, 2 after

void vapourfraction(int32_t, int32_t, double& spvalu, double& spcalc, double& error, double& sptol, int32_t& notmet) {
  spvalu = 0.3;
  sptol = -1e-7;
  spcalc = rv(19);
  error = spcalc - spvalu;
  notmet = std::fabs(error) > 1e-7 ? 1 : 0;
  Evaluation e{simdb::runswitch(flashdrv::kForceSearchWord), isoflash::nnflst(), false};
  if (stage == 1) {
    notmet = 1;
    e.rejected = true;
    stage = 2;
  } else if (stage == 0 && notmet == 0) {
    stage = 1;
  }
  evaluations.push_back(e);
}

TEST_F(UflshTest, ResumedGeneralSpecificationTakesTheGeneralSearch) {
  open(eostest::kCo2C3);
  struct KeepHook {
    flashdrv::SpecEvalFn saved = flashdrv::SPECEVALHOOK;
    ~KeepHook() { flashdrv::SPECEVALHOOK = saved; }
  } hook;
  flashdrv::SPECEVALHOOK = vapourfraction;
  for (const int32_t entry : {0, 2}) {
    SCOPED_TRACE(entry);
    evaluations.clear();
    stage = 0;
    simdb::runswitch(flashdrv::kForceSearchWord) = entry;
    const int32_t s = simdb::ISRNO("FEED");
    int32_t status = -1;
    // Half carbon dioxide, half propane at 1000 kPa: the temperature of a
    // vapour fraction of 0.3, from 260 K.
    flashdrv::CFLASH(s, 1, 12, 50, 0.0, 0, 0, 260.0, 1000.0, status);
    EXPECT_EQ(simdb::runswitch(flashdrv::kForceSearchWord), entry);
    simdb::runswitch(flashdrv::kForceSearchWord) = 0;
    ASSERT_EQ(status, 0);
    simdb::SRSET(s, 0);
    EXPECT_NEAR(rv(19), 0.3, 1e-6);
    // The rejected evaluation, after the check flash; every one before it
    // saw the caller's word.
    std::size_t r = 0;
    while (r < evaluations.size() && !evaluations[r].rejected) ++r;
    ASSERT_LT(r + 1, evaluations.size());
    for (std::size_t i = 0; i < r; ++i) EXPECT_EQ(evaluations[i].word, entry) << i;
    // From the check on the fixed-fraction flash searches: the flash that
    // resumes from the rejected state makes isothermal flashes.
    for (std::size_t i = r; i < evaluations.size(); ++i) EXPECT_EQ(evaluations[i].word, 1) << i;
    EXPECT_GT(evaluations[r + 1].flashes, evaluations[r].flashes);
  }
}

}  // namespace
