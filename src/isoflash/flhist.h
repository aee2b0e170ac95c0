// The message lines and history records of the flash: FLLINE emits one
// composed line to the debug unit and to the message sink OTHIST, FLHIST
// writes a flash's feed (or a phase) as a stream definition with the call
// number as its name. Both compose in the 250-character text field of
// MSGARGS. FLSINK is where the flash hands a line to OTHIST.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/units.h"

namespace isoflash {

// FLLINE: with the print level above 0 or at least the line's level, the
// first `length` characters of text are squeezed (SQZBLANKS); above print
// level 0 they are written, without trailing blanks, as one line to unit;
// at print level `level` or more they go to OTHIST.
void FLLINE(int32_t level, int32_t print, int32_t unit, std::span<char> text, int32_t length);

// FLHIST: the record of v(1..n) at T (K) and P (kPa). code: units digit 1
// names the record by NNFLST, else by NNFLSG; tens digit 1 tags it "VAP", 2
// "LIQ"; hundreds digit 1 leaves out the K-value comments (left out too
// above 200 components): the saved K-values in save mode 2 (when the save
// area exists), else the K-value work vector. mode 1 hands every line (250 characters) to OTHIST, any
// other mode writes it to unit. Middle components with v not above 0 are
// left out.
void FLHIST(int32_t code, int32_t mode, int32_t unit, double t, double p, int32_t n, std::span<const double> v);

// Hands text to OTHIST with flag 0.
void FLSINK(std::string_view text);
// Test support: an observer of every text FLSINK hands on; nullptr removes it.
using FlSinkObserver = void (*)(std::string_view text);
void set_flsink_observer(FlSinkObserver observer);

// A number as the flash traces show it (8 significant digits).
std::string flnum(double v);

// FLROWS: the rows of a trace table written to unit, one for each of
// components first..last (from 1) with z above `above`: its number and its
// value in each column, 8 significant digits each. With lastifpositive the
// last column is left out of a row where it is not above 0.
void FLROWS(int32_t unit, int32_t first, int32_t last, std::span<const double> z,
            std::initializer_list<std::span<const double>> columns, bool lastifpositive = false,
            double above = 0.0);
// The rows of a composition table for components 1..n: y, x and K.
inline void FLXYKROWS(int32_t unit, int32_t n, std::span<const double> z, std::span<const double> y,
                      std::span<const double> x, std::span<const double> k) {
  FLROWS(unit, 1, n, z, {y, x, k});
}

// One piece of a trace line appended to line: text as it stands, an
// integer in decimal, a floating-point number as flnum shows it.
template <typename Piece>
void flpiece(std::string& line, const Piece& piece) {
  if constexpr (std::is_floating_point_v<Piece>)
    line += flnum(piece);
  else if constexpr (std::is_integral_v<Piece>)
    line += std::to_string(piece);
  else
    line += piece;
}

// FLTRACE: the trace line made of the pieces, written to unit when print is
// at least level. The line is composed only when it is written, so that a
// flash at print level 0 spends nothing on its trace.
template <typename... Pieces>
void FLTRACE(int32_t print, int32_t level, int32_t unit, const Pieces&... pieces) {
  if (print < level) return;
  std::string line;
  (flpiece(line, pieces), ...);
  platform::write_record(unit, line);
}

}  // namespace isoflash
