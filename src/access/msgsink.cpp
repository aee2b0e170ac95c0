// The end of the access interface's message path: MSGSINK, and the two
// exported hooks OTHIST and ERSETU, which do nothing.
#include "access/msgsink.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "access/openstate.h"
#include "access/rptwrite.h"
#include "datamgr/textutil.h"
#include "mevlon511.h"

namespace accessif {

namespace {
MsgObserver g_observer = nullptr;
}

void set_msgsink_observer(MsgObserver observer) { g_observer = observer; }

void MSGSINK(std::string_view text) {
  // The line is never cut: what follows a long name (why, what to do) stays.
  std::string line(std::max(text.size(), std::size_t{kMsgSinkLine}), ' ');
  text.copy(line.data(), text.size());
  datamgr::SQZBLANKS(line);
  if (g_observer != nullptr) g_observer(line);
  // OTHIST shows the client nothing: the line goes where the user looks, the
  // report file of the open database, or standard error without one.
  const std::string_view shown = std::string_view(line).substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(line)));
  if (OPENSTATE.rptunit > 0) {
    RPTWRITE(shown);
  } else {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(shown.size()), shown.data());
  }
  const int flag = 0;
  OTHIST(&flag, line.data(), static_cast<int>(line.size()));
}

}  // namespace accessif

extern "C" void OTHIST(const int*, const char*, int) {}

extern "C" void ERSETU(void) {}
