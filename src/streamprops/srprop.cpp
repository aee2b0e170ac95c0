// SRPROP: the stream property evaluation for attribute access.
#include "streamprops/srprop.h"

#include <algorithm>
#include <vector>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/transport.h"
#include "propmethods/vapdensity.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamprops/derivprops.h"
#include "streamprops/phasemixprops.h"
#include "streamprops/spropreq.h"
#include "streamprops/srpspecial.h"
#include "streamprops/srphaserecs.h"

namespace streamprops {

namespace {

using std::size_t;
using propmethods::TransportPhase;

constexpr double kMissing = -1.5e35, kMissingBelow = -1e35;
constexpr int32_t kKindWet = 6, kKindDry = 7, kHier = 1;
constexpr int32_t kPackageGiven = 4;  // the package whose phase fractions are taken as given
constexpr int32_t kFatalSubRecord = 1990100000;

int32_t digit(int32_t request, int32_t d) {
  for (int32_t i = 0; i < d; ++i) request /= 10;
  return request % 10;
}

// The stream's values and its three compositions.
struct StreamView {
  int32_t number = 0, fw = 0, nt = 0, nv = 0, nl = 0;
  double t = 0, p = 0, rate = 0, fwf = 0, vf = 0, lf = 0;
  std::vector<double> z, y, x;
};

std::vector<double> composition(const simdb::SrCurrentSet& s, int sector, int32_t n, size_t size) {
  std::vector<double> v(size, 0.0);
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = datamgr::dw(int64_t{s.real[sector]} + i + 1);
  return v;
}

StreamView view() {
  const simdb::SrCurrentSet& s = simdb::srcurrent(2);
  const auto r = [&](int k) { return datamgr::dw(int64_t{s.real[0]} + k); };
  StreamView v;
  v.number = s.number;
  v.fw = propmethods::THSETHEAD.fwpos;
  v.nt = simdb::probdim(simdb::kPdVectorLength);
  v.nv = std::min(simdb::probdim(simdb::kPdVapourCount), v.nt);
  v.nl = std::min(simdb::probdim(simdb::kPdLiquidCount), v.nt);
  v.t = r(1);
  v.p = r(2);
  v.rate = r(11);
  v.fwf = r(14);
  v.vf = r(19);
  v.lf = r(25);
  // Room for the free-water entry even when the set names a position past the vectors.
  const auto size = static_cast<size_t>(std::max({v.nt, v.fw, 1}));
  v.z = composition(s, 1, v.nt, size);
  v.y = composition(s, 2, v.nt, size);
  v.x = composition(s, 3, v.nt, size);
  return v;
}

// Reads both phase-total sub-records, creating one the stream lacks; true
// when neither had to be created.
bool readrecords(int32_t stream) {
  bool created = false;
  int32_t worst = 0;
  for (int32_t kind : {kKindWet, kKindDry}) {
    int32_t st = 0;
    simdb::SRSUBIO(1, kind, kHier, st);
    if (st == 0) continue;
    created = true;
    simdb::SRSUBIO(0, kind, kHier, st);
    worst = std::max(worst, st);
  }
  if (worst != 0) {
    datamgr::msgint(1) = stream;
    datamgr::msgint(2) = worst;
    datamgr::MSGABORT(kFatalSubRecord, "SRPROP");
  }
  return !created;
}

// One phase of the evaluation: its compositions, amounts and water split.
struct PhaseWork {
  std::vector<double> yd, xd;  // water-free vapour and (liquid or total) compositions
  double dry = 0, water = 0;   // water-free amount and water amount
  int32_t state = 0, count = 0;
};

// One transport property into value k of the phase's blocks. y and x are
// the phase's working copies of the stream's compositions, shared by its
// transport properties and made by the first that is computed.
int32_t transport(int32_t code, int32_t method, int32_t phase, int32_t k, const StreamView& s, PhaseWork& w,
                  std::vector<double>& y, std::vector<double>& x) {
  if (!SRPMISSING(phase, k, 11)) return 0;
  if (y.empty()) {
    y = s.y;
    x = s.x;
  }
  int32_t fw = s.fw, st = 0;
  double dry = 0, value = 0, waterval = 0;
  TransportPhase tp{.state = w.state, .method = method, .t = s.t, .p = s.p, .yd = w.yd, .xd = w.xd, .y = y, .x = x,
                    .amount = w.dry + w.water, .water = w.water, .liqfrac = s.lf, .fwfrac = s.fwf};
  propmethods::TRANSPORTDISP(code, fw, tp, dry, value, waterval, st);
  if (st > 0) {
    setphasevalue(kRecDry, phase, k, kMissing);
    setphasevalue(kRecWet, phase, k, kMissing);
    return 0;
  }
  setphasevalue(kRecDry, phase, k, dry);
  setphasevalue(kRecWet, phase, k, value);
  SRPMARKDONE(phase, k, 11);
  return 1;
}

// The mass density (value 12) of the vapour or liquid: molar densities
// times the block's molecular weight; 1 when it changed the records.
int32_t density(int32_t phase, int32_t package, const StreamView& s) {
  double dry = kMissing, wet = kMissing;
  int32_t st = 0;
  if (phase == 1) {
    double dryvf = 0, vf = 0;
    propmethods::VAPDENSITY(s.number, dry, wet, dryvf, vf, st);
  } else {
    double hc = 0, hw = 0, fdry = 0, ftot = 0, fl = 0;
    propmethods::LIQDENSITY(s.number, hc, wet, hw, fdry, ftot, fl, st);
    dry = package == kPackageGiven ? hw : hc;
  }
  // A density computed again as it stands in the records is no change to write back.
  bool changed = SRPMISSING(phase, 12, 11);
  for (const auto& [rec, rho] : {std::pair{kRecDry, dry}, std::pair{kRecWet, wet}}) {
    const double mw = phasevalue(rec, phase, 5);
    const double value = rho < kMissingBelow || mw < kMissingBelow ? kMissing : rho * mw;
    changed = changed || value != phasevalue(rec, phase, 12);
    setphasevalue(rec, phase, 12, value);
  }
  if (st != 0) return 0;
  SRPMARKDONE(phase, 12, 11);
  return changed ? 1 : 0;
}

// The special properties of the phase, asked by the hundred-thousands
// digit, for a stream that is not nearly pure water and has a water-free
// part.
void special(int32_t phase, int32_t request, int32_t package, const StreamView& s, const PhaseWork& w) {
  const int32_t wpos = propmethods::THSETHEAD.waterpos;
  const double zw = wpos > 0 && wpos <= s.nt ? s.z[static_cast<size_t>(wpos - 1)] : 0.0;
  if (zw >= 0.9999 || digit(request, 5) <= 0 || w.dry <= 0.0) return;
  if (phase == 2 && SPROPREQUEST.generic[0] == 1) SRPKINEVISC(s.x, s.nl);
  if (phase == 1 || phase == 2) {
    int32_t ph = phase;
    KSLDRP(ph, package, s.number);
  } else {
    if (SPROPREQUEST.ngeneric > 0) STSPRP(w.xd, s.nt, 1, s.number, s.p);
    if (SPROPREQUEST.nuser > 0) STSPRP(w.xd, s.nt, 2, s.number, s.p);
  }
}

// Step 5 for one phase; status set for a phase asked alone that is not
// there. Returns false when the evaluation ends (status 10, 11 or 12).
bool evalphase(int32_t phase, bool alone, int32_t request, int32_t package, const StreamView& s, int32_t& changes,
               int32_t& status) {
  using namespace propmethods;
  if (phase > 2) return true;
  PhaseWork w;
  const auto size = s.z.size();
  w.yd.assign(size, 0.0);
  w.xd.assign(size, 0.0);
  std::vector<double> y, x;
  double rest = 0, water = 0;
  if (phase == 0) {
    if (s.rate <= simdb::probreal(kPdMinRate)) {
      status = kSrpNoRate;
      return false;
    }
    w.count = s.nt;
    if (package == kPackageGiven) {
      double given = s.fwf;
      WATERSPLITGIVEN(s.fw, s.z, w.xd, w.dry, given, w.count);
      w.water = given;
    } else {
      WATERSPLIT(s.fw, 1, s.z, 1.0, w.xd, w.dry, w.water, w.state, w.count);
    }
  } else if (phase == 1) {
    if (s.vf <= 0.0) {
      if (alone) status = kSrpNoVapour;
      return !alone;
    }
    w.count = s.nv;
    WATERSPLIT(s.fw, 1, s.y, s.vf, w.yd, w.dry, w.water, w.state, w.count);
  } else {
    if (s.lf + s.fwf <= 0.0) {
      if (alone) status = kSrpNoLiquid;
      return !alone;
    }
    w.count = s.nl;
    int32_t vstate = 0;
    WATERSPLIT(s.fw, 1, s.y, s.vf, w.yd, rest, water, vstate, s.nv);
    if (package == kPackageGiven) {
      std::copy(s.x.begin(), s.x.end(), w.xd.begin());
      w.dry = s.lf;
      w.water = s.fwf;
    } else {
      WATERSPLITADD(s.fw, 1, s.x, s.lf, s.fwf, w.xd, w.dry, w.water, w.state, w.count);
    }
  }
  const std::vector<double>& dryx = phase == 1 ? w.yd : w.xd;
  bool missing = simdb::probdim(kPdPerSetComponents) == 1;
  for (int32_t k : {5, 11, 10, 6, 7, 8, 9}) missing = missing || SRPMISSING(phase, k, 11);
  if (missing) {
    int32_t st = 0;
    PHASEMIXPROPS(phase, s.fw, dryx, w.dry + w.water, w.water, st, w.count);
    changes += 1;
  }
  if (phase == 0) {
    special(phase, request, package, s, w);
    return true;
  }
  if (digit(request, 1) > 0) changes += 10 * density(phase, package, s);
  const MethodCodes& mc = METHODCODES;
  if (phase == 1) {
    changes += 10000 * transport(kTpVapCond, mc.vapcond.code, 1, 13, s, w, y, x);
    changes += 20000 * transport(kTpVapVisc, mc.vapvisc.code, 1, 14, s, w, y, x);
  } else {
    changes += 10000 * transport(kTpLiqCond, mc.liqcond.code, 2, 13, s, w, y, x);
    changes += 20000 * transport(kTpLiqVisc, mc.liqvisc.code, 2, 14, s, w, y, x);
    changes += 40000 * transport(kTpSurfTen, mc.surften.code, 2, 15, s, w, y, x);
  }
  special(phase, request, package, s, w);
  return true;
}

}  // namespace

void SRPROP(int32_t request, int32_t stream, int32_t phase, int32_t, int32_t& status) {
  status = kSrpDone;
  const int32_t slot = simdb::ISRSTA(stream);
  if (slot < 2) {
    status = slot == 1 ? kSrpNoStream + 1 : kSrpNoStream;
    return;
  }
  simdb::SRSET(stream, 0);
  const int32_t loaded = propmethods::THSETHEAD.loadedset;
  propmethods::selectset(flashdrv::iwd(20));
  const int32_t package = propmethods::METHPACKAGE(propmethods::METHODCODES.kvalue.code);

  int32_t first = phase, last = phase;
  if (phase == 99) {
    first = 4;
    last = 0;
  } else if (phase == 5) {
    status = kSrpPhase5;
  } else if (phase < 0 || phase > 4) {
    status = kSrpBadPhase;
  }
  if (status == kSrpDone) {
    if (digit(request, 0) == 2 || readrecords(stream)) {
      simdb::SRPHASETOT(kKindWet);
      simdb::SRPHASETOT(kKindDry);
    }
    SRPHASEPLACE();
    const StreamView s = view();
    int32_t changes = 0;
    bool go = true;
    for (int32_t ph = first; go && ph >= last; --ph) go = evalphase(ph, phase != 99, request, package, s, changes, status);
    if (go && changes > 0) {
      int32_t st = 0;
      simdb::SRSUBIO(2, kKindWet, kHier, st);
      simdb::SRSUBIO(2, kKindDry, kHier, st);
    }
  }
  if (loaded > 0) propmethods::selectset(loaded);
}

}  // namespace streamprops
