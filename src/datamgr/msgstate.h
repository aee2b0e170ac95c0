// MSGSTATE: the state of the numbered-message system and of the error
// reporter, which share the table of composed 78-character lines.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace datamgr {

inline constexpr int kMsgLineWidth = 78;
inline constexpr int kMsgMaxLines = 10;
inline constexpr int kAbortMaxEntries = 9;

struct MsgState {
  // Numbered messages.
  int32_t file;          // unit of the message file; 0 or less: none
  int32_t warning;       // 0 suppresses severity-2 messages
  int32_t traceb;        // settable, not read
  int32_t mcount, wcount, ecount, acount;  // messages issued per severity 1..4
  FText<80> record;      // last record read
  FText<10> curkey;      // columns 1-10 of the last message or list record read
  int32_t filestate;     // 0 reading on, 1 message record, 2 list record, 3 end/failure/no file
  FText<700> msgtext;
  int32_t msglen;
  FText<10> msgkey;      // number text of the message held
  FText<700> listtext;
  int32_t listlen;
  FText<10> listkey;
  int32_t severity;
  FText<800> outtext;
  int32_t outlen;
  int32_t pos, macroend;
  int32_t overflow;      // -1 once the output text or the line table overflowed
  FText<75> du1;         // text of the DU1 macro
  // Composed lines, shared with the error reporter.
  FText<kMsgLineWidth> lines[kMsgMaxLines];
  int32_t nlines;
  // Abort entries of the error reporter.
  FText<20> entries[kAbortMaxEntries];
  int32_t nentries;
};
inline MsgState MSGSTATE{};

}  // namespace datamgr
