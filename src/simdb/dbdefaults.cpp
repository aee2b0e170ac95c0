/*
 * Puts the library-wide state that an open later fills back to its starting values, so that
 * nothing of an earlier session shows through. DBRESET runs it after STDCONDRESET, before the open
 * attaches a file. DBSETTINGS later overwrites part of it, such as FLASHWORK and PROBOPTIONS, but
 * takes only the words its stored block holds, so a short block leaves the values set here in
 * force.
 */
#include "access/rptstate.h"
#include "addons/useraddcom.h"
#include "datamgr/timing.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/specentropy.h"
#include "isoflash/flwork.h"
#include "kvalfug/klocalsw.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "propmethods/eoscells.h"
#include "propmethods/methoddata.h"
#include "simdb/complists.h"
#include "simdb/convcomps.h"
#include "simdb/convfactors.h"
#include "simdb/dbopen.h"
#include "simdb/flashtol.h"
#include "simdb/flashwork.h"
#include "simdb/runswitches.h"
#include "simdb/rxcurrent.h"
#include "simdb/traycomptext.h"
#include "simdb/xpdatadir.h"
#include "streamprops/openresethook.h"
#include "streamprops/petroptions.h"
#include "streamprops/spropreq.h"
#include "streamprops/spropstore.h"
#include "streamprops/spropswitch.h"

namespace simdb {

// CONVFACTORS.out and CONVCOMPS keep these defaults unless the open asks for converted output,
// when DBUOMFACT and DBUOMCONV fill them.
void DBDEFAULTS() {
  streamprops::PETROPTIONSINIT();
  FLASHWORK = FlashWork{};
  XPDATADIRRESET();
  PROBOPTIONS = ProbOptions{};
  COMPLISTINIT(0);
  accessif::RPTSTATE.setheading32.blank();
  accessif::RPTSTATE.setheading80.blank();
  TRAYCOMPTEXT = TrayCompText{};
  flashdrv::SPECENTROPY = flashdrv::kNoSpecEntropy;
  datamgr::TIMERESET();
  for (int32_t& w : RUNSWITCHES.word) w = 0;
  flashdrv::CFLASHCTLRESET();
  kvalfug::VLLECTLRESET();
  kvalfug::TWOLIQREC = kvalfug::TwoLiqRec{};
  streamprops::SPROPRESET();
  streamprops::SPROPREQCLEAR();
  CONVCLEAR();
  CONVFACTORS.out = OutputFactors{};
  CONVCOMPS = ConvComps{};
  isoflash::FLWORK(0, 0);
  FLASHTOLINIT();
  propmethods::PSEUDOROOTRESET();
  streamprops::OPENRESETHOOK();
  addons::USERADDRESET();
  kvalfug::KLOCALCLEAR();
  streamprops::SPROPSWITCH = 1;
  propmethods::EOSCELLS = {};
  for (RxLoadedSet& s : RXCURRENT.loaded) s = {};
}

}  // namespace simdb
