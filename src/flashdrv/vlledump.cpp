// VLLEDUMP: the flash driver's two-liquid dump.
#include "flashdrv/vlledump.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "flashdrv/flstream.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/twoliq.h"
#include "platform/units.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"

namespace flashdrv {
namespace {

using Vec = std::vector<double>;

double ratio(double a, double b) { return b > 0.0 ? a / b : kVlleNoRatio; }

// One table line: the component number and its values.
std::string row(int32_t i, std::initializer_list<double> values) {
  char text[32];
  std::snprintf(text, sizeof text, "%5d", i);
  std::string line = text;
  for (double v : values) {
    std::snprintf(text, sizeof text, " %13.6E", v);
    line += text;
  }
  return line;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6E", v);
  return text;
}

std::string temperature(double t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f K %.3f C", t, t - 273.15);
  return text;
}

// The activity coefficients of the two liquids x1 and x2 by the set's
// liquid-liquid method at the stream's temperature and pressure, through
// its distribution route (the activity form for an activity method). The
// route keeps its work in the two-liquid record, which is put back.
void gammas(int32_t ncf, Vec x1, Vec x2, const Vec& y, Vec& g1, Vec& g2) {
  const auto n = static_cast<std::size_t>(ncf);
  const int32_t code = propmethods::methlist(propmethods::kPosKValue2);
  const int32_t mode = propmethods::ISACTMETH(code) || code == 120 ? 1 : 0;
  std::vector<int32_t> flags(n, 1);
  Vec kll(n, 0.0);
  g1.assign(n, 1.0);
  g2.assign(n, 1.0);
  const kvalfug::TwoLiqRec kept = kvalfug::TWOLIQREC;
  int32_t& pos = propmethods::METHODCODES.kvalue.actdatapos;
  const int32_t savedpos = pos;
  pos = 2;
  double z1 = 0.0, z2 = 0.0;
  int32_t status = 0;
  kvalfug::KCLLE(flags, mode, ncf, ncf, rv(2), rv(1), x1, x2, y, kll, g1, g2, z1, z2, 0, status);
  pos = savedpos;
  kvalfug::TWOLIQREC = kept;
}

// The feed, vapour and liquid mole fractions of the stream.
void molefracs(int32_t unit, int32_t ncf) {
  platform::write_record(unit, " MOLE FRACS ...   FEED          VAPOR         LIQUID");
  for (int32_t i = 1; i <= ncf; ++i)
    platform::write_record(unit, row(i, {cv(Comp::Z, i), cv(Comp::Y, i), cv(Comp::X, i)}));
}

}  // namespace

void VLLEDUMP(int32_t unit, int32_t ncf) {
  const auto out = [unit](const std::string& text) { platform::write_record(unit, text); };
  const kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const auto n = static_cast<std::size_t>(ncf);
  if (!(r.fracl1 >= 0.0) || r.x1.size() < n) {
    out(" VLLE DUMP ");
    out(" LIQUID PHASE DID NOT SPLIT ");
    out(" TEMP = " + temperature(rv(1)));
    molefracs(unit, ncf);
    return;
  }
  const Vec x1(r.x1.begin(), r.x1.begin() + ncf), x2(r.x2.begin(), r.x2.begin() + ncf);
  const Vec k1(r.k1.begin(), r.k1.begin() + ncf), k2(r.k2.begin(), r.k2.begin() + ncf);
  Vec y(n), g1, g2;
  for (int32_t i = 1; i <= ncf; ++i) y[static_cast<std::size_t>(i - 1)] = cv(Comp::Y, i);
  gammas(ncf, x1, x2, y, g1, g2);
  out("--- VLLE DUMP ---");
  out("FRAC L1 = " + number(r.fracl1) + " FRAC L2 = " + number(r.fracl2) + " TEMP = " + temperature(rv(1)));
  out(" COMP     X(L1)         X(L2)        GAMMA(L1)     GAMMA(L2)");
  for (std::size_t j = 0; j < n; ++j) out(row(static_cast<int32_t>(j + 1), {x1[j], x2[j], g1[j], g2[j]}));
  out("           VLE KVALUES                  DIST'N COEFFS");
  out(" COMP      L1            L2        ( GAMMA1/GAMMA2 )  XL2/XL1");
  for (std::size_t j = 0; j < n; ++j)
    out(row(static_cast<int32_t>(j + 1), {k1[j], k2[j], ratio(g1[j], g2[j]), ratio(x2[j], x1[j])}));
  out(" COMP  ( KVAL(L2)/KVAL(L1) ) = \"D\"  XL1/XL2");
  for (std::size_t j = 0; j < n; ++j) out(row(static_cast<int32_t>(j + 1), {ratio(k2[j], k1[j]), ratio(x1[j], x2[j])}));
  molefracs(unit, ncf);
  out(" END OF VLLE DUMP ");
}

}  // namespace flashdrv
