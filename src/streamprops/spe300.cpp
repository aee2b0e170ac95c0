// Stream property codes 300 to 399 of a specification term: mixture
// averages of a component range (301 to 305), heating values per standard
// volume (306, 307) and the Wobbe index (310), with GASHEAT.
#include <cmath>

#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/compids.h"
#include "simdb/probdims.h"
#include "simdb/workhead.h"
#include "streamprops/mixgravity.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

constexpr double kGasConstant = 8.314471, kAirMolWeight = 28.964;

// Internal positions of the range: first..last, or in list form the
// positions of component numbers first..last (not held ones left out).
std::vector<int32_t> positions(const SpecRange& r) {
  std::vector<int32_t> p;
  for (int32_t i = r.first; i <= r.last; ++i) {
    if (r.list == 0) {
      p.push_back(i);
      continue;
    }
    int32_t list = 0, pos = 0;
    simdb::COMPLISTPOS(i, list, pos);
    if (list == 2) pos += simdb::probdim(simdb::kPdVectorLength);
    if (list != 0) p.push_back(pos);
  }
  return p;
}

}  // namespace

void GASHEAT(const std::vector<double>& v, const std::vector<int32_t>& p, double& gross, double& net, double& wobbe) {
  using propmethods::compconst;
  gross = net = wobbe = 0.0;
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  const double xw = fw > 0 && fw <= static_cast<int32_t>(v.size()) ? v[static_cast<std::size_t>(fw - 1)] : 0.0;
  if (fw > 0 && xw >= 0.99995) return;
  double m = 0.0, g = 0.0, n = 0.0;
  for (int32_t i : p) {
    const double x = i >= 1 && i <= static_cast<int32_t>(v.size()) ? v[static_cast<std::size_t>(i - 1)] : 0.0;
    if (i == fw || !(x > 0.0)) continue;
    if (const double c = compconst(propmethods::kCompMw, i); c > 0.0) m += x * c;
    if (const double c = compconst(propmethods::kCompGrossHv, i); c > 0.0) g += x * c;
    if (const double c = compconst(propmethods::kCompNetHv, i); c > 0.0) n += x * c;
  }
  const double d = 1.0 - xw;
  const double rho = simdb::WORKHEAD.stdpres / (kGasConstant * simdb::WORKHEAD.stdtemp);
  gross = rho * g / d;
  net = rho * n / d;
  const double gravity = m / d / kAirMolWeight;
  wobbe = gravity > 0.0 ? gross / std::sqrt(gravity) : 0.0;
}

void SPE300(SpecTerm t, double& value, int32_t amount) {
  const int32_t code = t.w(13);
  const SpecRange r = specrange(t, specncf());
  double a = 0.0, e = 0.0;
  const std::vector<double> v = SPEPHASEVEC(t.w(10), a, e, amount);
  if (code >= 301 && code <= 305) {
    double vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0, ab = 0.0;
    MIXGRAVLIST(code - 300, r.first, r.last, propmethods::THSETHEAD.fwpos, v, vx, va, ax, aa, ab, amount, r.list);
    const int32_t w = t.w(11) / 10000 % 10;
    if (w == 1) value = va;
    else if (w == 2) value = vx;
  } else if (code == 306 || code == 307 || code == 310) {
    // The sums run over the range's own components.
    double gross = 0.0, net = 0.0, wobbe = 0.0;
    GASHEAT(v, positions(r), gross, net, wobbe);
    value = code == 306 ? gross : code == 307 ? net : wobbe;
  }
}

}  // namespace streamprops
