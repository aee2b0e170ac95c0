// RPTNEWPAGE: a new page of a report channel with its heading block.
#include <algorithm>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/textutil.h"
#include "simdb/dbstate.h"

namespace accessif {

namespace {

// The texts of the heading block that are ours to choose: the banner at the
// start of the first heading line and the label of the section line.
constexpr std::string_view kBanner = "DATABASE ACCESS REPORT";
constexpr std::string_view kSectionLabel = "SECTION";

constexpr std::string_view kUnsolved = " ** WARNING - PROBLEM SOLUTION NOT REACHED ** ";

// A text cut or blank-padded to w characters.
std::string field(std::string_view text, std::size_t w) {
  std::string s(text.substr(0, std::min(w, text.size())));
  s.resize(w, ' ');
  return s;
}

// "PAGE n", "PAGE A-n" or "PAGE AB-n" right-aligned in 14 characters.
std::string pagefield(const RptChannel& c) {
  std::string s("PAGE ");
  const std::string_view prefix = c.prefix.sv().substr(0, static_cast<std::size_t>(datamgr::TRIMLEN(c.prefix)));
  if (!prefix.empty()) s.append(prefix).append("-");
  s.append(std::to_string(c.page));
  return s.size() >= 14 ? s.substr(s.size() - 14) : std::string(14 - s.size(), ' ').append(s);
}

// The 30-character text of the third heading line: the centred version line
// for heading index 1, blank for any other.
std::string choosetext() {
  const auto& r = RPTSTATE;
  return r.headindex == 1 ? field(r.banner[2], 30) : field("", 30);
}

}  // namespace

void RPTNEWPAGE(int32_t ch, int32_t why) {
  const auto& r = RPTSTATE;
  auto& c = rptchannel(ch);
  // Page-width style 1, 2 or 3: 78, 117 or 130 columns; the blank runs beside
  // the centred texts take what the width adds to 78.
  const int width = r.style == 3 ? 130 : (r.style == 2 ? 117 : 78);
  const auto extra = static_cast<std::size_t>(width - 78);
  const std::string left(1 + extra / 2, ' '), right(1 + extra - extra / 2, ' ');

  c.page += 1;
  RPTOUT(c.unit, std::string(1, r.eject.c[0]));
  RPTOUT(c.unit, std::string(1, r.eject.c[2]) + field(kBanner, 24) + "   " + left + field(r.banner[0], 35) + right +
                     pagefield(c));
  RPTOUT(c.unit, " PROJECT  " + field(r.project, 12) + std::string(6, ' ') + left + field(r.banner[1], 35) + right +
                     "  " + field(r.right[0], 12));
  RPTOUT(c.unit, " PROBLEM  " + field(r.problem, 12) + std::string(6, ' ') + left + choosetext() + right +
                     std::string(7, ' ') + field(r.right[1], 12));
  const std::string label = ch == 1 || ch == 3 ? field(kSectionLabel, 21) + " " : std::string(22, ' ');
  RPTOUT(c.unit, " " + label + left + field(c.heading, 40) + right + "  " + field(r.right[2], 12));

  int32_t more = 0;
  const auto record = [&](std::string_view text) {
    RPTOUT(c.unit, text);
    ++more;
  };
  if (simdb::oldcase(simdb::kOldCaseSolved) == 0) {
    record(" ");
    record(kUnsolved);
    record(" ");
  }
  if (why == kPageHeading) {
    for (const auto& s : c.sub) {
      if (datamgr::TRIMLEN(s) > 0) record(rptline(s));
    }
    for (const auto& col : r.columns) {
      if (datamgr::TRIMLEN(col) > 0) record(rptline(col));
    }
  }
  c.linesleft = r.pagelines - kRptHeadingLines - more;
}

}  // namespace accessif
