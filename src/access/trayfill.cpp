// Rebuilding a tray's phases as streams: TRAYPHASEPAIR fills two temporary
// copies of the column's first feed with the vapour and the liquid of one
// tray (TRAYSTREAMFILL) and reads x, y and K from them. The tray values
// come from the fetched data block, or from the stored one when the column
// is not the unit fetched.
#include <algorithm>
#include <cstring>
#include <vector>

#include "access/coltables.h"
#include "access/unittables.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "flashdrv/strmcopy.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/uncurrent.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

constexpr int32_t kVapour = 1;
// REAL sectors of the data block with one value per tray: temperature,
// pressure, net vapour and liquid rates, vapour and liquid molar enthalpy,
// the vapour and liquid values of main values 3 and 4, vapour and liquid
// heat capacity; and the vapour and liquid mole fractions, NP per tray.
constexpr int32_t kTemp = 7, kPres = 8, kVapRate = 9, kLiqRate = 10, kVapEnth = 13, kLiqEnth = 14;
constexpr int32_t kVapValue = 15, kLiqValue = 16, kVapCp = 17, kLiqCp = 18, kVapFracs = 20, kLiqFracs = 21;

// Main values and composition vectors (REAL sectors 1 to 4) of a stream record.
constexpr int kMain = 0, kTotal = 1, kVapComp = 2, kLiqComp = 3;

// Where the tray values come from: the fetched block (the table copy) or
// the column's stored data block, read by partial reads.
struct TraySource {
  bool core = true;
  int32_t total = 0, key = 0;

  // Value i (from 1) of REAL sector j; missing outside the sector.
  double value(int32_t j, int64_t i) const {
    if (core) return unrsector(j, i);
    int32_t status = 0, nwords = 0, offset = 0;
    datamgr::SBDLOC(total, key, datamgr::kSbReal, j, status, nwords, offset);
    if (status != 0 || i < 1 || 2 * i > nwords) return kRealMissing;
    int32_t w[2] = {0, 0};
    datamgr::FILPRT(1, w, 2, total, key, static_cast<int32_t>(offset + 2 * (i - 1) + 1));
    double v = 0.0;
    std::memcpy(&v, w, sizeof v);
    return v;
  }
};

// Element k of vector s (kMain .. kLiqComp) of the secondary current stream.
void setvalue(int s, int32_t k, double v) { datamgr::set_dw(int64_t{simdb::srcurrent(1).real[s]} + k, v); }

// TRAYSTATESET: the secondary current stream becomes phase `phase` of tray
// t, at the tray's temperature and pressure, its rate, enthalpy and heat
// capacity those of the phase, its total and phase compositions the tray's
// fractions normalised to a sum of 1 (as stored when the sum is not above
// 0). A phase without flow gets its rate (so the stream does not flow) and
// the tray's fractions as stored, and keeps every other value.
void TRAYSTATESET(const TraySource& src, int32_t t, int32_t phase) {
  const bool vap = phase == kVapour;
  const int32_t np = traynp();
  const int phasecomp = vap ? kVapComp : kLiqComp;
  std::vector<double> z(static_cast<std::size_t>(np));
  for (int32_t c = 1; c <= np; ++c) z[static_cast<std::size_t>(c - 1)] = src.value(vap ? kVapFracs : kLiqFracs, int64_t{t - 1} * np + c);
  const double rate = src.value(vap ? kVapRate : kLiqRate, t);
  setvalue(kMain, 11, rate);
  if (rate > 0.0) {
    setvalue(kMain, 14, 0.0);
    setvalue(kMain, 15, 0.0);
    setvalue(kMain, 19, vap ? 1.0 : 0.0);
    setvalue(kMain, 25, vap ? 0.0 : 1.0);
    setvalue(kMain, vap ? 26 : 20, 0.0);
    for (int32_t c = 1; c <= np; ++c) setvalue(vap ? kLiqComp : kVapComp, c, 0.0);
    setvalue(kMain, 1, src.value(kTemp, t));
    setvalue(kMain, 2, src.value(kPres, t));
    const double h = src.value(vap ? kVapEnth : kLiqEnth, t);
    setvalue(kMain, 12, h);
    setvalue(kMain, vap ? 20 : 26, h);
    setvalue(kMain, vap ? 22 : 28, src.value(vap ? kVapCp : kLiqCp, t));
    setvalue(kMain, vap ? 18 : 17, 0.0);
    setvalue(kMain, 3, vap ? src.value(kVapValue, t) : 0.0);
    setvalue(kMain, 4, vap ? 0.0 : src.value(kLiqValue, t));
    double sum = 0.0;
    for (double v : z) sum += v;
    if (sum > 0.0) {
      for (double& v : z) v /= sum;
    }
  }
  for (int32_t c = 1; c <= np; ++c) {
    setvalue(kTotal, c, z[static_cast<std::size_t>(c - 1)]);
    setvalue(phasecomp, c, z[static_cast<std::size_t>(c - 1)]);
  }
}

