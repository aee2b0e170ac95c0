// Stream property codes 701 to 716 (gas quality and further stored values)
// and 801 to 899 (the electrolyte value) of a specification term.
#include "platform/stop.h"
#include "streamprops/mixgravity.h"
#include "streamprops/specterm.h"

namespace streamprops {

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
    case 702: case 703:
      value = kSpecMissing;  // the solid moisture and sub-record 26 are not served yet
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
  if (t.w(13) != 801) platform::stop(15, " HALTED IN SPE800 - ILLEGAL INVOCATION FOR ELECTROLYTES");
  value = surv(29);
}

}  // namespace streamprops
