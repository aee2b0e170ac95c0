// The enthalpy route adapters: the corresponding-states mixture methods
// (CSMIXH) and the pair-parameter method (PAIRH) as departures, and the
// whole Chao-Seader enthalpy route of code 202 (CSGSENTH).
#include <algorithm>
#include <cstddef>
#include <vector>

#include "datamgr/workarray.h"
#include "propmethods/compnorm.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/cshcomp.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/pairmethod.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/wprop.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"

namespace propmethods {

namespace {

using std::size_t;
// Computes enthalpies from the loaded method data. CSMIXH and PAIRH slice that data for their
// method and return its departure and Z. CSGSENTH runs a whole route: it loads the phase's data,
// normalises the composition, fills the component cache, takes the component terms from CSHCOMP
// and adds free water from WPROP. That order matters, because the later steps read what the
// earlier ones leave in shared state.
constexpr double kR = 8.314471;

// Split of real data at an element (from 0), empty past its end.
std::span<const double> from(std::span<const double> d, size_t k) {
  return k < d.size() ? d.subspan(k) : std::span<const double>{};
}

// Elements a to b - 1 (from 0), cut at the end of the data.
std::span<const double> piece(std::span<const double> d, size_t a, size_t b) {
  // With 50 elements, a = 24 and b = 64 give the last 26, while a = 64 and b = 114 give an empty
  // span instead of running past the end.
  return from(d, a).first(std::min(b, std::max(d.size(), a)) - a);
}

}  // namespace

void CSMIXH(double t, double p, std::span<const double> y, double& dep, double& ddep, double& z, int32_t phase,
            int32_t u, int32_t code) {
  const std::vector<double> d = mdreals(1, METHODDATA.rdatalen);
  const std::span<const double> ds(d);
  double slots[2] = {0.0, 0.0};
  // z enters and leaves through the slot of its phase; the other slot starts at 0.
  slots[phase - 1] = z;
  const CsMixData data{piece(ds, 0, 24), piece(ds, 24, 64), piece(ds, 64, 114), from(ds, 114)};
  CsMixOut out;
  out.z = slots;
  int32_t st = 0;
  CSMIXMETHOD(static_cast<int32_t>(y.size()), 6, 0, u, 2, phase, st, p, t, y, data, code, out);
  dep = out.hr;
  // Unless u is 1, ddep is not touched.
  if (u == 1) ddep = out.cpr;
  z = slots[phase - 1];
}

void PAIRH(double t, double p, std::span<const double> y, double& dep, double& ddep, double& z, int32_t phase,
           int32_t u) {
  const std::vector<double> d = mdreals(1, METHODDATA.rdatalen);
  const std::span<const double> ds(d);
  const size_t nc = y.size(), nb = std::max<size_t>(1, nc * (nc - 1) / 2);
  // For two components nb is 1 and the slices start at 0, 1, 23 and 45; the first three must be
  // fully present.
  const PairData data{ds.subspan(0, nb), ds.subspan(nb, 11 * nc), ds.subspan(nb + 11 * nc, 11 * nc),
                      from(ds, nb + 22 * nc)};
  std::vector<int32_t> flags(nc);
  // Amounts up to 1e-10 count as absent.
  for (size_t i = 0; i < nc; ++i) flags[i] = y[i] > 1e-10 ? 1 : 0;
  PairOut out;
  out.z = z;
  PAIRMETHOD(y, static_cast<int32_t>(nc), 2, phase, u, flags, t, p, data, out);
  dep = out.hr;
  if (u == 1) ddep = out.cpr;
  z = out.z;
}

void CSGSENTH(int32_t phase, int32_t u, int32_t tdig, std::span<const double> x, int32_t nc, double t, double p,
              double& h, double& dhdt, double& hw, double& dhw, int32_t code) {
  if (phase == 1) {
    MDVAPH();
  } else {
    MDLIQH();
  }
  // The work vectors are shared and only ever grow, so they can be longer than n; the spans below
  // are cut to n for that reason.
  VapHWork& w = VAPHWORK;
  const size_t n = static_cast<size_t>(nc);
  for (auto* v : {&w.y, &w.hv, &w.cp})
    if (v->size() < n) v->resize(n);
  if (w.flags.size() < n) w.flags.resize(n);
  if (w.work.size() < 4 * n) w.work.resize(4 * n);
  double s = 0.0;
  const int32_t wpos = THSETHEAD.fwpos;
  COMPNORM(nc, x, std::span<double>(w.y.data(), n), std::span<int32_t>(w.flags.data(), n), 1, wpos, 1e-10,
           DRYCELLS.dryfrac, s);
  // A vapour with dry fraction 0.9 at 500 kPa puts its water-free part at 450 kPa; a liquid keeps
  // the full pressure.
  DRYCELLS.drypres = phase == 1 ? DRYCELLS.dryfrac * p : p;
  h = dhdt = hw = dhw = 0.0;
  if (!(s > 0.0)) return;  // an empty composition: nothing to weigh
  // Must come before the thvec reads below, which take the ideal-gas values for this t.
  XPCACHE(u, t, p);
  const std::vector<double> rd = mdreals(1, METHODDATA.rdatalen);
  const std::vector<int32_t> id = mdints(1, METHODDATA.idatalen);
  // The first integer tells how many leading reals form rdata, the rest going to extra; the types
  // follow it, and -1 stays where the integers run out.
  const int32_t k = id.empty() ? 0 : id[0];
  std::vector<double> hig(n), cpig(n), mw(n);
  std::vector<int32_t> lib(n), types(n, -1);
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<int32_t>(i + 1);
    hig[i] = thvec(kThIdealGasH, c);
    cpig[i] = u > 0 ? thvec(kThIdealGasCp, c) : 0.0;
    mw[i] = compconst(kCompMw, c);
    lib[i] = datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + c);
    if (i + 1 < id.size()) types[i] = id[i + 1];
  }
  double d1 = 0.0, d2 = 0.0, hs = 0.0, c = 0.0;
  // With no water-free part the kernel is skipped and its terms stay 0.
  if (DRYCELLS.dryfrac > 0.0) {
    const std::span<const double> rs(rd);
    CsHcompIn in{.phase = phase,
                 .nc = nc,
                 .p = DRYCELLS.drypres,
                 .t = t,
                 .code = code,
                 .mw = mw,
                 .cpig = cpig,
                 .hig = hig,
                 .x = std::span<const double>(w.y.data(), n),
                 .rdata = rs.first(static_cast<size_t>(k)),
                 .extra = from(rs, static_cast<size_t>(k)),
                 .libnum = lib,
                 .types = types,
                 .k = k};
    int32_t st = 0;
    CSHCOMP(in, d1, d2, std::span<double>(w.cp.data(), n), std::span<double>(w.hv.data(), n),
            std::span<double>(w.work.data(), 4 * n), st);
    for (size_t i = 0; i < n; ++i) {
      if (static_cast<int32_t>(i + 1) == wpos) continue;
      // The sums weigh with the raw amounts x, not the normalised w.y; the division by s below
      // makes up for it.
      hs += x[i] * w.hv[i];
      c += x[i] * w.cp[i];
    }
  }
  // Without free water this index wraps around, so it is used only under wpos > 0.
  const size_t iw = static_cast<size_t>(wpos - 1);
  if (wpos > 0) {
    WPROP(kWpEnthalpy, THSETHEAD.setopt[2], t, p, hw, dhw, phase, THSETHEAD.setopt[1], 0, 6, DRYCELLS.drypres);
    c += dhw * x[iw];
  }
  hs /= s;
  c /= s;
  // The departure belongs to the water-free part, so f scales it to the whole mixture: d1 = -0.1
  // at 300 K with f = 0.9 adds about -224.5 to h. The liquid branch leaves d1 and d2 out.
  const double f = DRYCELLS.dryfrac;
  if (phase == 1) {
    h = hs + d1 * kR * t * f;
    dhdt = c + d2 * kR * f;
  } else {
    h = hs;
    dhdt = c;
  }
  if (wpos > 0) h += hw * x[iw] / s;
  // Adds the departure to the stored component enthalpies, unscaled by f and leaving out water; h
  // was summed before this, so it is not counted twice.
  if (tdig > 0 && phase == 1)
    for (size_t i = 0; i < n; ++i)
      if (static_cast<int32_t>(i + 1) != wpos) w.hv[i] += d1 * kR * t;
}

}  // namespace propmethods
