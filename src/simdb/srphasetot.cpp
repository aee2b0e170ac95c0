// Phase totals: the temperature, pressure and molar rate of each phase block
// of the phase sub-records (kind 6 with free water included, kind 7 without
// it) derived from the main record of the primary current stream.
#include "datamgr/workarray.h"
#include "propmethods/thsethead.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"

namespace simdb {

namespace {

// A phase block receives (T, P, rate) when its test value is above 0, else zeros.
void phaseblock(int32_t sector, double test, double t, double p, double rate) {
  const bool present = test > 0.0;
  datamgr::set_dw(int64_t{sector} + 1, present ? t : 0.0);
  datamgr::set_dw(int64_t{sector} + 2, present ? p : 0.0);
  datamgr::set_dw(int64_t{sector} + 3, present ? rate : 0.0);
}

}  // namespace

void SRPHASETOT(int32_t kind) {
  const SrCurrentSet& cur = srcurrent(2);
  if ((kind != 6 && kind != 7) || cur.number == 0) return;
  const auto r = [&](int k) { return datamgr::dw(int64_t{cur.real[0]} + k); };
  const double t = r(1), p = r(2), total = r(11), water = r(14);
  const double vf = r(19), lf = r(25), sf = r(31);

  if (kind == 6) {
    const int32_t* block = SRPOINTERS.k6real;
    phaseblock(block[0], total, t, p, total);
    phaseblock(block[1], vf, t, p, total * vf);
    phaseblock(block[2], lf, t, p, total * lf);
    phaseblock(block[3], sf, t, p, total * sf);
    if (r(30) > 1e-20) datamgr::set_dw(int64_t{block[2]} + 39, r(29));
    return;
  }

  // The water-free phases leave out the free-water component's share.
  const int32_t w = propmethods::THSETHEAD.fwpos;
  const auto dry = [&](int s) { return w > 0 ? 1.0 - datamgr::dw(int64_t{cur.real[s - 1]} + w) : 1.0; };
  const int32_t* block = SRPOINTERS.k7real;
  phaseblock(block[0], total, t, p, total * (1.0 - water) * dry(2));
  phaseblock(block[1], vf, t, p, total * vf * dry(3));
  phaseblock(block[2], lf, t, p, total * lf * dry(4));
  phaseblock(block[3], 1.0 - water, t, p, total * (1.0 - water));
  phaseblock(block[4], water, t, p, total * water);
}

}  // namespace simdb
