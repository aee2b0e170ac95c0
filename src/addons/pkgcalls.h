// Calls into the add-on property package and the host's hooks (phase split,
// curve fit, unit result). The library carries no package: each entry answers
// the fixed result that tells its caller the value is not available. A client
// or a test may put a routine of its own behind any entry.
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// Status word that the package writes for "not available".
inline constexpr int32_t kPkgStatusNotAvailable = 11;

// The entries, each with its number of argument words (below).
enum class PkgEntry : int32_t {
  PKGPROPCALL,     // 30 words, phase properties by keyword list; last word status := 11
  PKGCOMPCALL,     // 21 words, per-component values ("COMP" first); last word status := 11
  PKGELECFLASH,    // 17 words, electrolyte flash; last word (error code) := 11
  PKGMETHNAME,     // 3 words: name text (12), its length, method code; text := "..." and blanks
  PKGKMODEL,       // 10 words, K-value model call; nothing
  PKGHCALL,        // 5 words, enthalpy call; nothing
  PKGCOMPVAL,      // 3 words: vector, count, value; value := 0.0
  PKGHMIXCALL,     // 22 words, mixture enthalpy; word 7 (the enthalpy) := 0.0
  PKGSMIXCALL,     // 7 words, mixture entropy; word 7 (the entropy) := 0.0
  PKGFUGCALL,      // 8 words, fugacities; nothing
  PKGNH3CALL,      // 6 words, extra call of method 763; nothing
  PKGTRANCOUNT,    // 1 word: component count := 0
  PKGTRANCALL1,    // 11 words, vapour transport; nothing
  PKGTRANCALL2,    // 16 words, liquid transport; nothing
  PKGCOMPTABLE,    // 10 words: count, nine double vectors; count := 0, element 1 of each := 0.0
  PKGCOMPFILL,     // 2 words; nothing
  PKGCOMPDATAEND,  // 2 words; nothing
  PKGSETUP1,       // 0 words; nothing
  PKGSETUP2,       // 5 words; nothing
  PKGSETUP3,       // 0 words; nothing
  PKGSETUP4,       // 7 words; word 6 (package component count) := 0
  PKGSETUP5,       // 4 words; nothing
  PKGSETUP6,       // 16 words; nothing
  PKGSETUP7,       // 0 words; nothing
  PKGSETUP8,       // 2 words; nothing
  PKGDENSCALL,     // 15 words, density; word 8 (the density) := 0.0
  PKGDERIVPROP,    // 14 words, derived properties; the NC (word 10) values of word 13 := 0.0
  UNITCALCHOOK,    // 37 words, unit result request of algorithm type 8; nothing
  TBPCURVEHOOK,    // 7 words, assay curve; nothing
  CURVEFITHOOK,    // 3 words, curve fit; nothing
  // Entries whose callers use the typed routines of their own headers
  // (pkgentries.h, pkgenthcall.h, pkgflashcall.h, openinithook.h,
  // hostterm.h, soliddenshook.h); a routine put behind one of them receives the addresses of
  // the typed arguments in the order listed.
  PKGMSGNEXT,      // 7 words: status, code (6), its length, text (256), its length, count, second word
  PKGENTHCALL,     // 5 words: first, last, composition, term, status; nothing
  PKGFLASHCALL,    // 8 words: stream, variable, spec, item, value, T, P, status; status := 11
  OPENINITHOOK,    // 0 words; nothing
  RSTFILEIO,       // 5 words: operation (6), its length, file name (200), its length, status; nothing
  PKGENDHOOK,      // 3 words: status, a, b; status := 0
  TERMLINEGET,     // 2 words: line (200 characters), 2-byte value; function value 1
  TERMLINEEND,     // 1 word: line (200 characters); function value 1
  SOLIDDENSHOOK,   // 0 words, solid densities of the current stream; nothing
  kCount
};

// The argument words of one call: the address of each argument in order,
// every argument by reference; a text is followed by the address of its
// length word (int32_t). Words are int32_t, double or char as each caller
// documents; a status word is int32_t.
using PkgWords = std::span<void* const>;
using PkgRoutine = void (*)(PkgEntry entry, PkgWords words);

// Number of argument words of an entry.
int32_t PKGWORDCOUNT(PkgEntry entry);
// Calls the routine behind the entry. A word count other than the entry's own
// is a fault of the calling code and ends the run.
void PKGCALL(PkgEntry entry, PkgWords words);
// Puts a routine behind an entry (nullptr restores the fixed answer) and
// returns the routine that stood there before (nullptr for the fixed answer).
PkgRoutine PKGREPLACE(PkgEntry entry, PkgRoutine routine);
// True when a routine other than the fixed answer stands behind the entry.
bool PKGPRESENT(PkgEntry entry);
// The function value of the entries that are functions (TERMLINEGET,
// TERMLINEEND): PKGCALL sets it to 1 before the call; a routine put behind
// such an entry leaves its answer here.
int32_t& PKGFUNCVALUE();

}  // namespace addons
