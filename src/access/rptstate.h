// RPTSTATE: the state of the report writer, which puts the lines of the
// report file out with page control, a table of contents and, in its
// terminal modes, paging questions. Every open resets it (RPTRESET) and then
// sets the report unit, the page headings and the version banner.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace accessif {

using datamgr::FText;

inline constexpr int kRptChannels = 10;
inline constexpr int kRptColumnLines = 10;
inline constexpr int kRptCopyRecords = 10;
inline constexpr int kRptHeadLabels = 8;

// Output modes.
inline constexpr int32_t kRptPaged = 1;          // paged report (the default)
inline constexpr int32_t kRptTerminal = 2;       // terminal with paging questions
inline constexpr int32_t kRptTerminalCopy = 3;   // terminal and copy unit
inline constexpr int32_t kRptUnpaged = 4;        // report without paging

// One report channel: channel 1 is the report, 3 the table of contents
// ("INDEX"), 4 "HISTORY", 5 "SOURCE LISTING".
struct RptChannel {
  int32_t unit;       // file unit, -1 for none
  int32_t page;       // page number
  int32_t linesleft;  // lines left on the page
  int32_t keep;       // lines kept together before the next break (at most 5)
  int32_t reserve;    // lines reserved at the page foot; negative: for the next line only
  FText<40> heading;  // section heading of its pages
  FText<78> sub[2];   // the sub-heading lines of its pages
  FText<2> prefix;    // page-number prefix: none, one or two letters
};

struct RptState {
  // Banner fields as VERSIONLINE placed them, and the three banner lines:
  // lines 1 and 2 are the two 35-character page headings; the first 30
  // characters of line 3 hold the centred version line.
  FText<12> product;
  FText<2> mark;
  FText<12> version;
  FText<12> text4;
  FText<12> platform;
  FText<35> banner[3];

  int32_t mode;       // output mode, kRptPaged ...
  int32_t channel;    // current report channel, 1 to 10
  int32_t style;      // page-width style: 1 78, 2 117, 3 130 columns
  int32_t headindex;  // which text the third heading line shows
  int32_t pagelines;  // lines per page
  int32_t budget;     // terminal line budget of mode 2; -99: output dropped
  FText<3> eject;     // page-eject control text
  RptChannel chan[kRptChannels];  // channel k at chan[k - 1]

  // Texts of the page heading block.
  FText<12> project, problem;
  FText<12> right[3];  // the three right-hand fields
  // The problem's report headings from its settings (32 and 80 characters).
  FText<32> setheading32;
  FText<80> setheading80;

  // Pending heading changes, each with its "changed" word.
  FText<40> newheading;
  int32_t newheadingset;
  FText<78> newsub[2];
  int32_t newsubset[2];
  FText<130> columns[kRptColumnLines];
  int32_t columnset[kRptColumnLines];

  // Mode 3: the copy unit, the running line count and the page-image
  // copy records (BLOCKKEYs; 990000000: no record).
  int32_t copyunit;
  int32_t linecount;
  int32_t copyrec[kRptCopyRecords];

  // The converted-output header (RPTHEADSET): the stream and unit counts and
  // the labels of the current set's units of its classes.
  int32_t headcounts[2];
  FText<24> headlabels[kRptHeadLabels];

  // 1 once a failed write to the report has been told (told once an open).
  int32_t writefailed;
};
inline RptState RPTSTATE{};

// The writer's defaults: paged mode on channel 1 with style 1, 59 lines a
// page, every unit -1 and every text blank; also the trace unit -1.
void RPTRESET();

}  // namespace accessif
