// The transport demonstrations UTRAN1 (a value that shows the request) and
// UTRAN2 (liquid viscosity from a table of the user coefficients).
#include <cmath>
#include <cstdio>
#include <string>

#include "addons/ukhsdemo.h"
#include "addons/useraddcom.h"

namespace addons {

void UTRAN1(int32_t phase, int32_t property, std::span<float> vector, float& result) {
  if (!demogate("UTRAN1", 1)) return;
  result = static_cast<float>(phase * property) * vector[0];
}

namespace {

// The table of UTRAN2: N points (word 1), the interpolation flag M (word
// 2), temperatures in words 11 to 10 + N (unit set 5), viscosities in
// words 21 to 20 + N. False, with the error line written, when it fails a
// check.
struct ViscTable {
  int32_t n = 0, m = 1;
  double tk[10]{}, mu[10]{};
};

bool readtable(int32_t unit, ViscTable& tab) {
  const float* c = USERCOEF;
  const double nw = std::nearbyint(c[0]);
  if (c[0] < 0.5f || nw < 2.0 || nw > 10.0) {
    userline(unit, " ERROR !! - NUMBER OF DATA POINTS MUST BE FROM 2 TO 10");
    return false;
  }
  tab.n = static_cast<int32_t>(nw);
  tab.m = c[1] >= 0.5f ? static_cast<int32_t>(std::nearbyint(c[1])) : 1;
  if (tab.m >= 3) {
    userline(unit, " ERROR !! - INVALID EXTRAPOLATION FLAG SET " + std::to_string(tab.m));
    return false;
  }
  for (int32_t k = 0; k < tab.n; ++k) {
    tab.tk[k] = rankine(c[10 + k]) / 1.8;
    tab.mu[k] = c[20 + k];
    if (!(tab.tk[k] > 0.0) || !(tab.mu[k] > 0.0)) {
      userline(unit, " ERROR !! - INCORRECT ENTRY OF TABULAR DATA");
      return false;
    }
    if (k > 0 && !(tab.tk[k] > tab.tk[k - 1])) {
      userline(unit, " ERROR !! - TEMPERATURES MUST BE IN INCREASING ORDER");
      return false;
    }
  }
  return true;
}

}  // namespace

void UTRAN2(int32_t phase, int32_t property, std::span<float> vector, float& result) {
  if (!demogate("UTRAN2", 1)) return;
  UserAddCom& u = USERADDCOM;
  if (phase != 2 || property != 2) {
    u.iustat = 99;
    u.iunew = 1;
    return;
  }
  ViscTable tab;
  if (!readtable(u.iuout, tab)) {
    result = 0.0f;
    return;
  }
  const double t = rankine(vector[1]) / 1.8;
  // The interval: the first whose upper end is at or above t, the end
  // intervals outside the table.
  int32_t k = 1;
  while (k < tab.n - 1 && tab.tk[k] < t) ++k;
  const double t0 = tab.tk[k - 1], t1 = tab.tk[k];
  double mu = 0.0;
  if (tab.m <= 1) {
    mu = tab.mu[k - 1] + (tab.mu[k] - tab.mu[k - 1]) * (t - t0) / (t1 - t0);
  } else {
    const double l0 = std::log(tab.mu[k - 1]), l1 = std::log(tab.mu[k]);
    mu = std::exp(l0 + (l1 - l0) * (1.0 / t - 1.0 / t0) / (1.0 / t1 - 1.0 / t0));
  }
  result = static_cast<float>(mu);
}

}  // namespace addons
