// The column table COLUMNTABLE: the configuration of a column or side
// stripper (trays, algorithm, feeds, draws, decants, pumparounds, heaters,
// condenser and reboiler, key components, heat losses), decoded from the
// column header I(491; k) and the lists of the data block by COLUMNCONFIG;
// every other attribute goes on to a tray table.
//
// The lists are read entry by entry from the fetched block for as many
// entries as the column's counts say, so a column has no limit on its
// feeds, draws, decants, heaters or pumparounds but that of the values one
// request delivers (kDataBufSize), which also bounds every loop over them.
#include <algorithm>
#include <cmath>

#include "access/coltables.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "datamgr/coremem.h"
#include "flashdrv/compintattr.h"

namespace accessif {

namespace {

constexpr int32_t kTray = 10000;       // a packed entry holds its tray in digits 5 to 8
constexpr int32_t kLiquidExtraction = 4;

// Header words I(491; k).
int32_t header(int32_t k) { return unint(491, k); }
constexpr int32_t kTrays = 4, kFeeds = 5, kDraws = 6, kDecants = 7, kPumpArounds = 8, kHeaters = 9;

// An integer entry as stored; 0 for a word the buffer does not hold.
int32_t stored(int32_t v) { return v == datamgr::kCmMissingInt ? 0 : v; }
int32_t trayof(int32_t entry) { return stored(entry) / kTray % kTray; }
// A real value; 0 for a missing one.
double present(double v) { return v <= kMissingBelow ? 0.0 : v; }

// Returned AlgorithmType of the stored algorithm code.
int32_t algorithmtype(int32_t code) {
  constexpr int32_t kFrom[] = {3, 1, 4, 6, 7, 8}, kTo[] = {1, 2, 3, 4, 5, 6};
  const auto* at = std::find(std::begin(kFrom), std::end(kFrom), code);
  return at == std::end(kFrom) ? 1 : kTo[at - std::begin(kFrom)];
}

// Phase code of a draw from digit 9 of its product entry.
int32_t drawphase(int32_t entry) {
  constexpr int32_t kPhase[] = {0, 2, 1, 2, 1, 1, 1, 2, 1, 0};
  const int32_t d = stored(entry) / 100000000 % 10;
  return d >= 0 ? kPhase[d] : 0;
}

// A count that is negative or missing counts as no entries.
int32_t entries(int32_t count) { return std::max(count, 0); }

// COLUMNCONFIG: the working record of a request.
struct ColumnConfig {
  int32_t nt = 0, algorithm = 0, feedseparate = 0, condenser = 0, reboiler = 0;
  int32_t lightkeys[2] = {0, 0}, heavykeys[2] = {0, 0};
  double condduty = 0.0, reboilduty = 0.0, qloss = 0.0;
};

ColumnConfig COLUMNCONFIG() {
  ColumnConfig c;
  c.nt = header(kTrays);
  c.algorithm = algorithmtype(header(41));
  c.feedseparate = header(59);
  c.condenser = stored(header(61));
  if (header(236) == 2) {
    c.reboiler = 4;
  } else if (header(236) == 1) {
    c.reboiler = 3;
  } else if (header(62) == 2) {
    c.reboiler = 2;
  } else if (header(62) == 1) {
    c.reboiler = 1;
  }
  // Keys packed first x 10000 + second; light keys need a positive word.
  const int32_t light = header(75), heavy = header(76);
  if (light > 0 && light != datamgr::kCmMissingInt) c.lightkeys[0] = light / 10000, c.lightkeys[1] = light % 10000;
  if (heavy != datamgr::kCmMissingInt) c.heavykeys[0] = heavy / 10000, c.heavykeys[1] = heavy % 10000;
  // The condenser and reboiler duties are those of the heaters on the top
  // and on the bottom tray, the last such heater winning.
  for (int32_t k = 1; k <= std::min(header(kHeaters), kDataBufSize); ++k) {
    const int32_t tray = trayof(unint(497, k));
    const double duty = present(unreal(858, k));
    if (c.condenser != 0 && tray == 1) c.condduty = duty;
    if (c.reboiler != 0 && tray == c.nt) c.reboilduty = duty;
  }
  // The heat losses as stored: one missing value makes the total missing.
  if (header(231) == 1) {
    for (int32_t t = 1; t <= std::min(c.nt, kDataBufSize); ++t) c.qloss += unreal(970, t);
  }
  return c;
}

// An integer list: its count (a header word) and entry k.
struct IntList {
  std::string_view name;
  int32_t count;
  int32_t (*entry)(int32_t k);
};
constexpr IntList kIntLists[] = {
    {"FeedTrays", kFeeds, [](int32_t k) { return k <= HDRWORD(51) ? trayof(unint(368, k)) : 0; }},
    {"DrawTrays", kDraws, [](int32_t k) { return k <= HDRWORD(52) ? trayof(unsys(12, k)) : 0; }},
    {"DrawPhase", kDraws, [](int32_t k) { return k <= HDRWORD(52) ? drawphase(unsys(12, k)) : 0; }},
    {"DecantTrays", kDecants, [](int32_t k) { return stored(unint(495, k)); }},
    {"HeaterTrays", kHeaters, [](int32_t k) { return trayof(unint(497, k)); }},
    {"PumpAroundTrayFrom", kPumpArounds, [](int32_t k) { return stored(unint(539, k)) % kTray; }},
    {"PumpAroundTrayTo", kPumpArounds, [](int32_t k) { return stored(unint(540, k)) % kTray; }},
    {"PumpAroundPhase", kPumpArounds, [](int32_t k) { return trayof(unint(539, k)) % 2 + 1; }},
};

// The decant draw rate of decant k: the first of the three values that
// R(856; .) holds per decant; 0 for a decant beyond the values stored.
double decantrate(int32_t k) {
  const int32_t decants = UNITDATA.sect.rlen[3] / 3;  // R(856) is REAL sector 4
  return k <= decants ? present(unreal(856, 3 * k - 2)) : 0.0;
}

// A real list: its count (a header word), dimension class and value k.
struct RealList {
  std::string_view name;
  int32_t count, cls;
  double (*value)(int32_t k);
};
constexpr RealList kRealLists[] = {
    {"PumpAroundRate", kPumpArounds, 31, [](int32_t k) { return present(unreal(961, k)); }},
    {"DecantDrawRate", kDecants, 31, decantrate},
    {"HeaterDuties", kHeaters, 26, [](int32_t k) { return present(unreal(858, k)); }},
};

void putints(ClassFrame& f, int32_t ndata, int32_t n, int32_t (*entry)(int32_t)) {
  for (int32_t k = 1; k <= std::min(n, kDataBufSize); ++k) putint(k, entry(k));
  f.ndata = ndata;
  f.dtype = kDtInteger;
  f.idim = 0;
}

// The attributes of the configuration; false for any other name.
bool configuration(ClassFrame& f, const ColumnConfig& c) {
  const auto is = [&](std::string_view name) { return attris(f, name); };
  struct Scalar {
    std::string_view name;
    int32_t value;
  };
  const Scalar scalars[] = {
      {"NumberOfTrays", c.nt},          {"AlgorithmType", c.algorithm},
      {"FeedSeparateFlag", c.feedseparate}, {"NumberFeedTrays", header(kFeeds)},
      {"NumberDrawTrays", header(kDraws)}, {"NumberDecantTrays", header(kDecants)},
      {"NumberOfPumpArounds", header(kPumpArounds)}, {"NumberOfHeaters", header(kHeaters)},
      {"CondenserType", c.condenser},   {"ReboilerType", c.reboiler},
  };
  for (const Scalar& s : scalars) {
    if (!is(s.name)) continue;
    putinteger(f, s.value);
    return true;
  }
  if (is("LtKeyComponents") || is("HvyKeyComponents")) {
    const int32_t* keys = is("LtKeyComponents") ? c.lightkeys : c.heavykeys;
    for (int32_t i = 0; i < 2; ++i) putint(i + 1, keys[i] > 0 ? flashdrv::COMPINTATTR(keys[i], 1) : 0);
    f.ndata = 2;
    f.dtype = kDtInteger;
    return true;
  }
  for (const IntList& l : kIntLists) {
    if (!is(l.name)) continue;
    putints(f, header(l.count), entries(header(l.count)), l.entry);
    return true;
  }
  for (const RealList& l : kRealLists) {
    if (!is(l.name)) continue;
    const int32_t n = std::min(entries(header(l.count)), kDataBufSize);
    for (int32_t k = 1; k <= n; ++k) putconverted(f, k, l.value(k), l.cls);
    f.ndata = header(l.count);
    f.dtype = kDtReal;
    f.idim = l.cls;
    return true;
  }
  const auto one = [&](double v) {
    putconverted(f, 1, v, 26);
    f.ndata = 1;
  };
  if (is("CondenserDuty")) {
    one(c.condduty);
  } else if (is("ReboilerDuty")) {
    one(c.reboilduty);
  } else if (is("QLossTotal")) {
    one(c.qloss);
  } else if (is("QLossData")) {
    const bool held = header(231) == 1;
    for (int32_t t = 1; t <= std::min(c.nt, kDataBufSize); ++t) putconverted(f, t, held ? unreal(970, t) : 0.0, 26);
    f.ndata = c.nt;
    f.dtype = kDtReal;
    f.idim = 26;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void COLUMNTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeColumn, kTypeSideStripper};
  const int32_t unit = unitfetch(f, types, "COLUMN OR SIDE", 3);
  if (unit == 0) return;
  f.lenitem = 4;
  f.ndata = 1;
  f.idim = 0;
  f.dtype = kDtInteger;
  const ColumnConfig c = COLUMNCONFIG();
  if (!configuration(f, c)) {
    if (c.algorithm == kLiquidExtraction) {
      LLEXTRAYTABLE(f, c.nt);
    } else {
      COLTRAYTABLE(f, unit, c.nt);
    }
  }
  if (f.dtype == kDtReal) zeromissing(f.ndata);
  unitrelease(unit);
}

}  // namespace accessif
