// The liquid-viscosity selector: the viscosity of a water-free liquid by
// the method code, with the water-in-oil emulsion factor of the
// water-corrected methods 147 to 152 (library correlations for 1 and 150
// to 152, the petroleum correlation of the pseudo-critical mixture for 2
// and 147 to 149, the kinematic-viscosity correlations of the
// pseudo-critical mixture for 3 (API K-lines) and 4 (Twu), the water
// equation for 5, extended corresponding states for 6 and 7, the
// special-property kinematic viscosity for 8, the dense-gas viscosity at
// the liquid density for 124, the user-added methods 901 to 905).
#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"
#include "propmethods/transport.h"
#include "propmethods/utrandisp.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"

namespace propmethods {

namespace {

using std::size_t;

bool watercorrected(int32_t method) { return method >= 147 && method <= 152; }

// Library correlations of type 1222, Letsou-Stiel-type estimates for
// pseudo-components, mixed by the cube-root rule.
double library(double t, double p, std::span<const double> xd) {
  const int32_t n = simdb::probdim(simdb::kPdLiquidCount);
  std::vector<double> v = translib(kTpLiqVisc, n, n, t, p);
  for (int32_t i = 1; i <= n; ++i) {
    double& vi = v[static_cast<size_t>(i - 1)];
    if (!transpseudo(i) || vi > 0.0) continue;
    const double tb = compconst(kCompTb, i), tc = compconst(kCompTc, i), pc = compconst(kCompPc, i);
    const double riedel = 0.9076 * (1.0 + (tb / tc) * std::log(pc / 101.325) / (1.0 - tb / tc));
    vi = PETLIQVISC(compconst(kCompMw, i), tc, pc, t, compconst(kCompOmega, i), tb, 1000.0 * compconst(kCompSg, i), p,
                    riedel);
  }
  return CUBEROOTMIX(xd, v, n);
}

// Jossi-Stiel-Thodos viscosity at the liquid's molar density (method 124).
void eosroute(double t, double p, std::span<const double> xd, double& mu, int32_t& status) {
  const int32_t nl = simdb::probdim(simdb::kPdLiquidCount), nv = simdb::probdim(simdb::kPdVapourCount);
  double rho = 0.0;
  int32_t dstatus = 0;
  LIQMOLDENS(nl, t, p, xd, rho, dstatus);
  MDLIQV();
  if (nl != nv) {
    status = 2;
  } else if (!(rho > 0.0)) {
    status = 1;  // no liquid density: the method fails
  } else {
    transjst(nv, rho, xd, t, mu, status);
  }
}

// The emulsion factor and flag of the liquid x with its water at fw, from
// the method's own table (integer word 1: points n; real value 1: the
// inversion fraction; then n ratios and n fractions) or the built-in one.
void emulsion(int32_t method, std::span<const double> x, int32_t fw, double& factor, int32_t& flag,
              int32_t& status) {
  const int32_t variant = method == 149 || method == 152 ? 0 : method == 148 || method == 151 ? 1 : 2;
  MDLIQV();
  flag = 0;
  if (fw <= 0) {
    factor = 1.0;
    return;
  }
  const int32_t nl = simdb::probdim(simdb::kPdLiquidCount);
  double vol = 0.0;
  for (int32_t i = 1; i <= nl; ++i) vol += x[static_cast<size_t>(i - 1)] * compconst(kCompMw, i) / compconst(kCompSg, i);
  const double f =
      vol != 0.0 ? x[static_cast<size_t>(fw - 1)] * compconst(kCompMw, fw) / compconst(kCompSg, fw) / vol : 0.0;
  const MethodData& md = METHODDATA;
  const int32_t n = md.idatalen >= 1 ? datamgr::iw(int64_t{md.idatabase} + 1) : 0;
  const double inv = md.rdatalen >= 1 ? datamgr::dw(int64_t{md.rdatabase} + 1) : -1.5e35;
  factor = 0.0;
  if (n <= 0 || md.rdatalen < 2 * n + 1) {
    EMULSIONFAC(f, inv, factor, variant, flag, status);
    return;
  }
  std::vector<double> ratios(static_cast<size_t>(n)), fractions(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    ratios[static_cast<size_t>(i)] = datamgr::dw(int64_t{md.rdatabase} + 2 + i);
    fractions[static_cast<size_t>(i)] = datamgr::dw(int64_t{md.rdatabase} + n + 2 + i);
  }
  EMULSIONTAB(n, fractions, ratios, f, inv, factor, flag, status);
}

}  // namespace

double CUBEROOTMIX(std::span<const double> x, std::span<const double> mu, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += x[static_cast<size_t>(i)] * std::pow(mu[static_cast<size_t>(i)], 0.3333333);
  return s * s * s;
}

void LIQVISCOSITY(double t, double p, std::span<const double> xd, std::span<const double> x, double& factor,
                  int32_t& flag, double& mu, int32_t method, int32_t fw, int32_t& status) {
  mu = 0.0;
  status = 0;
  if (method == 1 || (method >= 150 && method <= 152)) {
    mu = library(t, p, xd);
  } else if (method == 2 || (method >= 147 && method <= 149)) {
    mu = PETLIQVISCMIX(t, p, xd, status);
  } else if (method == 3 || method == 4) {
    mu = PETVISMIX(t, p, xd, method - 2, status);
  } else if (method == 5) {
    double d = 0.0;
    WATVISCX(t, mu, d);
  } else if (method == 6 || method == 7) {
    transcs(1, 1, xd, simdb::probdim(simdb::kPdLiquidCount), t, p, mu, status);
  } else if (method == 8) {
    mu = SPVISC(t, p, xd, simdb::probdim(simdb::kPdLiquidCount), status);
  } else if (method == 124) {
    eosroute(t, p, xd, mu, status);
  } else if (method >= 901 && method <= 905) {
    UTRANDISP(method, kPosLiqVisc, 2, 2, simdb::probdim(simdb::kPdLiquidCount), xd, t, p, mu);
  } else {
    status = 2;
    return;
  }
  if (watercorrected(method)) emulsion(method, x, fw, factor, flag, status);
}

}  // namespace propmethods
