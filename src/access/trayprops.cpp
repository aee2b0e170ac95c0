// The tray property table TRAYPROPTABLE: the vapour and liquid properties of
// every tray of a column (molecular weights, mass, volume and standard
// volume rates, densities, enthalpies, viscosities, thermal conductivities,
// the liquid's specific gravity and surface tension, entropies). They are
// read from the column's tray-property block (TRAYPROPSTORED) when the
// output-status word is above 0; otherwise every tray's phases are
// evaluated as temporary streams (TRAYPHASEPROPS) by the stream evaluation
// put behind TRAYEVAL.
#include <algorithm>
#include <cstring>
#include <vector>

#include "access/coltables.h"
#include "access/msgsink.h"
#include "access/resulttables.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "access/uomconvert.h"
#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/solstat.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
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
  int32_t prop;   // evaluated: the PROPS entry (0 the entropy)
  double scale;   // evaluated: the factor of the entry
};
constexpr int32_t kVapSector = 2, kLiqSector = 4;
constexpr int32_t kVapTotalRate = 863, kLiqTotalRate = 864;

constexpr TrayProp kProps[] = {
    {"TrayVapMolecWeight", true, Source::column, 3, 0, 0, 73, 1.0},
    {"TrayVapWeightRate", true, Source::weightrate, 3, 32, 32, 72, 1.0},
    {"TrayVapDensityAct", true, Source::column, 7, 20, 20, 97, 1e-3},
    {"TrayVapVolumeRateAct", true, Source::column, 5, 34, 34, 96, 1e3},
    {"TrayVapVolumeRateStd", true, Source::column, 4, 34, 34, 99, 1e3},
    {"TrayVapEnthalpy", true, Source::vector, 865, 28, 100028, 79, 1e3},
    {"TrayVapViscosity", true, Source::column, 8, 40, 40, 114, 1.0},
    {"TrayVapThermalCond", true, Source::column, 9, 35, 35, 115, 1.0},
    {"TrayVapEntropy", true, Source::column, 10, 29, 100029, 0, 1.0},
    {"TrayLiqMolecWeight", false, Source::column, 3, 0, 0, 13, 1.0},
    {"TrayLiqWeightRate", false, Source::weightrate, 3, 32, 32, 12, 1.0},
    {"TrayLiqDensityAct", false, Source::column, 7, 19, 19, 37, 1.0},
    {"TrayLiqVolumeRateAct", false, Source::column, 5, 33, 33, 36, 1.0},
    {"TrayLiqVolumeRateStd", false, Source::column, 4, 33, 33, 14, 1.0},
    {"TrayLiqSpecGravity", false, Source::column, 1, 0, 0, 16, 1.0},
    {"TrayLiqEnthalpy", false, Source::vector, 866, 28, 100028, 19, 1e3},
    {"TrayLiqViscosity", false, Source::column, 8, 40, 40, 52, 1.0},
    {"TrayLiqThermalCond", false, Source::column, 9, 35, 35, 53, 1.0},
    {"TrayLiqSurfTens", false, Source::column, 11, 42, 42, 51, 1.0},
    {"TrayLiqEntropy", false, Source::column, 10, 29, 100029, 0, 1.0},
};

constexpr int32_t kPropsSize = 140;
constexpr int32_t kTraySetSector = 16;  // INTEGER sector: the method set of each tray (mod 100)
constexpr int32_t kTempSector = 7, kPresSector = 8;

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

// The tray entropies of a phase, each in its tray's method set.
std::vector<double> trayentropies(int32_t nt, bool vapour) {
  std::vector<double> s(static_cast<std::size_t>(nt), 0.0), t(s.size()), p(s.size());
  std::vector<int32_t> sets(s.size());
  std::vector<double> comps(s.size() * kMaxTrayComps, 0.0);
  const auto& store = vapour ? TRAYCOMPS.y : TRAYCOMPS.x;
  for (int32_t k = 1; k <= nt; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    t[i] = unrsector(kTempSector, k);
    p[i] = unrsector(kPresSector, k);
    sets[i] = unis(kTraySetSector, k) % 100;
    std::copy_n(store.begin() + static_cast<std::ptrdiff_t>(trayat(1, k)), kMaxTrayComps,
                comps.begin() + static_cast<std::ptrdiff_t>(i * kMaxTrayComps));
  }
  int32_t status = 0;
  TRAYEVAL.entropy(vapour ? 1 : 2, sets, t, p, comps, s, status);
  return s;
}

