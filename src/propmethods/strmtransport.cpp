// STRMTRANSPORT: the vapour and liquid transport requests for a stream of
// the database, by the method set of the stream, with its water split off
// and mixed back.
#include <algorithm>
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/transport.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace propmethods {

namespace {

using std::size_t;

// Words of the stream's real record and its sectors.
constexpr int kSrT = 1, kSrP = 2, kSrFreeWater = 14, kSrVapFrac = 19, kSrLiqFrac = 25;
// An offset into the stream's integer record, read with iw from int1, unlike the offsets above,
// which count from real[0].
constexpr int kSrSetWord = 20;
constexpr int kSecTotal = 1, kSecVapour = 2, kSecLiquid = 3;

// Copies n values of one sector and leaves the rest of the vector at zero. The caller must pass n
// no larger than size, as the writes are not bounded here.
std::vector<double> composition(const simdb::SrCurrentSet& s, int sector, int32_t n, int32_t size) {
  std::vector<double> v(static_cast<size_t>(size), 0.0);
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = datamgr::dw(int64_t{s.real[sector]} + i + 1);
  return v;
}

// The phases of the stream and their scratch vectors.
struct Phases {
  // With totalsw set, vf and lf are both 1 and fwf is 0, so either phase request works on the
  // whole stream.
  double t, p, vf, lf, fwf;
  int32_t nv, nl, fw;
  std::vector<double> y, x;      // stored vapour and liquid (or both the total)
  std::vector<double> yd, xd;    // water-free
};

// The liquid request (liquid code 1221, 1222 or 1223) with `added` free
// water: water-free vapour first for surface tension, then the liquid.
void liquid(Phases& ph, int32_t code, int32_t method, double liqamount, double vapamount, double added,
            double& dry, double& value, double& water, int32_t& status) {
  // Both splits write to the same rest, w and state, so the liquid split must come last: amount
  // and water below are meant to be the liquid's. Without the vapour split, yd keeps what an
  // earlier vapour request left there, or its zeros.
  double rest = 0.0, w = 0.0;
  int32_t state = 0;
  if (code == kTpSurfTen) WATERSPLIT(ph.fw, 0, ph.y, vapamount, ph.yd, rest, w, state, ph.nv);
  WATERSPLITADD(ph.fw, 0, ph.x, liqamount, added, ph.xd, rest, w, state, ph.nl);
  TransportPhase tp{.state = state, .method = method, .t = ph.t, .p = ph.p, .yd = ph.yd, .xd = ph.xd, .y = ph.y,
                    .x = ph.x, .amount = rest + w, .water = w, .liqfrac = ph.lf, .fwfrac = ph.fwf};
  TRANSPORTDISP(code, ph.fw, tp, dry, value, water, status);
}

}  // namespace

// Makes the stream and its method set current, runs the vapour and then the liquid request, and
// puts the earlier selection back. A code of 0 skips its phase, and an unknown code only sets
// status, so every path reaches the restoring lines at the end.
void STRMTRANSPORT(int32_t stream, int32_t drysw, int32_t totalsw, int32_t vapcode, int32_t liqcode,
                   StreamTransport& r, int32_t& status) {
  // Results that no request fills stay at kTransMissing.
  r = StreamTransport{kTransMissing, kTransMissing, kTransMissing, kTransMissing,
                      kTransMissing, kTransMissing, kTransMissing};
  status = 0;
  // The current stream number and set must be saved before SRSETT and selectset replace them.
  const int32_t oldstream = simdb::srcurrent(1).number;
  const int32_t oldset = THSETHEAD.loadedset;
  simdb::SRSETT(stream);
  const simdb::SrCurrentSet& s = simdb::srcurrent(1);
  // The set number comes from the stream just selected, so this must follow SRSETT. It must also
  // precede the reads of THSETHEAD.fwpos and METHODCODES below, which are to belong to this
  // stream's set.
  selectset(datamgr::iw(int64_t{s.int1} + kSrSetWord));
  const auto word = [&s](int k) { return datamgr::dw(int64_t{s.real[0]} + k); };

  Phases ph{};
  ph.t = word(kSrT);
  ph.p = word(kSrP);
  ph.nv = simdb::probdim(simdb::kPdVapourCount);
  ph.nl = simdb::probdim(simdb::kPdLiquidCount);
  ph.fw = THSETHEAD.fwpos;
  // One common length for all four vectors, so that either phase's count fits when nv and nl
  // differ.
  const int32_t size = std::max(ph.nv, ph.nl);
  const bool total = totalsw != 0;
  ph.vf = total ? 1.0 : word(kSrVapFrac);
  ph.lf = total ? 1.0 : word(kSrLiqFrac);
  ph.fwf = total ? 0.0 : word(kSrFreeWater);
  // The total composition is read with the liquid count nl, also when it stands in for the vapour;
  // the vapour split below picks its count to match.
  ph.y = total ? composition(s, kSecTotal, ph.nl, size) : composition(s, kSecVapour, ph.nv, size);
  ph.x = composition(s, total ? kSecTotal : kSecLiquid, ph.nl, size);
  ph.yd.assign(static_cast<size_t>(size), 0.0);
  ph.xd.assign(static_cast<size_t>(size), 0.0);
  const MethodCodes& mc = METHODCODES;

  if (vapcode != 0) {
    if (vapcode == kTpVapVisc || vapcode == kTpVapCond) {
      const int32_t method = vapcode == kTpVapVisc ? mc.vapvisc.code : mc.vapcond.code;
      double rest = 0.0, w = 0.0;
      int32_t state = 0;
      WATERSPLIT(ph.fw, 0, ph.y, ph.vf, ph.yd, rest, w, state, total ? ph.nl : ph.nv);
      TransportPhase tp{.state = state, .method = method, .t = ph.t, .p = ph.p, .yd = ph.yd, .xd = ph.xd,
                        .y = ph.y, .x = ph.x, .amount = rest + w, .water = w, .liqfrac = 0.0, .fwfrac = 0.0};
      TRANSPORTDISP(vapcode, ph.fw, tp, r.vapdry, r.vap, r.vapwater, status);
    } else {
      // Unknown codes add up: a bad vapour code gives 20, a bad liquid code adds 2, and both
      // together give 22.
      status = 20;
    }
  }

  if (liqcode != 0) {
    if (liqcode == kTpLiqVisc || liqcode == kTpLiqCond || liqcode == kTpSurfTen) {
      const int32_t method = liqcode == kTpLiqVisc   ? mc.liqvisc.code
                             : liqcode == kTpLiqCond ? mc.liqcond.code
                                                     : mc.surften.code;
      // A stream without vapour passes 1 instead of 0 as the vapour amount. Only the surface
      // tension request uses it, in its split of the vapour composition.
      const double vapamount = !total && ph.vf == 0.0 ? 1.0 : ph.vf;
      liquid(ph, liqcode, method, ph.lf, vapamount, ph.fwf, r.liqdry, r.liq, r.liqwater, status);
      if (!total) {
        if (ph.fw <= 0 || drysw <= 0) {
          r.liqnofree = r.liq;
        } else {
          double dry = 0.0, water = 0.0;
          // Repeats the request with no free water added and keeps only the mixed value; the dry
          // and water results go to locals so that those of the first run stand. When fw or drysw
          // is not above 0, the first value is copied instead. In total mode liqnofree stays
          // missing.
          liquid(ph, liqcode, method, ph.lf, vapamount, 0.0, dry, r.liqnofree, water, status);
        }
      }
    } else {
      status += 2;
    }
  }

  // A saved number of 0 or less is not restored, so the stream or set selected here then stays
  // current.
  if (oldstream > 0) simdb::SRSETT(oldstream);
  if (oldset > 0) selectset(oldset);
}

}  // namespace propmethods
