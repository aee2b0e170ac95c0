// Issuing numbered messages: ISSUEMSG, ISSUEFAIL, MSGABORT and the emission of
// the lines.
#include <string>

#include "datamgr/errreport.h"
#include "datamgr/messages.h"
#include "datamgr/msgfail.h"
#include "datamgr/textutil.h"

namespace datamgr {

namespace {

// The DU1 macro shows this text; nothing sets another.
void set_du1() { MSGSTATE.du1 = "$MACRO ERROR$"; }

// The caller's name in the text line, when not blank.
void setcaller(std::string_view caller) {
  if (TRIMLEN(caller) > 0) {
    FText<20> called;
    called = std::string("- CALLED FROM ").append(caller);
    MSGARGS.line = called.sv();
  }
}

// Counts the fetched message by its severity, wraps and emits it, and
// resets the arguments.
void issuefetched() {
  auto& st = MSGSTATE;
  switch (st.severity) {
    case 1: ++st.mcount; break;
    case 2: ++st.wcount; break;
    case 3: ++st.ecount; break;
    case 4: ++st.acount; break;
    default: break;
  }
  MSGWRAP();
  MSGEMIT();
  msgargs_reset(MSGARGS, false);
}

}  // namespace

void ISSUEMSG(int32_t n) {
  auto& st = MSGSTATE;
  set_du1();
  MSGFETCH(n);
  // A hidden warning is not counted, and its arguments stay for the next message.
  if (st.severity == 2 && st.warning == 0) return;
  issuefetched();
}

void ISSUEFAIL(int32_t n, std::string_view caller) {
  setcaller(caller);
  set_du1();
  MSGFETCH(n);
  if (MSGSTATE.severity == 4) MSGSTATE.severity = 3;
  issuefetched();
}

void MSGABORT(int32_t n, std::string_view caller) {
  setcaller(caller);
  set_du1();
  MSGFETCH(n);
  MSGWRAP();
  MSGEMIT();  // a severity-4 message stops the run here
  ABORTECHO();
  RUNSTOP(5);
}

void MSGEMIT() {
  auto& st = MSGSTATE;
  if (st.severity != 4) {
    MSGLINEHOOK(st.nlines, st.lines, kMsgLineWidth, 0);
    return;
  }
  MSGLINEHOOK(st.nlines, st.lines, kMsgLineWidth, FATALDEST());
  ABORTECHO();
  RUNSTOP(5);
}

}  // namespace datamgr
