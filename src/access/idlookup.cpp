// The id lookups of the data requests: an id is looked for, blank-padded and
// case-sensitively, among the entries that the last PAMISC counted.
#include <algorithm>

#include "access/accessids.h"

namespace accessif {

namespace {

template <std::size_t N, std::size_t M>
int32_t lookup(std::string_view id, int32_t count, const std::array<datamgr::FText<12>, N>& ids,
               const std::array<int32_t, M>& slots) {
  const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(N));
  for (int32_t k = 0; k < n; ++k) {
    if (datamgr::txteq(ids[static_cast<std::size_t>(k)].sv(), id)) return slots[static_cast<std::size_t>(k)];
  }
  return 0;
}

}  // namespace

int32_t STREAMLOOKUP(std::string_view id) {
  const auto& a = ACCESSIDS;
  return lookup(id, a.nstrm, a.streamids, a.streamslots);
}

int32_t UNITLOOKUP(std::string_view id) {
  const auto& a = ACCESSIDS;
  return lookup(id, a.nunit, a.unitids, a.unitslots);
}

}  // namespace accessif
