// SOLIDDENSITY: densities of the solids of a stream from the solid density
// correlation (data type 1331) of each solid component at 101.325 kPa;
// NORMPRESENCE: the normalised composition of the entries present.
#include <algorithm>
#include <span>
#include <vector>

#include "addons/soliddenshook.h"
#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "propmethods/nodataline.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "streamprops/strmphasemass.h"

namespace streamprops {

namespace {

constexpr double kMissing = -1.5e35;
constexpr int32_t kPackageStored = 1;  // keeps the solids' molar density in the stream
constexpr int32_t kPackageVolume = 4;  // its solid volumes come from the package, which gives none
constexpr int kSolidDensityWord = 34;  // main value: molar density of the solids, missing until computed

using flashdrv::rv;
double comp(int sector, int32_t i) { return datamgr::dw(flashdrv::flrecbase(sector) + i); }
double mw(int32_t i) { return propmethods::compconst(propmethods::kCompMw, i); }

// The components (numbers from 1) of a solid kind: 1 those with a
// molecular weight, 2 the others, each a run of the solid range.
struct Range {
  int32_t first, count;
};
Range range(int kind) {
  const int32_t p1 = simdb::probdim(propmethods::kPdSolidPart1);
  return {propmethods::solidfirst() + (kind == 2 ? p1 : 0),
          kind == 1 ? p1 : simdb::probdim(propmethods::kPdSolidPart2)};
}

// Solid densities of every solid component at the stream temperature, by
// position in the solid range; none when the database holds no solid
// density data (every density formed from them is then missing).
std::vector<double> densities() {
  if (!propmethods::XPREADY(propmethods::kXpSolidDensity)) return {};
  const auto n = static_cast<std::size_t>(std::max(propmethods::solidcount(), 1));
  std::vector<double> rho(n, 0.0), drho(n, 0.0);
  propmethods::XPCALC(propmethods::kXpSolidDensity, propmethods::XPSETNUMBER(propmethods::kXpSolidDensity),
                      static_cast<int32_t>(n), 0, 0, 0, rv(1), 101.325, rho, drho);
  return rho;
}

// 1 / sum (x_i / rho_i) over the entries of x (from the first component of
// r) above 1e-10; missing when a present component has no positive density.
double inverse_sum(std::span<const double> x, Range r, const std::vector<double>& rho) {
  double inv = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (x[k] <= 1e-10) continue;
    const auto at = static_cast<std::size_t>(r.first - propmethods::solidfirst()) + k;
    if (at >= rho.size() || rho[at] <= 0.0) return kMissing;
    inv += x[k] / rho[at];
  }
  return inv > 0.0 ? 1.0 / inv : kMissing;
}

// The solid composition of a kind, normalised over the entries present.
std::vector<double> solids(Range r) {
  std::vector<double> s(static_cast<std::size_t>(r.count)), x(s.size());
  std::vector<int32_t> present(s.size());
  for (int32_t k = 0; k < r.count; ++k) s[static_cast<std::size_t>(k)] = comp(5, r.first + k);
  double sum = 0.0;
  NORMPRESENCE(s, x, present, 1, 1e-10, sum);
  return x;
}

// Package 1: the package's hook when the stream holds the package's
// results (sub-record kind 2), then the solids' molar density kept in the
// stream (computed once from the correlations; status kXpNoData without
// their data), the mass density from the solid molecular weight, and
// share1 the solids' mass fraction of the whole stream.
void stored(SolidDensities& d, int32_t& status) {
  int32_t read = 1;
  simdb::SRSUBIO(1, 2, 1, read);
  if (read == 0) addons::SOLIDDENSHOOK();
  const int32_t n = simdb::probdim(simdb::kPdVectorLength);
  double mv = 0.0, ml = 0.0, ms = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    if (comp(3, i) > 1e-20) mv += mw(i) * comp(3, i);
    if (comp(4, i) > 1e-20) ml += mw(i) * comp(4, i);
    if (comp(5, i) > 1e-20) ms += mw(i) * comp(5, i);
  }
  double molar = rv(kSolidDensityWord);
  if (molar < 1e-10) {
    const Range r = range(1);
    std::vector<double> s(static_cast<std::size_t>(std::max(r.count, 0)));
    for (int32_t k = 0; k < r.count; ++k) s[static_cast<std::size_t>(k)] = comp(5, r.first + k);
    const bool present = std::any_of(s.begin(), s.end(), [](double v) { return v > 1e-10; });
    const std::vector<double> rho = present ? densities() : std::vector<double>{};
    if (present && rho.empty()) status = propmethods::kXpNoData;
    molar = present ? inverse_sum(s, r, rho) : kMissing;
    if (molar != kMissing) flashdrv::setrv(kSolidDensityWord, molar);
  }
  if (molar != kMissing) {
    d.molar = molar;
    d.mwsolid = d.all = ms * molar;
  }
  const double mass = rv(19) * mv + rv(25) * ml + rv(31) * ms;
  if (mass > 1e-20) d.share1 = rv(31) * ms / mass;
}

}  // namespace

void NORMPRESENCE(std::span<const double> x, std::span<double> out, std::span<int32_t> present, int32_t option,
                  double threshold, double& sum) {
  sum = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (option == 1) present[i] = x[i] > threshold ? 1 : 0;
    if (present[i] != 0) sum += x[i];
  }
  for (std::size_t i = 0; i < x.size(); ++i) out[i] = present[i] != 0 && sum > 0.0 ? x[i] / sum : 0.0;
}

void SOLIDDENSITY(int32_t stream, SolidDensities& d, int32_t& status) {
  d = {kMissing, kMissing, kMissing, kMissing, 0.0, 0.0};
  status = 0;
  const int32_t previous = simdb::srcurrent(2).number;
  simdb::SRSET(stream, 10);
  const double sf = rv(31), other = rv(35), rate = rv(11);
  if (sf < 1e-10 && other < 1e-10) {
    status = 2;
    return;
  }
  const int32_t package = propmethods::METHPACKAGE(propmethods::METHODCODES.kvalue.code);
  if (package == kPackageStored) {
    stored(d, status);
    if (previous > 0 && previous != stream) simdb::SRSET(previous, 10);
    return;
  }
  if (package == kPackageVolume) return;
  const Range r1 = range(1), r2 = range(2);
  const bool has1 = r1.count > 0 && sf > 1e-10, has2 = r2.count > 0 && other > 1e-10;
  const std::vector<double> rho = has1 || has2 ? densities() : std::vector<double>{};
  if ((has1 || has2) && rho.empty()) status = propmethods::kXpNoData;
  double mw1 = 0.0;
  if (has1) {
    const std::vector<double> x = solids(r1);
    for (int32_t k = 0; k < r1.count; ++k) mw1 += x[static_cast<std::size_t>(k)] * mw(r1.first + k);
    d.molar = inverse_sum(x, r1, rho);
    if (d.molar != kMissing) d.mwsolid = mw1 * d.molar;
  }
  if (has2) d.other = inverse_sum(solids(r2), r2, rho);
  if (has1 && !has2) {
    d.all = d.mwsolid;
    d.share1 = 1.0;
  } else if (has2 && !has1) {
    d.all = d.other;
    d.share2 = 1.0;
  } else if (has1 && has2) {
    const double m1 = mw1 * sf * rate, m2 = other;
    d.share1 = m1 / (m1 + m2);
    d.share2 = m2 / (m1 + m2);
    if (d.molar != kMissing && d.other != kMissing) d.all = (m1 + m2) / (m2 / d.other + sf * rate / d.molar);
  }
}

}  // namespace streamprops
