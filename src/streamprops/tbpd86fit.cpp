// TBPD86FIT: TBP to D86 through the curve-fit hook (curve method 4).
#include <array>

#include "addons/pkgcalls.h"
#include "streamprops/curveinterp.h"
#include "streamprops/tbpd86.h"

namespace streamprops {

void TBPD86FIT(TbpCurve tbp, D86Points d86) {
  constexpr int kPoint[7] = {1, 3, 7, 11, 15, 19, 21};
  std::array<float, 7> tbp7{}, fit{};
  for (int i = 0; i < 7; ++i) tbp7[static_cast<std::size_t>(i)] = static_cast<float>(tbp[kPoint[i] - 1]);
  int32_t mode = 2;
  void* words[] = {&mode, fit.data(), tbp7.data()};
  addons::PKGCALL(addons::PkgEntry::CURVEFITHOOK, words);
  // The fitted values belong to these fractions.
  constexpr std::array<double, 7> kAbsc{0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99};
  std::array<double, 7> y{};
  for (std::size_t i = 0; i < 7; ++i) y[i] = fit[i];
  constexpr int kD86[7] = {0, 2, 3, 4, 5, 6, 8};
  for (int i = 0; i < 7; ++i) d86[static_cast<std::size_t>(kD86[i])] = y[static_cast<std::size_t>(i)];
  std::array<double, 3> coef{};
  int32_t last = 0;
  d86[1] = 100000.0;  // asks for the shape check
  CURVEINTERP(kAbsc, y, 0.05, d86[1], coef, last);
  d86[7] = 100000.0;
  CURVEINTERP(kAbsc, y, 0.95, d86[7], coef, last);
}

}  // namespace streamprops
