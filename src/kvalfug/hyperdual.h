// Hyper-dual numbers v + a e1 + b e2 + ab e1 e2 (e1^2 = e2^2 = 0): one
// evaluation of a function gives its value, its derivatives along two seeded
// directions and the exact mixed second derivative. The hard-sphere-chain
// kernels write their Helmholtz energy once over this type.
#pragma once

#include <cmath>

namespace kvalfug {

// No default member values: arrays of them cost nothing to declare; write
// HDual x{} for a zero.
struct HDual {
  double v, a, b, ab;
};

inline HDual hd(double v) { return {v, 0.0, 0.0, 0.0}; }

// A quantity of value f whose derivatives along the two directions are
// f1 (first direction), f2 (second) and f12 (mixed).
inline HDual hd(double f, double f1, double f2, double f12) { return {f, f1, f2, f12}; }

inline HDual operator+(const HDual& x, const HDual& y) { return {x.v + y.v, x.a + y.a, x.b + y.b, x.ab + y.ab}; }
inline HDual operator-(const HDual& x, const HDual& y) { return {x.v - y.v, x.a - y.a, x.b - y.b, x.ab - y.ab}; }
inline HDual operator-(const HDual& x) { return {-x.v, -x.a, -x.b, -x.ab}; }
inline HDual operator*(const HDual& x, const HDual& y) {
  return {x.v * y.v, x.a * y.v + x.v * y.a, x.b * y.v + x.v * y.b, x.ab * y.v + x.a * y.b + x.b * y.a + x.v * y.ab};
}
inline HDual operator*(double s, const HDual& x) { return {s * x.v, s * x.a, s * x.b, s * x.ab}; }
inline HDual operator+(double s, const HDual& x) { return {s + x.v, x.a, x.b, x.ab}; }
inline HDual& operator+=(HDual& x, const HDual& y) {
  x.v += y.v;
  x.a += y.a;
  x.b += y.b;
  x.ab += y.ab;
  return x;
}

// f(x) from f(v), f'(v) and f''(v).
inline HDual hdchain(const HDual& x, double f, double f1, double f2) {
  return {f, f1 * x.a, f1 * x.b, f1 * x.ab + f2 * x.a * x.b};
}
inline HDual inv(const HDual& x) {
  const double r = 1.0 / x.v;
  return hdchain(x, r, -r * r, 2.0 * r * r * r);
}
inline HDual operator/(const HDual& x, const HDual& y) { return x * inv(y); }
inline HDual log(const HDual& x) { return hdchain(x, std::log(x.v), 1.0 / x.v, -1.0 / (x.v * x.v)); }
inline HDual pow(const HDual& x, double e) {
  const double f = std::pow(x.v, e);
  return hdchain(x, f, e * f / x.v, e * (e - 1.0) * f / (x.v * x.v));
}

}  // namespace kvalfug
