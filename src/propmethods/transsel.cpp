// The transport selectors of surface tension, liquid thermal conductivity
// and vapour viscosity and conductivity: the component correlations of the
// method set with petroleum estimates for pseudo-components (method 1)
// mixed by the property's rule, the petroleum and gas correlations of the
// mixture's pseudo-critical properties (method 2), extended corresponding
// states (6, 7), the equation-of-state densities with the parachor surface
// tension and the dense-gas viscosity (124) and the user-added methods (901
// to 905); and the pieces of those routes that the liquid-viscosity
// selector shares.
#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/cstransport.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"
#include "propmethods/transport.h"
#include "propmethods/utrandisp.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"

namespace propmethods {

namespace {

using std::size_t;

// Method codes of the library-data and the pseudo-critical routes.
constexpr int32_t kMethLibrary = 1;
constexpr int32_t kMethPseudo = 2;

int32_t vapcount() { return simdb::probdim(simdb::kPdVapourCount); }
int32_t liqcount() { return simdb::probdim(simdb::kPdLiquidCount); }

// sum_i y(i) w(M(i)) v(i) / sum_i y(i) w(M(i)) over the vapour-side count.
template <class W>
double vapmix(std::span<const double> y, const std::vector<double>& v, W weight) {
  double num = 0.0, den = 0.0;
  for (int32_t i = 1; i <= vapcount(); ++i) {
    const double a = y[static_cast<size_t>(i - 1)] * weight(compconst(kCompMw, i));
    num += a * v[static_cast<size_t>(i - 1)];
    den += a;
  }
  return den != 0.0 ? num / den : 0.0;
}

// The value estimate(i) for each pseudo-component i of the vapour-side
// count whose stored correlation gave no positive value.
template <class E>
void pseudoestimates(std::vector<double>& v, E estimate) {
  for (int32_t i = 1; i <= vapcount(); ++i) {
    double& vi = v[static_cast<size_t>(i - 1)];
    if (!transpseudo(i) || vi > 0.0) continue;
    vi = estimate(i);
  }
}

// Per-component values of a vapour property by the stored correlations,
// dense-gas estimates for pseudo-components at the SRK density at (t, p).
template <class K>
std::vector<double> vapvalues(int32_t type, double t, double p, K kernel) {
  std::vector<double> v = translib(type, vapcount(), vapcount(), t, p);
  pseudoestimates(v, [&](int32_t i) {
    const double tc = compconst(kCompTc, i), pc = compconst(kCompPc, i);
    return kernel(tc, pc, compconst(kCompVc, i), compconst(kCompMw, i), SRKDENS(tc, pc, t, p));
  });
  return v;
}

// Elements offset + 1 .. offset + n of the REAL table of the method data
// in core.
std::vector<double> mdvector(int32_t offset, int32_t n) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i)
    v[static_cast<size_t>(i - 1)] = datamgr::dw(int64_t{METHODDATA.rdatabase} + offset + i);
  return v;
}

// Pairs of n components in the equation-of-state data, at least 1.
int32_t eospairs(int32_t n) { return n * (n - 1) / 2 > 1 ? n * (n - 1) / 2 : 1; }

