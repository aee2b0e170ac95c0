// PACLOS: writes the database back and closes everything the last open
// opened; a read-only session's private copy goes with it. A close without
// an open, or a second close, finds nothing to do.
#include "access/accessids.h"
#include "access/exportguard.h"
#include "access/openstate.h"
#include "datamgr/fileunits.h"
#include "mevlon511.h"
#include "platform/units.h"
#include "simdb/dbopen.h"

namespace accessif {

void PACLOSWORK() {
  auto& s = OPENSTATE;
  if (s.dbattached) simdb::DBCLOSE(3);
  s.dbattached = false;
  if (s.supattached) simdb::SUPCLOSE(3);
  s.supattached = false;
  platform::set_report_unit(0);
  datamgr::FICLOS(s.rptunit, 3);
  datamgr::FICLOS(s.msgunit, 3);
  s.rptunit = s.msgunit = -1;
  rocopydrop(rocopyfolder());
  // The id tables named entities of the closed database.
  ACCESSIDS.ncomp = ACCESSIDS.nstrm = ACCESSIDS.nunit = 0;
  ACCESSIDS.built = false;
}

}  // namespace accessif

extern "C" void PACLOS(void) try {
  accessif::PACLOSWORK();
} catch (...) {
  accessif::exportfault("PACLOS");
}
