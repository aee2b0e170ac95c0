// Every instrumented routine counts its calls and time in a slot of its own:
// two routines sharing a slot would add up in one row of the timing table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "datamgr/timing.h"
#include "kvalfug/kcalc.h"
#include "propmethods/liqdensity.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/transport.h"
#include "propmethods/vapdensity.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcalc.h"
#include "simdb/srslot.h"

TEST(TimingSlots, EachInstrumentedRoutineHasASlotOfItsOwn) {
  std::vector<int> slots = {datamgr::kTimeFIURN,        datamgr::kTimeFIUWN,          datamgr::kTimeFIUAN,
                            datamgr::kTimeFIDTCH,       datamgr::kTimeFILEIO,         datamgr::kTimeFILPRT,
                            datamgr::kTimeUOMCONVERT,   datamgr::kTimeUOMFACTOR,      datamgr::kTimeWPROP,
                            kvalfug::kTimeKCROUTE,      kvalfug::kTimeKCLLE,          propmethods::kTimeLIQDENSITY,
                            propmethods::kTimeLIQENTHALPY, propmethods::kTimeTRANSPORTDISP,
                            propmethods::kTimeVAPDENSITY, propmethods::kTimeVAPENTHALPY, propmethods::kTimeXPCALC,
                            propmethods::kTimeXPCACHE,  propmethods::kTimeXPCACHEIN,  simdb::kTimeSRSET,
                            simdb::kTimeSRSETT};
  for (const int s : slots) {
    EXPECT_GE(s, 0);
    EXPECT_LT(s, datamgr::kTimeSlots);
  }
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
}