// Macleod-Sugden surface tension (method 124) of the liquid x against the
// vapour y: the liquid density by the liquid-density method, the vapour
// density by the vapour-density equation of state (0 when that method is not
// 124), and the parachor data of the surface-tension block: parameters a and
// b after elements 5n + 2 and 9n + 3p + 2, the parachors after 11n + 3p + 2
// and the exponent behind them, n the vapour-side count. Parachors and an
// exponent that the route estimates are written back into the block in core.
void parachorroute(double t, double p, std::span<const double> x, std::span<const double> y, double& sigma,
                   int32_t& status) {
  const int32_t n = vapcount(), nl = liqcount(), pairs = eospairs(n);
  double rhol = 0.0, rhov = 0.0;
  int32_t st = 0;
  LIQMOLDENS(n, t, p, x, rhol, st);
  if (st != 0 || !(rhol > 0.0)) {
    status = 1;  // no liquid density: the method fails
    return;
  }
  EOSMOLDENS(n, t, p, y, rhov, st);
  if (st != 0) {
    status = 1;
    return;
  }
  MDSURF();
  const int32_t parachors = 11 * n + 3 * pairs + 2, exponent = 12 * n + 3 * pairs + 3;
  if (n < 1 || METHODDATA.rdatalen < exponent) {
    status = 1;
    return;
  }
  // Liquid-side components beyond the block's n carry no parachor: they add
  // nothing to the sum.
  const int32_t m = nl > n ? nl : n;
  std::vector<double> a = mdvector(5 * n + 2, n), b = mdvector(9 * n + 3 * pairs + 2, n),
                      par = mdvector(parachors, n), mw(static_cast<size_t>(m));
  a.resize(static_cast<size_t>(m), 0.0);
  b.resize(static_cast<size_t>(m), 0.0);
  par.resize(static_cast<size_t>(m), 0.0);
  for (int32_t i = 1; i <= m; ++i) mw[static_cast<size_t>(i - 1)] = compconst(kCompMw, i);
  const int64_t base = METHODDATA.rdatabase;
  double e = datamgr::dw(base + exponent);
  PARACHORST(nl, n, a, b, mw, rhol, rhov, x, y, par, e, sigma);
  for (int32_t i = 1; i <= n; ++i) datamgr::set_dw(base + parachors + i, par[static_cast<size_t>(i - 1)]);
  datamgr::set_dw(base + exponent, e);
}

}  // namespace

bool transpseudo(int32_t i) { return datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + i) < 1; }

std::vector<double> translib(int32_t type, int32_t n, int32_t size, double t, double p) {
  const size_t len = static_cast<size_t>(n > size ? n : size);
  std::vector<double> v(len, 0.0), d(len, 0.0);
  const int32_t set = XPSETNUMBER(type);
  int32_t found = 0;
  XPFIND(type, set, found);
  if (found != 0 && n > 0) XPCALC(type, set, n, 0, 0, 0, t, p, v, d);
  return v;
}

void transcs(int32_t phase, int32_t property, std::span<const double> x, int32_t n, double t, double p,
             double& result, int32_t& status) {
  int32_t flag = 0;
  CSTRANSPORT(x, t, p, phase, property, flag, n, result);
  status = flag == -1 || flag == property ? 1 : 0;
}

void transjst(int32_t n, double rho, std::span<const double> y, double t, double& mu, int32_t& status) {
  const int32_t pairs = eospairs(n);
  if (METHODDATA.rdatalen < 10 * n + 3 * pairs + 2) {
    status = 1;
    return;
  }
  std::vector<double> mw(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) mw[static_cast<size_t>(i - 1)] = compconst(kCompMw, i);
  mu = JSTVISC(n, mdvector(5 * n + 2, n), mdvector(7 * n + 3 * pairs + 2, n), mdvector(9 * n + 3 * pairs + 2, n), mw,
               rho, y, t);
}

void SURFTENSION(double t, double p, std::span<const double> x, std::span<const double> y, double& sigma,
                 int32_t method, int32_t& status) {
  sigma = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    sigma = PETSTENMIX(t, p, x, status);
  } else if (method == kMethLibrary) {
    const int32_t n = liqcount();
    std::vector<double> s = translib(kTpSurfTen, n, vapcount(), t, p);
    pseudoestimates(s, [t](int32_t i) {
      const double watson = std::pow(1.8 * compconst(kCompTb, i), 0.3333333) / compconst(kCompSg, i);
      return PETSTEN(t, compconst(kCompTc, i), watson);
    });
    for (int32_t i = 0; i < n; ++i) sigma += x[static_cast<size_t>(i)] * s[static_cast<size_t>(i)];
  } else if (method == 124) {
    parachorroute(t, p, x, y, sigma, status);
  } else if (method >= 901 && method <= 905) {
    UTRANDISP(method, kPosSurfTen, 3, 2, liqcount(), x, t, p, sigma);
  } else {
    status = 2;
  }
}

