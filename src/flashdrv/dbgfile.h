// The debug text file of the flash and property exports: one file on unit
// 90, written anew by each call that opens it, as free-form lines (one
// leading blank, a fixed label, then the values).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace flashdrv {

inline constexpr int kDebugUnit = 90;

// Opens the file for writing from its start: 0, or the I/O status of the
// failed open (EINVAL when a database file holds the unit).
int32_t dbgopen(std::string_view name);
// Whether the file is open.
bool dbgon();
// One line: " " label and the values; nothing while the file is closed.
void dbgline(std::string_view label, std::initializer_list<double> values = {});
void dbgtext(std::string_view label, std::string_view text);
void dbgint(std::string_view label, int32_t value);
// A value as the lines write it.
std::string dbgnumber(double v);
// The line of a failed call, " ***Error exit with code: " and the status.
void dbgerror(int32_t status);
// Closes the file, keeping it, when it is open; the unit is left alone otherwise.
void dbgclose();

}  // namespace flashdrv
