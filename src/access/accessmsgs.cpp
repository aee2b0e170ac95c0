// The one-line messages of the access interface, composed by their fixed
// formats and handed to MSGSINK.
#include <string>

#include "access/msgsink.h"

namespace accessif {

// Right-justifies text in exactly w characters, keeping the leftmost w when it is longer: "Pump"
// in 12 becomes eight blanks and the name. Blanks already padding the text count towards its
// length.
std::string fmta(std::string_view text, std::size_t w) {
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ').append(text);
}

// Right-justifies the decimal digits in w characters, a minus sign taking one of them. A number
// that does not fit becomes all asterisks, so 123456 in 5 gives *****, not a misleading part of
// it.
std::string fmti(int64_t value, std::size_t w) {
  const std::string digits = std::to_string(value);
  // Must come before the padding below, whose unsigned subtraction would wrap round for a longer
  // number.
  if (digits.size() > w) return std::string(w, '*');
  return std::string(w - digits.size(), ' ').append(digits);
}

// The whole name: a name cut to its first characters names no file.
void MSGNOFILE(std::string_view name) { MSGSINK(" FILE NOT FOUND: " + std::string(name)); }

void MSGINUSE(std::string_view name) { MSGSINK(" DATABASE IS OPEN IN ANOTHER PROCESS: " + std::string(name)); }

// Only reports the excess; stopping or refusing is left to the caller.
void MSGCOUNTMAX(std::string_view what, int32_t count, int32_t limit) {
  MSGSINK(" NUMBER OF " + fmta(what, 20) + " " + fmti(count, 5) + " EXCEEDS MAXIMUM ALLOWED " + fmti(limit, 5));
}

void MSGTYPEWARN(std::string_view cls, std::string_view attr, std::string_view type) {
  MSGSINK(" WARNING: " + fmta(cls, 12) + " " + fmta(attr, 20) + " NOT OF TYPE: " + fmta(type, 20));
}

void MSGNOCLASS(std::string_view cls) { MSGSINK(" CLASS NOT SUPPORTED: " + fmta(cls, 20)); }

void MSGNOATTR(std::string_view attr, std::string_view clstext) {
  MSGSINK(" ATTRIBUTE " + fmta(attr, 20) + " NOT SUPPORTED FOR " + fmta(clstext, 20) + " CLASS");
}

void MSGBADSTREAM(std::string_view id) { MSGSINK(" INVALID STREAM ID: " + fmta(id, 12)); }

void MSGBADUNIT(std::string_view id) { MSGSINK(" INVALID UNIT ID: " + fmta(id, 12)); }

void MSGUNITCLASS(std::string_view id, std::string_view clstext) {
  MSGSINK(" UNIT ID: " + fmta(id, 12) + " IS NOT OF CLASS: " + fmta(clstext, 20));
}

// The reason stands last and uncut, so its length shifts no other field.
void MSGNOVALUE(std::string_view cls, std::string_view id, std::string_view attr, std::string_view why) {
  MSGSINK(" " + fmta(cls, 12) + " " + fmta(id, 12) + " " + fmta(attr, 20) + " NOT AVAILABLE: " + std::string(why));
}

void MSGOPEN(std::string_view what, std::string_view name, std::string_view remedy) {
  const auto first = name.find_first_not_of(' ');
  // An all-blank name has no first character, and substr would throw on npos. Otherwise both ends
  // are trimmed: "  AB " has first 2 and last 3, giving length 2.
  const std::string_view bare =
      first == std::string_view::npos ? std::string_view{} : name.substr(first, name.find_last_not_of(' ') + 1 - first);
  std::string line = " " + std::string(what) + ": " + std::string(bare);
  if (!remedy.empty()) line.append(" - ").append(remedy);
  MSGSINK(line);
}

}  // namespace accessif
