// What the demonstration routines share (the test-word gate, the Rankine
// and psia conversions, the report lines) and the placeholder routines.
#include "addons/ukhsdemo.h"

#include <cstdio>
#include <string>

#include "addons/uaddummy.h"
#include "addons/useraddcom.h"
#include "platform/units.h"
#include "simdb/convfactors.h"

namespace addons {

// Word 2599 sits at index 2598, and the band of 0.1 either side of 1234 spares an exact float
// comparison. A closed gate has already reported by the time it returns false, so callers just
// return.
bool demogate(std::string_view name, int32_t mode) {
  const float word = USERCOEF[2598];
  if (word >= 1233.9f && word <= 1234.1f) return true;
  if (mode == 1) {
    uaddummy(1, name);
  } else {
    // Every mode other than 1 lands here, not just the 3 that the K-value routines pass.
    unsupplied(name);
  }
  return false;
}

bool kvaluegate(std::string_view name, int32_t number) {
  const UserAdd50& c = USERADD50;
  // Tested ahead of demogate so that a request with flag -1 returns without any report, even when
  // the test word is absent.
  if (c.iuflag == -1) return false;
  if (!demogate(name, 3)) return false;
  if (c.iuflag == 0 || c.iuflag == 1) return true;
  userline(c.iuout, "");
  userline(c.iuout,
           " ** FATAL ERROR -USER THERMO U" + std::to_string(number) + " IS KVALUES-IUFLAG=" + kind5(c.iuflag));
  return false;
}

double rankine(double t5) {
  const simdb::OutputFactors& f = simdb::CONVFACTORS.out;
  // The offset is added before scaling: with offset 273.15 and factor 1.8, 25 becomes 298.15 * 1.8
  // = 536.67. Callers divide by 1.8 to get kelvin.
  return (t5 + f.tempoffset) * f.tempfactor;
}

double psia(double p5) {
  const simdb::OutputFactors& f = simdb::CONVFACTORS.out;
  return (p5 + f.presoffset) * f.presfactor;
}

void userline(int32_t unit, std::string_view text) { platform::write_record(unit, text); }

std::string kind5(int32_t kind) {
  // Sixteen bytes hold the longest int32_t, eleven characters with its sign, plus the terminator;
  // five is a minimum width, so longer numbers are not cut.
  char b[16];
  std::snprintf(b, sizeof b, "%5d", kind);
  return b;
}

void UKHS6() { unsupplied("UKHS6"); }
void UKHS7() { unsupplied("UKHS7"); }
void UKHS8() { unsupplied("UKHS8"); }
void UKHS9() { unsupplied("UKHS9"); }
void UKHS10() { unsupplied("UKHS10"); }
void UKHS11() { unsupplied("UKHS11"); }
void UKHS12() { unsupplied("UKHS12"); }
void UKHS13() { unsupplied("UKHS13"); }
void UKHS14() { unsupplied("UKHS14"); }
void UKHS15() { unsupplied("UKHS15"); }

void UTRAN3(int32_t, int32_t, std::span<float>, float&) { uaddummy(1, "UTRAN3"); }
void UTRAN4(int32_t, int32_t, std::span<float>, float&) { uaddummy(1, "UTRAN4"); }
void UTRAN5(int32_t, int32_t, std::span<float>, float&) { uaddummy(1, "UTRAN5"); }

}  // namespace addons
