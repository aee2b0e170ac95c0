#include <algorithm>
#include <array>

#include "access/undata.h"
#include "datamgr/workarray.h"
#include "simdb/postopen.h"
#include "simdb/solstat.h"
#include "simdb/unpages.h"
#include "simdb/unslot.h"

namespace simdb {

namespace {

// Unit types whose output calculations are outstanding whenever requested.
constexpr std::array<int32_t, 10> kAlwaysChecked{20001,  20002,  20003,  110001, 310001,
                                                 310003, 310004, 310005, 310006, 310007};
constexpr int32_t kColumn = 120001;
constexpr int32_t kCompositeWord = 93;

}  // namespace

int32_t UNSOLCHECK(int32_t unit, int32_t request, int32_t& type) {
  int32_t answer = 0;
  SOLSTAT("CHECK", 0, answer);
  type = UNTYPE(unit);
  const bool column = type == kColumn;
  int32_t candidate = 0;
  if (std::find(kAlwaysChecked.begin(), kAlwaysChecked.end(), type) != kAlwaysChecked.end()) {
    candidate = 1;
  } else if (answer != 1) {
    return 0;
  } else {
    candidate = column ? 1 : 0;
  }
  if (request != 1) return candidate;

  UNSET(unit, 10);
  const int32_t requested = column ? 1 : unrecdigit(2);
  if (requested != 1 || unrecdigit(10) == 1) {
    UNFREE(unit, 0);
    return 0;
  }
  // Requested and not done: outstanding for the types of the list, and for
  // a column while the database records an output status.
  if (!column) return candidate;
  // A column solved as a member of a composite unit names the composite in
  // word 93 of its data block's INTEGER sector 1: the composite's result
  // pages are restored into its members.
  int32_t flags = 0;
  accessif::UNDATAFETCH(unit, 3, flags);
  const accessif::UnitData& d = accessif::UNITDATA;
  const int32_t composite = d.sect.ilen[0] >= kCompositeWord ? datamgr::iw(int64_t{d.IBASE} + kCompositeWord) : 0;
  if (composite > 0) UNPAGERST(composite);
  UNSET(unit, 10);
  return 1;
}

}  // namespace simdb
