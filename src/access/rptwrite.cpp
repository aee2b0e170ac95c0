// RPTWRITE: one line of the report in each output mode, and the pieces the
// writer's routines share (channels, the record write, pending headings).
#include "access/rptwrite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datamgr/stdunits.h"
#include "datamgr/textutil.h"
#include "platform/units.h"

namespace accessif {

// A number out of range is clamped instead of indexing outside the table: 0 gives channel 1, 12
// gives channel 10.
RptChannel& rptchannel(int32_t ch) {
  return RPTSTATE.chan[static_cast<std::size_t>(std::clamp(ch, 1, kRptChannels) - 1)];
}

RptChannel& rptcurrent() { return rptchannel(RPTSTATE.channel); }

void RPTOUT(int32_t unit, std::string_view record) {
  if (unit < 0) return;
  const int status = platform::write_record(unit, record);
  // One flag serves all units, so after the first failure on any of them later ones pass silently
  // until RPTRESET clears it.
  if (status == 0 || RPTSTATE.writefailed != 0) return;
  RPTSTATE.writefailed = 1;
  std::fprintf(stderr, " REPORT LINES ARE LOST: WRITE TO UNIT %d FAILED (%s)\n", unit,
               status > 0 ? std::strerror(status) : "END OF FILE");
}

std::string rptline(std::string_view text) {
  const auto n = static_cast<std::size_t>(std::max(datamgr::TRIMLEN(text), 1));
  std::string line(" ");
  line.append(text.substr(0, std::min(n, text.size())));
  // For an empty text n is 1 but nothing was appended, so this pads the line to two blanks.
  line.resize(n + 1, ' ');
  return line;
}

bool rptpending() {
  const auto& r = RPTSTATE;
  return r.newheadingset != 0 || r.newsubset[0] != 0 || r.newsubset[1] != 0 ||
         std::any_of(std::begin(r.columnset), std::end(r.columnset), [](int32_t w) { return w != 0; });
}

// Reads the "changed" words without clearing them, so a caller must collect these lines before it
// calls rpttakeover.
std::vector<std::string> rptpendinglines() {
  const auto& r = RPTSTATE;
  std::vector<std::string> lines;
  if (!rptpending()) return lines;
  lines.push_back(rptline(""));
  for (int i = 0; i < 2; ++i) {
    if (r.newsubset[i] != 0) lines.push_back(rptline(r.newsub[i]));
  }
  if (r.newheadingset != 0) lines.push_back(rptline(r.newheading));
  for (int k = 0; k < kRptColumnLines; ++k) {
    if (r.columnset[k] != 0) lines.push_back(rptline(r.columns[k]));
  }
  return lines;
}

void rpttakeover(RptChannel& c) {
  auto& r = RPTSTATE;
  if (r.newheadingset != 0) c.heading = r.newheading;
  for (int i = 0; i < 2; ++i) {
    if (r.newsubset[i] != 0) c.sub[i] = r.newsub[i];
    r.newsubset[i] = 0;
  }
  r.newheadingset = 0;
  // The column texts stay in RPTSTATE, shared by all channels; RPTNEWPAGE still prints them after
  // their words are cleared.
  std::fill(std::begin(r.columnset), std::end(r.columnset), 0);
}

void rptheadingpage() {
  const auto& r = RPTSTATE;
  // The counts are taken before rpttakeover clears the words they come from. RPTCONTENTS runs last
  // because its entries carry the page number that RPTNEWPAGE has just raised.
  const int32_t nsection = r.newheadingset != 0 ? 1 : 0;
  const int32_t nsub = r.newsubset[1] != 0 ? 2 : (r.newsubset[0] != 0 ? 1 : 0);
  const int32_t ncolumn = r.columnset[0] != 0 ? 1 : 0;
  rpttakeover(rptcurrent());
  RPTNEWPAGE(r.channel, kPageHeading);
  RPTCONTENTS(nsection, nsub, ncolumn);
}

namespace {

// Mode 1: a new page when headings changed or the line does not fit.
void paged(RptChannel& c, std::string_view text, int32_t need) {
  // Lines reserved at the foot count as used: with 6 left and a reserve of -2, a need of 5 breaks
  // the page (6 - 2 = 4), while a need of 1 fits.
  if (rptpending()) {
    rptheadingpage();
  } else if (c.linesleft - std::abs(c.reserve) < need) {
    RPTNEWPAGE(RPTSTATE.channel, kPageBreak);
  }
  RPTOUT(c.unit, rptline(text));
  c.linesleft -= 1;
  c.keep = std::max(c.keep - 1, 0);
  if (c.reserve < 0) c.reserve = 0;
}

// Mode 2: the terminal, with a "MORE?" question when the budget runs out;
// a "no" drops every line until the budget is set again.
void terminal(RptChannel& c, std::string_view text, int32_t need) {
  auto& r = RPTSTATE;
  if (r.budget == -99) return;
  const std::vector<std::string> heads = rptpendinglines();
  const auto nheads = static_cast<int32_t>(heads.size());
  // One changed sub-heading makes two heading lines with its blank, so the question comes when the
  // budget is below 7.
  if ((nheads > 0 && r.budget < nheads + 5) || r.budget < need) {
    if (RPTASK("MORE?", 1) != -1) {
      // Leaving here keeps the heading changes pending, since rpttakeover has not run yet.
      r.budget = -99;
      return;
    }
    r.budget = 20;
  }
  for (const auto& h : heads) RPTOUT(datamgr::STDUNITS.output, h);
  r.budget -= nheads;
  rpttakeover(c);
  RPTOUT(datamgr::STDUNITS.output, rptline(text));
  r.budget -= 1;
}

// Mode 3: the terminal while its budget lasts, and the copy unit; a
// running line count numbers the pages.
void copied(RptChannel& c, std::string_view text) {
  auto& r = RPTSTATE;
  std::vector<std::string> lines = rptpendinglines();
  rpttakeover(c);
  lines.push_back(rptline(text));
  for (const auto& line : lines) {
    if (r.budget > 0) {
      RPTOUT(datamgr::STDUNITS.output, line);
      r.budget -= 1;
    }
    if (r.copyunit > 0) RPTOUT(r.copyunit, line);
    if (++r.linecount > r.pagelines) {
      r.linecount = 1;
      c.page += 1;
    }
  }
}

// Mode 4: the report without page breaks.
void unpaged(RptChannel& c, std::string_view text) {
  for (const auto& h : rptpendinglines()) RPTOUT(c.unit, h);
  rpttakeover(c);
  RPTOUT(c.unit, rptline(text));
}

}  // namespace

void RPTWRITE(std::string_view text) {
  auto& c = rptcurrent();
  // Tested before the mode, so it starts a page in each of them; pending heading changes stay
  // pending.
  if (datamgr::txteq(text, "SKIP")) {
    RPTNEWPAGE(RPTSTATE.channel, kPageSkip);
    return;
  }
  // Only a full keep of 5 asks for five free lines. In paged mode the first line written lowers it
  // to 4, so the lines after it need just one.
  const int32_t need = c.keep == 5 ? 5 : 1;
  switch (RPTSTATE.mode) {
    case kRptTerminal: terminal(c, text, need); break;
    case kRptTerminalCopy: copied(c, text); break;
    case kRptUnpaged: unpaged(c, text); break;
    default: paged(c, text, need); break;
  }
}

}  // namespace accessif
