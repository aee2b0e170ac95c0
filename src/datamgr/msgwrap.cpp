// Wrapping a message into the line table: the severity heading in columns 1
// to 15 of the first line, the text in columns 16 to 78, broken at blanks.
#include <algorithm>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/textutil.h"

namespace datamgr {

namespace {

constexpr std::string_view kHeading[] = {"** MESSAGE **", "** WARNING **", "*** ERROR ***",
                                         "*** ABORT ***"};
constexpr int kTextColumn = 16;
constexpr int kPieceWidth = kMsgLineWidth - kTextColumn + 1;  // 63
constexpr std::string_view kOverflow = " $MESSAGE OVERFLOW$";

}  // namespace

void MSGWRAP() {
  auto& st = MSGSTATE;
  for (auto& line : st.lines) line.blank();
  st.nlines = 0;
  const int sev = std::clamp(st.severity, 1, 4);
  txtset(std::span<char>(st.lines[0].c, 15), kHeading[sev - 1]);

  // The text plus one blank after its end, where a last piece may break.
  const std::string text = std::string(st.outtext.sv().substr(0, static_cast<std::size_t>(st.outlen))) + " ";
  const int len = st.outlen;
  int s = 1;
  while (s <= len) {
    if (st.nlines == kMsgMaxLines) {
      st.overflow = -1;
      break;
    }
    const int blank = STRLASTINDEX(text, s, std::min(s + kPieceWidth, len + 1), " ");
    const int end = blank > 0 ? blank - 1 : s + kPieceWidth - 1;
    txtset(std::span<char>(st.lines[st.nlines].c + kTextColumn - 1, kPieceWidth),
           std::string_view(text).substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(end - s + 1)));
    ++st.nlines;
    s = blank > 0 ? blank + 1 : s + kPieceWidth;
  }
  // A message with no text still shows its heading.
  st.nlines = std::max(st.nlines, 1);

  if (st.overflow != 0) {
    auto& last = st.lines[st.nlines - 1];
    const int col = std::min(TRIMLEN(last) + 1, kMsgLineWidth - static_cast<int>(kOverflow.size()) + 1);
    txtset(std::span<char>(last.c + col - 1, kOverflow.size()), kOverflow);
  }
}

}  // namespace datamgr
