#include "propmethods/methcodes.h"

#include <algorithm>
#include <initializer_list>

#include "simdb/compids.h"

namespace propmethods {

namespace {

bool among(int32_t code, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), code) != list.end();
}
bool within(int32_t code, int32_t lo, int32_t hi) { return code >= lo && code <= hi; }

}  // namespace

bool ISACTMETH(int32_t code) {
  return code == 1 || within(code, 401, 415) ||
         among(code, {501, 513, 514, 516, 713, 715, 723, 724, 725, 726, 754});
}

bool ISMETHXCOMP(int32_t code) {
  return among(code, {101, 102, 108, 109, 111, 112, 114, 116, 117, 121, 122, 124, 502, 712, 721, 727, 732,
                      733, 752});
}

bool ISPOLYMETH(int32_t code) {
  return within(code, 125, 128) || among(code, {407, 409, 415, 513, 514, 516});
}

bool ISLLEMETH(int32_t code) { return among(code, {503, 510, 511, 512}); }

bool ISMETH72X(int32_t code) { return within(code, 721, 729) || within(code, 751, 759); }

bool ISMETH71X(int32_t code) { return within(code, 711, 715) || code == 719; }

int32_t METHPACKAGE(int32_t code) {
  if (code >= 760 && code <= 765) return 5;
  if (ISMETH71X(code)) return 2;
  if ((code >= 721 && code <= 729) || (code >= 751 && code <= 759)) return 4;
  return simdb::ISMETH600(code) != 0 ? 1 : 0;
}

}  // namespace propmethods
