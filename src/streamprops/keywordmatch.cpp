// The phase-word table and its matching.
#include "streamprops/keywordmatch.h"

#include <string>

namespace streamprops {

namespace {

constexpr std::string_view kWords[] = {"TOTAL",   "MIXED",   "OVERALL", "VAPOR",  "VAP",      "V",
                                       "VAPOUR",  "LIQUID",  "LIQ",     "L",      "SOLID",    "MWSOLID",
                                       "MSOLID",  "MWS",     "MWSOL",   "NMWSOLID", "NMSOLID", "NMWS",
                                       "NMWSOL",  "INERT",   "DECANT",  "H2O",    "WATER"};
// Paired with kWords by index, so a word and its code must be added at the same place in both
// tables.
constexpr int32_t kCodes[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5};

std::string noblanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

bool KEYPREFIX(std::string_view word, std::string_view entry) {
  std::string w(word);
  while (!w.empty() && w.back() == ' ') w.pop_back();
  // An empty word would be a prefix of every entry, so it matches none.
  if (w.empty()) return false;
  return w.size() <= entry.size() && entry.substr(0, w.size()) == w;
}

void KEYWORDMATCH(std::span<const std::string_view> entries, std::span<const int32_t> codes, std::string_view word,
                  int32_t& found, int32_t& code) {
  found = 0;
  code = kNoMatch;
  const std::string w = noblanks(word);
  for (std::size_t i = 0; i < entries.size() && i < codes.size(); ++i) {
    const std::string e = noblanks(entries[i]);
    // Equality is tested before the prefix, so a full word replaces the code an earlier
    // abbreviation stored.
    if (e == w) {
      found = 1;
      code = codes[i];
      return;
    }
    if (!KEYPREFIX(w, e)) continue;
    if (found == 0) {
      found = 1;
      // M takes code 0 from MIXED, then meets MWSOLID with code 3 and becomes ambiguous. NM fits
      // several entries, but they share code 4, so it stands.
      code = codes[i];
    } else if (codes[i] != code) {
      found = -1;
      code = kNoMatch;
      return;
    }
  }
}

void KEYWORDCODE(std::string_view word, int32_t option, int32_t& code, int32_t& found) {
  found = 0;
  code = kNoMatch;
  // Any other option returns with found 0 and code 9999.
  if (option != 1) return;
  KEYWORDMATCH(kWords, kCodes, word, found, code);
}

}  // namespace streamprops
