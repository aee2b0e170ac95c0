// Molar averages of component constants over the vapour-side count, as the
// petroleum and gas transport mixture kernels form them.
#pragma once

#include <cstdint>
#include <span>

#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"

namespace propmethods {

// Components the mixture kernels sum over: the vapour-side count, within the
// composition given.
inline int32_t transcount(std::span<const double> x) {
  const int32_t n = simdb::probdim(simdb::kPdVapourCount);
  return n < static_cast<int32_t>(x.size()) ? n : static_cast<int32_t>(x.size());
}

// sum over the vapour-side count of x(i) f(i, c) where c(s) reads constant s
// of component i.
template <class F>
double transsum(std::span<const double> x, F f) {
  double s = 0.0;
  const int32_t n = transcount(x);
  for (int32_t i = 1; i <= n; ++i) {
    auto c = [i](int sector) { return compconst(sector, i); };
    s += x[static_cast<std::size_t>(i - 1)] * f(c);
  }
  return s;
}

}  // namespace propmethods
