// OPENSTATE: what the open of the access interface keeps for the rest of the
// session: the file names it composed (blank-padded), the units of the
// report and message files, and which files are attached, so that the close
// acts only on what an open left open.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "datamgr/fitables.h"
#include "datamgr/fixedtext.h"
#include "platform/journal.h"
#include "platform/units.h"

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
// attach adds the digit "1" to the support file's name), each cut to its field.
void worknames(std::string_view workname, std::span<char> msgfile, std::span<char> supfile);
// The longest database path the open takes (without its surrounding
// blanks): its files' names (".nv1" added) fill a file name's 260
// characters, and its journal's name (".nv1-journal" added) is one that the
// system opens.
inline constexpr std::size_t kMaxDbPath =
    std::min(std::size_t{datamgr::kPathLength} - 4, platform::kMaxFileName - 4 - platform::kJournalSuffix.size());
// Whether the database path and the names of the work files are no longer
// than the open takes (the message file's and the support file's names, the
// latter with its digit, one that fits a file name's field and the system);
// one line for each that is too long. Nothing is looked at: a name cut to
// its field would name another file.
bool pathsfit(std::string_view dbpath, std::string_view workname);
// Whether every database file can be read, and the message and support
// files exist and can be read, the support file whole (not empty, not cut
// short); one message line for each that fails.
bool opencheck(std::string_view dbpath, std::string_view workname);
// Whether the database files are what the open can read as far as their
// journal and headers tell; one message line when not. A journal that an
// interrupted update left beside the files is replayed first (the caller
// holds the database's lock), so that the files are told as the open will
// read them; one that cannot put them back (made for another state of the
// files, torn, unreadable, a folder in its place) leaves files and journal
// as they are. Then the headers: the database group's, of the product and
// version this library reads, one that lets the database be written, its
// master block a block of the three files of a length a master block can
// have, every file as long as the header and the free-space map promise.
// copystem: the files of a read-only session's private copy, checked in
// place of the originals (which the lines name); empty for none.
bool dbwhole(std::string_view dbpath, std::string_view copystem);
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
