// FLKRPOLISH: the K/R scheme's two-phase answer after a slow contraction,
// finished by the Gibbs flash's minimisation of the hydrocarbon phases.
#include <string>
#include <vector>

#include "isoflash/flalgos.h"
#include "isoflash/flkr.h"
#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "simdb/flashtol.h"

namespace isoflash {

void FLKRPOLISH(TpFlashArgs& a) {
  const double absent = simdb::flashtol(8), whole = simdb::flashtol(9);
  const double hc = a.fvapor + a.fliqhc;
  if (!(a.fvapor > absent && a.fliqhc > absent) || a.nflash > kGbMaxComp) return;
  std::string why;
  if (GBEOSCHECK(a.nflash, why) != 0) return;
  // The hydrocarbon phases' total is the feed of the split; the free water
  // stays as the scheme left it.
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> feed(n);
  for (std::size_t i = 0; i < n; ++i) feed[i] = (a.fvapor * a.y[i] + a.fliqhc * a.x[i]) / hc;
  TpFlashArgs b = a;
  b.z = feed;
  FLALGOS.flasgb(b, 10);
  a.iffail = b.iffail;
  if (!(b.fvapor > absent && b.fvapor < whole)) a.iffail = 1;
  a.fvapor = b.fvapor * hc;
  a.fliqhc = b.fliqhc * hc;
  a.ftotlq = a.fliqhc + a.fwater;
  a.gflsh = 0.0;
  if (a.print > 0)
    flkrout(a, a.iffail == 0 ? " FLASHT - SLOW SPLIT FINISHED BY THE GIBBS FLASH"
                             : " FLASHT - SLOW SPLIT NOT FINISHED BY THE GIBBS FLASH");
}

}  // namespace isoflash
