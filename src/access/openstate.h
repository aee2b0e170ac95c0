// OPENSTATE: what the open of the access interface keeps for the rest of the
// session: the file names it composed (blank-padded), the units of the
// report and message files, and which files are attached, so that the close
// acts only on what an open left open.
#pragma once

#include <cstdint>
#include <string>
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

// The open after the checks. A conversion option above 0 also sets up
// converted output (DBUOMFACT, DBUOMCONV); the export passes 0. dbfiles:
// the stem of the database files attached when they are not dbpath's own
// (the private copy of a read-only session); every other name comes from
// dbpath. False when the simulation's output calculations are not
// complete: after one message line nothing of the open is kept (the
// database files as they were, no file open, the lock released).
bool PAOPENWORK(std::string_view dbpath, std::string_view workname, int32_t& iout, int32_t convopt,
                std::string_view dbfiles = {});
// Closes what the last open opened: the database, the support file, then
// the report and message files; a read-only session's copy is removed.
void PACLOSWORK();

// ---- The open's file names and the checks PAOPEN makes before it builds any state.

// prefix followed by a random number: a name no file is likely to have.
std::string uniquename(std::string_view prefix);

// A database file's name: the path without its surrounding blanks followed
// by ext (".nv1" ...). The open names the files it attaches the same way.
std::string dbfilename(std::string_view dbpath, std::string_view ext);
// The message file and the support file that a work name leads to (the
// attach adds the digit "1" to the support file's name).
void worknames(std::string_view workname, PathText& msgfile, PathText& supfile);
// Whether every database file can be read, and the message and support
// files exist and can be read, the support file whole (not empty, not cut
// short); one message line for each that fails.
bool opencheck(std::string_view dbpath, std::string_view workname);
// Whether the database files are what the open can read as far as their
// headers tell (the database group's header, of the product and version
// this library reads, every file as long as the header and the free-space
// map promise); one message line when not. The caller holds the database's
// lock: a journal that an interrupted update left beside the files is
// replayed first, so that the files are told as the open will read them; a
// journal that cannot be replayed leaves them untold, for the open to report.
bool dbwhole(std::string_view dbpath);
// The first database file that cannot be opened for writing, or their folder
// when no file can be created in it; empty when the database can be updated.
std::string dbunwritable(std::string_view dbpath);

// A read-only session reads a private copy of the database files (and of the
// journal an interrupted update left, which the open replays on the copy),
// made in a new folder under the system's temporary folder; nothing of the
// session reaches the original files. False, after one message line, when
// the copy cannot be made; folder and stem name the copy otherwise.
bool rocopymake(std::string_view dbpath, std::string& folder, std::string& stem);
// Removes the copy's folder and clears the name.
void rocopydrop(std::string& folder);
// The folder of the open read-only session's copy; empty for none. It lasts
// as long as the process (platform/lasting.h): a close from a client's
// static object's destructor or exit handler still finds it.
std::string& rocopyfolder();

}  // namespace accessif
