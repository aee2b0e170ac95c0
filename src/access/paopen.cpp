// PAOPEN: the checks made before any state is built (no database open yet,
// names that fit, the database files and the work files found and
// readable, the database writable or read from a private copy, a journal
// left beside it replayed, its headers whole) and the open worker, which starts
// the data manager, names and opens the work files, opens the database,
// restores its records, sets up the thermodynamics' work areas and checks
// that the simulation's output calculations are complete.
#include <string>

#include "access/exportargs.h"
#include "access/exportguard.h"
#include "access/msgsink.h"
#include "access/openstate.h"
#include "access/rptwrite.h"
#include "datamgr/coremem.h"
#include "datamgr/dmstartup.h"
#include "datamgr/filenames.h"
#include "datamgr/fileunits.h"
#include "datamgr/messages.h"
#include "datamgr/sysident.h"
#include "datamgr/textutil.h"
#include "mevlon511.h"
#include "platform/fdio.h"
#include "platform/filelock.h"
#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/flashwork.h"
#include "simdb/gvalues.h"
#include "simdb/postopen.h"
#include "simdb/solstat.h"

namespace accessif {

namespace {

constexpr std::string_view kZippedRemedy = "UNZIP IT, OR SAVE THE DATABASE AS A .nv1 FILE";
constexpr std::string_view kReadOnlyNote = "IT CANNOT BE WRITTEN; NOTHING OF THIS SESSION IS WRITTEN BACK";
constexpr std::string_view kDamagedRemedy =
    "A RECORD FAILED ITS CHECKS AS IT WAS READ (THE ABORT REPORT BEFORE THIS LINE SAYS WHICH); THE FILES ARE AS "
    "THEY WERE: COPY THE DATABASE AGAIN";
constexpr std::string_view kIncompleteRemedy =
    "REOPEN IT IN VISTRAM, SELECT OUTPUT->PERFORM OUTPUT CALCULATIONS AND SAVE IT AS A .nv1 FILE";

// The five double-precision flash work areas (size words 9 and 11 to 14, as
// the settings left them) and the integer area (size word 10, the size the
// problem's "OLD" record gives), taken without fill.
void flashareas() {
  auto& w = simdb::FLASHWORK;
  for (const int k : {9, 11, 12, 13, 14}) {
    const auto i = static_cast<std::size_t>(k - 1);
    w.handle[i] = datamgr::ICMGTR(w.size[i], 0);
  }
  const auto i = static_cast<std::size_t>(simdb::kFwThInt - 1);
  w.size[i] = simdb::oldproblem(simdb::kOldIntFlashSize);
  w.handle[i] = datamgr::ICMGTI(w.size[i], 0);
}

// Leaves an open that cannot go on as if it had not been made, with the
// line that says why: the database's unfinished update is undone, every file
// the open opened is closed (the report file keeps its headings), the lock
// released and the state of the open forgotten.
void openabandon(std::string_view dbpath, std::string_view what, std::string_view remedy) {
  platform::set_report_unit(0);
  platform::close_all_units();
  platform::unlock_file();
  simdb::DBRESET();
  OPENSTATE = OpenState{};
  // As the other refusals of the open, the line goes to standard error.
  MSGOPEN(what, dbfilename(dbpath, ".nv1"), remedy);
}

}  // namespace

bool PAOPENWORK(std::string_view dbpath, std::string_view workname, int32_t& iout, int32_t convopt,
                std::string_view dbfiles) {
  using simdb::fileunit;
  datamgr::DMSTARTUP();
  datamgr::SETIDENT("NOVRAK", "R", "5.11", " ");
  simdb::DBRESET();

  auto& s = OPENSTATE;
  s = OpenState{};
  s.workdir = "\\NKCALC\\";
  int32_t error = 0;  // a path the checks refuse is still tried as it stands
  datamgr::PATHSPLIT(dbpath, s.dbdir.sp(), s.dbname.sp(), s.dbext.sp(), error);
  datamgr::FIDFLT(s.dbdir, s.dbname, s.dbext);
  worknames(workname, s.msgfile.sp(), s.supfile.sp());
  // The report file and the database files are named from the one path the
  // existence checks found (the split would take a dot in the database's
  // own name for its extension: "GAS.A" and "GAS.B" would share "GAS.pds").
  s.rptfile = dbfilename(dbpath, ".pds");

  RPTOPEN(fileunit(simdb::kFuReport), s.rptfile);
  s.rptunit = fileunit(simdb::kFuReport);
  platform::set_report_unit(s.rptunit);
  datamgr::FIOPEN(fileunit(simdb::kFuMessages), 11, s.msgfile, "ERROR");
  s.msgunit = fileunit(simdb::kFuMessages);
  datamgr::MSGCONTROL("FILE", s.msgunit);
  simdb::SUPOPEN(fileunit(simdb::kFuSupport), s.supfile, 0, 10);
  s.supattached = true;

  iout = s.rptunit;
  for (const int k : {simdb::kFuReportCopy1, simdb::kFuReportCopy2, simdb::kFuReportCopy3}) fileunit(k) = iout;
  datamgr::TRACEUNITSET(iout);
  datamgr::RPTHEADINGS(iout, -1, -1, -1);
  const auto& id = datamgr::SYSIDENT;
  datamgr::VERSIONLINE(id.product, id.mark, id.version, id.text4, id.platform);

  // The database's full name: the path followed by ".nv", to which the
  // attach adds the file digit.
  s.dbfull = dbfiles.empty() ? dbfilename(dbpath, ".nv") : std::string(dbfiles) + ".nv";
  simdb::DBOPEN(fileunit(simdb::kFuDatabase), s.dbfull, 0, simdb::kDbUpdate);
  s.dbattached = true;
  simdb::DBBASECASE();
  simdb::DBSETTINGS();
  flashareas();
  simdb::DBMETHINIT();
  int32_t realtotal = 0, inttotal = 0;
  simdb::PARTTN(realtotal, inttotal, 2);
  simdb::DBTBLUPGRADE(1, simdb::oldproblem(simdb::kOldXpLength), simdb::oldproblem(simdb::kOldXpKey));
  if (convopt > 0) {
    simdb::DBUOMFACT();
    simdb::DBUOMCONV();
    RPTHEADSET();
  }
  simdb::UNSOLSET();
  int32_t complete = 0;
  simdb::SOLSTAT("COMPLETE", 0, complete);
  simdb::outputstatus() %= 10;
  if (complete != 1) {
    openabandon(dbpath, "OUTPUT CALCULATIONS ARE NOT COMPLETE", kIncompleteRemedy);
    return false;
  }
  simdb::DBUNITPASS();
  return true;
}

}  // namespace accessif

