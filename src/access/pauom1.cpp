// PAUOM1: the unit label of a dimension code, for a client.
#include <algorithm>

#include "access/exportargs.h"
#include "access/exportguard.h"
#include "access/openstate.h"
#include "access/uomlabel.h"
#include "mevlon511.h"

namespace accessif {

namespace {

// A code a request can return: -1, -2, or option x 1000 + class with an
// option of 0 to 999 and a class of 1 to 50.
bool codeknown(int32_t code) {
  if (code == -1 || code == -2) return true;
  return code >= 1 && code <= 999999 && code % 1000 >= 1 && code % 1000 <= 50;
}

}  // namespace

}  // namespace accessif

extern "C" void PAUOM1(int* code, int* set, int* error, char* label, int label_len) try {
  using namespace accessif;
  if (error == nullptr) return;
  if (code == nullptr || set == nullptr || label == nullptr || !textbuffer(label, label_len)) {
    *error = 1;
    return;
  }
  // The labels are those of the open database's dictionary, in one of its
  // seven sets; anything else gets a blank label and the error flag rather
  // than a label made up from the digits of the code.
  int32_t ierr = 1;
  datamgr::FText<kUomCodeLabel> text;
  if (OPENSTATE.supattached && *set >= 1 && *set <= 7 && codeknown(*code)) text = UOMCODELABEL(*code, *set, ierr);
  std::copy_n(text.c, std::min(label_len, kUomCodeLabel), label);
  // A buffer shorter than the label receives what fits and the error flag.
  *error = label_len < kUomCodeLabel ? 1 : ierr;
} catch (...) {
  accessif::exportfault("PAUOM1");
}
