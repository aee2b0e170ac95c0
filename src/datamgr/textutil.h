// Text and number utilities shared by the whole library. Texts are
// fixed-width and blank-padded; positions are counted from 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/fixedtext.h"
#include "numerics/fuzzycmp.h"

namespace datamgr {

// Position of the last non-blank character, 0 for a blank or empty text.
int TRIMLEN(std::string_view text);
// Removes leading blanks and reduces every run of blanks to one; the freed end is blanked.
void SQZBLANKS(std::span<char> text);
// Removes every blank; the freed end is blanked.
void NOBLANKS(std::span<char> text);
// Blanks target, then places the non-blank span of source (inner blanks kept):
// mode -1 from the first position, 1 ending at the last position, any other
// mode centred (the extra spare blank to the right; an over-long span loses
// characters at both ends, the odd one at the end). Source may overlap target.
void JUSTIFY(std::string_view source, std::span<char> target, int mode);
// First position in from..to that is not a blank; 0 when none, or when the
// range is empty or does not lie inside the text.
int FIRSTNONBLANK(std::string_view text, int from, int to);
// First (last) position of pattern lying wholly inside from..to; 0 when none,
// when from < 1, from > to, to beyond the text, or the pattern is empty.
int STRINDEX(std::string_view text, int from, int to, std::string_view pattern);
int STRLASTINDEX(std::string_view text, int from, int to, std::string_view pattern);
// Three-way comparison (-1, 0, +1) of reals within a relative tolerance of 2.22e-16.
using numerics::FUZZYCMP;
using numerics::FUZZYCMP2;
// Bitwise AND of the low 31 bits; 0 when either argument is negative.
constexpr int32_t BITAND(int32_t i, int32_t j) {
  return (i < 0 || j < 0) ? 0 : (i & j & 0x7fffffff);
}
// i itself: lets a caller pass an expression where a variable is expected.
inline int32_t IVALUE(int32_t i) { return i; }
inline int32_t IVALUE2(int32_t i) { return i; }
// Once-only flags. slot 0: a new slot is handed out and first := 1; slot > 0:
// first := 1 once, 0 on later calls; slot < 0: every flag is cleared and first
// is left alone. The 501st slot (or a slot beyond 500) stops the run.
void INIDAT(int32_t& slot, int32_t& first);
// order := the permutation (from 1) that sorts keys: type 1/-1 by value, 2/-2
// by magnitude, positive ascending, negative descending; any other type leaves
// order untouched. n = keys.size(); order must hold at least n entries.
void INDEXSORT(int type, std::span<const double> keys, std::span<int32_t> order);
// Words holding n doubles, and the word index of double handle n.
constexpr int64_t DBLTOWORDS(int64_t n) { return 2 * n; }
// Doubles holding n words, and the double handle of word index n.
constexpr int64_t WORDSTODBL(int64_t n) { return n > 0 ? (n + 1) / 2 : n / 2; }
constexpr int64_t WORDSTODBL2(int64_t n) { return WORDSTODBL(n); }
// Letter case conversion in place: 1 upper, 2 lower, 3 capital up to the first
// non-blank then small, 4 capital at the start and after each blank; other: none.
void CASECONV(std::span<char> text, int option);
// Blanks the database-text slot and sets its length to 0.
void TEXTCLEAR();

// INIFLAGS: once-only slots handed out and their first-time flags (slot k at flag[k-1]).
inline constexpr int32_t kIniMaxSlots = 500;
struct IniFlags {
  int32_t count;
  int32_t flag[kIniMaxSlots];
};
inline IniFlags INIFLAGS{};

// The 256-character database-text slot and its length.
struct DbText {
  FText<256> text;
  int32_t length;
};
inline DbText DBTEXT{};

}  // namespace datamgr