extern "C" void PAOPEN(const char* dbpath, int dbpath_len, const char* workname, int workname_len, int* iout,
                       int* ierr) try {
  using namespace accessif;
  if (ierr == nullptr) return;
  std::string_view path, work;
  if (iout == nullptr || !filenamearg(dbpath, dbpath_len, path) || !filenamearg(workname, workname_len, work)) {
    *ierr = 1;
    return;
  }
  // A user's mistake gets the error flag and a line naming the file and
  // the reason, before any state is built; the database of an earlier
  // open, with its pending write-back, is never dropped.
  *ierr = 1;
  if (OPENSTATE.dbattached) {
    std::string open;
    for (const PathText* part : {&OPENSTATE.dbdir, &OPENSTATE.dbname, &OPENSTATE.dbext}) {
      open.append(part->sv().substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(part->sv()))));
    }
    MSGOPEN("A DATABASE IS ALREADY OPEN", open, "CLOSE IT (PACLOS) BEFORE OPENING ANOTHER");
    return;
  }
  if (!pathsfit(path, work)) return;
  bool found = true;
  for (const std::string_view ext : {".nv1", ".nv2", ".nv3"}) {
    const std::string name = dbfilename(path, ext);
    if (!platform::file_exists(name)) {
      MSGNOFILE(name);
      found = false;
    }
  }
  if (!found) {
    const std::string zipped = dbfilename(path, ".nvz");
    if (platform::file_exists(zipped)) MSGOPEN("A .nvz FILE WAS FOUND FOR THE DATABASE", zipped, kZippedRemedy);
    return;
  }
  if (!opencheck(path, work)) return;
  // A database that another process has open is refused before anything
  // is touched: its session may be in the middle of its close. So is one
  // whose lock cannot be taken at all (a file system without locks): a
  // session unlocked could overwrite another's.
  const std::string first = dbfilename(path, ".nv1");
  if (const int status = platform::lock_file(first); status == platform::kIoLocked) {
    MSGINUSE(first);
    return;
  } else if (status != 0) {
    MSGOPEN("DATABASE CANNOT BE LOCKED", first,
            "NOT OPENED (" + platform::error_text(status) + "); COPY IT TO A FOLDER WHOSE FILE SYSTEM TAKES LOCKS");
    return;
  }
  // Files that can be read but not written: the session reads a private
  // copy, and nothing of it is written back.
  const std::string unwritable = dbunwritable(path);
  std::string copyfolder, copystem;
  if (!unwritable.empty() && !rocopymake(path, copyfolder, copystem)) {
    platform::unlock_file();
    return;
  }
  // A journal beside the files that cannot put them back, a database the
  // open could not read or one of another version is refused here, told
  // by its journal and its headers; the files the session reads are
  // checked (the copy of a read-only session), its original files named.
  if (!dbwhole(path, copystem)) {
    platform::unlock_file();
    rocopydrop(copyfolder);
    return;
  }
  int32_t unit = *iout;
  // Damage that the headers do not show is found as the records are read:
  // its stop refuses the open (after the abort report), the files as they were.
  bool opened = false;
  if (!unwindstop([&] { opened = PAOPENWORK(path, work, unit, 0, copystem); })) {
    openabandon(path, "DATABASE IS DAMAGED", kDamagedRemedy);
  }
  if (!opened) {
    rocopydrop(copyfolder);
    return;
  }
  *ierr = 0;
  *iout = unit;
  rocopyfolder() = copyfolder;
  if (!unwritable.empty()) MSGOPEN("DATABASE OPENED READ-ONLY", unwritable, kReadOnlyNote);
} catch (...) {
  accessif::exportfault("PAOPEN");
}
