// The tray property table TRAYPROPTABLE: the vapour and liquid properties of
// every tray of a column (molecular weights, mass, volume and standard
// volume rates, densities, enthalpies, viscosities, thermal conductivities,
// the liquid's specific gravity and surface tension, entropies). They are
// read from the column's tray-property block (TRAYPROPSTORED) when the
// output-status word is above 0; rebuilding them needs the stream property
// evaluation, which this library does not hold yet, so on a database whose
// word is 0 a request reports that and fails.
#include <algorithm>
#include <cstring>
#include <vector>

#include "access/coltables.h"
#include "access/msgsink.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "access/uomconvert.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/solstat.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

// Where a stored property comes from: a column of the vapour (REAL sector
// 2) or liquid (REAL sector 4) part of the tray-property block, that column
// times a total phase rate R(rate; t), or a tray vector R(word; t) of the
// data block.
enum class Source { column, weightrate, vector };
struct TrayProp {
  std::string_view name;
  bool vapour;
  Source source;
  int32_t n;    // the column, or the vector's offset word
  int32_t cls;  // 0: not converted
  int32_t idim;
};
constexpr int32_t kVapSector = 2, kLiqSector = 4;
constexpr int32_t kVapTotalRate = 863, kLiqTotalRate = 864;

constexpr TrayProp kProps[] = {
    {"TrayVapMolecWeight", true, Source::column, 3, 0, 0},
    {"TrayVapWeightRate", true, Source::weightrate, 3, 32, 32},
    {"TrayVapDensityAct", true, Source::column, 7, 20, 20},
    {"TrayVapVolumeRateAct", true, Source::column, 5, 34, 34},
    {"TrayVapVolumeRateStd", true, Source::column, 4, 34, 34},
    {"TrayVapEnthalpy", true, Source::vector, 865, 28, 100028},
    {"TrayVapViscosity", true, Source::column, 8, 40, 40},
    {"TrayVapThermalCond", true, Source::column, 9, 35, 35},
    {"TrayVapEntropy", true, Source::column, 10, 29, 100029},
    {"TrayLiqMolecWeight", false, Source::column, 3, 0, 0},
    {"TrayLiqWeightRate", false, Source::weightrate, 3, 32, 32},
    {"TrayLiqDensityAct", false, Source::column, 7, 19, 19},
    {"TrayLiqVolumeRateAct", false, Source::column, 5, 33, 33},
    {"TrayLiqVolumeRateStd", false, Source::column, 4, 33, 33},
    {"TrayLiqSpecGravity", false, Source::column, 1, 0, 0},
    {"TrayLiqEnthalpy", false, Source::vector, 866, 28, 100028},
    {"TrayLiqViscosity", false, Source::column, 8, 40, 40},
    {"TrayLiqThermalCond", false, Source::column, 9, 35, 35},
    {"TrayLiqSurfTens", false, Source::column, 11, 42, 42},
    {"TrayLiqEntropy", false, Source::column, 10, 29, 100029},
};

// Column k (NT values, one per tray) of REAL sector `sector` of the column's
// tray-property block, the block that entry 1 of the data block's DISK
// POINTER sector names; values the block does not hold are missing.
std::vector<double> storedcolumn(int32_t sector, int32_t k, int32_t nt) {
  std::vector<double> v(static_cast<std::size_t>(nt), kRealMissing);
  const int32_t dp = UNITDATA.dpbase;
  if (dp == datamgr::kSbUnset) return v;
  const int32_t total = datamgr::iw(int64_t{dp} + 4), key = datamgr::iw(int64_t{dp} + 8);
  int32_t status = 0, nwords = 0, offset = 0;
  datamgr::SBDLOC(total, key, datamgr::kSbReal, sector, status, nwords, offset);
  if (status != 0) return v;
  // Values (k - 1) NT + 1 .. k NT of the sector, as far as it holds them.
  const int64_t first = int64_t{k - 1} * nt;
  const int64_t held = std::clamp<int64_t>(nwords / 2 - first, 0, nt);
  if (held == 0) return v;
  std::vector<int32_t> words(static_cast<std::size_t>(2 * held));
  datamgr::FILPRT(1, words, static_cast<int32_t>(2 * held), total, key, static_cast<int32_t>(offset + 2 * first + 1));
  std::memcpy(v.data(), words.data(), words.size() * sizeof(int32_t));
  return v;
}

// TRAYPROPSTORED: the NT stored values of the property, converted from set 1.
void TRAYPROPSTORED(ClassFrame& f, const TrayProp& p, int32_t nt) {
  const int32_t n = std::min(nt, kDataBufSize);
  std::vector<double> v;
  if (p.source == Source::vector) {
    for (int32_t t = 1; t <= n; ++t) v.push_back(unreal(p.n, t));
  } else {
    v = storedcolumn(p.vapour ? kVapSector : kLiqSector, p.n, n);
  }
  for (int32_t t = 1; t <= n; ++t) {
    double& x = v[static_cast<std::size_t>(t - 1)];
    // The mass rate of a phase: its molecular weight times its total molar rate.
    if (p.source == Source::weightrate) {
      const double rate = unreal(p.vapour ? kVapTotalRate : kLiqTotalRate, t);
      x = x <= kMissingBelow || rate <= kMissingBelow ? kRealMissing : x * rate;
    }
    putreal(t, p.cls == 0 ? x : UOMCONVERT(x, p.cls, 1, f.iuom));
  }
  f.idim = p.idim;
}

}  // namespace

void TRAYPROPTABLE(ClassFrame& f, int32_t unit, int32_t nt) {
  f.ndata = nt;
  f.lenitem = 4;
  f.dtype = kDtReal;
  const auto p = std::find_if(std::begin(kProps), std::end(kProps),
                              [&](const TrayProp& x) { return attris(f, x.name); });
  if (p == std::end(kProps)) {
    MSGNOATTR(f.attr, "COLUMN/SIDE");
    f.ierr = 1;
    return;
  }
  int32_t answer = 0;
  simdb::SOLSTAT("CHECK", 0, answer);
  if (answer == 1) {
    TRAYPROPSTORED(f, *p, nt);
    return;
  }
  // Without stored tray properties each tray's phases would be evaluated as
  // streams, which needs the stream property evaluation.
  MSGSINK(" TRAY PROPERTIES OF COLUMN/SIDE UNIT " + fmta(simdb::UNIDSTR(unit).sv(), 12) +
          " NOT STORED: STREAM PROPERTY EVALUATION NOT AVAILABLE");
  f.ierr = 1;
  f.ndata = 0;
}

}  // namespace accessif
