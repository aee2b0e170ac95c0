// RvpFlash: the isothermal flash of the current stream for the simulated
// Reid vapour-pressure tests.
#include "access/openstate.h"
#include "flashdrv/flstream.h"
#include "isoflash/tpflash.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/runswitches.h"
#include "streamprops/rvpsim.h"

namespace streamprops {

using flashdrv::Comp;

// The flash trace word, as the T-P flash reads it.
constexpr int kFlashPrintWord = 2;

RvpFlash::RvpFlash(int32_t n, int32_t eos, int32_t kx)
    : nc(n), ieos(eos), kxflag(kx), print(simdb::runswitch(kFlashPrintWord)) {
  const auto m = static_cast<std::size_t>(n);
  // The work vectors are sized once here and reused by every flash of the simulation.
  for (auto* v : {&z, &x, &y, &k, &xs, &ys, &dx, &dxo, &dy, &dyo, &xk, &tc}) v->assign(m, 0.0);
  vr.assign(1, 1.0);
  lr.assign(1, 0.0);
  flags.assign(m, 1);
  for (int32_t i = 1; i <= n; ++i) tc[static_cast<std::size_t>(i - 1)] = propmethods::compconst(propmethods::kCompTc, i);
}

int32_t RvpFlash::flash(double t, double p) {
  // Read anew at each call, so a composition changed in the stream between flashes is taken up.
  for (int32_t i = 1; i <= nc; ++i) z[static_cast<std::size_t>(i - 1)] = flashdrv::cv(Comp::Z, i);
  isoflash::TpFlashArgs f;
  f.unit = accessif::OPENSTATE.rptunit;
  f.print = print;
  f.ncomp = f.nflash = nc;
  f.ieos = ieos;
  f.kxflag = kxflag;
  f.flags = flags;
  f.kxopt = kxopt;
  f.trate = flashdrv::rv(11);
  f.z = z;
  f.x = x;
  f.y = y;
  f.k = k;
  f.xstor = xs;
  f.ystor = ys;
  f.dx = dx;
  f.dxold = dxo;
  f.dy = dy;
  f.dyold = dyo;
  f.xkstor = xk;
  f.t = t;
  f.p = p;
  f.gtol = 1e-5;
  // The phase fractions and compressibility factors now in the stream go in with the call; after
  // the first flash these are the previous results.
  f.fliqhc = flashdrv::rv(25);
  f.fwater = flashdrv::rv(14);
  f.fvapor = flashdrv::rv(19);
  f.ftotlq = f.fliqhc + f.fwater;
  // The second step is carried from flash to flash through pstep, as kxopt is; the first restarts
  // at 30.0.
  f.steps = {30.0, pstep};
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  f.zwater = fw > 0 ? z[static_cast<std::size_t>(fw - 1)] : 0.0;
  vr[0] = flashdrv::rv(3);
  lr[0] = flashdrv::rv(4);
  f.vaprec = vr;
  f.liqrec = lr;
  f.tc = tc;
  // The results are read back from x, y, vr and lr, so f has to refer to these vectors and not to
  // copies.
  isoflash::FLASTP(f);
  ++count;
  kxopt = f.kxopt;
  pstep = f.steps[1];
  // Stored whatever the outcome, so after a failed flash the stream holds that flash's values too.
  flashdrv::setrv(1, f.t);
  flashdrv::setrv(2, f.p);
  flashdrv::setrv(3, vr[0]);
  flashdrv::setrv(4, lr[0]);
  flashdrv::setrv(14, f.fwater);
  flashdrv::setrv(19, f.fvapor);
  flashdrv::setrv(25, f.fliqhc);
  for (int32_t i = 1; i <= nc; ++i) {
    flashdrv::setcv(Comp::Y, i, y[static_cast<std::size_t>(i - 1)]);
    flashdrv::setcv(Comp::X, i, x[static_cast<std::size_t>(i - 1)]);
  }
  // Negative codes and 3 count as usable and return 0, so callers need only test for nonzero.
  return f.iffail <= 0 || f.iffail == 3 ? 0 : f.iffail;
}

}  // namespace streamprops
