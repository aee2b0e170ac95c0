// Stream property codes 200 to 299 of a specification term: stored values
// of the main record, the amount of a component range in a phase (211),
// enthalpy flows (212) and the total liquid fraction (225, the hydrocarbon
// liquid alone on the water-free basis).
#include "propmethods/thsethead.h"
#include "simdb/workhead.h"
#include "streamprops/mixgravity.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

// Code 211: word 11 digits w (ten-thousands, 1 with water), f (hundreds:
// 1 rate, 2 fraction, 3 percent, 4 ppm) and b (tens: 2 mass, 3 liquid
// volume, 4 vapour volume, else molar).
void rangeamount(SpecTerm t, double& value, int32_t amount) {
  const int32_t w = t.w(11) / 10000 % 10, f = t.w(11) / 100 % 10, b = t.w(11) / 10 % 10;
  const int32_t mode = b == 2 ? kMgMolWeight : b == 3 ? kMgStdVolume : kMgPlain;
  const int32_t ncf = specncf(), fw = propmethods::THSETHEAD.fwpos;
  const SpecRange r = specrange(t, b == 2 ? specnct() : ncf);
  double a = 0.0, e = 0.0;
  const std::vector<double> v = SPEPHASEVEC(t.w(10), a, e, amount);
  double vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0, ab = 0.0;
  const auto sums = [&](int32_t first, int32_t last, int32_t list) {
    MIXGRAVLIST(mode, first, last, fw, v, vx, va, ax, aa, ab, amount, list);
    if (first == 1 && last == ncf && mode == kMgPlain && amount == 1) ax = aa = 1.0;
  };
  double dx = 1.0, dw = 1.0;
  if (f != 1) {
    sums(1, ncf, 0);
    dx = a * vx * ax;
    dw = a * va * aa;
    if (mode == kMgMolWeight) {
      dx += e * ab;
      dw += e * ab;
    }
    const double scale = f == 3 ? 0.01 : f == 4 ? 1e-6 : 1.0;
    dx *= scale;
    dw *= scale;
  }
  // The whole fluid range over the whole fluid range: the sums are those of
  // the denominators.
  if (f == 1 || r.first != 1 || r.last != ncf || r.list != 0) sums(r.first, r.last, r.list);
  // A phase without amount holds none of the range (its denominators are 0).
  if (w == 1 && dw > 0.0) value = (a * va * aa + e * ab) / dw;
  else if (w != 1 && dx > 0.0) value = (a * vx * ax + e * ab) / dx;
  else value = 0.0;
  if (b == 4 && f == 1) value *= simdb::WORKHEAD.stdmolvol;
}

}  // namespace

void SPE200(SpecTerm t, double& value, int32_t amount) {
  const int32_t code = t.w(13);
  const double f = surv(11);
  switch (code) {
    case 211:
      rangeamount(t, value, amount);
      return;
    case 212: {
      const int32_t phase = t.w(10);
      if (phase == 1) value = surv(20) * surv(19) * f;
      else if (phase == 2) value = surv(26) * surv(25) * f;
      else value = surv(12) * f + (surv(35) > 0.0 ? surv(35) * surv(36) : 0.0);
      return;
    }
    case 225:
      // On the water-free basis (ten-thousands digit 2) the hydrocarbon
      // liquid alone: the liquid that the flash holds for such a term.
      value = t.w(11) / 10000 % 10 != 2 && surv(14) > 0.0 ? surv(25) + surv(14) : surv(25);
      return;
    default:
      // The record has 95 values: codes 200 and 296 to 299 name none.
      if (code >= 201 && code <= 295) value = surv(code - 200);
      return;
  }
}

}  // namespace streamprops
