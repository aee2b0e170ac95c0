// Phase words of the stream property keywords: the table and the matching
// of a word, exact or abbreviated, after every blank is removed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace streamprops {

// Phase codes of the phase-word table.
inline constexpr int32_t kPhTotal = 0, kPhVapour = 1, kPhLiquid = 2, kPhSolid = 3, kPhOtherSolid = 4, kPhWater = 5;
inline constexpr int32_t kNoMatch = 9999;

// True when the word, blank-padded, equals the first k characters of the
// entry for some k from 1 to the entry's length.
bool KEYPREFIX(std::string_view word, std::string_view entry);

// Entries (length 12 each, blank-padded) with a code each: an entry equal
// to the word wins at once; otherwise the first entry the word abbreviates
// gives its code, unless a later one with another code is abbreviated too
// (found -1, ambiguous). found 0 when nothing matches; code 9999 unless
// found is 1. Blanks inside the word and the entries are removed first.
void KEYWORDMATCH(std::span<const std::string_view> entries, std::span<const int32_t> codes, std::string_view word,
                  int32_t& found, int32_t& code);

// The phase word table (option 1, the only table): found and code as
// KEYWORDMATCH gives them.
void KEYWORDCODE(std::string_view word, int32_t option, int32_t& code, int32_t& found);

}  // namespace streamprops
