// Checks of the arguments that clients pass to the exports: a text argument
// is a pointer and a length; a bad one gives the export's error flag.
#pragma once

#include <string_view>

#include "mevlon511.h"

namespace accessif {

// The text of a text argument. False for a length outside 0..MEVLON_MAX_TEXT
// and for a null pointer with a length above 0 (a null empty text is empty).
inline bool textarg(const char* text, int length, std::string_view& out) {
  if (length < 0 || length > MEVLON_MAX_TEXT || (text == nullptr && length > 0)) return false;
  out = length == 0 ? std::string_view{} : std::string_view(text, static_cast<std::size_t>(length));
  return true;
}

}  // namespace accessif
