// RPTCONTENTS: the table of contents of the report, on channel 3.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "access/rptwrite.h"
#include "datamgr/textutil.h"

namespace accessif {

namespace {

constexpr int32_t kReportChannel = 1, kContentsChannel = 3;
constexpr std::string_view kHead1 = "  PAGE    CONTENTS";
// The rule under the heading: six dashes over the page numbers, sixty-four
// over the texts.
const std::string kHead2 = " ------  " + std::string(64, '-');

// An entry: the page in 6 digits, three blanks, the text at its indent.
std::string entry(int32_t page, int indent, std::string_view text) {
  char number[16];
  std::snprintf(number, sizeof number, "%6d", page);
  const auto n = static_cast<std::size_t>(datamgr::TRIMLEN(text));
  const auto first = text.find_first_not_of(' ');
  std::string line = std::string(" ") + number + "   " + std::string(static_cast<std::size_t>(indent), ' ');
  if (first != std::string_view::npos) line.append(text.substr(first, n - first));
  return line;
}

}  // namespace

void RPTCONTENTS(int32_t nsection, int32_t nsub, int32_t ncolumn) {
  const auto& r = RPTSTATE;
  auto& contents = rptchannel(kContentsChannel);
  if (r.channel != kReportChannel || contents.unit < 0) return;
  const auto& report = rptchannel(kReportChannel);

  std::vector<std::string> lines;
  if (nsection > 0) lines.push_back(entry(report.page, 0, report.heading));
  for (int i = 0; i < std::min(nsub, 2); ++i) lines.push_back(entry(report.page, 2 * (i + 1), report.sub[i]));
  if (ncolumn > 0) lines.push_back(entry(report.page, 6, r.columns[0]));
  if (lines.empty()) return;

  if (contents.linesleft < static_cast<int32_t>(lines.size())) {
    RPTNEWPAGE(kContentsChannel, kPageBreak);
    RPTOUT(contents.unit, kHead1);
    RPTOUT(contents.unit, kHead2);
    contents.linesleft -= 2;
  }
  for (const auto& line : lines) {
    RPTOUT(contents.unit, line);
    contents.linesleft -= 1;
  }
}

}  // namespace accessif
