// Reading the message file: records, messages and lists. The file is read
// sequentially; a search that lies ahead reads on, one that lies behind
// rewinds. Messages stand in ascending number order, then the lists in
// ascending key order, so a search knows when it has passed its key.
#include "datamgr/messages.h"
#include "datamgr/textutil.h"
#include "platform/units.h"

namespace datamgr {

namespace {

constexpr int kTextStart = 14;  // columns 14 to 80 of a record hold text
constexpr int kTextWidth = 67;

// File states.
constexpr int kReadOn = 0, kAtMessage = 1, kAtList = 2, kAtEnd = 3;

std::string_view record_key() { return MSGSTATE.record.sv().substr(0, 10); }
std::string_view record_text() { return MSGSTATE.record.sv().substr(kTextStart - 1, kTextWidth); }

void rewind_file() {
  platform::rewind_unit(MSGSTATE.file);
  MSGSTATE.filestate = kReadOn;
}

// Where a search collects: the record kind it looks for and the held text.
struct Search {
  MsgRecord kind;
  FText<700>& text;
  int32_t& len;
  FText<10>& held;  // key of the text held; blank when none
};

// Finds key (10 characters) among the records of the search's kind and
// collects its text with the continuation records after it.
int find(std::string_view key, const Search& s) {
  auto& st = MSGSTATE;
  const bool lists = s.kind == MsgRecord::List;
  if (st.file > 0 && TRIMLEN(s.held) > 0 && txteq(key, s.held)) return 0;
  s.text.blank();
  s.len = 0;
  s.held.blank();
  if (st.file <= 0) {
    st.filestate = kAtEnd;
    return kMsgNoFile;
  }

  // Position: the record held may be the one asked for; the lists follow
  // every message, so a list search standing among the messages reads on.
  const int own = lists ? kAtList : kAtMessage;
  bool found = false;
  if (st.filestate == own) {
    if (txteq(key, record_key())) {
      found = true;
    } else if (key <= st.curkey.sv()) {
      rewind_file();
    }
  } else if (st.filestate == kAtEnd || (!lists && st.filestate == kAtList)) {
    rewind_file();
  }

  int status = 0;
  while (!found && status == 0) {
    const MsgRecord r = MSGREAD();
    if (r == s.kind) {
      const std::string_view k = record_key();
      if (k == key) found = true;
      else if (k > key) status = kMsgNotFound;
    } else if (r == MsgRecord::Bad) {
      status = kMsgBadFile;
    } else if (r == MsgRecord::End || (!lists && r == MsgRecord::List)) {
      status = kMsgNotFound;
    }
  }

  if (found) {
    const FText<80> head = st.record;
    txtset(s.text.sp(), record_text());
    int64_t used = kTextWidth;
    for (;;) {
      const MsgRecord r = MSGREAD();
      if (r == MsgRecord::Bad || (lists && r == MsgRecord::Message)) {
        status = kMsgBadFile;
        break;
      }
      if (r != MsgRecord::Continuation) break;
      if (used + 1 + kTextWidth > static_cast<int64_t>(s.text.size())) {
        status = kMsgTooLong;
        break;
      }
      txtset(std::span<char>(s.text.c + used + 1, kTextWidth), record_text());
      used += 1 + kTextWidth;
    }
    if (status == 0) {
      SQZBLANKS(s.text.sp());
      s.len = TRIMLEN(s.text);
      s.held = head.sv().substr(0, 10);
      if (!lists) {
        const char letter = head.at(12);
        st.severity = letter == 'A' ? 4 : letter == 'E' ? 3 : letter == 'W' ? 2 : 1;
      }
      return 0;
    }
  }
  st.filestate = kAtEnd;
  s.text.blank();
  s.len = 0;
  return status;
}

}  // namespace

MsgRecord MSGREAD() {
  auto& st = MSGSTATE;
  if (st.filestate == kAtEnd) return MsgRecord::End;
  const int rc = platform::read_record(st.file, st.record.sp());
  if (rc == platform::kIoEnd) {
    st.filestate = kAtEnd;
    return MsgRecord::End;
  }
  if (rc != 0) return MsgRecord::Bad;
  const unsigned char c = static_cast<unsigned char>(st.record.at(1));
  const bool digit = c >= '0' && c <= '9';
  if (digit || (c >= 'A' && c <= 'Z')) {
    st.filestate = digit ? kAtMessage : kAtList;
    st.curkey = record_key();
    return digit ? MsgRecord::Message : MsgRecord::List;
  }
  if (c == ' ') return MsgRecord::Continuation;
  if (c == '*') return MsgRecord::Comment;
  return MsgRecord::Bad;
}

int MSGFIND(std::string_view key) {
  auto& st = MSGSTATE;
  const int status = find(key, {MsgRecord::Message, st.msgtext, st.msglen, st.msgkey});
  if (status != 0) st.severity = 1;
  return status;
}

int LISTFIND(std::string_view key) {
  auto& st = MSGSTATE;
  if (TRIMLEN(key) == 0 || TRIMLEN(key) > 10) return kMsgNotFound;
  FText<10> padded;
  padded = key;
  return find(padded, {MsgRecord::List, st.listtext, st.listlen, st.listkey});
}

}  // namespace datamgr
