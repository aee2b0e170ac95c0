// STAGESTRMFILL: the vapour or liquid leaving a stage of the loaded unit,
// from its stage profiles, into the set-up stream.
#include <algorithm>
#include <array>
#include <vector>

#include "addons/pkgcalls.h"
#include "flashdrv/flsolids.h"
#include "numerics/fuzzycmp.h"
#include "propmethods/thsethead.h"
#include "propmethods/wprop.h"
#include "simdb/probdims.h"
#include "streamprops/setupwrite.h"
#include "streamprops/stagemap.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"

namespace streamprops {

using namespace stagemap;

namespace {

constexpr double kMissing = kSpecMissing;

// The profiles of one stage of a unit.
struct Stage {
  int32_t unit, i, n;
  // Entry e of real sector d.
  double at(int32_t d, int32_t e) const {
    int32_t st = 0;
    return unitreal(unit, d, e, st);
  }
  double of(int32_t d) const { return at(d, i); }
  // Entry i of block b (0, 1, 2) of a sector of blocks of N.
  double block(int32_t d, int32_t b) const { return at(d, b * n + i); }
  std::vector<double> row(int32_t d, int32_t first, int32_t len) const {
    std::vector<double> v(static_cast<std::size_t>(std::max(len, 0)));
    unitreals(unit, d, first, v);
    return v;
  }
  int32_t word(int32_t d, int32_t e) const {
    int32_t st = 0;
    const int32_t w = unitint(unit, d, e, st);
    return st == 0 ? w : 0;
  }
};

// The solids of the problem: NCS1 with molecular weight from NCB + 1 on,
// NCS2 without from NCF + 1 on.
struct Solids {
  int32_t ncb, ncs1, ncf, ncs2;
};
Solids solids() {
  const flashdrv::FlBounds b = flashdrv::flbounds();
  const int32_t ncf = specncf();
  return {b.b1 - 1, std::max(b.e2 - b.b1 + 1, 0), ncf, std::max(specnct() - ncf, 0)};
}

double sum(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return s;
}

// Writes v into composition sectors of the set-up stream, divided by its
// sum when normalise is set and the sum is positive; true when so divided.
bool putrow(std::vector<double> v, std::initializer_list<int> sectors, bool normalise) {
  const double s = sum(v);
  const bool divided = normalise && s > 0.0;
  for (std::size_t j = 0; j < v.size(); ++j) {
    const double x = divided ? v[j] / s : v[j];
    for (int sec : sectors) setsucv(sec, static_cast<int32_t>(j + 1), x);
  }
  return divided;
}

// The item number of a liquid request on a stage of a unit with two
// liquid phases: the liquid that the stage actually holds.
int32_t twoliquids(const Stage& g, int32_t phase, int32_t n, int32_t mode) {
  if (g.word(kHead, kAlgorithm) != kTwoLiquids || phase != 2 || n >= 6 || mode == 2 ||
      g.word(kHead, kSwitch) == 1)
    return n;
  const double f1 = g.block(kF1, 0), f2 = g.block(kF2, 0), f1m = g.block(kF1, 1), f2m = g.block(kF2, 1);
  if (!(f1 > 0.0 && f2 > 0.0)) return n;
  if (f1m <= 0.0) return 7;
  if (f2m <= 0.0) return 6;
  return f1 - f1m < 1e-12 && f2 - f2m < 1e-12 ? n : 8;
}

// The request of a unit kept by an add-on algorithm, for the package hook:
// the set-up stream's main record, z, y, x and s (the address of value
// 1 of each), then unit, stage, phase,
// item number and result mode; the remaining words are spare.
void addonrequest(int32_t unit, int32_t i, int32_t phase, int32_t n, int32_t mode) {
  const auto& s = simdb::srcurrent(1);
  std::array<int32_t, 5> ints{unit, i, phase, n, mode};
  std::array<int32_t, 27> spare{};
  std::array<void*, 37> words{};
  // Each record by the address of its first value's first word.
  for (std::size_t k = 0; k < 5; ++k) words[k] = &datamgr::iw(2 * (int64_t{s.real[k]} + 1) - 1);
  for (std::size_t k = 0; k < 5; ++k) words[5 + k] = &ints[k];
  for (std::size_t k = 0; k < spare.size(); ++k) words[10 + k] = &spare[k];
  addons::PKGCALL(addons::PkgEntry::UNITCALCHOOK, words);
}

// The solids of a liquid stream: those with molecular weight join the
// liquid, those without are carried beside it.
void fillsolids(const Stage& g, const Solids& sd, int32_t mode) {
  const double l1 = g.of(kL1), l2 = g.of(kL2);
  if (sd.ncs1 > 0) {
    const double s = g.of(kS1);
    const double sm = mode == 1 && l2 > 0.0 ? s * l1 / l2 : s;
    if (sm > 0.0) {
      const double lr = surv(11), t = lr + sm;
      const double hs = g.of(kHS1) <= -1e35 ? 0.0 : g.of(kHS1);
      setsurv(25, lr / t);
      setsurv(31, sm / t);
      setsurv(11, t);
      setsurv(32, hs);
      setsurv(34, kMissing);
      setsurv(12, (lr * surv(12) + sm * hs) / t);
      for (int32_t j = 1; j <= sd.ncb; ++j) setsucv(2, j, lr * sucv(2, j) / t);
      const int32_t width = sd.ncs1 + sd.ncs2;
      const std::vector<double> us = g.row(kUS, (g.i - 1) * width + 1, sd.ncs1);
      for (int32_t k = 1; k <= sd.ncs1; ++k) {
        const int32_t j = sd.ncb + k;
        const double sj = us[static_cast<std::size_t>(k - 1)] / s;
        setsucv(5, j, sj);
        setsucv(2, j, (lr * sucv(2, j) + sm * sj) / t);
      }
    }
  }
  if (sd.ncs2 > 0) {
    const double x = g.of(kA2);
    const double xm = mode == 1 && numerics::FUZZYCMP(l2, 0.0) != 0 ? x * l1 / l2 : x;
    setsurv(35, xm);
    setsurv(36, g.of(kHS2));
    setsurv(38, kMissing);
    if (xm > 0.0) {
      const int32_t width = sd.ncs1 + sd.ncs2;
      const std::vector<double> us = g.row(kUS, (g.i - 1) * width + sd.ncs1 + 1, sd.ncs2);
      for (int32_t k = 1; k <= sd.ncs2; ++k) {
        const double v = us[static_cast<std::size_t>(k - 1)] / x;
        setsucv(5, sd.ncf + k, v);
        setsucv(2, sd.ncf + k, v);
      }
    }
  }
}

// The liquid of a two-liquid stage: the first (6), the second (7) or both
// (8), compositions as stored.
void fillliquids(const Stage& g, int32_t n, int32_t mode, int32_t nc) {
  const auto pool = [&](int32_t d) { return g.row(d, g.word(kPoolOffset, g.i) + 1, nc); };
  if (n == 6 || n == 7) {
    const int32_t f = n == 6 ? kF1 : kF2;
    setsurv(11, mode == 1 ? g.block(f, 1) : g.block(f, 0));
    setsurv(12, g.block(kHL, n - 5));
    setsurv(26, g.block(kHL, n - 5));
    putrow(pool(n == 6 ? kQ1 : kQ2), {2, 4}, false);
  } else {
    const double a = g.block(kF1, 1), b = g.block(kF2, 1), t = a + b, wa = a / t, wb = b / t;
    setsurv(11, t);
    setsurv(12, wa * g.block(kHL, 1) + wb * g.block(kHL, 2));
    setsurv(26, surv(12));
    const std::vector<double> q1 = pool(kQ1), q2 = pool(kQ2);
    std::vector<double> q(q1.size());
    for (std::size_t j = 0; j < q.size(); ++j) q[j] = wa * q1[j] + wb * q2[j];
    putrow(q, {2, 4}, false);
  }
  setsurv(28, kMissing);
  setsurv(4, kMissing);
}

}  // namespace

void STAGESTRMFILL(int32_t unit, int32_t i, int32_t phase, int32_t item, int32_t mode) {
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  Stage g{unit, i, 0};
  g.n = g.word(kHead, kStages);
  const int32_t n = twoliquids(g, phase, item, mode);
  const bool liquids = phase == 2 && n >= 6 && g.block(kF1, 0) > 0.0;
  // A mixture of the two liquids with neither present has no defined
  // rate or composition: the stage counts as empty.
  if (liquids && n == 8 && !(g.block(kF1, 1) + g.block(kF2, 1) > 0.0)) return;

  setsuiw(20, g.word(kCode, i) % 100);
  if (g.word(kHead, kAlgorithm) == kAddOnAlgorithm) {
    addonrequest(unit, i, phase, item, mode);
    return;
  }
  const Solids sd = solids();
  if (sd.ncs1 + sd.ncs2 > 0) {
    setsurv(31, 0.0);
    for (int32_t j = 1; j <= specnct(); ++j) setsucv(5, j, 0.0);
  }
  setsurv(14, 0.0);
  setsurv(15, 0.0);
  if (phase == 1) {
    setsurv(19, 1.0);
    setsurv(25, 0.0);
    setsurv(26, 0.0);
    for (int32_t j = 1; j <= nc; ++j) setsucv(4, j, 0.0);
  } else {
    setsurv(19, 0.0);
    setsurv(25, 1.0);
    setsurv(20, 0.0);
    putrow(g.row(kYC, (i - 1) * nc + 1, nc), {3}, true);
  }
  setsurv(3, 0.0);
  setsurv(4, 0.0);
  setsurv(1, g.of(kT));
  setsurv(2, g.of(kP));
  bool filled = false;
  if (phase == 1) {
    setsurv(11, mode == 2 ? g.of(kV2) : g.of(kV1));
    setsurv(12, g.of(kHV));
    setsurv(20, g.of(kHV));
    setsurv(22, g.of(kCV));
    setsurv(3, g.of(kAV));
    filled = putrow(g.row(kYC, (i - 1) * nc + 1, nc), {3, 2}, true);
  } else if (liquids) {
    if (n <= 8) fillliquids(g, n, mode, nc);
  } else {
    setsurv(11, mode == 2 ? g.of(kL2) : g.of(kL1));
    setsurv(12, g.of(kHL));
    setsurv(26, g.of(kHL));
    setsurv(28, g.of(kCL));
    setsurv(4, g.of(kAL));
    filled = putrow(g.row(kXC, (i - 1) * nc + 1, nc), {4, 2}, true);
  }
  if (phase == 2) fillsolids(g, sd, mode);
  const auto& h = propmethods::THSETHEAD;
  const double t = g.of(kT), p = g.of(kP);
  if (filled && h.fwpos > 0 && t > 0.0 && p > 0.0) {
    for (int32_t ph : {2, 1}) {
      double w = 0.0, dw = 0.0;
      propmethods::WPROP(2, h.setopt[2], t, p, w, dw, ph, h.setopt[1], 0, 6, 0.0);
      setsurv(ph == 2 ? 17 : 18, dw);
    }
  }
}

}  // namespace streamprops
