// The tray tables of the columns: the tray profiles of a liquid-liquid
// extractor (LLEXTRAYTABLE) and of every other column (COLTRAYTABLE), and
// the tray compositions and K-values (TRAYCOMPTABLE), stored or rebuilt.
#include <algorithm>
#include <array>

#include "access/accessids.h"
#include "access/coltables.h"
#include "access/msgsink.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "simdb/solstat.h"

namespace accessif {

namespace {

// A tray profile: one value per tray, R(word; t), of a dimension class.
struct Profile {
  std::string_view name;
  int32_t word, cls;
};
constexpr Profile kLlexProfiles[] = {
    {"TrayPressures", 860, 4}, {"TrayTemperatures", 859, 1}, {"TrayNetLiq1Rates", 880, 31}, {"TrayNetLiq2Rates", 881, 31}};
constexpr Profile kProfiles[] = {
    {"TrayPressures", 860, 4},      {"TrayTemperatures", 859, 1},   {"TrayNetVapRates", 861, 31},
    {"TrayNetLiqRates", 862, 31},   {"TrayTotalVapRates", 863, 31}, {"TrayTotalLiqRates", 864, 31}};

// The NT values of the profile of the frame's name, converted from set 1;
// false (nothing written) for a name the table does not hold.
bool profile(ClassFrame& f, int32_t nt, std::span<const Profile> table) {
  f.lenitem = 4;
  f.ndata = nt;
  f.dtype = kDtReal;
  const auto p = std::find_if(table.begin(), table.end(), [&](const Profile& x) { return attris(f, x.name); });
  if (p == table.end()) return false;
  f.idim = p->cls;
  for (int32_t t = 1; t <= std::min(nt, kDataBufSize); ++t) putconverted(f, t, unreal(p->word, t), p->cls);
  return true;
}

// The compositions: the stored array R(word; .) and the store of a rebuild.
struct Composition {
  std::string_view name;
  int32_t word;
  std::array<double, kMaxTrays * kMaxTrayComps> TrayComps::*rebuilt;
};
constexpr Composition kCompositions[] = {
    {"TrayLiquidMoleFracs", 873, &TrayComps::x},
    {"TrayVaporMoleFracs", 872, &TrayComps::y},
    {"TrayVleKValues", 874, &TrayComps::k},
};

// Clears x, y and K of trays 1..nt and components 1..nc of TRAYCOMPS (as
// far as it holds them).
void traycompsclear(int32_t nt, int32_t nc) {
  auto& s = TRAYCOMPS;
  for (int32_t t = 1; t <= std::min(nt, kMaxTrays); ++t) {
    for (int32_t c = 1; c <= std::min(nc, kMaxTrayComps); ++c) s.x[trayat(c, t)] = s.y[trayat(c, t)] = s.k[trayat(c, t)] = 0.0;
  }
}

// Rebuilds x, y and K of trays 1..nt (at most kMaxTrays) and components
// 1..nc into the cleared TRAYCOMPS.
void traycompsrebuild(int32_t unit, int32_t nt, int32_t nc) {
  const int32_t np = traynp();
  std::array<double, 2 * kMaxTrayComps> lv{};
  std::array<double, kMaxTrayComps> kv{};
  auto& s = TRAYCOMPS;
  for (int32_t t = 1; t <= nt; ++t) {
    TRAYPHASEPAIR(unit, t, lv, kv);
    for (int32_t c = 1; c <= std::min(nc, np); ++c) {
      s.x[trayat(c, t)] = lv[static_cast<std::size_t>(c - 1)];
      s.y[trayat(c, t)] = lv[static_cast<std::size_t>(np + c - 1)];
      s.k[trayat(c, t)] = kv[static_cast<std::size_t>(c - 1)];
    }
  }
}

}  // namespace

double unrsector(int32_t j, int64_t k) {
  if (j < 1 || j > datamgr::kSbMax || k < 1 || k > UNITDATA.sect.rlen[j - 1]) return kRealMissing;
  return unrealall(int64_t{UNITDATA.sect.rbase[j - 1]} + k);
}

void LLEXTRAYTABLE(ClassFrame& f, int32_t nt) {
  if (profile(f, nt, kLlexProfiles)) return;
  MSGNOATTR(f.attr, "LLEX");
  f.ierr = 1;
}

void COLTRAYTABLE(ClassFrame& f, int32_t unit, int32_t nt) {
  if (!profile(f, nt, kProfiles)) TRAYCOMPTABLE(f, unit, nt);
}

// The store is cleared, and rebuilt when the output-status word asks for
// it, for every attribute before its name is looked at: the tray
// properties read their tray compositions from it too.
void TRAYCOMPTABLE(ClassFrame& f, int32_t unit, int32_t nt) {
  const int32_t nc = std::clamp(ACCESSIDS.ncomp, 0, kMaxComps);
  traycompsclear(nt, nc);
  int32_t answer = 0;
  simdb::SOLSTAT("CHECK", 0, answer);
  const bool rebuild = answer == 0;
  if (rebuild) {
    if (nt > kMaxTrays) {
      MSGCOUNTMAX("TRAYS", nt, kMaxTrays);
      f.ierr = 1;
      f.ndata = 0;
      return;
    }
    traycompsrebuild(unit, nt, nc);
  }
  const auto a = std::find_if(std::begin(kCompositions), std::end(kCompositions),
                              [&](const Composition& x) { return attris(f, x.name); });
  if (a == std::end(kCompositions)) {
    TRAYPROPTABLE(f, unit, nt);
    return;
  }
  const int64_t n = int64_t{std::max(nt, 0)} * nc;
  f.ndata = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  f.lenitem = 4;
  f.dtype = kDtReal;
  f.idim = 0;
  if (!rebuild) {
    // The stored values, tray after tray, in their stored component order.
    for (int32_t i = 1; i <= std::min<int64_t>(n, kDataBufSize); ++i) putreal(i, unreal(a->word, i));
    return;
  }
  const auto& rebuilt = TRAYCOMPS.*(a->rebuilt);
  for (int32_t t = 1; t <= nt; ++t) {
    for (int32_t j = 1; j <= nc; ++j) {
      const int32_t c = comporder(j);
      putreal((t - 1) * nc + j, c >= 1 && c <= kMaxTrayComps ? rebuilt[trayat(c, t)] : 0.0);
    }
  }
}

}  // namespace accessif
