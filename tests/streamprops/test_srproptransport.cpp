// A transport property that cannot be evaluated is left missing with its
// availability digit unset, so that a later request evaluates it again: the
// gas plant's well stream under a copy of the plant's set without
// transport methods, then under the plant's own set.
#include <gtest/gtest.h>

#include "../propmethods/builtdb.h"
#include "dbbuild/dbdesc.h"
#include "flashdrv/flstream.h"
#include "simdb/srslot.h"
#include "streamprops/srphaserecs.h"
#include "streamprops/srprop.h"

namespace {

using namespace streamprops;

class SrpropTransport : public builtdb::BuiltDbTest {};

TEST_F(SrpropTransport, FailedTransportIsTriedAgain) {
  dbbuild::DbDesc d =
      dbbuild::read_description(builtdb::source("data/samples/gasplant.json"), builtdb::source("data/components.tsv"));
  dbbuild::MethodSetSpec bare = d.methodsets.at(0);
  bare.set.name = "NO-TRANSPORT";
  for (int p = 12; p <= 16; ++p) bare.set.codes[static_cast<std::size_t>(p - 1)] = 0;
  d.methodsets.push_back(bare);
  dbbuild::Stream s = d.cases[0].streams.at(0);  // WELL-01: vapour, liquid and free water
  s.id = "BARE";
  s.ints[20] = static_cast<int32_t>(d.methodsets.size());
  d.cases[0].streams.push_back(s);
  openbuilt(d, "tr");
  const int32_t stream = simdb::ISRNO("BARE");
  ASSERT_GT(stream, 0);
  int32_t st = -1;
  SRPROP(11, stream, 1, 0, st);
  ASSERT_EQ(st, 0);
  for (int32_t p : {13, 14}) {
    EXPECT_TRUE(SRPMISSING(1, p, 11)) << p;
    for (int32_t rec : {kRecWet, kRecDry}) EXPECT_EQ(phasevalue(rec, 1, p), -1.5e35) << p;
  }
  EXPECT_FALSE(SRPMISSING(1, 5, 11)) << "the molecular weight was found";
  // The plant's own set: the next request evaluates them.
  flashdrv::iwd(20) = 1;
  SRPROP(11, stream, 1, 0, st);
  ASSERT_EQ(st, 0);
  for (int32_t p : {13, 14}) {
    EXPECT_FALSE(SRPMISSING(1, p, 11)) << p;
    for (int32_t rec : {kRecWet, kRecDry}) EXPECT_GT(phasevalue(rec, 1, p), 0.0) << p;
  }
}

}  // namespace
