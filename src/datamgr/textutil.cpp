// Measuring, squeezing, placing and searching fixed-width texts.
#include "datamgr/textutil.h"

#include <algorithm>
#include <string>

namespace datamgr {

int TRIMLEN(std::string_view text) {
  const std::size_t p = text.find_last_not_of(' ');
  return p == std::string_view::npos ? 0 : static_cast<int>(p + 1);
}

// Shared by SQZBLANKS and NOBLANKS: keeps non-blanks in order, keeps one
// blank between words when keep_single is set, and blanks the freed end.
static void squeeze(std::span<char> text, bool keep_single) {
  std::size_t w = 0;
  bool after_blank = true;  // true at the start, so leading blanks go
  for (const char c : text) {
    if (c != ' ') {
      text[w++] = c;
      after_blank = false;
    } else if (!after_blank) {
      if (keep_single) text[w++] = ' ';
      after_blank = true;
    }
  }
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(w), text.end(), ' ');
}

void SQZBLANKS(std::span<char> text) { squeeze(text, true); }

void NOBLANKS(std::span<char> text) { squeeze(text, false); }

void JUSTIFY(std::string_view source, std::span<char> target, int mode) {
  const int last = TRIMLEN(source);
  const int first = last == 0 ? 1 : FIRSTNONBLANK(source, 1, last);
  // Copied first: the caller may pass overlapping source and target.
  const std::string span(source.substr(static_cast<std::size_t>(first - 1),
                                       static_cast<std::size_t>(last - first + 1)));
  std::fill(target.begin(), target.end(), ' ');
  if (span.empty()) return;

  const int64_t width = static_cast<int64_t>(target.size());
  const int64_t len = static_cast<int64_t>(span.size());
  // Target position (from 1) of the span's first character; below 1 when the
  // span loses its beginning. Centring divides the spare room toward zero, so
  // an odd spare blank goes right and an odd lost character comes off the end.
  int64_t start = 1 + (width - len) / 2;
  if (mode == -1) start = 1;
  if (mode == 1) start = width - len + 1;
  for (int64_t k = 0; k < len; ++k) {
    const int64_t p = start + k;
    if (p >= 1 && p <= width) target[static_cast<std::size_t>(p - 1)] = span[static_cast<std::size_t>(k)];
  }
}

// A search range must be non-empty and lie inside the text.
static bool range_ok(std::string_view text, int from, int to) {
  return from >= 1 && from <= to && static_cast<std::size_t>(to) <= text.size();
}

int FIRSTNONBLANK(std::string_view text, int from, int to) {
  if (!range_ok(text, from, to)) return 0;
  const std::size_t p = text.substr(0, static_cast<std::size_t>(to)).find_first_not_of(' ', static_cast<std::size_t>(from - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p + 1);
}

int STRINDEX(std::string_view text, int from, int to, std::string_view pattern) {
  if (pattern.empty() || !range_ok(text, from, to)) return 0;
  const std::size_t p = text.substr(0, static_cast<std::size_t>(to)).find(pattern, static_cast<std::size_t>(from - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p + 1);
}

int STRLASTINDEX(std::string_view text, int from, int to, std::string_view pattern) {
  if (pattern.empty() || !range_ok(text, from, to)) return 0;
  const std::string_view part = text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  const std::size_t p = part.rfind(pattern);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + from;
}

void TEXTCLEAR() {
  DBTEXT.text.blank();
  DBTEXT.length = 0;
}

}  // namespace datamgr
