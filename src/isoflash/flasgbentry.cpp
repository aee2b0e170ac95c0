// The Gibbs flash as the general flash calls it: the flash arguments handed
// to FLASGB by name.
#include <cmath>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"

namespace isoflash {

namespace {

// Z of the composition w on the root (-1 the vapour's, 1 the liquid's); z
// kept when w holds nothing or the evaluation fails.
void phasez(const TpFlashArgs& a, std::span<const double> w, int32_t root, double& z) {
  double sum = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.nflash); ++i) sum += w[i];
  if (!(sum > 0.0) || !std::isfinite(sum)) return;
  std::vector<double> lnphi(static_cast<std::size_t>(a.nflash));
  double zr = 0.0;
  int32_t status = 0;
  EOSPHASE(a.nflash, 1, root, status, a.t, a.p, zr, w, lnphi, {});
  if (status == 0 && zr > 0.0) z = zr;
}

}  // namespace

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
  // The records take the Z of the answer's phases (the vapour on the
  // equation's largest root, the liquid on its smallest), not those of the
  // compositions the minimisation started from.
  if (a.iffail == 0) {
    GBKRESET();
    phasez(a, a.y, -1, zv);
    phasez(a, a.x, 1, zl);
    GBKRESET();
  }
  if (!a.vaprec.empty()) a.vaprec[0] = zv;
  if (!a.liqrec.empty()) a.liqrec[0] = zl;
}

}  // namespace isoflash