// The evaluation path: every tray's phases as streams, then the property
// out of the working values (set 5) in the frame's set. The entropies need
// no stream: they come from the tray states and compositions alone.
void TRAYPROPSEVAL(ClassFrame& f, const TrayProp& p, int32_t unit, int32_t nt) {
  const int32_t n = std::clamp(nt, 0, kMaxTrays);
  std::vector<double> props(kPropsSize, 0.0), w(static_cast<std::size_t>(n), 0.0);
  for (int32_t t = 1; p.prop > 0 && t <= n; ++t) {
    TRAYPHASEPROPS(unit, t, props);
    w[static_cast<std::size_t>(t - 1)] = props[static_cast<std::size_t>(p.prop - 1)] * p.scale;
  }
  if (p.prop == 0) {
    w = trayentropies(n, p.vapour);
    for (int32_t t = 1; t <= n; ++t) putreal(t, UOMCONVERT(w[static_cast<std::size_t>(t - 1)], p.cls, 1, f.iuom));
  } else {
    for (int32_t t = 1; t <= n; ++t) {
      const double x = w[static_cast<std::size_t>(t - 1)];
      putreal(t, x < kMissingBelow ? 0.0 : p.cls == 0 ? x : UOMCONVERT(x, p.cls, 5, f.iuom));
    }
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
  // A name no table answers fails on both paths, the stored one included:
  // answering there with no values and IERR 0 would pass an unknown name
  // off as a property without data.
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
  if (TRAYEVAL.phasepropvec == nullptr) {
    MSGSINK(" TRAY PROPERTIES OF COLUMN/SIDE UNIT " + fmta(simdb::UNIDSTR(unit).sv(), 12) +
            " NOT STORED: STREAM PROPERTY EVALUATION NOT AVAILABLE");
    f.ierr = 1;
    f.ndata = 0;
    return;
  }
  TRAYPROPSEVAL(f, *p, unit, nt);
}

int32_t TRAYPHASEPROPS(int32_t unit, int32_t t, std::span<double> props) {
  std::vector<double> vap(kTrayVecSize, 0.0), liq(kTrayVecSize, 0.0);
  int32_t s1 = 0, s2 = 0;
  if (!TRAYSTREAMS(unit, t, s1, s2)) return 1;
  const int32_t np = traynp();
  const auto vec = [](int32_t sector, int32_t c) { return int64_t{simdb::srcurrent(2).real[sector]} + c; };
  // One phase of the pair, the primary current stream: the other phase's
  // fractions cleared, components without amount left out, and the phase
  // alone evaluated when it has any amount.
  const auto phase = [&](int32_t s, bool vapour, std::span<double> v, std::size_t at) {
    if (datamgr::dw(vec(0, 11)) <= 0.0) return;
    const int32_t mine = vapour ? 2 : 3, other = vapour ? 3 : 2;
    double sum = 0.0;
    for (int32_t c = 1; c <= np; ++c) {
      datamgr::set_dw(vec(other, c), 0.0);
      if (datamgr::dw(vec(1, c)) < 1e-10) {
        datamgr::set_dw(vec(1, c), 0.0);
        datamgr::set_dw(vec(mine, c), 0.0);
      }
      sum += datamgr::dw(vec(mine, c));
    }
    if (sum <= 1e-10) return;
    datamgr::set_dw(vec(0, 19), vapour ? 1.0 : 0.0);
    datamgr::set_dw(vec(0, 25), vapour ? 0.0 : 1.0);
    datamgr::set_dw(vec(0, 14), 0.0);
    int32_t status = 0;
    TRAYEVAL.phasepropvec(s, vap, liq, status);
    std::copy_n(v.begin(), 60, props.begin() + static_cast<std::ptrdiff_t>(at));
  };
  phase(s2, false, liq, 0);
  simdb::SRSET(s1, 0);
  phase(s1, true, vap, 60);
  simdb::SRKILL(s1);
  simdb::SRKILL(s2);
  return 0;
}

}  // namespace accessif
