// Fatal reports of the property-method kernels for input they cannot compute from.
#include "propmethods/pmbadinput.h"

#include <cmath>
#include <string>

#include "datamgr/errreport.h"

namespace propmethods {

void PMFATAL(std::string_view routine, std::string_view message) {
  datamgr::ERRREPORT("PM", routine, routine, message);
}

void PMCHECKPOS(std::string_view routine, std::string_view what, double value) {
  if (std::isfinite(value) && value > 0.0) return;
  PMFATAL(routine, std::string(what).append(" IS NOT A POSITIVE NUMBER"));
}

void PMCHECKFINITE(std::string_view routine, std::string_view what, std::span<const double> v) {
  for (double d : v) {
    if (!std::isfinite(d)) PMFATAL(routine, std::string(what).append(" HOLDS A VALUE THAT IS NOT A NUMBER"));
  }
}

void PMCHECKCOMP(std::string_view routine, std::span<const double> x) {
  double sum = 0.0;
  for (double v : x) {
    if (!std::isfinite(v) || v < 0.0) PMFATAL(routine, "COMPOSITION HOLDS A NEGATIVE VALUE OR NOT A NUMBER");
    sum += v;
  }
  if (!(sum > 0.0)) PMFATAL(routine, "COMPOSITION SUMS TO ZERO OR LESS");
}

}  // namespace propmethods
