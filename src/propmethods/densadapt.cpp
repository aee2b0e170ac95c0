// The compressibility routes shared by the density dispatchers.
#include "propmethods/densadapt.h"

#include <algorithm>

#include "datamgr/workarray.h"
#include "kvalfug/hscrun.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/tmhardsph.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/eosroute.h"
#include "propmethods/methoddata.h"
#include "propmethods/pairmethod.h"
#include "propmethods/pmbadinput.h"
#include "propmethods/volshiftz.h"
#include "propmethods/xpcalc.h"
#include "simdb/probdims.h"

namespace propmethods {

// Gets the compressibility factor Z by several routes, each cutting the loaded real method data
// into the arrays its kernel expects, running the kernel and handing back Z, with an entropy term
// from the virial, dimer and chain routes. The slices are positional and depend on the component
// count, so the matching loader must have run first for the same nc. Work arrays are local to each
// call; METHODDATA is the state the routes share.
double EOSDENSZ(int32_t code, int32_t phase, int32_t nc, double t, double pm, double p, std::span<const double> y,
                int32_t& status) {
  // Level 1 writes Z and ln phi only: no vectors for the derivatives.
  std::vector<double> lnphi(static_cast<std::size_t>(nc));
  kvalfug::CubicOut out;
  out.lnphi = lnphi;
  status = 0;
  EOSROUTE({.code = code, .phase = phase, .level = 1, .nc = nc, .t = t, .p = pm, .y = y}, out, status);
  // These two codes return Z 0; any other nonzero status still hands back the route's Z, but
  // without the shift.
  if (status == 100 || status == kXpNoData) return 0.0;
  double z = out.z;
  if (status == 0 && code == 124) {
    // The shifts follow the pair data: element 10 NC + 3 NB + 3 on.
    const int32_t nb = nc > 1 ? nc * (nc - 1) / 2 : 1;
    // With nc = 3, nb is 3 and the shifts are elements 42 to 44. This local keeps the last
    // argument of VOLSHIFTZ apart from status.
    int32_t untouched = 0;
    VOLSHIFTZ(z, t, p, nc, mdreals(10 * nc + 3 * nb + 3, nc), y, z, untouched);
  }
  return z;
}

void PAIRDENS(double t, double p, std::span<const double> y, double& z, std::span<const int32_t> flags, int32_t nc,
              int32_t phase) {
  const int32_t nb = nc > 1 ? nc * (nc - 1) / 2 : 1;
  // For nc = 3 the blocks are elements 1-3, 4-36, 37-69 and 70-102. A single component still
  // occupies one pair slot, hence nb = 1 there.
  const std::vector<double> k = mdreals(1, nb), par = mdreals(nb + 1, 11 * nc), sqr = mdreals(nb + 1 + 11 * nc, 11 * nc),
                            cbr = mdreals(nb + 1 + 22 * nc, 11 * nc);
  PairOut out;
  PAIRMETHOD(y, nc, 4, phase, 0, flags, t, p, PairData{k, par, sqr, cbr}, out);
  z = out.z;
}

void CSMIXDENS(double t, double p, std::span<const double> y, double& z, int32_t nc, int32_t phase, int32_t code,
               int32_t& status) {
  const std::vector<double> fluids = mdreals(1, 24), vstart = mdreals(25, 40), lstart = mdreals(65, 50),
                            comp = mdreals(115, METHODDATA.rdatalen - 114);
  // One slot per phase, so phase must be 1 or 2; it picks the slot read back below.
  double zz[2] = {0.0, 0.0};
  CsMixOut out;
  out.z = zz;
  status = 0;
  CSMIXMETHOD(nc, 6, 0, 0, 4, phase, status, p, t, y, CsMixData{fluids, vstart, lstart, comp}, code, out);
  z = zz[phase - 1];
}

double VAPVIRIAL(int32_t code, int32_t level, int32_t nc, double t, double pm, std::span<const double> y, double& sr,
                 int32_t& status) {
  const auto n = static_cast<std::size_t>(nc);
  const int32_t np = nc * (nc + 1) / 2;
  std::vector<double> lnphi(n), dt(n);
  // Here np counts the diagonal too: nc = 3 gives np = 6, 18 data elements, 45 in parea and 60 in
  // work.
  if (code == 115) {
    std::vector<double> parea(static_cast<std::size_t>(7 * np + nc)), work(static_cast<std::size_t>(7 * np + 6 * nc));
    kvalfug::VirHocOut out;
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    // 9: the correlation's parameters are formed anew on every call.
    kvalfug::TMVIRHOC(mdreals(1, np + 4 * nc), level, 9, nc, pm, t, y, out, parea, work);
    status = out.status;
    sr = out.sr;
    return out.z;
  }
  // Every code but 115 ends up here, and status keeps the value the caller gave it.
  std::vector<int32_t> iw(2 * n);
  std::vector<double> w(static_cast<std::size_t>(np + 4 * nc + nc * nc));
  kvalfug::DimerOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dt;
  kvalfug::TMDIMER(t, pm, 2, nc, y, iw, w, mdreals(1, np), mdreals(np + 1, np), level, out);
  // Copied at either level, so a level 1 call also overwrites the caller's sr.
  sr = out.sr;
  return out.z;
}

HscResults HSCRESULTS(int32_t code, int32_t phase, int32_t level, int32_t nc, double t, double p,
                      std::span<const double> x) {
  const bool saft = code == 125 || code == 127;
  // The data blocks are laid out for this count, not for nc: with ncl = 4 and nc = 3, np is 10 and
  // the segment numbers start after 20 elements.
  const int32_t ncl = std::max(simdb::probdim(simdb::kPdLiquidCount), nc);
  const auto n = static_cast<std::size_t>(nc), un = static_cast<std::size_t>(ncl);
  const std::size_t np = un * (un + 1) / 2;
  const std::vector<double> d = mdreals(1, METHODDATA.rdatalen);
  const std::span<const double> ds(d);
  // The kernel takes mole fractions: amounts are scaled to sum 1, the free
  // water kept among them.
  std::vector<double> xf(x.begin(), x.begin() + nc);
  // Amounts 2, 1, 1 become 0.5, 0.25, 0.25; a sum of 0 or less leaves them unscaled.
  double total = 0.0;
  for (double v : xf) total += v;
  if (total > 0.0)
    for (double& v : xf) v /= total;
  // Six pair arrays, then the parameter record of the kernel: fresh, so the
  // kernel fills them at this call.
  std::vector<double> hs(6 * np + 4 + 2 * un + 3 * np), lnphi(n), dt(n), dp(n), dn(n * n), ti(n), ri(n), v1(n);
  // Energies and diameters of the pairs, segment numbers, SAFT dispersion factors.
  if (ds.size() < 2 * np + (saft ? 2 : 1) * un) PMFATAL("HSCPHASE", "METHOD DATA TOO SHORT");
  // The slices need 2 np + un elements, or 2 np + 2 un for SAFT, which is why the length is tested
  // first.
  const kvalfug::HscData data{ds.subspan(0, np), ds.subspan(np, np), ds.subspan(2 * np, un),
                              saft ? ds.subspan(2 * np + un, un) : std::span<const double>{}};
  // The spans view local vectors, so only the scalar results outlive this call.
  kvalfug::HscOut out{
      .lnphi = lnphi, .dlnphidt = dt, .dlnphidp = dp, .dlnphidn = dn, .dnzdn = v1, .ti = ti, .ri = ri};
  const kvalfug::HscCall call{
      .t = t, .p = p, .nc = nc, .np = static_cast<int32_t>(np), .phase = phase, .level = level, .y = xf};
  kvalfug::HSCRUN(saft, call, data, out, hs);
  return {.z = out.z, .hr = out.hr, .cpr = out.cpr, .sr = out.sr};
}

double HSCPHASE(int32_t code, int32_t phase, int32_t level, int32_t nc, double t, double p, std::span<const double> x,
                double& sr) {
  const HscResults r = HSCRESULTS(code, phase, level, nc, t, p, x);
  // Below level 2 the caller's sr stays as it was.
  if (level >= 2) sr = r.sr;
  return r.z;
}

}  // namespace propmethods
