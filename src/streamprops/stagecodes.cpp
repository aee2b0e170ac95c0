// The digit fields of the stage codes and of the feed and product codes of
// a staged unit.
#include "streamprops/stagemap.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"

namespace streamprops {

using namespace stagemap;

void ITEMCODESPLIT(int32_t code, int32_t& thousands, int32_t& hundreds, int32_t& last2) {
  thousands = code / 1000 % 10;
  hundreds = code / 100 % 10;
  last2 = code % 100;
}

namespace {

// a, b and c of a feed or product code.
void split(int32_t w, int32_t& a, int32_t& b, int32_t& c) {
  a = w / 100000000;
  b = w / 10000 % 10000;
  c = w % 10000;
}

int32_t parallel(int32_t unit, int32_t sector, int32_t k) {
  int32_t st = 0;
  const int32_t w = unitint(unit, sector, k, st);
  return st == 0 ? w : 0;
}

}  // namespace

void UNITRESCODE(int32_t unit, int32_t k, int32_t& a, int32_t& b, int32_t& c, int32_t& vstage, int32_t& second) {
  split(unitsys(unit, kFeedSector, k), a, b, c);
  const int32_t w = parallel(unit, kFeedSecond, k);
  vstage = w / 10000 % 10000;
  second = w % 10000 != 0 ? w % 10000 : c;
}

void UNITRESCODE2(int32_t unit, int32_t k, int32_t& a, int32_t& b, int32_t& c, int32_t& last4) {
  split(unitsys(unit, kProductSector, k), a, b, c);
  last4 = parallel(unit, kProductSecond, k) % 10000;
}

}  // namespace streamprops
