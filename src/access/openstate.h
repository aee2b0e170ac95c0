// OPENSTATE: what the open of the access interface keeps for the rest of the
// session: the file names it composed (blank-padded), the units of the
// report and message files, and which files are attached, so that the close
// acts only on what an open left open.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fitables.h"
#include "datamgr/fixedtext.h"

namespace accessif {

using PathText = datamgr::FText<datamgr::kPathLength>;

struct OpenState {
  PathText workdir;                  // always "\NKCALC\"
  PathText dbdir, dbname, dbext;     // the database path's parts
  PathText dbfull;                   // the database's full name, ending in ".nv"
  PathText msgfile, supfile, rptfile;
  int32_t rptunit = -1;              // the OUTPUT unit, -1 when none
  int32_t msgunit = -1;              // the ERROR unit
  bool supattached = false;          // SUPOPEN done, SUPCLOSE not yet
  bool dbattached = false;           // DBOPEN done, DBCLOSE not yet
};
inline OpenState OPENSTATE{};

// The open after the existence checks. A conversion option above 0 also
// sets up converted output (DBUOMFACT, DBUOMCONV); the export passes 0.
void PAOPENWORK(std::string_view dbpath, std::string_view workname, int32_t& iout, int32_t convopt);
// Closes what the last open opened: the database, the support file, then
// the report and message files.
void PACLOSWORK();

}  // namespace accessif
