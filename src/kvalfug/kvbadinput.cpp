// Fatal reports of the kernels for input they cannot compute from.
#include "kvalfug/kvbadinput.h"

#include <cmath>
#include <string>

#include "datamgr/errreport.h"

namespace kvalfug {

void KVFATAL(std::string_view routine, std::string_view message) {
  datamgr::ERRREPORT("KV", routine, routine, message);
}

void KVNOTPOSITIVE(std::string_view routine, std::string_view what) {
  KVFATAL(routine, std::string(what).append(" IS NOT A POSITIVE NUMBER"));
}

// Single negative fractions pass as long as the total is positive. An empty composition sums to 0
// and ends the run.
void KVCHECKCOMP(std::string_view routine, std::span<const double> x) {
  double sum = 0.0;
  for (double v : x) {
    if (!std::isfinite(v)) KVFATAL(routine, "COMPOSITION HOLDS A VALUE THAT IS NOT A NUMBER");
    sum += v;
  }
  // Written as a negation so that a sum that is not a number would fail too.
  if (!(sum > 0.0)) KVFATAL(routine, "COMPOSITION SUMS TO ZERO OR LESS");
}

}  // namespace kvalfug
