// The add-on package entries: their word counts, the fixed answers that stand
// in for the absent package, and the table of routines put behind them.
#include "addons/pkgcalls.h"

#include <algorithm>
#include <array>

#include "datamgr/errreport.h"

namespace addons {
namespace {

// The counts stand in the order of the PkgEntry enumerators and are found by position:
// PKGELECFLASH is third, so its count is 17. A new entry needs its count at the same place, or
// those after it shift.
constexpr std::array<int32_t, static_cast<size_t>(PkgEntry::kCount)> kWords = {
    30, 21, 17, 3, 10, 5, 3, 22, 7, 8, 6, 1, 11, 16, 10, 2, 2, 0, 5, 0, 7, 4, 16, 0, 2, 15, 14, 37, 7, 3,
    7,  5,  8,  0, 5,  3, 2, 1, 0};

std::array<PkgRoutine, static_cast<size_t>(PkgEntry::kCount)> routines{};
int32_t funcvalue = 1;

// k counts from 1, so word 1 is w[0]. The cast is unchecked: the caller must know that this word
// holds an int32_t.
int32_t& intword(PkgWords w, size_t k) { return *static_cast<int32_t*>(w[k - 1]); }
double& realword(PkgWords w, size_t k) { return *static_cast<double*>(w[k - 1]); }

// The fixed answers of the absent package (word numbers count from 1).
void fixedanswer(PkgEntry entry, PkgWords w) {
  switch (entry) {
    case PkgEntry::PKGPROPCALL:
    case PkgEntry::PKGCOMPCALL:
    case PkgEntry::PKGELECFLASH:
      // The status is the last word of these three entries, whatever their length: with the 17
      // words of PKGELECFLASH it is w[16].
      intword(w, w.size()) = kPkgStatusNotAvailable;
      break;
    case PkgEntry::PKGMSGNEXT:
      // Words 2 and 4 are the texts, and the word after each, 3 or 5, gives the length to blank.
      for (size_t k : {2, 4}) {
        char* text = static_cast<char*>(w[k - 1]);
        std::fill(text, text + intword(w, k + 1), ' ');
      }
      intword(w, 6) = 0;
      intword(w, 7) = 0;
      break;
    case PkgEntry::PKGENDHOOK:
      intword(w, 1) = 0;
      break;
    case PkgEntry::PKGMETHNAME: {
      char* text = static_cast<char*>(w[0]);
      const int32_t n = intword(w, 2);
      // A length of 12 gives three dots and nine blanks; a length below 3 gives only as many dots
      // as fit.
      for (int32_t k = 0; k < n; ++k) text[k] = k < 3 ? '.' : ' ';
      break;
    }
    case PkgEntry::PKGCOMPVAL:
      realword(w, 3) = 0.0;
      break;
    case PkgEntry::PKGHMIXCALL:
    case PkgEntry::PKGSMIXCALL:
      realword(w, 7) = 0.0;
      break;
    case PkgEntry::PKGTRANCOUNT:
      intword(w, 1) = 0;
      break;
    case PkgEntry::PKGCOMPTABLE:
      intword(w, 1) = 0;
      // Only the first element of each vector is cleared, as no vector length is among the words.
      for (size_t k = 2; k <= 10; ++k) realword(w, k) = 0.0;
      break;
    case PkgEntry::PKGSETUP4:
      intword(w, 6) = 0;
      break;
    case PkgEntry::PKGDENSCALL:
      realword(w, 8) = 0.0;
      break;
    case PkgEntry::PKGDERIVPROP: {
      double* out = static_cast<double*>(w[12]);
      for (int32_t k = 0; k < intword(w, 10); ++k) out[k] = 0.0;
      break;
    }
    // The other entries write nothing, so whatever the caller put in its arguments before the call
    // stands as the answer.
    default:
      break;
  }
}

}  // namespace

int32_t PKGWORDCOUNT(PkgEntry entry) { return kWords[static_cast<size_t>(entry)]; }

void PKGCALL(PkgEntry entry, PkgWords words) {
  // Checked before dispatch because the routines and the fixed answers index the words without a
  // check of their own.
  if (static_cast<int32_t>(words.size()) != PKGWORDCOUNT(entry)) {
    datamgr::ERRREPORT("PACKAGE", "PKGCALL", "", "PACKAGE CALL WITH A WRONG NUMBER OF ARGUMENT WORDS");
  }
  const PkgRoutine r = routines[static_cast<size_t>(entry)];
  funcvalue = 1;
  if (r != nullptr) {
    r(entry, words);
  } else {
    fixedanswer(entry, words);
  }
}

PkgRoutine PKGREPLACE(PkgEntry entry, PkgRoutine routine) {
  PkgRoutine& slot = routines[static_cast<size_t>(entry)];
  const PkgRoutine before = slot;
  slot = routine;
  return before;
}

// Lets a caller tell a real answer from an entry whose fixed answer writes nothing, as the K-value
// and enthalpy routes do.
bool PKGPRESENT(PkgEntry entry) { return routines[static_cast<size_t>(entry)] != nullptr; }

}  // namespace addons

namespace addons {

int32_t& PKGFUNCVALUE() { return funcvalue; }

}  // namespace addons
