// PAUOM1: the unit label of a dimension code, for a client.
#include <algorithm>

#include "access/exportargs.h"
#include "access/uomlabel.h"
#include "mevlon511.h"

extern "C" void PAUOM1(int* code, int* set, int* error, char* label, int label_len) {
  if (error == nullptr) return;
  if (code == nullptr || set == nullptr || label == nullptr || !accessif::textbuffer(label, label_len)) {
    *error = 1;
    return;
  }
  int32_t ierr = 0;
  const auto text = accessif::UOMCODELABEL(*code, *set, ierr);
  std::copy_n(text.c, std::min(label_len, accessif::kUomCodeLabel), label);
  // A buffer shorter than the label receives what fits and the error flag.
  *error = label_len < accessif::kUomCodeLabel ? 1 : ierr;
}
