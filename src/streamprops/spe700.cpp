// Stream property codes 701 to 716 (gas quality and further stored values)
// and 801 to 899 (the electrolyte value) of a specification term.
#include <string>

#include "access/msgsink.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamprops/mixgravity.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

constexpr int32_t kSubKind26 = 26, kSub26Value = 14;

double positive(double v) { return v > 0.0 ? v : 0.0; }

// The water held by the liquids of the set-up stream per unit of its solid,
// on mass (else molar) amounts; 0 without solid.
double solidmoisture(int32_t amount, bool mass) {
  double a = 0.0, e = 0.0, vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0, ab = 0.0;
  const std::vector<double> v = SPEPHASEVEC(3, a, e, amount);
  MIXGRAVLIST(mass ? kMgMolWeight : kMgPlain, 1, specnct(), propmethods::THSETHEAD.fwpos, v, vx, va, ax, aa, ab,
              amount, 0);
  const double c = a * va * aa + (mass ? e * ab : 0.0);
  const int32_t k = propmethods::THSETHEAD.waterpos;
  if (!(c > 0.0) || k < 1) return 0.0;
  double d = (positive(surv(25)) * sucv(4, k) + positive(surv(14))) * positive(surv(11));
  if (mass) d *= propmethods::compconst(propmethods::kCompMw, k);
  return d / c;
}

// Real 14 of the set-up stream's sub-record of kind 26, read with the
// stream as the primary current stream; missing when the stream has no such
// sub-record or it holds fewer values.
double subrecord26() {
  const int32_t stream = simdb::srcurrent(1).number, current = simdb::srcurrent(2).number;
  if (stream <= 0) return kSpecMissing;
  simdb::SRSET(stream, 0);
  int32_t status = 0;
  simdb::SRSUBIO(1, kSubKind26, 1, status);
  double value = kSpecMissing;
  if (status == 0) {
    datamgr::SBSETC(simdb::SRPOINTERS.k26handle);
    if (datamgr::sbnsect(datamgr::kSbDouble) >= 1 && datamgr::sbcount(datamgr::kSbDouble, 1) >= kSub26Value)
      value = datamgr::dw(int64_t{datamgr::sbpos(datamgr::kSbDouble, 1)} + kSub26Value);
  }
  if (current > 0 && current != stream) simdb::SRSET(current, 0);
  simdb::SRSETT(stream);
  return value;
}

}  // namespace

void SPE700(SpecTerm t, double& value, int32_t amount) {
  const int32_t code = t.w(13);
  value = 0.0;
  switch (code) {
    case 701: {
      // Grains of the range per 100 standard cubic feet of the phase.
      const SpecRange r = specrange(t, specnct());
      double a = 0.0, e = 0.0, vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0, ab = 0.0;
      const std::vector<double> v = SPEPHASEVEC(t.w(10), a, e, amount);
      MIXGRAVLIST(kMgMolWeight, r.first, r.last, 0, v, vx, va, ax, aa, ab, amount, r.list);
      value = aa * va * 7000.0 * 100.0 / 379.49;
      return;
    }
    case 702:
      value = solidmoisture(amount, t.w(11) / 10 % 10 == 2);
      return;
    case 703:
      value = subrecord26();
      return;
    case 711: value = surv(64); return;
    case 712: value = surv(68); return;
    case 713: value = surv(75); return;
    case 714: value = surv(89); return;
    case 715: value = surv(65); return;
    case 716: value = surv(90); return;
    default: return;
  }
}

void SPE800(SpecTerm t, double& value) {
  // The code comes from the database: another code of the group fails the
  // specification's evaluation (no value), after one line.
  if (const int32_t code = t.w(13); code != 801) {
    accessif::MSGSINK(" SPE800 - ILLEGAL INVOCATION FOR ELECTROLYTES: STREAM PROPERTY CODE " + std::to_string(code) +
                      " HAS NO VALUE");
    value = kSpecMissing;
    return;
  }
  value = surv(29);
}

}  // namespace streamprops
