// The equation forms of the correlations, as XPEQN dispatches to them (the
// frame, with the limits, the final scaling and the fatal reports, is in
// xpeqn.cpp). Each form yields the value y and d = dy/dT, T in the entry's
// unit, before the conversion factor is applied.
#pragma once

#include <cstdint>

#include "propmethods/xpcalc.h"

namespace propmethods {

// The arguments every form reads: the entry, T in its unit, theta = the
// kelvin temperature, the unit factors and the logarithm factor F (1 or
// 2.302585).
struct XpArgs {
  const XpForm& f;
  double t, th;
  XpTemp u;
  double lf;
  double c(int i) const { return i >= 1 && i <= kXpMaxCoef ? f.c[static_cast<std::size_t>(i - 1)] : 0.0; }
  double tr() const { return th / f.tc; }
};

// What a form number is.
enum class XpFormKind { evaluated, notimplemented, undefined };

// Forms 1 to 27 / 30 to 48 (form = the last two digits); a number these do
// not evaluate returns its kind and leaves y and d as they were.
XpFormKind xpforms_low(int32_t form, const XpArgs& a, double& y, double& d);
XpFormKind xpforms_high(int32_t form, const XpArgs& a, double& y, double& d);

// The clamp of exponents: [-60, 60].
double xpclamp(double z);

}  // namespace propmethods
