// What the open clears of the last session's flash state: the stream phase
// pointers and the flash driver's words that its reset does not touch.
#include <gtest/gtest.h>

#include "flashdrv/cflashctl.h"
#include "propmethods/flphaseptr.h"
#include "uflfixture.h"

namespace {

using ufltest::UflshTest;

TEST_F(UflshTest, SecondOpenClearsThePhasePointersAndTheFlashDriverWords) {
  open(eostest::kCo2C3);
  // What a session can leave: pointers into its streams' sub-records, a
  // substitute-temperature index of an interrupted flash of a stream with
  // solids, the running flag, the balance word and the set's flags.
  for (int64_t& w : propmethods::STRMPHPTRS.word) w = 777;
  for (int k = 1; k <= flashdrv::kCflWords; ++k) flashdrv::cflashctl(k) = 7;
  open(eostest::kC2Nc7);
  for (int k = 1; k <= 26; ++k) EXPECT_EQ(propmethods::STRMPHPTRS.word[k - 1], 0) << k;
  for (int k : {1, 2, 3, 4, 5, 9, 11, 13, 14}) EXPECT_EQ(flashdrv::cflashctl(k), 0) << k;
}

}  // namespace
