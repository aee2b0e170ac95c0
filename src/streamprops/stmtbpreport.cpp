// The report tables of STMTBP: column texts and headings.
#include "streamprops/stmtbpreport.h"

#include <cmath>
#include <cstdio>

#include "platform/units.h"

namespace streamprops {

namespace {

// The format must take exactly one double. Text beyond 47 characters is cut off by snprintf, not
// written past the buffer.
std::string fmt(const char* f, double v) {
  char b[48];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

}  // namespace

// The field is 6 characters up to 999 and widens for larger numbers.
std::string tbpnum(int32_t n) {
  char b[24];
  std::snprintf(b, sizeof b, "  %3d ", n);
  return b;
}

std::string tbpfrac(double v, bool fixed) {
  // Exponent form keeps small fractions readable: 0.0004 prints as 4.00000E-04, while an exact 0
  // stays 0.000000.
  return !fixed && std::fabs(v) < 0.001 && v != 0.0 ? fmt("%13.5E", v) : fmt("%13.6f", v);
}

std::string tbpval(double v) { return fmt("%13.5f", v); }

void tbpcompheading(int32_t unit, bool water) {
  platform::write_record(unit, "");
  platform::write_record(unit, "  SEQU  COMP     MID VOLUME   END VOLUME      BOILING                   MOLECULAR");
  platform::write_record(unit, "  NO    NO       FRACTION     FRACTION        POINT K       DENSITY       WEIGHT");
  platform::write_record(unit, "  ----  ----  ------------ ------------ ------------ ------------ ------------");
  // The free-water entry of z is already 0 here, so the rows that follow contain no water amount.
  if (water)
    platform::write_record(unit, tbpnum(1) + tbpnum(1) + "     ***  WATER IS DECANTED       -" +
                                     "NOT INCLUDED IN ASSAYS  ***");
}

void tbpavgheading(int32_t unit) {
  platform::write_record(unit, "");
  platform::write_record(unit, "  SEQU  COMP     END VOLUME     WEIGHTED");
  platform::write_record(unit, "  NO    NO       FRACTION          NBP");
  platform::write_record(unit, "  ----  ----  ------------ ------------");
}

// Knot rows below this heading start with two number fields; curve points start with 12 blanks of
// the same width instead.
void tbpinterpheading(int32_t unit) {
  platform::write_record(unit, "");
  platform::write_record(unit, "  SEQU  COMP     MID VOLUME      BOILING");
  platform::write_record(unit, "  NO    NO       FRACTION        POINT K");
  platform::write_record(unit, "  ----  ----  ------------ ------------");
}

// sum is fraction times kelvin, so 3.3 over the first 0.01 goes with an average of 330.
void tbpavgtotal(int32_t unit, double sum, double avg) {
  platform::write_record(unit, std::string(16, ' ') + "TOTAL  " + fmt("%11.5f", sum));
  platform::write_record(unit, std::string(16, ' ') + "AVERAGE" + fmt("%11.5f", avg));
}

}  // namespace streamprops
