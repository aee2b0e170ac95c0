// The writer's terminal dialogue: questions (RPTASK), message lines to up to
// three destinations (RPTSAY), answers read (RPTREAD) and lines shown
// (RPTCONSOLE).
#include <algorithm>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/stdunits.h"
#include "datamgr/textutil.h"
#include "platform/units.h"

namespace accessif {

namespace {

constexpr std::size_t kSayWidth = 78;
constexpr std::size_t kQuestion = 75;
constexpr int32_t kTerminalOnly = 110;  // route: the terminal and the copy unit, from column 1
// Read errors in a row after which RPTREAD gives up with a blank answer.
constexpr int kReadTries = 3;

// text starting at column col of a line of 78 characters.
std::string placed(std::string_view text, int col) {
  std::string line(static_cast<std::size_t>(col - 1), ' ');
  line.append(text);
  line.resize(kSayWidth, ' ');
  return line;
}

}  // namespace

void RPTCONSOLE(std::string_view text, int32_t n) {
  const auto k = std::min(static_cast<std::size_t>(std::max(n, 0)), text.size());
  RPTOUT(datamgr::STDUNITS.output, std::string(" ").append(text.substr(0, k)));
}

void RPTSAY(int32_t route, std::string_view text) {
  const auto& r = RPTSTATE;
  const int terminal = route / 100 % 10, copy = route / 10 % 10, report = route % 10;
  if (terminal > 0 && datamgr::STDUNITS.output >= 0) {
    const std::string line = placed(text, terminal);
    RPTCONSOLE(line, datamgr::TRIMLEN(line));
  }
  if (copy > 0 && r.copyunit > 0) {
    const std::string line = placed(text, copy);
    RPTOUT(r.copyunit, line.substr(0, static_cast<std::size_t>(std::max(datamgr::TRIMLEN(line), 1))));
  }
  if (report > 0) {
    int32_t result = 0;
    RPTRESERVE(1, 1, 0, result);
    RPTWRITE(placed(text, report));
  }
}

void RPTREAD(std::string_view prompt, std::span<char> answer) {
  const int out = datamgr::STDUNITS.output;
  const auto n = static_cast<std::size_t>(datamgr::TRIMLEN(prompt));
  const std::string shown = n == 0 ? std::string(" } ") : std::string(" ").append(prompt.substr(0, n)).append(" } ");
  if (out >= 0) platform::write_text(out, shown);
  datamgr::txtset(answer, "");
  for (int tries = 0; tries < kReadTries; ++tries) {
    const int status = platform::read_record(datamgr::STDUNITS.input, answer);
    if (status == 0) break;
    datamgr::txtset(answer, "");
    if (status == platform::kIoEnd) break;
    RPTCONSOLE("INPUT ERROR - TRY AGAIN", 23);
  }
  datamgr::CASECONV(answer, 1);
}

int32_t RPTASK(std::string_view question, int32_t dflt) {
  std::string text(question.substr(0, std::min(question.size(), kQuestion)));
  text.resize(static_cast<std::size_t>(datamgr::TRIMLEN(text)));
  text.append(dflt % 2 != 0 ? " (YES)" : " (NO)");
  for (;;) {
    RPTSAY(kTerminalOnly, text);
    datamgr::FText<10> answer;
    RPTREAD(" ", answer.sp());
    datamgr::SQZBLANKS(answer.sp());
    if (answer == "Y" || answer == "YES" || answer == "YE") return -1;
    if (answer == "NO" || answer == "N") return 0;
    if (answer == "") return dflt;
    RPTSAY(kTerminalOnly, "PLEASE ANSWER Yes OR No");
  }
}

}  // namespace accessif
