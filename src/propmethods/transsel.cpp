// The transport selectors of surface tension, liquid thermal conductivity
// and vapour viscosity and conductivity: the component correlations of the
// method set (method 1) mixed by the property's rule, or the petroleum and
// gas correlations of the mixture's pseudo-critical properties (method 2).
#include <cmath>
#include <vector>

#include "propmethods/methsets.h"
#include "propmethods/transkern.h"
#include "propmethods/transport.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"

namespace propmethods {

namespace {

using std::size_t;

// Method codes of the library-data and the pseudo-critical routes.
constexpr int32_t kMethLibrary = 1;
constexpr int32_t kMethPseudo = 2;

// Component values of data type `type` for n components at (t, p): the
// stored correlations of the set that holds the type, 0 where none.
std::vector<double> libvalues(int32_t type, int32_t n, double t, double p) {
  std::vector<double> v(static_cast<size_t>(n), 0.0), d(static_cast<size_t>(n), 0.0);
  const int32_t set = XPSETNUMBER(type);
  int32_t found = 0;
  XPFIND(type, set, found);
  if (found != 0 && n > 0) XPCALC(type, set, n, 0, 0, 0, t, p, v, d);
  return v;
}

int32_t vapcount() { return simdb::probdim(simdb::kPdVapourCount); }
int32_t liqcount() { return simdb::probdim(simdb::kPdLiquidCount); }

// sum_i y(i) w(M(i)) v(i) / sum_i y(i) w(M(i)) over the vapour-side count.
template <class W>
double vapmix(std::span<const double> y, const std::vector<double>& v, W weight) {
  double num = 0.0, den = 0.0;
  for (int32_t i = 1; i <= static_cast<int32_t>(v.size()); ++i) {
    const double a = y[static_cast<size_t>(i - 1)] * weight(compconst(kCompMw, i));
    num += a * v[static_cast<size_t>(i - 1)];
    den += a;
  }
  return den != 0.0 ? num / den : 0.0;
}

}  // namespace

void SURFTENSION(double t, double p, std::span<const double> x, std::span<const double> /*y*/, double& sigma,
                 int32_t method, int32_t& status) {
  sigma = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    sigma = PETSTENMIX(t, p, x, status);
    return;
  }
  if (method != kMethLibrary) {
    status = 2;
    return;
  }
  const int32_t n = liqcount();
  const std::vector<double> s = libvalues(kTpSurfTen, n, t, p);
  for (int32_t i = 0; i < n; ++i) sigma += x[static_cast<size_t>(i)] * s[static_cast<size_t>(i)];
}

void LIQTHCOND(double t, double p, std::span<const double> x, double& k, int32_t method, int32_t& status) {
  k = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    k = PETLIQCONDMIX(t, p, x, status);
    return;
  }
  if (method != kMethLibrary) {
    status = 2;
    return;
  }
  // Vredeveld: 1 / sqrt(sum of w(i) / k(i)^2) in mass fractions w.
  const int32_t n = liqcount();
  const std::vector<double> c = libvalues(kTpLiqCond, n, t, p);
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
    return;
  }
  if (method != kMethLibrary) {
    status = 2;
    return;
  }
  // Herning-Zipperer: square-root-of-M weights.
  mu = vapmix(y, libvalues(kTpVapVisc, vapcount(), t, p), [](double m) { return std::sqrt(m); });
}

void VAPTHCOND(double t, double p, std::span<const double> y, double& k, int32_t method, int32_t& status) {
  k = 0.0;
  status = 0;
  if (method == kMethPseudo) {
    k = GASCONDMIX(t, p, y, status);
    return;
  }
  if (method != kMethLibrary) {
    status = 2;
    return;
  }
  k = vapmix(y, libvalues(kTpVapCond, vapcount(), t, p), [](double m) { return std::pow(m, 0.3333333); });
}

}  // namespace propmethods
