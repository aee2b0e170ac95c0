// The report writer: lines of the report file with page control (a heading
// block on every new page, "SKIP" for a page break, blocks kept together), a
// table of contents, and the terminal modes that page their output with a
// "MORE?" question. Its state is RPTSTATE (rptstate.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "access/rptstate.h"

namespace accessif {

// Why a new page starts (RPTNEWPAGE).
inline constexpr int32_t kPageBreak = 1;    // a line did not fit
inline constexpr int32_t kPageSkip = 2;     // the caller wrote "SKIP"
inline constexpr int32_t kPageHeading = 3;  // pending heading changes were taken over

// Lines of the heading block (the page-eject record and four heading lines).
inline constexpr int32_t kRptHeadingLines = 5;

// Writes one line on the current channel in the current mode. The text
// "SKIP" starts a new page and writes nothing. A line goes out without its
// trailing blanks (one character at least) after a carriage-control blank.
void RPTWRITE(std::string_view text);

// Starts a new page of channel ch (1 to 10): page number up, the heading
// block, the warning of an unsolved problem, and after a heading change the
// sub-heading and column heading lines; the lines left are set anew.
void RPTNEWPAGE(int32_t ch, int32_t why);

// Enters the current section heading (nsection > 0), the first nsub
// sub-headings and, when ncolumn > 0, the column title (the first column
// heading line) in the table of contents, under the report's current page.
// Only for the report channel (1) while the contents channel (3) has a unit.
void RPTCONTENTS(int32_t nsection, int32_t nsub, int32_t ncolumn);

// Makes room on the current channel for a block of lines lines: option 3
// first asks that up to 5 following lines be kept together; pending heading
// changes start a new page. Writes skip blank lines when the block fits;
// otherwise starts a new page. result: 0 the block fits on the current page,
// 1 a new page was started.
void RPTRESERVE(int32_t option, int32_t lines, int32_t skip, int32_t& result);

// Asks a yes/no question on the terminal until the answer is one: -1 for
// "Y", "YE" or "YES", 0 for "N" or "NO", dflt for an empty answer (and at
// the end of the terminal's input). The default shows as " (YES)" when odd.
int32_t RPTASK(std::string_view question, int32_t dflt);

// A message line to up to three destinations: the hundreds, tens and units
// digits of route give the column (1 on) at which text starts on the
// terminal, the copy unit and the report; 0 leaves a destination out.
void RPTSAY(int32_t route, std::string_view text);

// Shows the prompt (" } " alone for a single blank prompt) and reads one
// line from the terminal into answer, in capitals. A read error is told and
// the read repeated; the end of the input, or an error that persists, gives
// a blank answer.
void RPTREAD(std::string_view prompt, std::span<char> answer);

// The first n characters of text (none for n below 1) to the terminal after
// one blank. No host line hook is installed in this library.
void RPTCONSOLE(std::string_view text, int32_t n);

// The converted-output header: the counts of the streams and units of the
// simulation, the title's project, problem, user, date and site as the
// page ids and right-hand fields, and the labels of the current set's units.
void RPTHEADSET();

// Opens the report file for the open on the unit given (a negative unit
// takes a free one). The file starts empty. When it cannot be written, the
// reason goes to standard error, unit becomes -1 and the report's lines are
// dropped: the open goes on without a report file.
void RPTOPEN(int32_t& unit, std::string_view name);

// Pieces the writer's routines share.
// The channel ch (1 to 10) and the current channel.
RptChannel& rptchannel(int32_t ch);
RptChannel& rptcurrent();
// Writes one record to unit; a unit below 0 has no file and takes nothing.
// The first failed write of an open is told on standard error.
void RPTOUT(int32_t unit, std::string_view record);
// A line as the writer puts it out: a carriage-control blank and the text
// without its trailing blanks (one character at least).
std::string rptline(std::string_view text);
// Whether heading changes are pending.
bool rptpending();
// The pending heading lines as the unpaged modes write them: a blank line,
// the changed sub-headings, the changed section heading and the changed
// column heading lines; none when nothing is pending.
std::vector<std::string> rptpendinglines();
// Takes the pending heading changes over into channel c and clears their
// "changed" words.
void rpttakeover(RptChannel& c);
// Mode 1 after a heading change: the changes taken over into the current
// channel, a new page with them, and their entries in the table of contents.
void rptheadingpage();

}  // namespace accessif
