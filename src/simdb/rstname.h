// Restart files of method sets: a method package that keeps data of its own
// for a method set saves it in the set's restart file beside the database
// when the set is left (RSTWRITE) and reads it back when the set is entered
// (RSTREAD); the package's messages are relayed as numbered messages.
#pragma once

#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"

namespace simdb {

inline constexpr int kRestartName = 200;

// The restart-file name of method set `set` for the database whose full
// name is dbfull: its directory (200 characters at most), the first 8
// characters of its name and the extension "s" followed by the set number,
// in two digits below 100 (a leading "0" below 10) and in all its digits
// from 100 on, so that every set has a file of its own.
datamgr::FText<kRestartName> RSTNAME(std::string_view dbfull, int32_t set);

// Hand the restart-file name of the set of the open database to the
// package's restart entry with the operation "WRITE " or "READ  ", then
// relay the package's waiting messages.
void RSTWRITE(int32_t set);
void RSTREAD(int32_t set);

}  // namespace simdb
