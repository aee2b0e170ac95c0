// KCVLLE: the two-liquid K-value route: the liquid split into two liquids,
// the K-values of the vapour against each and their combination into the
// K-values against the whole liquid.
#include <algorithm>
#include <string>

#include "isoflash/flaids.h"
#include "isoflash/llsplit.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"
#include "kvalfug/twoliq.h"
#include "kvalfug/vllectl.h"
#include "propmethods/eosroute.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/nodataline.h"
#include "propmethods/xpcalc.h"
#include "simdb/dbfileunits.h"
#include "simdb/runswitches.h"

namespace kvalfug {

namespace {

// The liquid-liquid mode of the set's second K-value method c.
int32_t llmode(int32_t c) {
  if (propmethods::ISMETH71X(c)) return 0;
  if (propmethods::ISACTMETH(c) || c == 120) return 1;
  if (c >= 901 && c <= 915) return 2;
  return c == 504 ? 3 : 0;
}

// Whether the database holds what the set's liquid-liquid method needs: the
// method data of an equation of state, the distribution correlation (data
// type 1907) of mode 3 or of set option 21. Without it one message line
// tells the client.
bool llready() {
  const int32_t c = propmethods::methlist(propmethods::kPosKValue2), m = llmode(c);
  if (propmethods::EOSROUTESERVES(c, propmethods::EosCaller::Fugacity) &&
      propmethods::mddir(propmethods::kPosKValue2, propmethods::kDirKey) == propmethods::kNoBlockKey) {
    propmethods::NODATALINE("METHOD DATA FOR THE LIQUID-LIQUID METHOD " + std::to_string(c));
    return false;
  }
  return !(m == 3 || propmethods::setoption(21) > 0) || propmethods::XPREADY(propmethods::kXpLiquidKCorrelation);
}

// The print level of the split routines, from the run's print switches.
int32_t llprint() {
  if (simdb::runswitch(kDetailPrintWord) >= 2) return 2;
  return simdb::runswitch(kGeneralPrintWord) >= 3 ? 1 : 0;
}

void copyvec(int k, std::span<const double> v) {
  const propmethods::RealVec w = kwork(k);
  for (std::size_t i = 0; i < v.size() && i < w.size(); ++i) w.set(i, v[i]);
}
void copyfrom(int k, std::span<double> v) {
  const propmethods::RealVec w = kwork(k);
  for (std::size_t i = 0; i < v.size() && i < w.size(); ++i) v[i] = w.get(i);
}

// The record says one liquid: no compositions, no fractions.
void clearsplit(TwoLiqRec& r) {
  std::fill(r.x1.begin(), r.x1.end(), -1.5e35);
  std::fill(r.x2.begin(), r.x2.end(), -1.5e35);
  r.fracl1 = r.fracl2 = -1.0;
  r.z1 = r.z2 = 0.0;
}

}  // namespace

void KCVLLE(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
            double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
            int32_t& pkgstat, double fv, double fl, std::span<int32_t> flags, int32_t arg15, int32_t& status) {
  if (!llready()) {
    status = propmethods::kXpNoData;  // the evaluation fails; nothing is split
    return;
  }
  propmethods::KValueEntry& ke = propmethods::METHODCODES.kvalue;
  ke.actdatapos = 2;
  const auto n = static_cast<std::size_t>(nc);
  TWOLIQSIZE(n);
  TwoLiqRec& r = TWOLIQREC;
  auto key = [&](int32_t w) { return w > 0 && w <= nc && x[w - 1] > 1e-6 ? w : 0; };
  int32_t key1 = key(propmethods::setoption(6)), key2 = key(propmethods::setoption(7));
  const int32_t water = propmethods::setoption(1);
  if (key2 == 0) key2 = key(water);
  const bool reuse = kdigit(phasesel, 3) != 0;
  const int32_t th = kdigit(phasesel, 4);
  const bool prev = r.x1[0] >= -1e35;
  // Without a water-free liquid there is nothing to split, and a split kept
  // from before does not apply.
  const bool liquid = fl > 0.0;
  double beta = liquid ? r.fracl1 : -1.0;
  const int32_t m = llmode(propmethods::methlist(propmethods::kPosKValue2));
  if (liquid && !reuse) {
    const std::span<double> x1(r.x1.data(), n), x2(r.x2.data(), n);
    const isoflash::LlArgs a{flags,   key1,   key2,   water,   prev ? 1 : 0, m,      nc,     ncv,
                             llprint(), simdb::fileunit(simdb::kFuReport), p, t, x, beta, status, x1,
                             x2,      y,      std::span<double>(r.s1.data(), n),     std::span<double>(r.v1.data(), n),
                             std::span<double>(r.v2.data(), n),  std::span<double>(r.s2.data(), n),
                             std::span<double>(r.s3.data(), n),  r.z1,   r.z2};
    if (vllectl(kVllIhvlle) == 2) {
      isoflash::FLAS3L(a);
    } else {
      isoflash::TLSPLT(a);
    }
    // Two liquids that did not settle fail the evaluation; the record is
    // left saying one liquid, so that nothing reads the feed twice over
    // as two liquids, nor starts the next split from it.
    if (status == 3) {
      clearsplit(r);
      status = propmethods::kXpNoData;
      return;
    }
    if (beta > 0.0) {
      r.fracl1 = beta;
      r.fracl2 = 1.0 - beta;
      if (m == 0) zl = beta * r.z1 + (1.0 - beta) * r.z2;
    }
  }
  bool combined = false;
  if (beta > 0.0) {
    ke.actdatapos = 1;
    if (reuse) copyvec(kLnPhiL, std::span<const double>(r.l1.data(), n));
    zv = 1.0;
    double zl1 = zl, zv2 = 1.0, zl2 = zl;
    KCALC1(ncv, nc, y, std::span<const double>(r.x1.data(), n), std::span<double>(r.k1.data(), n), t, p, zv, zl1,
           phasesel, kderiv, koption, pkgstat, 1.0, 1.0, flags, arg15, status);
    int32_t spread = 1, ignored = 0;
    double dz = 0.0;
    if (m == 0) isoflash::FLKSPREAD(flags, r.k1, zv, zl1, r.fracl1, r.fracl2, spread, ignored, dz, nc);
    if (spread != 0) {
      copyfrom(kDkDtVec, std::span<double>(r.dkdtsave.data(), n));
      copyfrom(kDkDpVec, std::span<double>(r.dkdpsave.data(), n));
      if (reuse) {
        copyvec(kLnPhiL, std::span<const double>(r.l2.data(), n));
      } else {
        copyfrom(kLnPhiL, std::span<double>(r.l1.data(), n));
      }
      if (th == 0) phasesel += 1000;
      KCALC1(ncv, nc, y, std::span<const double>(r.x2.data(), n), std::span<double>(r.k2.data(), n), t, p, zv2,
             zl2, phasesel, kderiv, koption, pkgstat, 1.0, 1.0, flags, arg15, status);
      if (m == 0) isoflash::FLKSPREAD(flags, r.k2, zv2, zl2, 0.5, 0.5, spread, ignored, dz, nc);
    }
    if (spread != 0) {
      if (!reuse) copyfrom(kLnPhiL, std::span<double>(r.l2.data(), n));
      const double b = r.fracl1;
      const propmethods::RealVec wt = kwork(kDkDtVec), wp = kwork(kDkDpVec);
      for (std::size_t i = 0; i < n; ++i) {
        if (i >= static_cast<std::size_t>(ncv)) {
          k[i] = 0.0;
          if (i < wt.size()) wt.set(i, 0.0);
          if (i < wp.size()) wp.set(i, 0.0);
          continue;
        }
        const double k1 = r.k1[i], k2 = r.k2[i];
        const double d = (1.0 - b) * k1 + b * k2;
        k[i] = k1 * k2 / d;
        const double t1 = r.dkdtsave[i], t2 = wt.get(i), p1 = r.dkdpsave[i], p2 = wp.get(i);
        wt.set(i, (k2 * t1 + k1 * t2 - ((1.0 - b) * t1 + b * t2) * k[i]) / d);
        wp.set(i, (k2 * p1 + k1 * p2 - ((1.0 - b) * p1 + b * p2) * k[i]) / d);
      }
      combined = true;
    }
  }
  if (!combined) {
    ke.actdatapos = 1;
    clearsplit(r);
    phasesel = 12;
    // A phase of no water-free amount is skipped (its K-values stay 1), as
    // on the route without a second liquid; an empty composition has no
    // fugacities.
    KCALC1(ncv, nc, y, x, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, fv > 0.0 ? 1.0 : 0.0,
           liquid ? 1.0 : 0.0, flags, arg15, status);
  }
}

}  // namespace kvalfug
