// Fields of unit item descriptors, and the REAL sector a decoded descriptor names.
#include "access/undata.h"
#include "flashdrv/unitemcode.h"

namespace accessif {

int32_t UNITEMFIELD(int32_t field, int32_t n, std::span<const int32_t> table, int32_t& error) {
  error = 1;
  if (field < 1 || field > 11 || n < 1 || 4 * int64_t{n} > static_cast<int64_t>(table.size())) return 0;
  error = 0;
  const auto w = table.subspan(4 * (static_cast<std::size_t>(n) - 1), 4);
  // Integer division truncates toward zero and % keeps the sign of the word.
  switch (field) {
    case 1: return w[0] / 100000000 % 10;
    case 2: return w[0] / 10000 % 10000;
    case 3: return w[0] % 10000;
    case 4: return w[1];
    case 10: return w[2] % 10;
    case 11: return w[3];
    default: {
      // Fields 5 to 9: the digits 10^6 down to 10^2 of word 3.
      int32_t div = 1000000;
      for (int32_t f = 5; f < field; ++f) div /= 10;
      return w[2] / div % 10;
    }
  }
}

int32_t UNITEMRBASE() {
  const int32_t s = flashdrv::UNITEMCODE.section;
  return s >= 1 && s <= datamgr::kSbMax ? UNITDATA.sect.rbase[s - 1] : 0;
}

}  // namespace accessif
