// Finding a stream of the open case by its id for the flash and property
// exports, and selecting its thermodynamic method set.
#pragma once

#include <cstdint>
#include <string_view>

namespace flashdrv {

// Results of STRMFINDNAME and STRMFINDSET.
inline constexpr int32_t kFindOk = 0, kFindBlank = 1, kFindUnknown = 2, kFindNoSet = 3;

// The first 12 characters of name are the id (stream ids have 12). 0: the
// stream is made current and set receives its method-set word; 1 a blank
// id; 2 no database is open, or the id names no stream that can be made
// current.
int32_t STRMFINDNAME(std::string_view name, int32_t& set);

// set := 0, then STRMFINDNAME; on success selects the stream's method set
// (a word below 1 selects the default set) and set receives the number of
// the set selected; 3 when the database holds no such set (nothing selected).
int32_t STRMFINDSET(std::string_view name, int32_t& set);

// The method set the stream-vector routines flash and evaluate with: the
// loaded set (the one STRMFINDSET or the caller selected last), else the
// problem's default set. Not a unit's set: reading a unit's data does not
// change it.
int32_t vecset();

}  // namespace flashdrv
