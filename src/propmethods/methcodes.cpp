/*
 * Classifies method codes by pure integer tests that keep no state, so the loaders and property
 * dispatchers can call them in any order; the classes overlap, 713 for example being both an
 * activity method and a member of package 2.
 */
#include "propmethods/methcodes.h"

#include "simdb/compids.h"

namespace propmethods {

namespace {

bool within(int32_t code, int32_t lo, int32_t hi) { return code >= lo && code <= hi; }

}  // namespace

bool ISACTMETH(int32_t code) {
  if (code == 1 || within(code, 401, 415)) return true;
  // Tested on every K-value evaluation: a switch, not a search of a list.
  switch (code) {
    case 501: case 513: case 514: case 516: case 713: case 715: case 723: case 724: case 725: case 726: case 754:
      return true;
    default:
      return false;
  }
}

// LIQMOLDENS sends a code without a case of its own to EOSDENSZ only if it is listed here;
// otherwise it returns status 2.
bool ISMETHXCOMP(int32_t code) {
  switch (code) {
    case 101: case 102: case 108: case 109: case 111: case 112: case 114: case 116: case 117: case 121: case 122:
    case 124: case 502: case 712: case 721: case 727: case 732: case 733: case 752:
      return true;
    default:
      return false;
  }
}

bool ISPOLYMETH(int32_t code) {
  return within(code, 125, 128) || code == 407 || code == 409 || code == 415 || code == 513 || code == 514 ||
         code == 516;
}

bool ISLLEMETH(int32_t code) { return code == 503 || within(code, 510, 512); }

bool ISMETH72X(int32_t code) { return within(code, 721, 729) || within(code, 751, 759); }

bool ISMETH71X(int32_t code) { return within(code, 711, 715) || code == 719; }

// A nonzero result makes LIQMOLDENS skip MDLIQD: 721 gives 4, so no block is loaded for it there.
// The ranges tested here do not overlap.
int32_t METHPACKAGE(int32_t code) {
  if (code >= 760 && code <= 765) return 5;
  if (ISMETH71X(code)) return 2;
  // Repeats the ranges of ISMETH72X, so a change to one must be made in both.
  if ((code >= 721 && code <= 729) || (code >= 751 && code <= 759)) return 4;
  return simdb::ISMETH600(code) != 0 ? 1 : 0;
}

}  // namespace propmethods
