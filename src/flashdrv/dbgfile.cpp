// The debug text file of the flash and property exports on unit 90.
#include "flashdrv/dbgfile.h"

#include <cstdio>
#include <string>

#include "datamgr/fitables.h"
#include "platform/units.h"

namespace flashdrv {
namespace {

bool open = false;

}  // namespace

std::string dbgnumber(double v) {
  char b[32];
  std::snprintf(b, sizeof b, " %15.8g", v);
  return b;
}

namespace {

void put(const std::string& line) {
  if (open) platform::write_record(kDebugUnit, line);
}

}  // namespace

int32_t dbgopen(std::string_view name) {
  dbgclose();
  if (datamgr::FITABLES.unitmap.at(kDebugUnit) == datamgr::kUnitInUse || platform::unit_open(kDebugUnit))
    return platform::kIoBadRequest;
  const int st =
      platform::open_sequential(kDebugUnit, name, platform::FileStatus::Unknown, platform::FileForm::Formatted, false);
  open = st == 0;
  return st;
}

bool dbgon() { return open; }

// The writers build nothing while the file is closed: the exports call
// them on every call, with or without debugging.
void dbgline(std::string_view label, std::initializer_list<double> values) {
  if (!open) return;
  std::string line = " " + std::string(label);
  for (double v : values) line += dbgnumber(v);
  put(line);
}

void dbgtext(std::string_view label, std::string_view text) {
  if (open) put(" " + std::string(label) + std::string(text));
}

void dbgint(std::string_view label, int32_t value) {
  if (open) put(" " + std::string(label) + " " + std::to_string(value));
}

void dbgerror(int32_t status) { dbgint(" ***Error exit with code: ", status); }

void dbgclose() {
  if (open) platform::close_unit(kDebugUnit, true);
  open = false;
}

}  // namespace flashdrv
