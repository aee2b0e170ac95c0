// DBUOMFACT: the output conversion words of CONVFACTORS, for an open that
// asks for converted output.
#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "simdb/convfactors.h"
#include "simdb/postopen.h"
#include "simdb/runswitches.h"
#include "simdb/workhead.h"

namespace simdb {

namespace {

constexpr int32_t kOutputSet = 5;

// The factor of the conversion of a class between two sets or unit codes
// (1 when there is none, never 0).
double factor(int32_t cls, int32_t from, int32_t to) {
  double f = 1.0, offset = 0.0;
  accessif::UOMFACTOR(cls, from, to, f, offset);
  return f;
}

// The factor of a class from set 1 to the output set.
double out(int32_t cls) { return factor(cls, 1, kOutputSet); }

int32_t runset(int word) { return accessif::uomctl(word); }

// The pair (offset, factor) that takes a value of the output set into the
// run's set of a class: (x + offset) x factor, the inverse of the class's
// conversion from that set to the output set.
void inversepair(int32_t cls, int32_t set, float& offset, float& f) {
  double to5 = 1.0, off5 = 0.0;
  accessif::UOMFACTOR(cls, set, kOutputSet, to5, off5);
  offset = static_cast<float>(-off5);
  f = static_cast<float>(1.0 / to5);
}

}  // namespace

void DBUOMFACT() {
  OutputFactors& c = CONVFACTORS.out;
  inversepair(1, runset(accessif::kUomTempSet), c.tempoffset, c.tempfactor);
  // The pressure pair is the inverse too, as for temperatures, so that
  // (p + offset) x factor is the pressure in the run's set.
  inversepair(4, runset(accessif::kUomPresSet), c.presoffset, c.presfactor);
  c.time = static_cast<float>(1.0 / out(8));
  c.area = static_cast<float>(out(12) * 10.76392);
  c.mass = static_cast<float>(out(7) * 2.2046226);
  c.volume = static_cast<float>(out(16) * 35.314667);
  c.fluidvolume = static_cast<float>(out(17) * 35.314667);
  c.duty = static_cast<float>(c.time * 0.94781715 / out(26) / 1.0e6);
  c.viscosity = static_cast<float>(out(40) * 1000.0);
  c.tension = static_cast<float>(1000.0 / out(42));
  c.conductivity = static_cast<float>(out(35) * 0.5777909);
  c.volpermass = static_cast<float>(out(17) * WORKHEAD.stdmolvol / out(7) / 1.0e6);
  c.density = static_cast<float>(factor(21, runset(accessif::kUomGravitySet), 1) * out(19));
  double enthalpy = factor(26, kOutputSet, runset(accessif::kUomResultSet)) * 0.001;
  if (PROBOPTIONS.petroleum == 1) enthalpy /= 1.3406701;
  c.enthalpy = static_cast<float>(enthalpy);
  c.ln10 = 2.3026f;
  c.ft3perm3 = 35.314667f;
  c.rankine0f = 459.67f;
  c.kelvin0c = 273.15f;
  c.rperk = 1.8f;
  c.psiaperatm = 14.6959f;
  c.gasconst = 1.9872f;
}

}  // namespace simdb
