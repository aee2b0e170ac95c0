// Letter case conversion of a fixed-width text (ASCII letters only).
#include "datamgr/textutil.h"

namespace datamgr {

static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
static char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void CASECONV(std::span<char> text, int option) {
  bool seen_nonblank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    switch (option) {
      case 1:
        c = upper(c);
        break;
      case 2:
        c = lower(c);
        break;
      case 3:  // capitals up to and including the first non-blank, then small
        c = seen_nonblank ? lower(c) : upper(c);
        seen_nonblank = seen_nonblank || c != ' ';
        break;
      case 4:  // capital at the start and after every blank, else small
        c = (i == 0 || text[i - 1] == ' ') ? upper(c) : lower(c);
        break;
      default:
        return;
    }
  }
}

}  // namespace datamgr
