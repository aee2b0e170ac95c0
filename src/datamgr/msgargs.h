// MSGARGS: the arguments of a numbered message. A caller fills the ones its
// message shows, then calls ISSUEMSG or MSGABORT; ISSUEMSG resets them
// afterwards (the long texts excepted, which only MSGINIT blanks).
// Arguments are counted from 1, as the message macros name them ($I1$, $D2$...).
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace datamgr {

inline constexpr int32_t kMsgUnsetInt = -2111111111;
inline constexpr float kMsgUnsetReal = -1.5e35f;
inline constexpr int kMsgInts = 10;
inline constexpr int kMsgReals = 10;
inline constexpr int kMsgTexts = 10;
inline constexpr int kMsgLongTexts = 5;

struct MsgArgs {
  int32_t ival[kMsgInts];          // integer arguments ($I n$, and the item numbers of $T and $L)
  float rval[kMsgReals];           // real arguments ($R n$)
  FText<25> text[kMsgTexts];       // text arguments ($C n$)
  FText<75> longtext[kMsgLongTexts];  // long text arguments ($D n$), kept across messages
  FText<250> line;                 // text line ($S a,b$); MSGABORT puts the caller's name here
};

// Unsets the arguments: integers and reals to their markers, texts blank;
// the long texts only when asked.
constexpr void msgargs_reset(MsgArgs& a, bool longtexts) {
  for (auto& v : a.ival) v = kMsgUnsetInt;
  for (auto& v : a.rval) v = kMsgUnsetReal;
  for (auto& t : a.text) t.blank();
  if (longtexts)
    for (auto& t : a.longtext) t.blank();
  a.line.blank();
}

constexpr MsgArgs msgargs_unset() {
  MsgArgs a{};
  msgargs_reset(a, true);
  return a;
}

inline MsgArgs MSGARGS = msgargs_unset();

// Argument n (from 1) of each kind.
inline int32_t& msgint(int n) { return MSGARGS.ival[n - 1]; }
inline float& msgreal(int n) { return MSGARGS.rval[n - 1]; }
inline FText<25>& msgtext(int n) { return MSGARGS.text[n - 1]; }
inline FText<75>& msglongtext(int n) { return MSGARGS.longtext[n - 1]; }

}  // namespace datamgr
