#include <cstdlib>

#include "simdb/unslot.h"
#include "streamprops/entitylabel.h"

namespace simdb {

void UNITLABEL(std::span<char> label, int32_t option, int32_t unit, std::string_view id, std::string_view desc) {
  const int64_t a = std::llabs(int64_t{option});
  const auto digit = [a](int64_t scale) { return static_cast<int32_t>(a / scale % 10); };
  datamgr::FText<12> uid(id);
  datamgr::FText<40> udesc(desc);
  if (digit(10) != 0) {
    uid = UNIDSTR(unit);
    udesc = UNDESC(unit);
  }
  // A negative option: a single blank in place of the description.
  if (option < 0) udesc.blank();
  datamgr::txtset(label, streamprops::ENTITYLABEL(digit(100), digit(1), "UNIT", unit, uid, udesc).sv());
}

}  // namespace simdb
