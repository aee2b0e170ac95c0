// Trace records of WPROP on an output unit: the two records of the
// fundamental-equation enthalpy and the one record of every call.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/units.h"
#include "propmethods/wpropsteps.h"

namespace propmethods {

namespace {

// A value in a field of 13 in exponent form with six significant digits,
// the mantissa below 1 ("0.123456E+03").
std::string expfield(double v) {
  char text[40];
  if (!std::isfinite(v)) {
    std::snprintf(text, sizeof text, "%13s", std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity");
    return text;
  }
  char mant[32];
  std::snprintf(mant, sizeof mant, "%.5E", v);  // "-1.23456E+02"
  const std::string m(mant);
  const bool negative = m[0] == '-';
  const std::size_t at = m.find('E');
  std::string digits = m.substr(negative ? 1 : 0, at - (negative ? 1 : 0));
  digits.erase(1, 1);  // drop the point
  int exponent = std::atoi(m.c_str() + at + 1) + (v == 0.0 ? 0 : 1);
  std::snprintf(text, sizeof text, "%s0.%sE%c%02d", negative ? "-" : "", digits.c_str(), exponent < 0 ? '-' : '+',
                std::abs(exponent));
  const std::string field(text);
  return std::string(field.size() < 13 ? 13 - field.size() : 0, ' ') + field;
}

}  // namespace

void wproptrace1240(int32_t unit, double tw, double h, double h1, double dh) {
  platform::write_record(unit, "(1240)     TDEGK,         H2OMW,         WATERP,");
  platform::write_record(unit, "           H1,         DWPDTG");
  platform::write_record(unit, expfield(tw) + expfield(kWpMolarMass) + expfield(h) + expfield(h1) + expfield(dh));
}

void wproptrace1250(int32_t unit, double waterp, double dwpdt) {
  platform::write_record(unit, "(1250)      TFAC,         WTFAC,         HSFAC,");
  platform::write_record(unit, "        WATERP,         DWPDT");
  platform::write_record(unit, expfield(kWpRankinePerK) + expfield(2.2046218) + expfield(0.94781339) +
                                   expfield(waterp) + expfield(dwpdt));
}

void wproptracecall(int32_t unit, int32_t iprop, double t, double p, double waterp, double dwpdt) {
  char head[64];
  std::snprintf(head, sizeof head, "WPROP-IPROP=%2d T=%8.3f P=%9.3f", iprop, t, p);
  platform::write_record(unit, std::string(head) + " WATERP=" + expfield(waterp) + " DWPDT=" + expfield(dwpdt));
}

}  // namespace propmethods
