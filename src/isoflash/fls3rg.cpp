// FLS3RG: the three-phase region code.
#include "isoflash/fls3rg.h"

#include <algorithm>
#include <string>

#include "isoflash/flhist.h"
#include "platform/units.h"

namespace isoflash {

namespace {

void fractions(int32_t unit, double y, double x, double z) {
  platform::write_record(unit, "FLS3RG- THETAY THETAX THETAZ =" + flnum(y) + " " + flnum(x) + " " + flnum(z));
}

}  // namespace

void FLS3RG(int32_t unit, int32_t print, double& thetax, double& thetay, double& thetaz, int32_t& iphtyp) {
  if (print > 0) {
    platform::write_record(unit, "ENTERED FLS3RG");
    fractions(unit, thetay, thetax, thetaz);
  }
  // FLS3W1 accepts fractions from -0.02 to 1.02 after its three-phase solve, and the clamp absorbs
  // that overshoot. With thetay 1.2, thetax 0.3 and thetaz -0.1, it leaves 1, 0.3, 0, normalised
  // to about 0.77, 0.23, 0: region 2.
  for (double* f : {&thetay, &thetax, &thetaz}) *f = std::clamp(*f, 0.0, 1.0);
  const double sum = thetay + thetax + thetaz;
  if (sum > 0.0) {
    thetay /= sum;
    thetax /= sum;
    thetaz /= sum;
  }
  if (print > 0) fractions(unit, thetay, thetax, thetaz);
  const auto inside = [](double f) { return f > 0.0 && f < 1.0; };
  // Vapour 1 with both liquids at 1e-20 fails here, since thetay stays exactly 1, and becomes
  // region 2.
  if (inside(thetaz) && inside(thetax) && inside(thetay)) {
    iphtyp = kRegionYXZ;
  } else if (thetay > 0.0 && thetax > 0.0) {
    iphtyp = kRegionYX;
  } else if (thetay > 0.0 && thetaz > 0.0) {
    iphtyp = kRegionYZ;
  } else if (thetay > 0.0) {
    iphtyp = kRegionY;
  } else if (thetaz == 0.0) {
    iphtyp = kRegionX;
  } else if (thetax > 0.0) {
    iphtyp = kRegionXZ;
  } else {
    iphtyp = kRegionZ;
  }
  if (print > 0) platform::write_record(unit, "LEAVING FLS3RG - IPHTYP=" + std::to_string(iphtyp));
}

}  // namespace isoflash
