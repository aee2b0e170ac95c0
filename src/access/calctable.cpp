// The class "Calc": the constants, parameters and results of a calculator
// unit, and the names of the results that have a value; all as stored.
#include <algorithm>
#include <array>

#include "access/resulttables.h"
#include "access/unittables.h"
#include "datamgr/textpack.h"

namespace accessif {

namespace {

constexpr std::string_view kClassText = "CALCULATOR";

// A stored count as a number of values (0 when missing or negative).
int32_t count(int32_t k) { return std::clamp(unint(106, k), 0, kDataBufSize); }

// The names of the results that have a value, in order: the packed names
// are taken one after another, a result without a value taking none.
void resultnames(ClassFrame& f, int32_t results) {
  int32_t named = 0;
  for (int32_t r = 1; r <= results; ++r) {
    if (unreal(119, r) < kMissingBelow) continue;
    std::array<int32_t, 3> words;
    for (int32_t w = 0; w < 3; ++w) words[static_cast<std::size_t>(w)] = unint(107, 3 * named + w + 1);
    std::array<char, 12> name;
    datamgr::UNPACKCH(words, name);
    puttext(f, ++named, std::string_view(name.data(), name.size()));
  }
  f.dtype = kDtText;
  f.lenitem = 12;
  f.ndata = named;
}

bool calcattr(ClassFrame& f) {
  const auto is = [&](std::string_view name) { return attris(f, name); };
  const auto reals = [&](int32_t word, int32_t first, int32_t n) {
    for (int32_t k = 1; k <= n; ++k) putreal(k, unreal(word, first + k - 1));
    f.ndata = n;
  };
  if (is("NumberOfConstants")) {
    putinteger(f, unint(106, 3));
  } else if (is("NumberOfParameters")) {
    putinteger(f, unint(106, 6));
  } else if (is("NumberOfResults")) {
    putinteger(f, unint(106, 9));
  } else if (is("ConstVector")) {
    reals(117, 3, count(3));
  } else if (is("ParamVector")) {
    reals(118, 1, count(6));
  } else if (is("ResultVector")) {
    reals(119, 1, count(9));
  } else if (is("ResultNames")) {
    resultnames(f, count(9));
  } else {
    return false;
  }
  return true;
}

}  // namespace

void CALCTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeCalculator};
  const int32_t unit = unitfetch(f, types, kClassText);
  if (unit == 0) return;
  f.idim = 0;
  const bool known = calcattr(f);
  unitfinish(f, unit, known, kClassText);
}

}  // namespace accessif
