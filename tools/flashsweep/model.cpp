// The sweep's cubic equations, written out independently of the library:
// Peng and Robinson (1976) and Soave (1972) with the Omega_a and Omega_b of
// tests/kvalfug/data/cubic_systems.json, van der Waals mixing with a
// constant k_ij, R = 8.314471, each phase on its root of lowest Gibbs
// energy; and the entry lnphi that serves both kinds of model.
#include "flashsweep/model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace flashsweep {

namespace {

// Turns a composition, temperature and pressure into fugacity coefficients and departures. For a
// cubic, mix gathers the composition sums, pickroot builds the cubic in Z from them and settles on
// one root, and lnphiroot or departure reads its result at that root. lnphi sends a model down
// that path or to lngamma and psat, and lnphidry removes the water before calling lnphi. Nothing
// is kept between calls, and a missing root travels through as NAN rather than as an exception.
constexpr double kR = 8.314471;

// The mixture's attraction a, its temperature derivative dadt, the
// co-volume b, the per-component a_i, b_i and sum_j c_j sqrt(a_i a_j)
// (1 - k_ij) of composition c at t (K).
struct Mix {
  double a = 0.0, dadt = 0.0, b = 0.0;
  Vec ai, bi, sa;
};
Mix mix(const Cubic& m, const Vec& c, double t) {
  const std::size_t n = c.size();
  Mix x{0.0, 0.0, 0.0, Vec(n), Vec(n), Vec(n, 0.0)};
  Vec dlna(n);  // d ln a_i / dT
  for (std::size_t i = 0; i < n; ++i) {
    const double k = m.kappa(m.omega[i]), al = 1.0 + k * (1.0 - std::sqrt(t / m.tc[i]));
    x.ai[i] = m.omegaa() * kR * kR * m.tc[i] * m.tc[i] / m.pc[i] * al * al;
    x.bi[i] = m.omegab() * kR * m.tc[i] / m.pc[i];
    // al is the square root of alpha, so a_i goes as al^2 and d ln a_i / dT = 2 al' / al, with al'
    // = -k / (2 sqrt(T Tc)).
    dlna[i] = -k / (al * std::sqrt(t * m.tc[i]));
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      x.sa[i] += c[j] * std::sqrt(x.ai[i] * x.ai[j]) * (1.0 - m.kij[i][j]);
      // The derivative of sqrt(a_i a_j) is the root itself times the mean of the two logarithmic
      // derivatives, so no second square root is needed.
      x.dadt += c[i] * c[j] * std::sqrt(x.ai[i] * x.ai[j]) * (1.0 - m.kij[i][j]) * 0.5 * (dlna[i] + dlna[j]);
    }
    x.a += c[i] * x.sa[i];
    x.b += c[i] * x.bi[i];
  }
  return x;
}

// The root of the mixture x at t, p by the rule of lnphiroot, with B.
double pickroot(const Cubic& m, const Mix& x, double t, double p, int root, const Vec& c, double& B, Vec& out) {
  const std::size_t n = c.size();
  const double A = x.a * p / (kR * kR * t * t);
  B = x.b * p / (kR * t);
  const double u = m.d1() + m.d2(), v = m.d1() * m.d2();
  // The pressure equation multiplied out in Z = p v / (R T). With d1 = 1, d2 = 0 (u = 1, v = 0) it
  // reduces to Z^3 - Z^2 + (A - B - B^2) Z - A B.
  const double c2 = (u - 1.0) * B - 1.0, c1 = A + (v - u) * B * B - u * B, c0 = -(A * B + v * B * B * (B + 1.0));
  double zbest = std::numeric_limits<double>::quiet_NaN(), gbest = std::numeric_limits<double>::infinity();
  out.assign(n, std::numeric_limits<double>::quiet_NaN());
  Vec lp(n);
  for (double z : cubicroots(c2, c1, c0)) {
    // ln(z - B) below exists only above B; the negated test also drops a NAN root.
    if (!(z > B)) continue;
    const double ln = std::log((z + m.d1() * B) / (z + m.d2() * B));
    double g = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      lp[i] = x.bi[i] / x.b * (z - 1.0) - std::log(z - B) -
              A / (B * (m.d1() - m.d2())) * (2.0 * x.sa[i] / x.a - x.bi[i] / x.b) * ln;
      // g is the mixture's Gibbs energy over RT, less terms equal for every root. An absent
      // component is skipped because 0 times ln 0 would make the sum NAN, yet its lp is still
      // filled in.
      if (c[i] > 0.0) g += c[i] * (std::log(c[i]) + lp[i]);
    }
    const bool first = std::isnan(zbest);
    // The roots come unsorted, so each is compared with the best so far. With root -1 and roots
    // 0.9, 0.1, 0.3, the first is taken, 0.1 replaces it, and 0.3 is refused because it is larger.
    if (root != 0 ? first || (root > 0) == (z > zbest) : g < gbest) {
      zbest = z;
      gbest = g;
      out = lp;
    }
  }
  return zbest;
}

}  // namespace

