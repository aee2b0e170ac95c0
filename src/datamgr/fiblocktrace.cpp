// Call trace of the disk-block routines.
#include <cstdio>

#include "datamgr/diskblocks.h"
#include "datamgr/fileunits.h"

namespace datamgr {

bool fiblock_enter(std::string_view name, int32_t iopt, int32_t iblk, int32_t len1, int32_t len2) {
  const bool traced = fitrace_enter(FITABLES.trace.blocks, name);
  if (traced) {
    // Four numbers of at most 11 characters and 15 of fixed text make 59, so the line and its
    // terminator fit.
    char text[64];
    std::snprintf(text, sizeof text, "OPT %d KEY %d LEN %d %d", iopt, iblk, len1, len2);
    fitrace_detail(text);
  }
  return traced;
}

// Takes the flag fiblock_enter returned for the same call.
void fiblock_leave(bool traced, std::string_view name) { fitrace_leave(traced, FITABLES.trace.blocks, name); }

}  // namespace datamgr
