#include "addons/pkgentries.h"

#include <algorithm>

namespace addons {

void RSTFILEIO(std::string_view, std::string_view, int32_t&) {}

void PKGMSGNEXT(const int32_t&, std::span<char> code, std::span<char> text, int32_t& count, int32_t& fifth) {
  std::fill(code.begin(), code.end(), ' ');
  std::fill(text.begin(), text.end(), ' ');
  count = 0;
  fifth = 0;
}

}  // namespace addons
