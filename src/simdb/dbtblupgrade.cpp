#include <algorithm>

#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "datamgr/diskblocks.h"
#include "propmethods/xpcurrent.h"
#include "simdb/convfactors.h"
#include "simdb/postopen.h"
#include "simdb/xpdatadir.h"

namespace simdb {

namespace {

// Widens a table of the older layout, five columns of b rows, in place to
// five columns of 200 rows, the new rows missing. Columns are moved from
// the last, each copied from its last word, so no stored value is
// overwritten before it has been moved.
void widen(int b) {
  for (int j = kXpColumns; j >= 1; --j) {
    const auto word = [](int k) { return XPDATADIR.word.begin() + (k - 1); };
    std::fill(word(2 + kXpRows * (j - 1) + b), word(2 + kXpRows * j), kIntMissing);
    if (j >= 2) std::copy_backward(word(2 + (j - 1) * b), word(2 + j * b), word(2 + kXpRows * (j - 1) + b));
  }
}

// The temperature conversions between each of the run's four unit sets
// and set 1: factors and offsets to set 1, then from set 1.
void tempfactors() {
  for (int s = 0; s < 4; ++s) {
    const int32_t set = accessif::uomctl(accessif::kUomTempSet + s);
    double factor = 1.0, offset = 0.0;
    accessif::UOMFACTOR(1, set, 1, factor, offset);
    CONVFACTORS.tempfactor[static_cast<std::size_t>(s)] = static_cast<float>(factor);
    CONVFACTORS.tempoffset[static_cast<std::size_t>(s)] = static_cast<float>(offset);
    accessif::UOMFACTOR(1, 1, set, factor, offset);
    CONVFACTORS.tempfactor[static_cast<std::size_t>(4 + s)] = static_cast<float>(factor);
    CONVFACTORS.tempoffset[static_cast<std::size_t>(4 + s)] = static_cast<float>(offset);
  }
}

}  // namespace

void DBTBLUPGRADE(int32_t option, int32_t& length, int32_t& key) {
  propmethods::XPFINDRESET();
  if (option > 0) {
    const int32_t stored = length;
    // A longer block is read only as far as the directory reaches.
    datamgr::FILEIO(1, XPDATADIR.word, std::min(stored, kXpWords), stored, key);
    if (stored < kXpWords) {
      widen((stored - 1) / kXpColumns);
      datamgr::FILFRE(stored, key);
      length = kXpWords;
      key = kNone;
      datamgr::FILEIO(2, XPDATADIR.word, kXpWords, kXpWords, key);
      length = kXpWords;
    }
  }
  for (int i = 1; i <= kXpRows; ++i) xpcell(4, i) = kUnset;
  tempfactors();
}

}  // namespace simdb
