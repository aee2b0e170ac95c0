// Checks of the arguments that clients pass to the exports: a text argument
// is a pointer and a length; a bad one gives the export's error flag.
#pragma once

#include <algorithm>
#include <string_view>

#include "mevlon511.h"

namespace accessif {

// Whether a caller's text buffer of `length` characters is a good argument:
// length within 0..MEVLON_MAX_TEXT, and a buffer unless the length is 0.
inline bool textbuffer(const char* buffer, int length) {
  return length >= 0 && length <= MEVLON_MAX_TEXT && (buffer != nullptr || length == 0);
}

// The text of a text argument. False for a length outside 0..MEVLON_MAX_TEXT
// and for a null pointer with a length above 0 (a null empty text is empty).
inline bool textarg(const char* text, int length, std::string_view& out) {
  if (!textbuffer(text, length)) return false;
  out = length == 0 ? std::string_view{} : std::string_view(text, static_cast<std::size_t>(length));
  return true;
}

// The text of a text argument that becomes a file name. False as for
// textarg, and for a text holding a byte below 32: the system cuts a name
// at a NUL, so that the name checked or opened would be another file's
// (a NUL-padded buffer holding "DIR/NAME.nv1" would name the database file
// itself), and no system's file names hold the other control bytes.
inline bool filenamearg(const char* text, int length, std::string_view& out) {
  return textarg(text, length, out) &&
         std::none_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

}  // namespace accessif
