// Henry's constants of dissolved gases in mixed solvents (HENRYK) and the
// Henry's-law K-value step of the K-value dispatcher (KHENRY).
#include <algorithm>
#include <cmath>
#include <vector>

#include "datamgr/workarray.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/khenry.h"
#include "kvalfug/kvbadinput.h"
#include "propmethods/mdload.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/xpcache.h"

namespace kvalfug {

namespace {

// Flag 0 marks a solvent, any other value a dissolved gas; the result is the solvents' total mole
// fraction.
double solventsum(int32_t nc, std::span<const double> x, std::span<const int32_t> flags) {
  double S = 0.0;
  for (int32_t j = 0; j < nc; ++j) {
    if (flags[static_cast<std::size_t>(j)] == 0) S += x[static_cast<std::size_t>(j)];
  }
  return S;
}

}  // namespace

bool HENRYK(int32_t nc, double T, double P, std::span<double> K, std::span<double> dKdT, int32_t d,
            std::span<const double> x, std::span<const int32_t> flags, std::span<const int32_t> keys,
            std::span<const double> coef, std::span<const double> PS, std::span<const double> DPS) {
  const double S = solventsum(nc, x, flags);
  // With practically no solvent the weights x/S would lose their meaning, so K and dKdT are left
  // as they were.
  if (S < 1e-8) return false;
  for (int32_t i = 1; i <= nc; ++i) {
    const auto si = static_cast<std::size_t>(i - 1);
    if (flags[si] == 0) continue;
    double L = 0.0, D = 0.0;
    for (int32_t j = 1; j <= nc; ++j) {
      const auto sj = static_cast<std::size_t>(j - 1);
      if (flags[sj] != 0) continue;
      // The weights are free of solutes and add up to 1: solvents at 0.6 and 0.2 beside a solute
      // at 0.2 get 0.75 and 0.25.
      const double w = x[sj] / S;
      // Solute 3 in solvent 1 has the key 30001; the position of the key, times four, is also
      // where its coefficients start.
      const auto it = std::find(keys.begin(), keys.end(), 10000 * i + j);
      if (it != keys.end()) {
        const double* c = coef.data() + 4 * (it - keys.begin());
        L += w * (c[0] + c[1] / T + c[2] * std::log(T) + c[3] * P);
        // Temperature derivative of the sum above: c[1]/T gives -c[1]/T^2, c[2] ln T gives c[2]/T,
        // and the pressure term gives nothing.
        D += w * (c[2] - c[1] / T) / T;
      } else if (w > 0.0) {
        // Without pair data the solute's own vapour pressure stands in; its
        // logarithm needs a positive value.
        KVCHECKPOS("HENRYK", "VAPOUR PRESSURE OF A SOLUTE WITHOUT HENRY COEFFICIENTS", PS[si]);
        L += w * std::log(PS[si]);
        D += w * DPS[si] / PS[si];
      }
    }
    // The clamp holds the exponential between about 1e-26 and 1e26, so it can neither overflow nor
    // vanish.
    K[si] = std::exp(std::clamp(L, -60.0, 60.0)) / P;
    if (d != 0) dKdT[si] = D * K[si];
  }
  return true;
}

void KHENRY(int32_t ncv, int32_t nc, double T, double P, std::span<const double> x, std::span<double> K,
            std::span<double> dKdT, int32_t d, std::span<double> lnphil, std::span<double> lnphiv, int32_t vflag,
            int32_t fug, double Plog) {
  propmethods::MDHENRY();
  const auto& md = propmethods::METHODDATA;
  // A set without Henry data, or data too short for its own counts, has no solutes.
  const bool held = propmethods::METHODCODES.kvalue.key != propmethods::kNoBlockKey && md.idatalen > 0;
  int32_t ns = held ? datamgr::iw(int64_t{md.idatabase} + 1) : 0;
  // With nc 3 and ns 2 the block must hold 6 integers (the count, 3 flags, 2 keys) and 8 reals,
  // four per key; this is tested before flags or keys are read.
  const bool whole = held && ns >= 0 && md.idatalen >= nc + 1 + ns && md.rdatalen >= 4 * ns;
  if (!whole) ns = 0;
  // Flags start at 0, so without whole data every component counts as a solvent and the later
  // steps find no solute to change.
  std::vector<int32_t> flags(static_cast<std::size_t>(nc)), keys(static_cast<std::size_t>(ns));
  std::vector<double> coef(4 * keys.size());
  if (whole) {
    for (int32_t i = 0; i < nc; ++i) flags[static_cast<std::size_t>(i)] = datamgr::iw(int64_t{md.idatabase} + 2 + i);
    for (int32_t k = 0; k < ns; ++k) keys[static_cast<std::size_t>(k)] = datamgr::iw(int64_t{md.idatabase} + nc + 2 + k);
    coef = propmethods::mdreals(1, static_cast<int32_t>(coef.size()));
  }
  // Same limit as in HENRYK, tested first so that a liquid without solvent does not cause a
  // property refresh. The refresh must precede the reads of the vapour pressures.
  if (solventsum(nc, x, flags) >= 1e-8) {
    propmethods::PROPREFRESH(d, T, P);
    std::vector<double> ps(static_cast<std::size_t>(nc)), dps(static_cast<std::size_t>(nc));
    for (int32_t i = 1; i <= nc; ++i) {
      ps[static_cast<std::size_t>(i - 1)] = propmethods::thvec(propmethods::kThVapPres, i);
      dps[static_cast<std::size_t>(i - 1)] = propmethods::thvec(propmethods::kThVapPresDT, i);
    }
    HENRYK(nc, T, P, K, dKdT, d, x, flags, keys, coef, ps, dps);
  }
  // Solutes get the same ln phi in both phases, so the two cancel in a difference; K itself is not
  // touched here.
  if (vflag == 1) {
    const double v = fug == 1 ? std::log(Plog) : 0.0;
    for (int32_t i = 0; i < nc; ++i) {
      if (flags[static_cast<std::size_t>(i)] == 0) continue;
      if (i < ncv) lnphiv[static_cast<std::size_t>(i)] = v;
      lnphil[static_cast<std::size_t>(i)] = v;
    }
  }
  // The activity route's Poynting, reference and ln gamma terms of the solutes.
  const int32_t variant = propmethods::METHODCODES.activity.option;
  // The units digit of the variant switches the Poynting term and the tens digit the reference
  // term: variant 10 clears lnphiref but not lnpoy.
  const bool poy = variant % 10 > 0, ref = variant / 10 % 10 > 0;
  const bool lng = ref && propmethods::METHODCODES.kvalue.option > 0;
  auto& a = FLACTVECS;
  // The loop also stops at the vector's own length, since these shared vectors start empty and may
  // be shorter than count.
  const auto clear = [&](std::vector<double>& v, int32_t count) {
    for (int32_t i = 0; i < std::min<int32_t>(count, static_cast<int32_t>(v.size())); ++i) {
      if (flags[static_cast<std::size_t>(i)] != 0) v[static_cast<std::size_t>(i)] = 0.0;
    }
  };
  if (poy) clear(a.lnpoy, ncv);
  if (ref) clear(a.lnphiref, ncv);
  if (lng) clear(a.aclng, nc);
}

}  // namespace kvalfug
