// Writes a new database from its description (dbdesc.h): the three
// database files, the support file and the message file, into one folder.
//
// The header records, the free-space maps and the empty master blocks are
// laid out by hand (groupfile.h, masterblock.h); every record, index, paged
// block, storage block and raw block is written through the data manager's
// own routines. The database reads as one the simulator left after a
// close: every record of the description is stored, its indexes exist
// (empty unless the description fills them), and the problem's "OLD" record
// names the settings blocks and the method-data directory.
#pragma once

#include <string>

#include "dbbuild/dbdesc.h"

namespace dbbuild {

struct BuildOptions {
  std::string uomdir;       // the unit tables (data/uom): the dictionary part of "DM2"
  std::string messagefile;  // copied into the folder as novrk.err
  std::string supportfile;  // copied into the folder as novrk.sp1; empty: written from uomdir
};

// Writes folder/NAME.nv1 to .nv3, folder/novrk.sp1 and folder/novrk.err
// (the folder is created when missing; files of those names are replaced)
// and returns folder/NAME, the database path the open takes (its files add
// ".nv1" to ".nv3"). Starts the data manager afresh and leaves nothing
// attached. Throws std::runtime_error when a file cannot be written or the
// description cannot be stored (a name given twice, too many values).
std::string write_database(const DbDesc& desc, const std::string& folder, const BuildOptions& options);

}  // namespace dbbuild
