// Start-up of the data manager, the program identity and the run banners.
#include "datamgr/dmstartup.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "access/rptstate.h"
#include "datamgr/coremem.h"
#include "datamgr/fitables.h"
#include "datamgr/messages.h"
#include "datamgr/sbtables.h"
#include "datamgr/stdunits.h"
#include "datamgr/sysident.h"

namespace {

using namespace datamgr;
using accessif::RPTSTATE;

// Leaves something behind in every part of the state the start-up resets.
void dirty() {
  ICMGTI(100, 0);
  MSGCONTROL("FILE", 40);
  MSGCONTROL("WARNING", 0);
  FITABLES.nfiles = 3;
  RPTSTATE.mode = 4;
  RPTSTATE.chan[6].unit = 12;
  RPTSTATE.chan[6].page = 7;
  RPTSTATE.project = "P";
  RPTSTATE.copyrec[9] = 5;
  SBHEADER.hdr[7] = 3;
  STDUNITS = {1, 2, 3};
  SYSIDENT.product = "OTHER";
}

TEST(DmStartup, ResetsEveryPartOfTheState) {
  DMSTARTUP();
  dirty();
  DMSTARTUP();
  EXPECT_EQ(ICMGTI(1, 0), 4);  // the first area of a fresh work array
  EXPECT_EQ(MSGSTATE.file, -1);
  EXPECT_NE(MSGSTATE.warning, 0);  // warnings shown
  EXPECT_EQ(FITABLES.nfiles, 0);
  EXPECT_EQ(SBHEADER.hdr[7], 0);
  EXPECT_EQ(STDUNITS.input, 5);
  EXPECT_EQ(STDUNITS.output, 6);
  EXPECT_EQ(STDUNITS.trace, -1);
  EXPECT_EQ(SYSIDENT.product.sv(), "            ");

  const auto& r = RPTSTATE;
  EXPECT_EQ(std::tie(r.mode, r.channel, r.style, r.headindex, r.pagelines, r.budget),
            std::make_tuple(1, 1, 1, 1, 59, 22));
  EXPECT_EQ(r.eject.sv(), "\f\f ");
  for (const auto& c : r.chan) {
    EXPECT_EQ(std::tie(c.unit, c.page, c.linesleft, c.keep, c.reserve), std::make_tuple(-1, 0, 0, 0, 0));
    EXPECT_EQ(c.heading.sv(), std::string(40, ' '));
  }
  for (const int32_t k : r.copyrec) EXPECT_EQ(k, 990000000);
  EXPECT_EQ(r.project.sv(), std::string(12, ' '));
  EXPECT_EQ(r.copyunit, 0);
}

TEST(DmStartup, NumberedMessagesShowTheirNumberUntilTheMessageFileIsSet) {
  DMSTARTUP();
  ISSUEMSG(42);
  ASSERT_GE(MSGSTATE.nlines, 1);
  std::string shown;
  for (int i = 0; i < MSGSTATE.nlines; ++i) shown.append(MSGSTATE.lines[i].sv());
  EXPECT_NE(shown.find("0000000042 - ERROR FILE NOT OPEN"), std::string::npos) << shown;
}

TEST(SetIdent, BlankTextsKeepTheirFieldsAndThePlatformIsAlwaysSet) {
  DMSTARTUP();
  SETIDENT("", " ", "    ", "");
  EXPECT_EQ(SYSIDENT.platform.sv(), "386/EM      ");
  EXPECT_EQ(SYSIDENT.product.sv(), "            ");
  SETIDENT("NOVRAK", "R", "5.11", " ");
  SETIDENT("  ", "", "", "EXTRA");
  EXPECT_EQ(SYSIDENT.product.sv(), "NOVRAK      ");
  EXPECT_EQ(SYSIDENT.mark.sv(), "R ");
  EXPECT_EQ(SYSIDENT.version.sv(), "5.11        ");
  EXPECT_EQ(SYSIDENT.text4.sv(), "EXTRA       ");
}

TEST(RptHeadings, UnitsOfChannelsOneThreeFiveFourAndCentredHeadings) {
  DMSTARTUP();
  RPTHEADINGS(21, 22, 23, 24);
  const auto& c = RPTSTATE.chan;
  EXPECT_EQ(std::vector<int32_t>({c[0].unit, c[1].unit, c[2].unit, c[3].unit, c[4].unit, c[5].unit}),
            std::vector<int32_t>({21, -1, 22, 24, 23, -1}));
  EXPECT_EQ(c[2].heading.sv(), std::string(17, ' ') + "INDEX" + std::string(18, ' '));
  EXPECT_EQ(c[3].heading.sv(), std::string(16, ' ') + "HISTORY" + std::string(17, ' '));
  EXPECT_EQ(c[4].heading.sv(), std::string(13, ' ') + "SOURCE LISTING" + std::string(13, ' '));
  EXPECT_EQ(c[0].heading.sv(), std::string(40, ' '));
}

std::string pad(std::string s, std::size_t n) { return s.append(n - s.size(), ' '); }

// Banner lines worked out by hand from the rule: line 2 is centred in 30
// columns (start 1 + (30 - span) / 2) and lines 1 and 2 start there.
TEST(VersionLine, BannerLines) {
  struct Case {
    std::string product, mark, version, text4, platform;
    std::string line1, line2, line3;
  };
  const std::vector<Case> cases = {
      // The open's values: span "NOVRAK  VERSION 5.11" of 20, so 5 blanks before it;
      // the mark stands over the first of the two blanks after the product.
      {"NOVRAK", "R", "5.11", "", "386/EM", std::string(11, ' ') + "R",
       "     NOVRAK  VERSION 5.11", "     NOVRAK  VERSION 5.11"},
      // No mark: line 1 blank, two blanks before text 4; span 25, 2 blanks.
      {"NOVRAK", "", "5.11", "BETA", "386/EM", "", "  NOVRAK VERSION 5.11  BETA",
       "  NOVRAK VERSION 5.11  BETA"},
      // Small letters become capitals; a two-letter mark; inner blanks kept.
      {"  novrak", "rc", " 5.11", "t 4", "386/em", std::string(2 + 6, ' ') + "RC",
       "  NOVRAK   VERSION 5.11 T 4", "  NOVRAK   VERSION 5.11 T 4"},
      // Line 2 cut at 35 leaves a span of 34: line 3 loses two characters at
      // each end, lines 1 and 2 start at column 1.
      {"PRODUCTNAME1", "M", "VERSION12345", "TEXT4", "", std::string(12, ' ') + "M",
       "PRODUCTNAME1  VERSION VERSION12345", "ODUCTNAME1  VERSION VERSION123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line2);
    DMSTARTUP();
    VERSIONLINE(c.product, c.mark, c.version, c.text4, c.platform);
    const auto& r = RPTSTATE;
    EXPECT_EQ(r.banner[0].sv(), pad(c.line1, 35));
    EXPECT_EQ(r.banner[1].sv(), pad(c.line2, 35));
    EXPECT_EQ(r.banner[2].sv(), pad(c.line3, 35));
  }
  EXPECT_EQ(RPTSTATE.platform.sv(), "            ");
  VERSIONLINE("NOVRAK", "r", "5.11", "", "386/em");
  EXPECT_EQ(RPTSTATE.product.sv(), "NOVRAK      ");
  EXPECT_EQ(RPTSTATE.mark.sv(), "R ");
  EXPECT_EQ(RPTSTATE.version.sv(), "5.11        ");
  EXPECT_EQ(RPTSTATE.text4.sv(), "            ");
  EXPECT_EQ(RPTSTATE.platform.sv(), "      386/EM");
}

}  // namespace
