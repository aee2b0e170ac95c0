// The "option not available" answer of the activity models.
#include "kvalfug/actoption.h"

#include <string>

#include "datamgr/stdunits.h"
#include "platform/units.h"

namespace kvalfug {

bool ACTOPTREFUSE(ActModel& m, std::string_view label) {
  if (ktderv_d(m.ktderv) != 1) return false;
  m.status = 100;
  std::string line = " ";
  line.append(label).append(" : KTDERV = ").append(std::to_string(ktderv_t(m.ktderv)));
  line.append(" OPTION NOT AVAILABLE");
  platform::write_record(datamgr::STDUNITS.output, line);
  return true;
}

}  // namespace kvalfug
