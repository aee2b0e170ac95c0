// The file-unit facility: external unit numbers, sequential files for the
// rest of the library, and the record transfers of attached direct-access
// files. Every failure is fatal and ends in the error reporter with facility
// "FI".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "datamgr/fitables.h"

namespace datamgr {

// Sets up FITABLES: all units free but 1..6 reserved, default extension
// ".inp", no attached files or groups, empty buffers and cache.
void FIINIT();

// Finds the lowest run of count (1..9) free units, marks them with the first
// character of owner and returns the first in first.
void FIGETU(int32_t count, int32_t& first, std::string_view owner);
// Frees count units from first (those marked with owner's character; owner
// "1" skips units marked otherwise) and sets first to -1.
void FIFRE2(int32_t count, int32_t& first, std::string_view owner);
// Reserves the units first..last.
void FIRES2(int32_t first, int32_t last);
// Provides a unit for the facility's own open: a negative unit is replaced by
// a free one marked "1"; a free unit given explicitly is marked "1" so that
// it is not handed out twice (a reserved unit stays reserved).
void claim_unit(int32_t& unit);

// Opens a sequential file on unit (a free unit is taken when unit is
// negative): mode 11 reads a formatted file, 5 writes one (see fiopen.cpp).
// purpose is not consulted.
void FIOPEN(int32_t& unit, int32_t mode, std::string_view name, std::string_view purpose);
// Closes a unit opened by FIOPEN, keeping its file for mode 3, and frees it.
void FICLOS(int32_t unit, int32_t mode);

// Opens the file of a file slot as a direct-access file.
void FIUO(int32_t slot);
// Closes the file of a file slot, keeping it for mode 3, and frees its unit.
void FIUC(int32_t slot, int32_t mode);

// Record transfers: one record (key mod 1,000,000) of the file of a file
// slot, moving exactly length words or characters from the start of the
// record; the file is opened on first use. FIUAN and FIUAC write records the
// allocator has just handed out and behave as FIUWN and FIUWC.
void FIURN(int32_t slot, int32_t key, std::span<int32_t> buffer, int32_t length);
void FIUWN(int32_t slot, int32_t key, std::span<const int32_t> buffer, int32_t length);
void FIUAN(int32_t slot, int32_t key, std::span<const int32_t> buffer, int32_t length);
void FIURC(int32_t slot, int32_t key, std::span<char> buffer, int32_t length);
void FIUWC(int32_t slot, int32_t key, std::string_view buffer, int32_t length);
void FIUAC(int32_t slot, int32_t key, std::string_view buffer, int32_t length);

// Reports a failure of the facility by its code: the code's message (with the
// quoted file name for codes 19 to 23) and values, labelled by the code.
// Values not given count as 0.
[[noreturn]] void FIERR(int32_t code, std::string_view routine, std::string_view name,
                        std::initializer_list<int32_t> values = {});

// Call trace of the facility's routines under one of the trace level words
// of FITABLES: fitrace_enter writes the ENTER line and answers whether the
// trace acted; only then does the caller compose a detail line for
// fitrace_detail, and the matching fitrace_leave needs the answer.
bool fitrace_enter(int32_t& level, std::string_view name);
void fitrace_detail(std::string_view detail);
void fitrace_leave(bool traced, int32_t& level, std::string_view name);

}  // namespace datamgr
