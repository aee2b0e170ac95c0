// What the demonstration routines share (the test-word gate, the Rankine
// and psia conversions, the report lines) and the placeholder routines.
#include "addons/ukhsdemo.h"

#include <cstdio>

#include "addons/uaddummy.h"
#include "addons/useraddcom.h"
#include "platform/units.h"
#include "simdb/convfactors.h"

namespace addons {

bool demogate(std::string_view name, int32_t mode) {
  const float word = USERCOEF[2598];
  if (word >= 1233.9f && word <= 1234.1f) return true;
  uaddummy(mode, name);
  return false;
}

double rankine(double t5) {
  const simdb::OutputFactors& f = simdb::CONVFACTORS.out;
  return (t5 + f.tempoffset) * f.tempfactor;
}

double psia(double p5) {
  const simdb::OutputFactors& f = simdb::CONVFACTORS.out;
  return (p5 + f.presoffset) * f.presfactor;
}

void userline(int32_t unit, std::string_view text) { platform::write_record(unit, text); }

std::string kind5(int32_t kind) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", kind);
  return b;
}

void UKHS6() { uaddummy(3, "UKHS6"); }
void UKHS7() { uaddummy(3, "UKHS7"); }
void UKHS8() { uaddummy(3, "UKHS8"); }
void UKHS9() { uaddummy(3, "UKHS9"); }
void UKHS10() { uaddummy(3, "UKHS10"); }
void UKHS11() { uaddummy(3, "UKHS11"); }
void UKHS12() { uaddummy(3, "UKHS12"); }
void UKHS13() { uaddummy(3, "UKHS13"); }
void UKHS14() { uaddummy(3, "UKHS14"); }
void UKHS15() { uaddummy(3, "UKHS15"); }

void UTRAN3(int32_t, int32_t, std::span<float>, float&) { uaddummy(1, "UTRAN3"); }
void UTRAN4(int32_t, int32_t, std::span<float>, float&) { uaddummy(1, "UTRAN4"); }
void UTRAN5(int32_t, int32_t, std::span<float>, float&) { uaddummy(1, "UTRAN5"); }

}  // namespace addons
