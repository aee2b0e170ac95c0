// Sequential files of the library (the report file and the message file):
// opened on a unit of the unit map and closed again.
#include <cstdio>
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/fileunits.h"
#include "datamgr/usercall.h"
#include "platform/units.h"

namespace datamgr {

namespace {

constexpr int32_t kKeep = 3;  // close mode that keeps the file

struct SequentialOpen {
  platform::FileStatus status;
  platform::FileForm form;
  bool read_only;
};

// The open of a mode by its last digit; 11 and 12 open for reading only.
// Answers false for a mode that opens nothing.
bool open_for_mode(int32_t mode, SequentialOpen& how) {
  using platform::FileForm;
  using platform::FileStatus;
  const bool reading = mode == 11 || mode == 12;
  switch (mode % 10) {
    case 1: how = {FileStatus::Old, FileForm::Formatted, reading}; return true;
    case 2: how = {FileStatus::Old, FileForm::Unformatted, reading}; return true;
    case 3: how = {FileStatus::Unknown, FileForm::Formatted, false}; return true;
    case 4: how = {FileStatus::Unknown, FileForm::Unformatted, false}; return true;
    case 5: how = {FileStatus::Unknown, FileForm::Formatted, false}; return true;
    default: return false;
  }
}

std::string unit_detail(int32_t unit, int32_t mode, std::string_view name) {
  char head[32];
  std::snprintf(head, sizeof head, "UNIT %d MODE %d ", unit, mode);
  return std::string(head).append(name);
}

}  // namespace

void FIOPEN(int32_t& unit, int32_t mode, std::string_view name, std::string_view) {
  USERCALLNAME.FI = "FIOPEN";
  // A unit of the data manager's own is taken to be open already.
  if (unit >= 1 && unit <= kMaxUnits && FITABLES.unitmap.at(unit) == kUnitInUse) return;
  const FText<kPathLength> file(name);
  claim_unit(unit);
  SequentialOpen how{};
  if (!open_for_mode(mode, how)) return;

  const bool traced = fitrace_enter(FITABLES.trace.units, "FIOPEN");
  if (traced) fitrace_detail(unit_detail(unit, mode, file));
  const int status = platform::open_sequential(unit, file.sv(), how.status, how.form, how.read_only);
  if (status == platform::kIoNoFile) FIERR(19, "FIOPEN", file);
  if (status != 0) FIERR(21, "FIOPEN", file, {status, unit, 0});
  fitrace_leave(traced, FITABLES.trace.units, "FIOPEN");
}

void FICLOS(int32_t unit, int32_t mode) {
  USERCALLNAME.FI = "FICLOS";
  if (unit < 1) return;
  const bool traced = fitrace_enter(FITABLES.trace.units, "FICLOS");
  if (traced) fitrace_detail(unit_detail(unit, mode, ""));
  const int status = platform::close_unit(unit, mode == kKeep);
  if (status != 0) {
    ERRVALUE("UNT NUM ", unit);
    ERRVALUE("ERR COD ", status);
    ERRREPORT("FI", "FICLOS", USERCALLNAME.FI, "FORTRAN ERROR CLOSING FILE");
  }
  FIFRE2(1, unit, "1");
  fitrace_leave(traced, FITABLES.trace.units, "FICLOS");
}

}  // namespace datamgr
