// SPERV3: the pressure at which the Reid sample fills the apparatus volume
// at 100 F.
#include <array>
#include <cmath>

#include "access/rptwrite.h"
#include "datamgr/messages.h"
#include "simdb/srslot.h"
#include "datamgr/msgargs.h"
#include "flashdrv/flashg.h"
#include "flashdrv/flstream.h"
#include "numerics/xextrp.h"
#include "propmethods/methodset.h"
#include "propmethods/propcachewords.h"
#include "streamprops/rvpconvert.h"
#include "streamprops/rvpsim.h"
#include "streamprops/streamlabel.h"
#include "streamprops/strmphvol.h"
#include "streamprops/vptrace.h"

namespace streamprops {

namespace {

// The wet total, vapour and liquid volumes of the current stream.
void volumes(double& tot, double& vap, double& liq) {
  double totdry = 0, vapdry = 0, liqdry = 0;
  int32_t status = 0;
  STRMPHVOL(totdry, tot, vapdry, vap, liqdry, liq, status);
}

void trace(const std::string& line) { accessif::RPTWRITE(line); }

}  // namespace

// The pressure is searched for by repeated flashes at fixed t until the volume found matches vtot.
// ier is written only on failure (6 to 9), so the caller's value survives a converged run, and the
// returns with 6 and 7 leave rvp untouched.
void SPERV3(int32_t isrnum, int32_t nc, double tvp, double t, int32_t vapflag, int32_t air, double rair, double vtot,
            double trate, RvpFlash& f, double& verr, int32_t& ier, double& rvp) {
  (void)nc;
  const int32_t lv = vptracelevel();
  if (lv >= 1) trace("ENTERED SPERV3.....HOT VOLUME SPEC = VTOT=" + vpnum(vtot));
  // Without air in the flash the search starts 5% below tvp, so tvp = 500 gives 475; either start
  // is capped at 69000.
  double p = std::min(air == 0 ? 0.95 * tvp : tvp, 69000.0);
  flashdrv::setrv(1, t);
  double last = p, pcur = p, p1 = p;
  int32_t iter = 1, nsstep = 0, clamps = 0, outcome = 0;
  bool responds = false;
  std::array<double, 3> vs{}, gs{};
  for (;;) {
    if (lv >= 2) trace("SPERV3.. ITER " + std::to_string(iter) + " PNEW=" + vpnum(p));
    pcur = flashdrv::FLCLAMPTP(2, p, last, clamps);
    last = pcur;
    flashdrv::setrv(2, pcur);
    forgetsplit();
    propmethods::PROPCACHEWORDS.vappres.t1 = 0.0;
    flashdrv::setrv(11, trate);
    if (f.flash(t, pcur) != 0) {
      ier = 6;
      datamgr::MSGARGS.longtext[0] = STREAMLABEL(11, isrnum, "", "");
      datamgr::ISSUEMSG(1030001198);
      return;
    }
    double volc = 0, vv = 0, vl = 0;
    volumes(volc, vv, vl);
    const double vdif = volc - vtot;
    // Signed misfit: positive means the volume is too large and the pressure must rise.
    verr = vdif / vtot;
    if (lv >= 1)
      trace("SPERV3.. ITER " + std::to_string(iter) + " P=" + vpnum(pcur) + " VOLC=" + vpnum(volc) +
            " VDIF=" + vpnum(vdif));
    if (lv >= 2) {
      trace("VFRAC=" + vpnum(flashdrv::rv(19)) + " ZV=" + vpnum(flashdrv::rv(3)) + " VV=" + vpnum(vv));
      trace("LFRAC=" + vpnum(flashdrv::rv(25)) + " ZL=" + vpnum(flashdrv::rv(4)) + " VL=" + vpnum(vl));
    }
    if (std::fabs(verr) <= 0.005) {
      if (lv >= 2) trace("HOT VOLUME SPEC = VTOT=" + vpnum(vtot));
      break;
    }
    // With no vapour left to compress, an excess volume is given up on here rather than chased to
    // ever higher pressures.
    if (vapflag == 1 && vdif > 0.0 && flashdrv::rv(19) <= 0.0) {
      ier = 7;
      return;
    }
    // One point gives no slope, so it fills all three history places and the second pressure is a
    // 10% move: from 500, 550 when the volume is too large and 450 when too small.
    if (iter == 1) {
      p1 = pcur;
      vs.fill(pcur);
      gs.fill(vdif);
      iter = 2;
      if (pcur >= 69000.0)
        p = vdif > 0.0 ? tvp : 6900.0;
      else
        p = vdif > 0.0 ? 1.1 * pcur : 0.9 * pcur;
      continue;
    }
    if (iter > 20) {
      outcome = 2;
      break;
    }
    // Extrapolation needs a volume that changes with pressure. Until one residual differs from the
    // oldest by more than 5e-8 of it, the steps are fixed: with p1 = 500 and too large a volume,
    // 550 goes to 600, then 1.9 times that, 1140.
    if (!responds) {
      if (iter <= 3) {
        vs[static_cast<std::size_t>(iter - 1)] = pcur;
        gs[static_cast<std::size_t>(iter - 1)] = vdif;
      } else {
        vs = {vs[1], vs[2], pcur};
        gs = {gs[1], gs[2], vdif};
      }
      const double tol = 5e-8 * std::fabs(gs[0]);
      responds = std::fabs(gs[1] - gs[0]) > tol || (iter > 2 && std::fabs(gs[2] - gs[0]) > tol);
      if (!responds) {
        if (iter == 2)
          p = vdif > 0.0 ? pcur + 0.1 * p1 : pcur - 0.1 * p1;
        else
          p = vdif > 0.0 ? 1.9 * pcur : 0.1 * pcur;
        ++iter;
        continue;
      }
    }
    double dxpr = 0.0;
    // A volume above the apparatus's asks for a higher pressure: the limit
    // carries that direction for the search's first full step.
    numerics::XEXTRP(iter, vdif, pcur, gs, vs, std::copysign(0.49 * pcur, vdif), dxpr);
    const double dvsi = dxpr * kKpaToPsi;
    if (lv >= 2) {
      std::string line = "SPERV3.. AFTER XEXTRP";
      for (std::size_t j = 0; j < 3; ++j) line += " VS" + vpnum(vs[j]) + " GS" + vpnum(gs[j]);
      trace(line + " DELXPR=" + vpnum(dxpr) + " DVSI=" + vpnum(dvsi));
    }
    // A residual of exactly zero also counts as a bracket, since neither same-sign test then
    // holds.
    const bool bracket = !((gs[0] > 0 && gs[1] > 0 && gs[2] > 0) || (gs[0] < 0 && gs[1] < 0 && gs[2] < 0));
    if (bracket) nsstep = 0;
    if (std::fabs(dvsi) < 0.0001) {
      if (bracket) {
        // Just under the 0.01 limit tested after the loop, so rvp is still computed; verr is then
        // this marker and not the measured misfit.
        verr = 0.00999;  // accepted between bracketing points
        break;
      }
      // Tiny steps without a bracket are counted, and the sixth ends the search. Only a bracket
      // resets the count, not a larger step in between.
      ++nsstep;
      if (lv >= 1) trace("SPERV3... NSSTEP=" + std::to_string(nsstep));
      if (nsstep > 5) {
        outcome = 1;
        break;
      }
    }
    p = pcur + dxpr;
    ++iter;
  }
  // Looser than the 0.005 that ends the loop: a search stopped at a misfit of 0.008 still yields
  // rvp, together with ier 8 or 9. Beyond 0.01 rvp keeps its entry value.
  if (std::fabs(verr) <= 0.01) {
    if (air == 0) {
      const double zair = (propmethods::methlist(9) == 101 || propmethods::methlist(9) == 116) ? 0.957 : 0.94;
      const double vf = flashdrv::rv(19);
      // By the gas law this is the pressure per mole of vapour, RT/V: 400 / (0.5 * 2 * 1.0) = 400.
      // With rair = 0.1 and zair = 0.94 the air then adds 37.6.
      const double x = vf > 0.0 ? pcur / (vf * trate * flashdrv::rv(3)) : 7510.0 / vtot;
      const double ppair = zair * rair * x;
      if (lv >= 2)
        trace("SPERV3... NO AIR -- PPHC=" + vpnum(pcur) + " PPAIR=" + vpnum(ppair) + " VFRAC=" + vpnum(vf) +
              " ZAIR=" + vpnum(zair) + " FPRESS=" + vpnum(pcur + ppair));
      pcur += ppair;
    }
    // Subtracting one standard atmosphere in psi makes the result a gauge pressure.
    rvp = pcur * kKpaToPsi - 14.6959;
  }
  if (outcome != 0) {
    datamgr::MSGARGS.longtext[0] = STREAMLABEL(11, isrnum, "", "");
    datamgr::MSGARGS.ival[1] = 1;
    datamgr::ISSUEMSG(1030001199);
    ier = outcome == 1 ? 8 : 9;
    if (lv >= 1) {
      trace(" .. WARNING ..  STREAM " + std::string(simdb::ISRID(isrnum).sv()) + " " + std::to_string(isrnum));
      trace("RVP CALCULATION DID NOT CONVERGE");
      trace(outcome == 1 ? "PRESSURE STEP IS LESS THAN 0.0001 PSI" : "AFTER 20 ITERATIONS");
      trace("ABS. RELATIVE ERROR =" + vpnum(std::fabs(verr)));
    }
  }
  if (lv >= 2) trace("LEAVING SPERV3 - IER=" + std::to_string(ier));
}

}  // namespace streamprops
