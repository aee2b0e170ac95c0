#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "datamgr/fbindex.h"
#include "datamgr/fixedtext.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "propmethods/compoverride.h"
#include "propmethods/mdload.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "simdb/postopen.h"
#include "simdb/recth.h"
#include "simdb/workhead.h"

namespace simdb {

namespace {

using propmethods::THSETHEAD;

void select(int32_t set) {
  int32_t hundreds = 0, thousands = 0, tenthousands = 0, four = 0;
  propmethods::THSETSELECT(hundreds, thousands, tenthousands, four, set);
}

// A set whose K-value method is user-added: the user routine's set-up call
// (kind -1, one component); the set's K-value option word takes its answer
// (IUSTAT, whose three digits become the hundreds, thousands and
// ten-thousands digits; none from a method that is not available), the
// free-water digit and the units digit 2; the set block is written back and
// its index entry updated.
void usersetup(int32_t k, int32_t code) {
  auto& h = THSETHEAD;
  const double one[1] = {1.0};
  double zl = 0.0, zv = 0.0;
  int32_t handled = 0;
  addons::UKHSDISP(code, 1, -1, 1, 1, one, one, one, 0.0, 0.0, 0, zl, zv, handled);
  const int32_t flags = handled == addons::kUserUnavailable ? 0 : addons::USERADDCOM.iustat;
  if (propmethods::setoption(5) == 1) h.fwpos = 0;
  propmethods::optlist(propmethods::kPosKValue) = flags * 100 + (h.fwpos > 0 ? 100000 : 0) + 2;
  datamgr::FText<12> name;
  datamgr::BLOCKPTR p{};
  int32_t state[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, THREC.h.setindex, k, name.sp(), p, state, status);
  if (status != 0) datamgr::SBDPCLR(p);
  propmethods::THSETBLOCKS(2, h.setblocklength, h.setblockhandle, p, status);
  datamgr::FBINUM(datamgr::kFbiPut, THREC.h.setindex, k, name.sp(), p, state, status);
}

}  // namespace

void DBMETHINIT() {
  auto& h = THSETHEAD;
  addons::USERCOEFKEY = addons::kNoUserBlock;  // the first user call reloads its block
  h.loadedset = -1;
  propmethods::MDCACHERESET();
  // The component record has just been restored: COMPDIR is the database's own.
  propmethods::COMPOVERRIDE.active = 0;
  h.defaultset = WORKHEAD.thint2 == kUnset ? 0 : datamgr::iw(int64_t{WORKHEAD.thint2} + 6);
  // A database without any method set (no set index, or an empty one) has
  // no default set to load: its results are read without thermodynamics,
  // and the requests that need a set answer their failure status.
  if (THREC.h.setindex != kUnset && h.setcount > 0) select(h.defaultset);
  // The flash driver's words that the open's reset leaves as the last
  // session left them: the set's flags, the running flag, the
  // substitute-temperature index (which the phase-property routines follow
  // while it is not 0) and the balance-adjusted word.
  for (int k : {flashdrv::kCflEos, flashdrv::kCflFlag2, flashdrv::kCflInFlash, flashdrv::kCflSubstTemp,
                flashdrv::kCflBalance})
    flashdrv::cflashctl(k) = 0;

  for (int32_t k = 1; k <= thsethighest(); ++k) {
    if (thsetstate(k) != 2) continue;
    select(k);
    const int32_t code = propmethods::methlist(propmethods::kPosKValue);
    if (code >= 901 && code <= 915) usersetup(k, code);
  }
}

}  // namespace simdb
