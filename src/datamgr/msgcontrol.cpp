// Control words and start-up of the numbered-message system.
#include "datamgr/fixedtext.h"
#include "datamgr/messages.h"

namespace datamgr {

void MSGCONTROL(std::string_view keyword, int32_t value) {
  auto& st = MSGSTATE;
  if (txteq(keyword, "FILE")) {
    st.file = value;
    // A new file: the position and the texts held belong to the old one.
    st.filestate = 3;
    st.msgkey.blank();
    st.listkey.blank();
  } else if (txteq(keyword, "WARNING")) {
    st.warning = value;
  } else if (txteq(keyword, "TRACEB")) {
    st.traceb = value;
  } else if (txteq(keyword, "MCOUNT")) {
    st.mcount = value;
  } else if (txteq(keyword, "WCOUNT")) {
    st.wcount = value;
  } else if (txteq(keyword, "ECOUNT")) {
    st.ecount = value;
  }
}

void MSGINIT() {
  auto& st = MSGSTATE;
  st = MsgState{};  // counters, positions and lengths 0, texts, lines and entries blank
  st.file = -1;
  st.warning = 2;
  st.du1 = "$MACRO ERROR$";
  msgargs_reset(MSGARGS, true);
}

}  // namespace datamgr
