// Macro expansion of message texts. A macro runs from a "$" to the next "$":
// $I n$ integer, $R n$ real, $C n$ text, $DU1$, $D n$ long text, $S a,b$ (or
// $S a:b$) part of the text line, $T n(x1/x2/...)$ item v of the list given,
// $L n(key)$ item v of a list of the message file, v being integer argument n.
// Blanks may stand after the opening "$", around numbers and before the
// closing "$". A macro that breaks a rule shows "$MACRO ERROR$".
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"

namespace datamgr {

namespace {

constexpr std::string_view kMacroError = "$MACRO ERROR$";
constexpr int kOutWidth = static_cast<int>(FText<800>::size());

void skip_blanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
}

// Item v (from 1) of a slash-separated list; none when v is out of range.
std::optional<std::string_view> item(std::string_view items, int32_t v) {
  for (int32_t k = 1; k < v; ++k) {
    const std::size_t slash = items.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    items.remove_prefix(slash + 1);
  }
  if (v < 1) return std::nullopt;
  return items.substr(0, items.find('/'));
}

// Argument number n in 1..max followed only by blanks: the macro's index.
std::optional<int32_t> index_arg(std::string_view body, std::size_t at, int32_t max) {
  int32_t n = 0;
  if (!MACRONUMBER(body, at, n) || at != body.size() || n < 1 || n > max) return std::nullopt;
  return n;
}

// The value of a macro body (the text between the two "$"); none for a macro error.
std::optional<std::string> macro_value(std::string_view body) {
  auto& st = MSGSTATE;
  std::size_t at = 0;
  skip_blanks(body, at);
  if (at == body.size()) return std::nullopt;
  const char letter = body[at++];
  char number[32];

  switch (letter) {
    case 'I': {
      const auto n = index_arg(body, at, kMsgInts);
      if (!n) return std::nullopt;
      if (msgint(*n) == kMsgUnsetInt) return "MISSING";
      std::snprintf(number, sizeof number, "%12d", msgint(*n));
      return number;
    }
    case 'R': {
      const auto n = index_arg(body, at, kMsgReals);
      if (!n) return std::nullopt;
      if (msgreal(*n) < -1e35f) return "MISSING";
      FText<12> field;
      NUMTEXT(msgreal(*n), 10, 5, field.sp());
      return std::string(field.sv());
    }
    case 'C': {
      const auto n = index_arg(body, at, kMsgTexts);
      if (!n) return std::nullopt;
      return std::string(msgtext(*n).sv());
    }
    case 'D': {
      if (body.substr(at, 2) == "U1") {
        std::size_t end = at + 2;
        skip_blanks(body, end);
        if (end == body.size()) return std::string(st.du1.sv().substr(0, 60));
      }
      const auto n = index_arg(body, at, kMsgLongTexts);
      if (!n) return std::nullopt;
      return std::string(msglongtext(*n).sv());
    }
    case 'S': {
      int32_t a = 0, b = 0;
      if (!MACRONUMBER(body, at, a) || at == body.size() || (body[at] != ',' && body[at] != ':'))
        return std::nullopt;
      ++at;
      if (!MACRONUMBER(body, at, b) || at != body.size()) return std::nullopt;
      if (a < 1 || a > b || b > static_cast<int32_t>(MSGARGS.line.size())) return std::nullopt;
      return std::string(MSGARGS.line.sv().substr(static_cast<std::size_t>(a - 1),
                                                   static_cast<std::size_t>(b - a + 1)));
    }
    case 'T':
    case 'L': {
      // n, then the parenthesised items (or list key) closing the macro.
      int32_t n = 0;
      if (!MACRONUMBER(body, at, n) || n < 1 || n > kMsgInts) return std::nullopt;
      const std::size_t close = body.find_last_not_of(' ');
      if (at >= body.size() || body[at] != '(' || body[close] != ')' || close <= at) return std::nullopt;
      const std::string_view inside = body.substr(at + 1, close - at - 1);
      std::optional<std::string_view> value;
      if (letter == 'T') {
        value = item(inside, msgint(n));
      } else {
        std::string key(inside);
        std::erase(key, ' ');
        if (LISTFIND(key) == 0)
          value = item(st.listtext.sv().substr(0, static_cast<std::size_t>(st.listlen)), msgint(n));
      }
      if (!value) return std::nullopt;
      return std::string(*value);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

bool MACRONUMBER(std::string_view text, std::size_t& at, int32_t& value) {
  skip_blanks(text, at);
  const std::size_t first = at;
  int64_t v = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    v = std::min<int64_t>(v * 10 + (text[at] - '0'), 999999999);  // large enough to fail every range
    ++at;
  }
  if (at == first) return false;
  value = static_cast<int32_t>(v);
  skip_blanks(text, at);
  return true;
}

void MACROEXPAND() {
  auto& st = MSGSTATE;
  const std::string_view text = st.msgtext.sv().substr(0, static_cast<std::size_t>(st.msglen));
  const int close = STRINDEX(text, st.pos + 1, st.msglen, "$");
  st.macroend = close;
  if (close == 0) {
    // No closing "$": the rest of the text is dropped.
    MSGAPPEND(kMacroError, true);
    st.pos = st.msglen + 1;
    return;
  }
  const auto value = macro_value(text.substr(static_cast<std::size_t>(st.pos),
                                             static_cast<std::size_t>(close - st.pos - 1)));
  MSGAPPEND(value ? std::string_view(*value) : kMacroError, true);
  st.pos = close + 1;
}

void MSGAPPEND(std::string_view text, bool trim) {
  auto& st = MSGSTATE;
  if (st.overflow != 0 || text.empty()) return;
  const std::size_t first = text.find_first_not_of(' ');
  std::string_view piece;
  if (first == std::string_view::npos) {
    if (trim) return;
    piece = " ";
  } else {
    const std::size_t last = text.find_last_not_of(' ');
    // Without trimming, one blank stays at each end that had any.
    const std::size_t from = trim || first == 0 ? first : first - 1;
    const std::size_t to = trim || last + 1 == text.size() ? last : last + 1;
    piece = text.substr(from, to - from + 1);
  }
  const std::size_t room = static_cast<std::size_t>(kOutWidth - st.outlen);
  const std::size_t n = std::min(room, piece.size());
  std::copy_n(piece.data(), n, st.outtext.c + st.outlen);
  st.outlen += static_cast<int32_t>(n);
  if (piece.size() > room) st.overflow = -1;
}

}  // namespace datamgr
