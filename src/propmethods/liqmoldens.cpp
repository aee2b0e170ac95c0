// LIQMOLDENS: the liquid-density dispatcher of a composition.
#include <vector>

#include "addons/ukhsdisp.h"
#include "kvalfug/accalc.h"
#include "propmethods/nodataline.h"
#include "propmethods/compnorm.h"
#include "propmethods/densadapt.h"
#include "propmethods/drycells.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;

// Block k (from 1) of nc values of the loaded real method data.
std::vector<double> rblock(int32_t k, int32_t nc) { return mdreals((k - 1) * nc + 1, nc); }

std::vector<double> compcolumn(int sector, int32_t nc) {
  std::vector<double> v(static_cast<std::size_t>(nc));
  for (int32_t i = 0; i < nc; ++i) v[static_cast<std::size_t>(i)] = compconst(sector, i + 1);
  return v;
}

}  // namespace

void LIQMOLDENS(int32_t nc, double t, double p, std::span<const double> x, double& rho, int32_t& status) {
  PMSTATECHECK("LIQMOLDENS", t, p, nc, x);
  status = 0;
  int32_t s = 0;
  const int32_t code = METHODCODES.liqdens.code;
  if (!(code >= 901 && code <= 915) && METHPACKAGE(code) == 0) MDLIQD();
  rho = kDensMissing;

  const auto n = static_cast<std::size_t>(nc);
  std::vector<double> y(n);
  std::vector<int32_t> flags(n);
  double total = 0.0;
  COMPNORM(nc, x, y, flags, 1, THSETHEAD.fwpos, 1e-10, DRYCELLS.dryfrac, total);

  auto fromz = [&](double z) { rho = p / (kR * t * z); };
  switch (code) {
    case 303: {
      double z = 0.0;
      int32_t clamped = 0;  // a clamped reduced temperature is not a failure here
      LDCOSTALD(t, p, nc, y, compcolumn(kCompOmega, nc), rblock(2, nc), compcolumn(kCompPc, nc), rblock(3, nc), z,
                rblock(1, nc), clamped);
      if (z > 0.0) {
        fromz(z);
      } else {
        s = 1;
      }
      break;
    }
    case 305: {
      double v = 0.0;
      LDRACKETT(nc, rblock(3, nc), rblock(2, nc), t, rblock(1, nc), rblock(4, nc), y, v, p);
      if (v > 0.0) {
        rho = 1.0 / v;
      } else {
        s = 1;
      }
      break;
    }
    case 302: {
      // Component saturated volumes of the Rackett-type equation, mixed ideally.
      std::vector<double> v(n), unused(n);
      kvalfug::LIQVOLRACK(nc, rblock(3, nc), rblock(2, nc), t, rblock(1, nc), unused, v);
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i)
        if (y[i] > 0.0) sum += y[i] * v[i];
      if (sum > 0.0) {
        rho = 1.0 / sum;
      } else {
        s = 1;
      }
      break;
    }
    case 301: {
      double unused = 0.0;
      LDREF60(t, p, y, nc, rho, unused, THSETHEAD.fwpos, s);
      break;
    }
    case 125: case 126: case 127: case 128: {
      double unused = 0.0;
      fromz(HSCPHASE(code, 2, 1, nc, t, p, x, unused));
      break;
    }
    case 1: {
      // Without the correlation data in the database the route fails.
      if (!XPREADY(kXpLiquidDensity)) {
        s = 1;
        break;
      }
      std::vector<double> rhoi(n), unused(n);
      XPCALC(kXpLiquidDensity, XPSETNUMBER(kXpLiquidDensity), nc, 0, 0, 0, t, p, RealVec(rhoi), RealVec(unused));
      // A present component without a positive density fails the route, as
      // does one held at the floor of the correlation family: above its
      // critical temperature a component's correlation, extrapolated past its
      // upper limit, reaches no density (the mixture would be a liquid of
      // next to no density, Z near 1e9).
      double sum = 0.0;
      bool known = true;
      for (std::size_t i = 0; i < n; ++i) {
        if (y[i] > 0.0 && !(rhoi[i] > kXpFloor)) known = false;
        if (y[i] > 0.0 && known) sum += y[i] / rhoi[i];
      }
      if (known && sum > 0.0) {
        rho = 1.0 / sum;
      } else {
        s = 1;
      }
      break;
    }
    case 901: case 902: case 903: case 904: case 905: case 906: case 907: case 908: case 909: case 910:
    case 911: case 912: case 913: case 914: case 915: {
      // The user method's liquid compressibility factor; one that is not
      // positive fails the route.
      double z = 0.0, zv = 0.0;
      int32_t unused = 0;
      addons::UKHSDISP(code, 8, 4, 2, nc, y, y, y, t, p, 0, z, zv, unused);
      if (z > 0.0) {
        fromz(z);
      } else {
        s = 1;
      }
      break;
    }
    case 110: {
      double z = 0.0;
      PAIRDENS(t, p, y, z, flags, nc, 2);
      if (z > 0.0) {
        fromz(z);
      } else {
        s = 1;
      }
      break;
    }
    case 203: case 204: case 211: case 212: case 213: case 214: {
      double z = 0.0;
      CSMIXDENS(t, p, y, z, nc, 2, code, s);
      if (s == 0 && z > 0.0) fromz(z);
      if (s == 0 && !(z > 0.0)) s = 1;
      break;
    }
    default: {
      if (!ISMETHXCOMP(code)) {
        status = 2;
        return;
      }
      const double z = EOSDENSZ(code, 2, nc, t, p, p, y, s);
      if (s == 0 && z > 0.0) {
        fromz(z);
      } else if (s == 0) {
        s = 1;
      }
      break;
    }
  }
  if (s > 0) {
    status = 1;
    rho = kDensMissing;
  }
}

}  // namespace propmethods
