// SPECMIXSTRM, STRMMIX, SLOTLEVELUP and SLOTLEVELDOWN.
#include "streamprops/specmix.h"

#include <algorithm>
#include <vector>

#include "access/undata.h"
#include "access/unittables.h"
#include "datamgr/slotctl.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmcopy.h"
#include "isoflash/flset.h"
#include "propmethods/methcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/recsr.h"
#include "simdb/srslot.h"
#include "streamprops/specterm.h"
#include "streamprops/unitdata.h"

namespace streamprops {

namespace {

using flashdrv::Comp;
using flashdrv::cv;
using flashdrv::rv;
using flashdrv::setcv;
using flashdrv::setrv;

// Builds the combined feed of a unit operation in the specification stream while keeping the
// streams already in use. SPECMIXSTRM raises the slot levels, makes the specification stream
// current, gathers the feed numbers for STRMMIX, then frees the stream and lowers the levels;
// these steps are paired and must keep this order. STRMMIX reads each member as the set-up stream
// and sums into the current stream, so a step that moves either selection has to restore it before
// the next read or write. Members whose method set differs in package status are flashed again on
// a scratch copy.
constexpr int32_t kFeedCount = 51, kFeedSector = 11;

// Package status of the loaded set: whether its method codes 6 and 7 are
// served by the add-on package (or are code 5).
int32_t packagestatus() {
  // The sum tells the four cases apart: 0 for neither code, 6 or 7 for one of them, 13 for both.
  // Equal sums therefore mean the same status for each code.
  int32_t s = 0;
  for (int p : {6, 7}) {
    const int32_t code = isoflash::flmethcode(p);
    if (propmethods::METHPACKAGE(code) == 1 || code == 5) s += p;
  }
  return s;
}

// Whether stream k must be re-flashed under the loaded set.
bool reflash(int32_t kset) {
  const int32_t loaded = propmethods::THSETHEAD.loadedset;
  if (kset == loaded || loaded <= 0) return false;
  const int32_t mine = packagestatus();
  // The other set is selected just for the second reading; without the selection back, mixing
  // would go on under the member's set.
  propmethods::selectset(kset);
  const int32_t theirs = packagestatus();
  propmethods::selectset(loaded);
  return mine != theirs;
}

}  // namespace

void SLOTLEVELUP() {
  const simdb::SlotCtl& sc = simdb::SRREC.h.main;
  for (int32_t s = 1; s <= sc.nslots; ++s) {
    int32_t entity = 0, length = 0, area = 0, level = 0, write = 0, hier = 0;
    datamgr::SCGET(sc.handle, s, entity, length, area, level, write, hier);
    // Level 2 becomes 12, for example, which leaves 1 and 2 free for the streams that the mixing
    // selects.
    if (hier > 0) datamgr::SCSET(sc.handle, s, "HIER", "STORE", hier + 10);
  }
}

void SLOTLEVELDOWN() {
  const simdb::SlotCtl& sc = simdb::SRREC.h.main;
  int32_t current = 0, setup = 0;
  for (int32_t s = 1; s <= sc.nslots; ++s) {
    int32_t entity = 0, length = 0, area = 0, level = 0, write = 0, hier = 0;
    datamgr::SCGET(sc.handle, s, entity, length, area, level, write, hier);
    // A level of 12 goes back to 2, while a slot at 10 or below was not raised and is left alone.
    const int32_t lower = std::max(hier - 10, 0);
    if (lower <= 0) continue;
    datamgr::SCSET(sc.handle, s, "HIER", "STORE", lower);
    if (lower == 2) current = entity;
    if (lower == 1) setup = entity;
  }
  if (current > 0 && simdb::ISRSTA(current) >= 2) simdb::SRSET(current, 10);
  if (setup > 0 && simdb::ISRSTA(setup) >= 2) simdb::SRSETT(setup);
}

void STRMMIX(std::span<const int32_t> list, int32_t& status) {
  const int32_t ncf = specncf(), nct = specnct(), m = simdb::srcurrent(2).number;
  const int32_t loaded = propmethods::THSETHEAD.loadedset;
  for (int k : {1, 2, 11, 12, 35, 36}) setrv(k, 0.0);
  for (Comp c : {Comp::Z, Comp::Y, Comp::X, Comp::S})
    for (int32_t i = 1; i <= nct; ++i) setcv(c, i, 0.0);
  int32_t w = 0, st = 0;
  simdb::SRCREA(3, "", w, st);
  // The sums below go to the current stream, so m is selected again once the scratch stream
  // exists.
  simdb::SRSET(m, 0);
  double vflow = 0, lflow = 0, sflow = 0, wflow = 0, tf = 0, tm = 0, zsum = 0, zsum2 = 0;
  bool first = true;
  const auto pos = [](double v) { return v > 0.0 ? v : 0.0; };
  status = 0;
  for (int32_t entry : list) {
    const int32_t k = entry % 10000;
    simdb::SRSETT(k);
    if (reflash(suiw(20))) {
      // The member itself is not re-flashed: its feed is copied to w and flashed there, and w then
      // replaces it as the set-up stream that surv and sucv read below.
      flashdrv::STRMFEEDCOPY(k, w);
      flashdrv::iwd(20) = loaded;
      int32_t fst = 0;
      flashdrv::CFLASH(w, 0, 1, 0, 0.0, 0, 0, 0.0, 0.0, fst);
      simdb::SRSET(m, 0);
      simdb::SRSETT(w);
      // A member that could not be flashed has no values to mix.
      if (fst != 0) status = 2;
    }
    if (status == 2) break;
    const double fk = pos(surv(11)), xk = pos(surv(35)), tk = surv(1);
    if (fk > 0.0) {
      const double vf = pos(surv(19)), lf = pos(surv(25)), sf = pos(surv(31)), wf = pos(surv(14));
      double mk = 0.0;
      for (int32_t i = 1; i <= ncf; ++i) {
        const double z = sucv(2, i);
        setcv(Comp::Z, i, cv(Comp::Z, i) + fk * z);
        // Phase compositions are weighted by phase flow. Flows 2 and 3 with vapour fractions 0.5
        // and 1 give vapour flows 1 and 3, so these sums are later divided by 4 and the vapour
        // fraction becomes 4 / 5 = 0.8.
        setcv(Comp::Y, i, cv(Comp::Y, i) + fk * sucv(3, i) * vf);
        setcv(Comp::X, i, cv(Comp::X, i) + fk * sucv(4, i) * lf);
        setcv(Comp::S, i, cv(Comp::S, i) + fk * sucv(5, i) * sf);
        mk += fk * z * propmethods::compconst(propmethods::kCompMw, i);
        zsum += z;
      }
      setrv(11, rv(11) + fk);
      // A missing enthalpy adds nothing, but the member's flow still counts in the divisor.
      if (!specmissing(surv(12))) setrv(12, rv(12) + fk * surv(12));
      vflow += fk * vf;
      lflow += fk * lf;
      sflow += fk * sf;
      wflow += fk * wf;
      tf += fk * tk;
      tm += mk * tk;
    }
    if (xk > 0.0) {
      for (int32_t i = ncf + 1; i <= nct; ++i) {
        setcv(Comp::Z, i, cv(Comp::Z, i) + xk * sucv(2, i));
        zsum2 += sucv(2, i);
      }
      setrv(35, rv(35) + xk);
      setrv(36, rv(36) + xk * surv(36));
      tm += xk * tk;
    }
    if (fk > 0.0 || xk > 0.0) {
      // The first contributing member sets the pressure, because a minimum taken with the cleared
      // 0 would stay 0.
      setrv(2, first ? surv(2) : std::min(rv(2), surv(2)));
      first = false;
    }
  }
  // Flow without a positive composition sum also counts as nothing to mix. An empty list ends here
  // with status 1.
  if (status == 0 && !((rv(11) > 0.0 && zsum > 0.0) || (zsum2 > 0.0 && rv(35) > 0.0))) status = 1;
  if (status == 0) {
    const double f = rv(11), x = rv(35);
    double mf = 0.0;
    // Needs the summed component flows, so it must run before Z is divided into fractions.
    for (int32_t i = 1; i <= ncf; ++i) mf += cv(Comp::Z, i) * propmethods::compconst(propmethods::kCompMw, i);
    const auto divide = [&](Comp c, double by) {
      if (by > 0.0)
        for (int32_t i = 1; i <= ncf; ++i) setcv(c, i, cv(c, i) / by);
    };
    divide(Comp::Z, f);
    divide(Comp::Y, vflow);
    divide(Comp::X, lflow);
    divide(Comp::S, sflow);
    setrv(19, f > 0.0 ? vflow / f : 0.0);
    setrv(25, f > 0.0 ? lflow / f : 0.0);
    setrv(31, f > 0.0 ? sflow / f : 0.0);
    setrv(14, f > 0.0 ? wflow / f : 0.0);
    if (x > 0.0) {
      for (int32_t i = ncf + 1; i <= nct; ++i) {
        setcv(Comp::Z, i, cv(Comp::Z, i) / x);
        setcv(Comp::S, i, cv(Comp::Z, i));
      }
      // Here x counts as mass beside the fluid mass flow mf, matching the weights summed in tm.
      setrv(1, tm / (mf + x));
    } else if (f > 0.0) {
      setrv(1, tf / f);
    }
    if (f > 0.0) setrv(12, rv(12) / f);
    if (x > 0.0) setrv(36, rv(36) / x);
    // Word 20 is cleared with the others, so the loaded set is stored in it afterwards.
    for (int k = 1; k <= 46; ++k)
      if (k != 22 && k != 23) flashdrv::iwd(k) = 0;
    flashdrv::iwd(20) = loaded;
  }
  // Reached for every status, since a failed member leaves the loop by break.
  simdb::SRKILL(w);
}

int32_t SPECMIXSTRM(int32_t& status) {
  status = 1;
  int32_t s = 0;
  SPECSTRMNO(s);
  if (s <= 0) return 0;
  SLOTLEVELUP();
  simdb::SRSET(s, 0);
  const int32_t n = std::max(accessif::HDRWORD(kFeedCount), 0);
  std::vector<int32_t> feeds;
  for (int32_t j = 1; j <= n; ++j) feeds.push_back(accessif::unsys(kFeedSector, j));
  STRMMIX(feeds, status);
  simdb::SRFREE(s, 0);
  SLOTLEVELDOWN();
  return s;
}

}  // namespace streamprops