// Element k of vector s of the primary current stream.
double primary(int s, int32_t k) { return datamgr::dw(int64_t{simdb::srcurrent(2).real[s]} + k); }

}  // namespace

int32_t traynp() {
  return std::clamp(std::min(simdb::probdim(simdb::kPdComponents), simdb::probdim(simdb::kPdVectorLength)), 0,
                    kMaxTrayComps);
}

void TRAYSTREAMFILL(int32_t unit, int32_t t, int32_t phase) {
  TraySource src;
  if (simdb::uncurrent(3).number != unit) {
    // The column is not the unit fetched: its stored block.
    simdb::UNSETT(unit);
    int32_t reclen = 0, reckey = 0, part = 0;
    simdb::UNBLOCKS(unit, reclen, reckey, part, src.total, src.key);
    src.core = false;
  }
  TRAYSTATESET(src, t, phase);
}

bool TRAYSTREAMS(int32_t unit, int32_t t, int32_t& s1, int32_t& s2) {
  // The first feed: the stream number in the last four digits of the feed list's first entry.
  const int32_t feed = unsys(11, 1) % 10000;
  if (t <= 0 || t > unint(491, 4) || !streamvalid(feed)) return false;
  s1 = 0;
  s2 = 0;
  flashdrv::STRMCOPY(feed, s1);
  flashdrv::STRMCOPY(feed, s2);
  for (const auto& [s, phase] : {std::pair{s1, 1}, std::pair{s2, 2}}) {
    simdb::SRSETT(s);
    simdb::SRSET(s, 0);
    TRAYSTREAMFILL(unit, t, phase);
  }
  return true;
}

int32_t TRAYPHASEPAIR(int32_t unit, int32_t t, std::span<double> lv, std::span<double> kv) {
  std::fill(lv.begin(), lv.end(), 0.0);
  std::fill(kv.begin(), kv.end(), 0.0);
  const int32_t np = std::min({traynp(), static_cast<int32_t>(kv.size()), static_cast<int32_t>(lv.size() / 2)});
  int32_t s1 = 0, s2 = 0;
  if (!TRAYSTREAMS(unit, t, s1, s2)) return 1;
  // s2 is the primary current stream: the liquid; then s1, the vapour.
  if (primary(kMain, 11) > 0.0) {
    for (int32_t c = 1; c <= np; ++c) lv[static_cast<std::size_t>(c - 1)] = primary(kLiqComp, c);
  }
  simdb::SRSET(s1, 0);
  if (primary(kMain, 11) > 0.0) {
    for (int32_t c = 1; c <= np; ++c) lv[static_cast<std::size_t>(np + c - 1)] = primary(kVapComp, c);
  }
  for (int32_t c = 1; c <= np; ++c) {
    const double x = lv[static_cast<std::size_t>(c - 1)];
    kv[static_cast<std::size_t>(c - 1)] = datamgr::FUZZYCMP(x, 0.0) != 0 ? lv[static_cast<std::size_t>(np + c - 1)] / x : 0.0;
  }
  simdb::SRKILL(s1);
  simdb::SRKILL(s2);
  return 0;
}

}  // namespace accessif
