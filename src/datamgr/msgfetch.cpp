// Fetching a message: find its text, expand its macros into the output text.
#include <cstdio>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"

namespace datamgr {

namespace {

// Failure texts, indexed by fetch status.
constexpr std::string_view kFailure[] = {"MESSAGE EMPTY", "MESSAGE NOT FOUND", "MESSAGE TOO LONG",
                                         "ERROR FILE NOT OPEN", "ERROR FILE BAD"};

}  // namespace

void MSGFETCH(int32_t n) {
  auto& st = MSGSTATE;
  char number[16];
  std::snprintf(number, sizeof number, "%010d", n);
  FText<10> key;
  key = number;
  st.outtext.blank();
  st.outlen = 0;
  st.overflow = 0;

  const int status = MSGFIND(key);
  if (status > 0 || st.msglen == 0) {
    // The message shows its number and what went wrong.
    MSGAPPEND(key, true);
    MSGAPPEND(" - ", false);
    MSGAPPEND(kFailure[status], true);
  } else {
    const std::string_view text = st.msgtext.sv().substr(0, static_cast<std::size_t>(st.msglen));
    st.pos = 1;
    while (st.pos <= st.msglen) {
      const int dollar = STRINDEX(text, st.pos, st.msglen, "$");
      const std::size_t from = static_cast<std::size_t>(st.pos - 1);
      if (dollar == 0) {
        MSGAPPEND(text.substr(from), false);
        break;
      }
      if (dollar > st.pos) {
        MSGAPPEND(text.substr(from, static_cast<std::size_t>(dollar - st.pos)), false);
        st.pos = dollar;
      }
      MACROEXPAND();
    }
  }
  SQZBLANKS(st.outtext.sp());
  st.outlen = TRIMLEN(st.outtext);
}

}  // namespace datamgr
