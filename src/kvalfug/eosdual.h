// A value with its first derivatives along up to four directions (forward
// mode), so that a formula written once as a template serves both its
// values (double) and their derivatives (EosDual). The cubic kernel
// differentiates its pseudo-root construction and departure functions so.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace kvalfug {

struct EosDual {
  double v = 0.0;
  std::array<double, 4> d{};
  EosDual() = default;
  EosDual(double x) : v(x) {}  // a constant: every derivative 0
  // A variable of value x that moves along direction k with slope 1.
  static EosDual seed(double x, std::size_t k) {
    EosDual r(x);
    r.d[k] = 1.0;
    return r;
  }
};

inline EosDual operator+(EosDual x, const EosDual& y) {
  x.v += y.v;
  for (std::size_t k = 0; k < 4; ++k) x.d[k] += y.d[k];
  return x;
}
inline EosDual operator-(EosDual x, const EosDual& y) {
  x.v -= y.v;
  for (std::size_t k = 0; k < 4; ++k) x.d[k] -= y.d[k];
  return x;
}
inline EosDual operator-(EosDual x) {
  x.v = -x.v;
  for (double& e : x.d) e = -e;
  return x;
}
inline EosDual operator*(const EosDual& x, const EosDual& y) {
  EosDual r(x.v * y.v);
  for (std::size_t k = 0; k < 4; ++k) r.d[k] = x.d[k] * y.v + x.v * y.d[k];
  return r;
}
inline EosDual operator/(const EosDual& x, const EosDual& y) {
  EosDual r(x.v / y.v);
  for (std::size_t k = 0; k < 4; ++k) r.d[k] = (x.d[k] - r.v * y.d[k]) / y.v;
  return r;
}
// f(x) from f(v) and f'(v).
inline EosDual chain(const EosDual& x, double f, double df) {
  EosDual r(f);
  for (std::size_t k = 0; k < 4; ++k) r.d[k] = df * x.d[k];
  return r;
}
inline EosDual exp(const EosDual& x) {
  const double e = std::exp(x.v);
  return chain(x, e, e);
}
inline EosDual log(const EosDual& x) { return chain(x, std::log(x.v), 1.0 / x.v); }
inline EosDual sqrt(const EosDual& x) {
  const double s = std::sqrt(x.v);
  return chain(x, s, 0.5 / s);
}

inline double value(double x) { return x; }
inline double value(const EosDual& x) { return x.v; }

}  // namespace kvalfug
