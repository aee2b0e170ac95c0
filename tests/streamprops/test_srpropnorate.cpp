// A stream without a rate (the gas plant's spare line: all vapour, flow 0)
// asked for all phases: the vapour is evaluated before the total, whose
// missing rate ends the request with status 10 and nothing written back;
// after the database is closed and opened again the stream has no
// phase-total records.
#include <gtest/gtest.h>

#include <array>

#include "../propmethods/builtdb.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamprops/srphaserecs.h"
#include "streamprops/srprop.h"

namespace {

class SrpropNoRate : public builtdb::BuiltDbTest {};

TEST_F(SrpropNoRate, NothingIsWrittenBack) {
  const std::string db = builtdb::write(
      dbbuild::read_description(builtdb::source("data/samples/gasplant.json"), builtdb::source("data/components.tsv")),
      (dir / "gp").string());
  builtdb::open(db);
  opened = true;
  // The statuses of reading sub-records 6 and 7 of stream id after the
  // database is closed and opened again.
  const auto stored = [&](const char* id) {
    PACLOS();
    builtdb::open(db);
    simdb::SRSET(simdb::ISRNO(id), 0);
    std::array<int32_t, 2> st{};
    simdb::SRSUBIO(1, 6, 1, st[0]);
    simdb::SRSUBIO(1, 7, 1, st[1]);
    return st;
  };
  int32_t st = -1;
  streamprops::SRPROP(11, simdb::ISRNO("SPARE-LINE"), 99, 0, st);
  EXPECT_EQ(st, streamprops::kSrpNoRate);
  for (int32_t s : stored("SPARE-LINE")) EXPECT_NE(s, 0);
  // A stream with a rate writes them.
  streamprops::SRPROP(11, simdb::ISRNO("WELL-01"), 99, 0, st);
  ASSERT_EQ(st, 0);
  for (int32_t s : stored("WELL-01")) EXPECT_EQ(s, 0);
}

}  // namespace
