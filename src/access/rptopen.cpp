// RPTOPEN: the report file of an open, created empty; one that cannot be
// written leaves the open without a report instead of ending it.
#include <cstdio>
#include <cstring>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/fileunits.h"
#include "datamgr/textutil.h"
#include "platform/units.h"

namespace accessif {

namespace {

constexpr int32_t kWriteFormatted = 5;  // file-unit mode: a formatted file written

}  // namespace

void RPTOPEN(int32_t& unit, std::string_view name) {
  const std::string_view file = name.substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(name)));
  int error = 0;
  if (!platform::create_empty(file, error)) {
    std::fprintf(stderr, " REPORT FILE CANNOT BE WRITTEN: %.*s (%s); THE DATABASE IS OPENED WITHOUT IT\n",
                 static_cast<int>(file.size()), file.data(), std::strerror(error));
    unit = -1;
    return;
  }
  datamgr::FIOPEN(unit, kWriteFormatted, name, "OUTPUT");
}

}  // namespace accessif