double Cubic::d1() const { return pr ? 1.0 + std::sqrt(2.0) : 1.0; }
double Cubic::d2() const { return pr ? 1.0 - std::sqrt(2.0) : 0.0; }
double Cubic::omegaa() const { return pr ? 0.45723552892138225 : 0.4274802335403413; }
double Cubic::omegab() const { return pr ? 0.07779607390388849 : 0.0866403499649577; }
double Cubic::kappa(double w) const {
  return pr ? 0.37464 + 1.54226 * w - 0.26992 * w * w : 0.480 + 1.574 * w - 0.176 * w * w;
}

double Cubic::wilson(std::size_t i, double t, double p) const {
  return pc[i] / p * std::exp(5.373 * (1.0 + omega[i]) * (1.0 - tc[i] / t));
}

Vec cubicroots(double c2, double c1, double c0) {
  Vec roots;
  const double q = (3.0 * c1 - c2 * c2) / 9.0, r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
  const double disc = q * q * q + r * r;
  if (disc > 0.0) {
    roots.push_back(std::cbrt(r + std::sqrt(disc)) + std::cbrt(r - std::sqrt(disc)) - c2 / 3.0);
  } else {
    // Rounding can push the ratio just past 1 near a double root, where acos would give NAN; the
    // clamp prevents that. For Z^3 - 6 Z^2 + 11 Z - 6, q = -1/3 and r = 0, so th = pi/2 and the
    // roots come out as 3, 1, 2.
    const double th = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
    for (int k = 0; k < 3; ++k) roots.push_back(2.0 * std::sqrt(-q) * std::cos((th + 2.0 * M_PI * k) / 3.0) - c2 / 3.0);
  }
  for (double& z : roots)
    for (int it = 0; it < 3; ++it) {
      const double f = ((z + c2) * z + c1) * z + c0, d = (3.0 * z + 2.0 * c2) * z + c1;
      // The slope vanishes at a repeated root; the step is then left out instead of dividing by
      // zero.
      if (d != 0.0) z -= f / d;
    }
  return roots;
}

Model cubicmodel(bool pr, Vec tc, Vec pc, Vec omega, std::vector<Vec> kij) {
  const std::size_t n = tc.size();
  if (pc.size() != n || omega.size() != n || kij.size() != n)
    throw std::invalid_argument("cubicmodel: constants of unequal lengths");
  for (const Vec& row : kij)
    if (row.size() != n) throw std::invalid_argument("cubicmodel: k_ij is not square");
  // activity stays false and freewater -1, which is what sends lnphi and wilsonk to the cubic's
  // formulas.
  Model m;
  m.pr = pr;
  m.tc = std::move(tc);
  m.pc = std::move(pc);
  m.omega = std::move(omega);
  m.kij = std::move(kij);
  return m;
}

Vec lnphiroot(const Cubic& m, const Vec& x, double t, double p, int root, double* z) {
  const Mix mx = mix(m, x, t);
  double B = 0.0;
  Vec out;
  const double zr = pickroot(m, mx, t, p, root, x, B, out);
  if (z != nullptr) *z = zr;
  return out;
}

Vec lnphi(const Model& m, const Vec& x, double t, double p, int kind, double* z) {
  // kind is ignored here: the Gibbs energy alone decides whether the cubic answers with a
  // vapour-like or a liquid-like root.
  if (!m.activity) return lnphiroot(m, x, t, p, 0, z);
  const std::size_t n = x.size();
  if (kind == 0) {
    if (z != nullptr) *z = 1.0;
    return Vec(n, 0.0);
  }
  if (z != nullptr) *z = std::numeric_limits<double>::quiet_NaN();
  Vec out = lngamma(m, x, t);
  for (std::size_t i = 0; i < n; ++i) out[i] += std::log(psat(m, i, t) / p);
  return out;
}

Vec lnphidry(const Model& m, const Vec& x, double t, double p, int kind) {
  // Needs freewater to be a real index, as -1 would wrap to a huge one, and a phase that is not
  // all water, since the scaling divides by 1 - x_w.
  const auto w = static_cast<std::size_t>(m.freewater);
  const double xw = x[w];
  Vec dry(x);
  dry[w] = 0.0;
  for (double& v : dry) v /= 1.0 - xw;
  // The lowered vapour pressure offsets the scaling. With water 0.2 and another component 0.3, the
  // dry fraction is 0.375 at 0.8 p, which gives the same partial pressure 0.3 p.
  Vec out = lnphi(m, dry, t, kind == 0 ? p * (1.0 - xw) : p, kind);
  out[w] = NAN;
  return out;
}

Departure departure(const Cubic& m, const Vec& x, double t, double p, int root) {
  const Mix mx = mix(m, x, t);
  double B = 0.0;
  Vec out;
  const double z = pickroot(m, mx, t, p, root, x, B, out);
  const double ln = std::log((z + m.d1() * B) / (z + m.d2() * B)), k = mx.b * (m.d1() - m.d2());
  return {kR * t * (z - 1.0) + (t * mx.dadt - mx.a) / k * ln, kR * std::log(z - B) + mx.dadt / k * ln};
}

double wilsonk(const Model& m, std::size_t i, double t, double p) {
  // Psat / p is Raoult's law, the K-value with ln gamma taken as 0.
  return m.activity ? psat(m, i, t) / p : m.wilson(i, t, p);
}

}  // namespace flashsweep
