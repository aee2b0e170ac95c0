// Fatal reports of the property-method kernels and dispatchers for input they cannot compute from.
#include "propmethods/pmbadinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/messages.h"

namespace propmethods {

// Takes no care of a return from ERRREPORT: the header declares this function noreturn, and the
// checks below carry no return after calling it.
void PMFATAL(std::string_view routine, std::string_view message) {
  datamgr::ERRREPORT("PM", routine, routine, message);
}

void PMCHECKPOS(std::string_view routine, std::string_view what, double value) {
  if (std::isfinite(value) && value > 0.0) return;
  PMFATAL(routine, std::string(what).append(" IS NOT A POSITIVE NUMBER"));
}

// An empty vector passes, since the loop has nothing to test.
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
  // The sum need not be 1: 0.2 and 0.3 pass, while an empty composition leaves 0 and ends the run.
  if (!(sum > 0.0)) PMFATAL(routine, "COMPOSITION SUMS TO ZERO OR LESS");
}

std::string pmmsgnumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6G", v);
  return text;
}

void PMSTATECHECK(std::string_view routine, double t, double p, int32_t nc, std::span<const double> all) {
  // Clamps nc to the range 0 to all.size(), so nc = 5 with three amounts tests three, and a
  // negative nc tests none and counts as finite.
  const auto x = all.first(std::min(all.size(), static_cast<std::size_t>(std::max(nc, 0))));
  const bool finite = std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
  if (finite && std::isfinite(t) && t > 0.0 && std::isfinite(p) && p > 0.0) return;
  // The four text cells must be filled before MSGABORT, which is given only the message number and
  // the routine.
  datamgr::msgtext(1) = routine;
  datamgr::msgtext(2) = pmmsgnumber(t);
  datamgr::msgtext(3) = pmmsgnumber(p);
  datamgr::msgtext(4) = finite ? "FINITE" : "NOT ALL FINITE";
  datamgr::MSGABORT(1990020012, routine);
}

}  // namespace propmethods