void LIQTHCOND(double t, double p, std::span<const double> x, double& k, int32_t method, int32_t& status) {
  k = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    k = PETLIQCONDMIX(t, p, x, status);
    return;
  }
  if (method == 6 || method == 7) {
    transcs(1, 2, x, liqcount(), t, p, k, status);
    return;
  }
  if (method >= 901 && method <= 905) {
    UTRANDISP(method, kPosLiqCond, 1, 2, liqcount(), x, t, p, k);
    return;
  }
  if (method != kMethLibrary) {
    status = 2;
    return;
  }
  const int32_t n = liqcount();
  std::vector<double> c = translib(kTpLiqCond, n, n, t, p);
  for (int32_t i = 1; i <= n; ++i) {
    double& ci = c[static_cast<size_t>(i - 1)];
    if (transpseudo(i) && ci <= 0.0)
      ci = PETLIQCOND(t, p, compconst(kCompTb, i), compconst(kCompTc, i), compconst(kCompPc, i),
                      compconst(kCompMw, i));
  }
  // Vredeveld: 1 / sqrt(sum of w(i) / k(i)^2) in mass fractions w.
  double ms = 0.0;
  for (int32_t i = 1; i <= n; ++i) ms += x[static_cast<size_t>(i - 1)] * compconst(kCompMw, i);
  if (ms <= 0.0) return;
  double s = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double w = x[static_cast<size_t>(i - 1)] * compconst(kCompMw, i) / ms;
    const double ki = c[static_cast<size_t>(i - 1)];
    if (ki > 1e-6 && w > 1e-6) s += w / (ki * ki);
  }
  if (s > 0.0) k = 1.0 / std::sqrt(s);
}

void VAPVISCOSITY(double t, double p, std::span<const double> y, double& mu, int32_t method, int32_t& status) {
  mu = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    mu = GASVISCMIX(t, p, y, status);
  } else if (method == kMethLibrary) {
    // Herning-Zipperer: square-root-of-M weights.
    const auto gas = [t](double tc, double pc, double vc, double m, double r) { return GASVISC(t, tc, pc, vc, m, r); };
    mu = vapmix(y, vapvalues(kTpVapVisc, t, p, gas), [](double m) { return std::sqrt(m); });
  } else if (method == 6 || method == 7) {
    transcs(2, 1, y, vapcount(), t, p, mu, status);
  } else if (method == 124) {
    // The dense-gas viscosity at the equation-of-state density of the
    // vapour; the dilute value when the vapour density is of another method.
    double rho = 0.0;
    int32_t st = 0;
    EOSMOLDENS(vapcount(), t, p, y, rho, st);
    MDVAPV();
    if (liqcount() != vapcount()) {
      status = 2;
    } else if (st != 0) {
      status = 1;  // the equation of state failed
    } else {
      transjst(vapcount(), rho, y, t, mu, status);
    }
  } else if (method >= 901 && method <= 905) {
    UTRANDISP(method, kPosVapVisc, 2, 1, vapcount(), y, t, p, mu);
  } else {
    status = 2;
  }
}

void VAPTHCOND(double t, double p, std::span<const double> y, double& k, int32_t method, int32_t& status) {
  k = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    k = GASCONDMIX(t, p, y, status);
  } else if (method == kMethLibrary) {
    const auto gas = [t](double tc, double pc, double vc, double m, double r) { return GASCOND(t, m, tc, pc, vc, r); };
    k = vapmix(y, vapvalues(kTpVapCond, t, p, gas), [](double m) { return std::pow(m, 0.3333333); });
  } else if (method == 6 || method == 7) {
    transcs(2, 2, y, vapcount(), t, p, k, status);
  } else if (method >= 901 && method <= 905) {
    UTRANDISP(method, kPosVapCond, 1, 1, vapcount(), y, t, p, k);
  } else {
    status = 2;
  }
}

}  // namespace propmethods
