// LIQMOLDENS: the liquid-density dispatcher of a composition.
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/compnorm.h"
#include "propmethods/drycells.h"
#include "propmethods/eosroute.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "propmethods/volshiftz.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;
constexpr int kCompOmega = 9;  // REAL sector of the acentric factors

// Block k (from 1) of nc values of the loaded real method data.
std::vector<double> rblock(int32_t k, int32_t nc) {
  std::vector<double> v(static_cast<std::size_t>(nc));
  const int64_t base = int64_t{METHODDATA.rdatabase} + int64_t{k - 1} * nc;
  for (int32_t i = 0; i < nc; ++i) v[static_cast<std::size_t>(i)] = datamgr::dw(base + i + 1);
  return v;
}

std::vector<double> compcolumn(int sector, int32_t nc) {
  std::vector<double> v(static_cast<std::size_t>(nc));
  for (int32_t i = 0; i < nc; ++i) v[static_cast<std::size_t>(i)] = compconst(sector, i + 1);
  return v;
}

// Z of the equation-of-state route for the liquid, shifted for code 124;
// s the route's status.
double eosz(int32_t code, int32_t nc, double t, double p, const std::vector<double>& y, int32_t& s) {
  const auto n = static_cast<std::size_t>(nc);
  std::vector<double> lnphi(n), dt(n), dp(n), dn(n * n), dh(n), dz(n);
  kvalfug::CubicOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dt;
  out.dlnphidp = dp;
  out.dlnphidn = dn;
  out.dhrdn = dh;
  out.dzdn = dz;
  EOSROUTE({.code = code, .phase = 2, .level = 1, .nc = nc, .t = t, .p = p, .y = y}, out, s);
  double z = out.z;
  if (s == 0 && code == 124) {
    // The shifts follow the pair data: element 10 NC + 3 NB + 3 on.
    const int32_t nb = nc > 1 ? nc * (nc - 1) / 2 : 1;
    const std::vector<double> shift = [&] {
      std::vector<double> c(n);
      for (int32_t i = 0; i < nc; ++i) {
        c[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{METHODDATA.rdatabase} + 10 * nc + 3 * nb + 3 + i);
      }
      return c;
    }();
    int32_t unused = 0;
    VOLSHIFTZ(z, t, p, nc, shift, y, z, unused);
  }
  return z;
}

}  // namespace

void LIQMOLDENS(int32_t nc, double t, double p, std::span<const double> x, double& rho, int32_t& status) {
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
    case 1: {
      std::vector<double> rhoi(n), unused(n);
      XPCALC(1231, XPSETNUMBER(1231), nc, 0, 0, 0, t, p, RealVec(rhoi), RealVec(unused));
      // A present component without a positive density fails the route.
      double sum = 0.0;
      bool known = true;
      for (std::size_t i = 0; i < n; ++i) {
        if (y[i] > 0.0 && !(rhoi[i] > 0.0)) known = false;
        if (y[i] > 0.0 && known) sum += y[i] / rhoi[i];
      }
      if (known && sum > 0.0) {
        rho = 1.0 / sum;
      } else {
        s = 1;
      }
      break;
    }
    default: {
      if (!ISMETHXCOMP(code)) {
        status = 2;
        return;
      }
      const double z = eosz(code, nc, t, p, y, s);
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
