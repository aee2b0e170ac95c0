// The specification stream's number and the defaults of a stream option word.
#include "simdb/dbstate.h"
#include "streamprops/unitdata.h"

namespace streamprops {

namespace {

constexpr int kOldSpecStream = 131;  // word of the problem's "OLD" record

}  // namespace

void SPECSTRMNO(int32_t& number) { number = simdb::oldproblem(kOldSpecStream); }

int32_t STRMOPTNORM(int32_t& word) {
  const int32_t w = word % 100000;
  const auto digit = [w](int32_t place) { return w / place % 10; };
  const auto one = [](int32_t v) { return v == 0 ? 1 : v; };
  word = one(digit(10000)) * 10000 + digit(1000) * 1000 + one(digit(100)) * 100 + one(digit(10)) * 10 + digit(1);
  return word;
}

}  // namespace streamprops
