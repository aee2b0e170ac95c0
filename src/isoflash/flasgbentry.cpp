// The Gibbs flash as the general flash calls it: the flash arguments handed
// to FLASGB by name.
#include "isoflash/flalgos.h"
#include "isoflash/gibbsflash.h"

namespace isoflash {

void FLASGB(TpFlashArgs& a, int32_t) {
  // The first words of the phase records go to the K-values; a caller
  // without records lends two words of its own.
  double zv = a.vaprec.empty() ? 0.0 : a.vaprec[0];
  double zl = a.liqrec.empty() ? 0.0 : a.liqrec[0];
  FLASGB(GbArgs{.unit = a.unit, .unit2 = a.msgunit, .ncv = a.ncomp, .nc = a.nflash, .initfl = a.initfl,
                .print = a.print, .ieos = a.ieos, .kxflag = a.kxflag, .itpfix = a.itpfix, .iffail = a.iffail,
                .kderiv = a.kvopt, .ifixlw = a.ifixlw, .kxopt = a.kxopt, .trate = a.trate, .z = a.z, .x = a.x,
                .y = a.y, .k = a.k, .t = a.t, .p = a.p, .gflsh = a.gflsh, .gtol = a.gtol, .ftotlq = a.ftotlq,
                .fliqhc = a.fliqhc, .fwater = a.fwater, .fvapor = a.fvapor, .resid = a.gabs, .zv = zv, .zl = zl,
                .kpass = a.kpass, .xkstor = a.xkstor});
  if (!a.vaprec.empty()) a.vaprec[0] = zv;
  if (!a.liqrec.empty()) a.liqrec[0] = zl;
}

}  // namespace isoflash
