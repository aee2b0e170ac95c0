// The pure-liquid reference fugacity by the vapour-fugacity method, one pure
// component at a time at its vapour pressure.
#include "kvalfug/refugac.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "datamgr/workarray.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/hscrun.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmalpha.h"
#include "kvalfug/tmcubic.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/tmhardsph.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/methcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/virialpc.h"
#include "simdb/probdims.h"

namespace kvalfug {

namespace {

double dd(int32_t k) { return datamgr::dw(int64_t{propmethods::METHODDATA.rdatabase} + k); }
int32_t ii(int32_t k) { return datamgr::iw(int64_t{propmethods::METHODDATA.idatabase} + k); }

// The cubic route: blocks of the stored data from D(1) (d1, d2, A, b, three
// alpha parameters a row, Tc), located with ncv; the alpha form codes from I(1).
void cubic(double t, std::span<const double> ps, std::span<const double> dps, std::span<const int32_t> sw, int32_t kt,
           std::span<double> lnphir, std::span<double> dlnphirt, int32_t ncv) {
  auto& md = propmethods::METHODDATA;
  const int32_t level = kt + 1;
  for (int32_t i = 1; i <= ncv; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    if (sw[k] <= 0) {
      lnphir[k] = 0.0;
      dlnphirt[k] = 0.0;
      continue;
    }
    const std::array<double, 1> acrit{dd(2 + i)}, tc{dd(5 * ncv + 2 + i)};
    const std::array<double, 3> par{dd(2 * ncv + 3 * i), dd(2 * ncv + 3 * i + 1), dd(2 * ncv + 3 * i + 2)};
    const std::array<int32_t, 1> form{ii(i)};
    std::array<double, 1> sqrta{}, a{}, dadt{}, d2adt2{};
    TMALPHA(acrit, par, form, level, 3, 1, t, tc, sqrta, a, dadt, d2adt2);
    std::array<double, 1> abar{a[0]}, dabar{dadt[0]}, amat{0.0}, bbar{dd(ncv + 2 + i)}, dbbar{0.0}, bmat{0.0};
    EosMix mix{.a = a[0],
               .dadt = dadt[0],
               .d2adt2 = d2adt2[0],
               .abar = abar,
               .dabardt = dabar,
               .amat = amat,
               .b = bbar[0],
               .dbdt = 0.0,
               .d2bdt2 = 0.0,
               .bbar = bbar,
               .dbbardt = dbbar,
               .bmat = bmat};
    std::array<double, 1> lnphi{}, dt{}, dp{}, dn{}, dh{}, dz{};
    CubicOut out{};
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    out.dlnphidp = dp;
    out.dlnphidn = dn;
    out.dhrdn = dh;
    out.dzdn = dz;
    const CubicCall call{
        .phase = 1, .level = level, .nc = 1, .p = ps[k], .pref = 101.325, .d1 = dd(1), .d2 = dd(2), .t = t};
    TMCUBIC(mix, call, out, md.iseudi, md.iseudv);
    lnphir[k] = lnphi[0];
    // Along the saturation line: the pressure PS(T) moves with T.
    if (kt >= 1) dlnphirt[k] = dt[0] + dp[0] * dps[k];
  }
}

// The virial route: B of each pure component from its entries of the six
// blocks of code 210 (Vc, Tc, Pc, omega, mu, eta at D(1), D(NCV+1) ...),
// then the closed form at its vapour pressure.
void virial(double t, std::span<const double> ps, std::span<const double> dps, std::span<double> lnphir,
            std::span<double> dlnphirt, int32_t ncv) {
  for (int32_t i = 1; i <= ncv; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    std::array<double, 6> v{};
    for (int32_t blk = 0; blk < 6; ++blk) v[static_cast<std::size_t>(blk)] = dd(blk * ncv + i);
    const propmethods::VirialData d{std::span(&v[0], 1), std::span(&v[1], 1), std::span(&v[2], 1),
                                    std::span(&v[3], 1), std::span(&v[4], 1), std::span(&v[5], 1)};
    std::array<double, 1> b{}, db{}, d2b{};
    propmethods::VIRIALPC(d, 1, t, b, db, d2b);
    VIRPHISAT(b, db, dps.subspan(k, 1), 1, ps.subspan(k, 1), t, lnphir.subspan(k, 1), dlnphirt.subspan(k, 1));
  }
}

// One pure component i (from 1) as a vapour at PS(i) by the kernels of the
// other vapour codes, with the component's entries of the stored blocks;
// the pair entry (i, i) of a packed triangle with its diagonal.
// The temperature derivative follows the vapour-pressure curve: for a pure
// vapour d ln phi/dP = (Z - 1)/P at fixed T, so d ln phi/dT along PS(T) adds
// (Z - 1)/PS dPS/dT to the kernel's derivative at fixed pressure.
void other(int32_t code, double t, double ps, double dps, int32_t phase, int32_t kt, int32_t i, int32_t ncv,
           double& lnphi, double& dlnphit, int32_t& status) {
  const std::array<double, 1> y{1.0};
  std::array<double, 1> lp{}, dt{}, dp{}, dn{}, v1{}, ti{}, ri{};
  double z = 1.0;
  if (code == 110) {
    // The three rows of 11 values (stride NCV) after the NB pair values; a single pair value 1.0.
    const int32_t nb = ncv > 1 ? ncv * (ncv - 1) / 2 : 1;
    std::vector<double> d(34, 1.0);
    for (int32_t blk = 0; blk < 3; ++blk)
      for (int32_t j = 0; j < 11; ++j)
        d[static_cast<std::size_t>(1 + 11 * blk + j)] = dd(nb + 11 * ncv * blk + j * ncv + i);
    const std::array<int32_t, 1> flag{1};
    FUGWRAPA(t, ps, y, lp, dt, d, flag, 1, kt, phase, z);
  } else if (code == 115) {
    // The pair block (NP) and four blocks of NCV.
    const int32_t np = ncv * (ncv + 1) / 2;
    std::vector<double> d{dd(i * (i + 1) / 2), dd(np + i), dd(np + ncv + i), dd(np + 2 * ncv + i),
                          dd(np + 3 * ncv + i)};
    std::vector<double> parea(8), work(13);
    VirHocOut out;
    out.lnphi = lp;
    out.dlnphidt = dt;
    out.dlnphidp = dp;
    out.dlnphidn = dn;
    TMVIRHOC(d, 2, 9, 1, ps, t, y, out, parea, work);
    if (out.status != 0) status = out.status;  // a later component's success does not clear it
    z = out.z;
  } else if (code == 123) {
    // The constants A and B of the pair (i, i), rows of the upper triangle with the diagonal; level 2 for the
    // temperature derivative.
    const int32_t np = ncv * (ncv + 1) / 2, at = (i - 1) * ncv - (i - 1) * (i - 2) / 2 + 1;
    const std::array<double, 1> a{dd(at)}, b{dd(np + at)};
    std::array<int32_t, 2> iw{};
    std::array<double, 6> w{};
    DimerOut out;
    out.lnphi = lp;
    out.dlnphidt = dt;
    TMDIMER(t, ps, 2, 1, y, iw, w, a, b, 2, out);
    z = out.z;
  } else {
    // Hard-sphere chains: the blocks located with the problem's component count.
    const int32_t ncp = std::max(simdb::probdim(simdb::kPdComponents), ncv), np = ncp * (ncp + 1) / 2;
    const bool saft = code == 125 || code == 127;
    const std::array<double, 1> e{dd(i * (i + 1) / 2)}, sg{dd(np + i * (i + 1) / 2)}, m{dd(2 * np + i)},
        c{saft ? dd(2 * np + ncp + i) : 0.0};
    const HscData data{e, sg, m, saft ? std::span<const double>(c) : std::span<const double>{}};
    std::vector<double> h(6 + 9, 0.0);  // the six pair arrays of one pair, then the record
    HscOut out{.lnphi = lp, .dlnphidt = dt, .dlnphidp = dp, .dlnphidn = dn, .dnzdn = v1, .ti = ti, .ri = ri};
    const HscCall call{.t = t, .p = ps, .nc = 1, .np = 1, .phase = 1, .level = kt + 1, .y = y};
    HSCTRESET();  // these pair arrays are new: fill them at this call
    HSCRUN(saft, call, data, out, h);
    HSCTRESET();  // and leave no T* behind that the mixture's own arrays would take for theirs
    z = out.z;
  }
  lnphi = lp[0];
  if (kt >= 1) dlnphit = dt[0] + (z - 1.0) / ps * dps;
}

}  // namespace

void REFUGAC(double t, std::span<const double> ps, std::span<const double> dps, std::span<const int32_t> sw,
             int32_t phase, int32_t kt, int32_t code, std::span<double> lnphir, std::span<double> dlnphirt,
             int32_t ncv, int32_t& status) {
  status = 0;
  if (code == 106 || propmethods::ISMETHXCOMP(code)) {
    cubic(t, ps, dps, sw, kt, lnphir, dlnphirt, ncv);
    return;
  }
  if (code == 210) {
    virial(t, ps, dps, lnphir, dlnphirt, ncv);
    return;
  }
  if (code == 110 || code == 115 || code == 123 || (code >= 125 && code <= 128)) {
    for (int32_t i = 1; i <= ncv; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      other(code, t, ps[k], dps[k], phase, kt, i, ncv, lnphir[k], dlnphirt[k], status);
    }
    return;
  }
  status = 100;
}

void VIRPHISAT(std::span<const double> b, std::span<const double> dbdt, std::span<const double> dps, int32_t n,
               std::span<const double> ps, double t, std::span<double> lnphi, std::span<double> dlnphit) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    lnphi[i] = b[i] * ps[i] / (kRgas * t);
    dlnphit[i] = ((ps[i] * dbdt[i] + b[i] * dps[i]) / kRgas - lnphi[i]) / t;
  }
}

}  // namespace kvalfug
