// FLOWNZSET and FLOWNZ: the compressibility factor of an answer's phase on
// the set's own fugacity route.
#include "isoflash/flownz.h"

#include <cmath>
#include <vector>

#include "isoflash/flset.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"

namespace isoflash {

bool FLOWNZSET() {
  const propmethods::KValueEntry& k = propmethods::METHODCODES.kvalue;
  return fldecnt() == 0 && flmethcode(2) == kNoMethod && k.option != 4 &&
         (fleosmethod(k.code) || flfugmethod(k.code));
}

bool FLOWNZ(bool vapour, std::span<const double> w, double t, double p, std::span<const int32_t> flags, double& z) {
  double sum = 0.0;
  for (const double v : w) sum += v >= 0.0 ? v : std::nan("");
  if (!(std::isfinite(sum) && sum > 0.0)) return false;
  // The normalised composition and its coefficients, kept between calls.
  static std::vector<double> c, lnphi;
  c.assign(w.begin(), w.end());
  lnphi.assign(w.size(), 0.0);
  for (double& v : c) v /= sum;
  const auto n = static_cast<int32_t>(c.size());
  propmethods::MethodData& md = propmethods::METHODDATA;
  const int32_t iseudi = md.iseudi;
  md.iseudi = md.iseudp;  // the problem's real-root setting, as the real-root re-flash
  double zz = z;
  int32_t status = 0, numder = 0;
  if (vapour)
    kvalfug::FVCALC(n, c, lnphi, t, p, zz, 0, flags, 0, status, numder);
  else
    kvalfug::FLCALC(n, c, lnphi, t, p, zz, 0, flags, 0, status, numder);
  md.iseudi = iseudi;
  if (status != 0 || !std::isfinite(zz) || !(zz > 0.0)) return false;
  z = zz;
  return true;
}

}  // namespace isoflash
