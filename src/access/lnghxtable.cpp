// The class "LngHx": a multi-stream exchanger divided into zones, and the
// cells built from its groups of feed and product entries.
#include <algorithm>
#include <array>

#include "access/unittables.h"
#include "simdb/srslot.h"

namespace accessif {

namespace {

constexpr int32_t kMaxCells = 50;  // cells the cell lists hold
constexpr int32_t kMainValues = 34;

constexpr UnRealAttr kZone[] = {
    {"OverallDuty", 26, [] { return unreal(121, 1); }},
    {"ZoneMITA", 2, [] { return unreal(121, 5); }},
    {"ZoneUA", 38, [] { return unreal(121, 4); }},
    {"ZoneLMTD", 2, [] { return unreal(121, 3); }},
};

struct Cell {
  double tin = kRealMissing, tout = kRealMissing, pin = kRealMissing, pout = kRealMissing, duty = kRealMissing;
  int32_t type = 0;
};

// The cells, group by group: each entry of group z makes a cell from the
// entry's feed stream (its inlet state) and product stream (its outlet
// pressure), with the group's outlet temperature, duty and cell type.
int32_t buildcells(std::array<Cell, kMaxCells>& cells) {
  int32_t n = 0;
  const int32_t groups = unint(104, 10);
  for (int32_t z = 1; z <= groups && n < kMaxCells; ++z) {
    const int64_t group = 6 * int64_t{z};
    const int32_t entries = unsys(23, group - 5), feeds = unsys(23, group - 4), prods = unsys(23, group - 1);
    if (entries == kIntMissing) break;  // no more group words in the block
    for (int32_t j = 1; j <= entries && n < kMaxCells; ++j) {
      Cell& c = cells[static_cast<std::size_t>(n++)];
      const int32_t feed = unsys(11, int64_t{feeds} + j) % 10000, prod = unsys(12, int64_t{prods} + j) % 10000;
      if (streamset(feed)) {
        c.tin = streamvalue(2, kMainValues, 1);
        c.pin = streamvalue(2, kMainValues, 2);
        simdb::SRFREE(feed, 0);
      }
      if (streamvalid(prod)) {
        // The product as the secondary current stream.
        simdb::SRSETT(prod);
        c.pout = streamvalue(1, kMainValues, 2);
        simdb::SRFREE(prod, 0);
      }
      c.tout = unreal(124, z);
      c.duty = unreal(126, z);
      c.type = unint(105, z);
    }
  }
  return n;
}

struct CellAttr {
  std::string_view name;
  int32_t cls;
  double Cell::*value;
};
constexpr CellAttr kCells[] = {
    {"CellInletTempCalc", 1, &Cell::tin},  {"CellOutletTempCalc", 1, &Cell::tout},
    {"CellInletPresCalc", 4, &Cell::pin},  {"CellOutletPresCalc", 4, &Cell::pout},
    {"CellDutyCalc", 26, &Cell::duty},
};

// The cell attributes: one value per stored cell, 0 for a cell not built
// (values past those written are delivered as 0).
bool cellvalues(ClassFrame& f) {
  const auto* a = std::find_if(std::begin(kCells), std::end(kCells),
                               [&](const CellAttr& x) { return attris(f, x.name); });
  const bool types = attris(f, "CellType");
  if (a == std::end(kCells) && !types) return false;
  std::array<Cell, kMaxCells> cells{};
  const int32_t built = buildcells(cells);
  const int32_t n = std::clamp(unint(104, 10), 0, kDataBufSize);
  for (int32_t i = 1; i <= std::min(n, built); ++i) {
    const Cell& c = cells[static_cast<std::size_t>(i - 1)];
    if (types) {
      putint(i, c.type);
    } else {
      putconverted(f, i, c.*(a->value), a->cls);
    }
  }
  f.dtype = types ? kDtInteger : kDtReal;
  f.idim = types ? 0 : a->cls;
  f.ndata = n;
  return true;
}

}  // namespace

void LNGHXTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeLngHx};
  const int32_t unit = unitfetch(f, types, "LNGHX");
  if (unit == 0) return;
  bool known = deliverreal(f, kZone);
  if (!known) {
    constexpr std::pair<std::string_view, int32_t> kCounts[] = {
        {"NumberOfCells", 10}, {"NumberHotFeeds", 8}, {"NumberColdFeeds", 9}};
    for (const auto& [name, k] : kCounts) {
      if (!attris(f, name)) continue;
      putinteger(f, unint(104, k));
      known = true;
    }
  }
  if (!known) known = cellvalues(f);
  unitfinish(f, unit, known, "LNGHX");
}

}  // namespace accessif
