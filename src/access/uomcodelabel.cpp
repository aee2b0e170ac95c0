/*
 * Turns a dimension code into a printable unit label: the two special negative codes are composed
 * from separate unit labels, and other non-zero codes are split into an option and a class for
 * UOMLABEL.
 */
#include <string>

#include "access/uomlabel.h"
#include "datamgr/textutil.h"

namespace accessif {

datamgr::FText<kUomCodeLabel> UOMCODELABEL(int32_t code, int32_t set, int32_t& ierr) {
  datamgr::FText<kUomCodeLabel> out;
  ierr = 0;
  if (code == 0) {
    ierr = 1;
    return out;
  }
  if (code == -1 || code == -2) {
    // Energy per fluid volume, or the reciprocal of time.
    datamgr::FText<15> first;
    datamgr::FText<11> second;
    std::string s;
    if (code == -1) {
      UOMLABEL(first.sp(), 24, set, 0);
      UOMLABEL(second.sp(), 17, set, 0);
      // The 15, 4 and 11 characters together fill the 30 of out exactly.
      s = std::string(first.sv()) + " / " + " " + std::string(second.sv());
    } else {
      UOMLABEL(first.sp(), 8, set, 0);
      s = "1/" + std::string(13, ' ') + std::string(first.sv());
    }
    out.set(s);
    datamgr::SQZBLANKS(out.sp());
    return out;
  }
  // Code 200005 splits into option 200 and class 5.
  const int32_t option = code / 1000;
  UOMLABEL(out.sp(), code - 1000 * option, set, option);
  return out;
}

}  // namespace accessif
