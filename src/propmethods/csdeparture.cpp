// CSDEPARTURE and REDPOLYTAB: the generalized enthalpy and entropy
// departures looked up in the tables of cstables.h at the reduced state.
#include <cmath>
#include <cstddef>

#include "propmethods/csdep.h"
#include "propmethods/cstables.h"
#include "propmethods/pmbadinput.h"

namespace propmethods {

namespace {

// TABINT2D on table k (1-based) of a store at (tr, x2): value and its Tr and
// x2 derivatives.
template <std::size_t N, std::size_t M>
void lookup(const std::array<double, N>& store, const std::array<CsTable, M>& index, int k, double tr, double x2,
            double& value, double& dtr, double& dx2, int32_t& status) {
  const CsTable& t = index[static_cast<std::size_t>(k - 1)];
  const Vec all(store);
  const std::size_t s = static_cast<std::size_t>(t.start - 1), n1 = static_cast<std::size_t>(t.n1),
                    n2 = static_cast<std::size_t>(t.n2);
  TABINT2D(dx2, dtr, value, status, t.n1, t.n2, all.subspan(s + n1 + n2, n1 * n2), x2, all.subspan(s + n1, n2), tr,
           all.subspan(s, n1));
}

// 2 (liquid or above the critical point) when Tr >= 1 or Pr >= 1, else the phase word.
int32_t effective_phase(int32_t phase, double tr, double pr) { return tr >= 1.0 || pr >= 1.0 ? 2 : phase; }

}  // namespace

double csmixsqrtdlnt(int32_t nc, Vec pc, double p, Vec tc, double t, Vec vc, Vec vc3, Vec y, Vec zc) {
  const double h = 1e-5 * t;
  double tu = 0.0, td = 0.0, pcm = 0.0, vm = 0.0;
  CSMIXSQRT(nc, pc, pcm, p, tc, tu, t + h, vc, vc3, vm, y, zc);
  CSMIXSQRT(nc, pc, pcm, p, tc, td, t - h, vc, vc3, vm, y, zc);
  return std::log(tu / td) / (2.0 * h);
}

void CSDEPARTURE(int32_t phase, int32_t nc, int32_t code, Vec rdata, int32_t /*rlen*/, Vec y, double t, double p,
                 double& wm, double& pr, double& tr, double& dep, double& ddep, int32_t& status) {
  status = 0;
  const std::size_t n = nc > 0 ? static_cast<std::size_t>(nc) : 0;
  // A set whose stored data lack the six blocks would be read past their end.
  if (rdata.size() < 6 * n) PMFATAL("CSDEPARTURE", "METHOD DATA TOO SHORT");
  const auto block = [&](std::size_t k) { return rdata.subspan((k - 1) * n, n); };
  wm = 0.0;
  for (std::size_t i = 0; i < n; ++i) wm += y[i] * block(3)[i];
  double tcm = 0.0, pcm = 0.0, vm = 0.0;
  switch (code) {
    case 215:
      CSMIXDOT(nc, block(2), pcm, block(1), tcm, y);
      break;
    case 216:
      CSMIXSQRT(nc, block(2), pcm, p, block(1), tcm, t, block(4), block(6), vm, y, block(5));
      break;
    case 217:
      CSMIXSQRT2(nc, block(2), pcm, block(1), tcm, y);
      break;
    case 201:
      CSMIXVCTC(nc, block(2), pcm, block(4), block(1), tcm, vm, block(5), y);
      break;
    case 218:
      CSMIXZCPC(nc, wm, pcm, block(1), tcm, block(4), block(5), vm, y);
      break;
    default:
      break;
  }
  tr = t / tcm;
  pr = p / pcm;
  if (pr < 1e-6) {
    dep = 0.0;
    return;
  }
  const int32_t eff = effective_phase(phase, tr, pr);
  const int simple = tr >= 1.4 ? 1 : eff == 1 ? 4 : tr < 0.9 ? 3 : 2;
  const int dev = eff == 1 ? 9 : tr < 0.9 ? 8 : pr > 2.0 ? 7 : tr < 1.25 ? 6 : 5;
  double l0 = 0.0, dl0 = 0.0, pl0 = 0.0, d1 = 0.0, dd1 = 0.0, pd1 = 0.0;
  lookup(kCsEnthalpyStore, kCsEnthalpyIndex, simple, tr, std::log(pr), l0, dl0, pl0, status);
  if (status != 0) return;
  lookup(kCsEnthalpyStore, kCsEnthalpyIndex, dev, tr, pr, d1, dd1, pd1, status);
  if (status != 0) return;
  // (H - Hig)/R = -Tcm F(Tr, Pr), F = exp(L0) + wm D1.
  const double e = std::exp(l0), f = e + wm * d1, ftr = e * dl0 + wm * dd1;
  dep = -f / tr;
  ddep = -ftr;
  if (code == 216) {
    // The exponent of this rule follows T, and so do Tcm and Pcm (in the same
    // ratio: Pcm = R Tcm Zm/Vm): with g = d ln Tcm/dT, dTr/dT = (1 - T g)/Tcm
    // and dPr/dT = -Pr g add their terms.
    const double g = csmixsqrtdlnt(nc, block(2), p, block(1), t, block(4), block(6), y, block(5));
    const double fpr = e * pl0 / pr + wm * pd1;
    ddep += g * (t * ftr - tcm * f + tcm * pr * fpr);
  }
}

void REDPOLYTAB(double& s1, double b, double& out, int32_t& status, int32_t phase, double wm, double pr, double tr) {
  status = 0;
  if (pr < 0.001) {
    out = 0.0;
    return;
  }
  const int32_t eff = effective_phase(phase, tr, pr);
  const int simple = eff == 1 ? 4 : tr > 1.1 ? 1 : tr < 0.75 ? 3 : 2;
  double s0 = 0.0, d = 0.0, dx = 0.0;
  lookup(kCsEntropyStore, kCsEntropyIndex, simple, tr, simple >= 3 ? std::log(pr) : pr, s0, d, dx, status);
  if (status != 0) return;
  if (simple == 4 && pr < 0.1) s0 *= 10.0 * pr;
  double s1d = 0.0;
  if (eff == 2 && tr < 1.0) {
    const double p8 =
        -660.08698 +
        tr * (7766.7774 +
              tr * (-40007.379 +
                    tr * (116582.6 + tr * (-209756.24 +
                                           tr * (238673.14 + tr * (-167856.45 + tr * (66762.602 - 11504.984 * tr)))))));
    const double p4 = -0.28997623 + tr * (0.96418856 + tr * (-1.3344703 + tr * (0.82575807 - 0.1893941 * tr)));
    s1d = 2.3025851 * (p8 + (pr - 0.6) * p4);
  } else {
    lookup(kCsEntropyStore, kCsEntropyIndex, eff == 1 ? 6 : 5, tr, pr, s1d, d, dx, status);
    if (status != 0) return;
  }
  s1 = s1d * wm + s0;
  out = b - s1;
}

}  // namespace propmethods
