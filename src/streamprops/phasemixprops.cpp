// Kay's sums of a phase and the split at a given water fraction.
#include "streamprops/phasemixprops.h"

#include <algorithm>

#include "access/uomconvert.h"
#include "datamgr/dmrecords.h"
#include "propmethods/xpcomp.h"
#include "streamprops/srphaserecs.h"

namespace streamprops {

namespace {

// Missing values are recognised by lying below -1e35, not by equality with the marker itself.
constexpr double kMissing = -1.5e35, kMissingBelow = -1e35;
constexpr int32_t kUomGravity = 21;

// Block values 5 to 10 and the component column each sums.
struct Column {
  int32_t k, sector;
};
constexpr Column kColumns[] = {{5, propmethods::kCompMw}, {6, propmethods::kCompTc}, {7, propmethods::kCompPc},
                               {8, propmethods::kCompVc}, {9, propmethods::kCompZc}, {10, propmethods::kCompOmega}};

double col(int32_t sector, int32_t i) { return propmethods::compconst(sector, i); }

// MW / SG of component i; missing when either is.
double volume(int32_t i) {
  const double mw = col(propmethods::kCompMw, i), sg = col(propmethods::kCompSg, i);
  return mw < kMissingBelow || sg < kMissingBelow ? kMissing : mw / sg;
}

// Sum of x_i v(i) over the positive entries; missing at the first missing v.
template <class V>
double kaysum(std::span<const double> x, int32_t count, V v) {
  double s = 0.0;
  for (int32_t i = 1; i <= count; ++i) {
    const double xi = x[static_cast<std::size_t>(i - 1)];
    // Absent components are skipped before v(i) is read, so a missing constant of theirs cannot
    // spoil the sum.
    if (xi <= 0.0) continue;
    const double c = v(i);
    if (c < kMissingBelow) return kMissing;
    s += xi * c;
  }
  return s;
}

double gravity(double mw, double vol) {
  // Total mass over total ideal volume. Equal moles of MW 20, SG 0.5 (volume 40) and MW 100, SG
  // 1.0 (volume 100) give 60 / 70 = 0.857 before conversion. The volume test keeps an empty phase
  // from dividing by 0.
  if (mw < kMissingBelow || vol < kMissingBelow || vol <= 0.0) return kMissing;
  return accessif::UOMCONVERT(mw / vol, kUomGravity, datamgr::supsysword(datamgr::kSupSgCode), 1);
}

}  // namespace

void PHASEMIXPROPS(int32_t phase, int32_t fw, std::span<const double> x, double total, double water, int32_t& status,
                   int32_t count) {
  status = 0;
  const int32_t n = std::min(count, static_cast<int32_t>(x.size()));
  const bool present = total > 0.0;
  // e is the water-free share and f the water share: total 10 with water 2 gives 0.8 and 0.2.
  // Water above the total is held to e = 0.
  const double e = present ? std::max((total - water) / total, 0.0) : 0.0;
  const double f = present ? 1.0 - e : 0.0;
  const bool wet = fw > 0 && water > 0.0;
  // A missing dry sum stays missing; a missing water constant leaves the dry sum unmixed.
  const auto mix = [&](double s, double sw) { return s < kMissingBelow || sw < kMissingBelow ? s : s * e + f * sw; };
  for (const Column& c : kColumns) {
    const double s = present ? kaysum(x, n, [&](int32_t i) { return col(c.sector, i); }) : 0.0;
    setphasevalue(kRecDry, phase, c.k, s);
    setphasevalue(kRecWet, phase, c.k, wet ? mix(s, col(c.sector, fw)) : s);
  }
  const double vol = present ? kaysum(x, n, volume) : 0.0;
  // Reads back the molecular weights the loop above has just stored, so it must follow that loop.
  const double mwdry = phasevalue(kRecDry, phase, 5), mwwet = phasevalue(kRecWet, phase, 5);
  setphasevalue(kRecDry, phase, 11, gravity(mwdry, vol));
  setphasevalue(kRecWet, phase, 11, gravity(mwwet, wet ? mix(vol, volume(fw)) : vol));
  for (int32_t p : {5, 11, 10, 6, 7, 8, 9}) SRPMARKDONE(phase, p, 11);
}

void WATERSPLITGIVEN(int32_t fw, std::span<const double> x, std::span<double> xd, double& dry, double& w,
                     int32_t count) {
  const int32_t n = std::min({count, static_cast<int32_t>(x.size()), static_cast<int32_t>(xd.size())});
  if (fw <= 0 || fw > n) {
    std::copy_n(x.begin(), n, xd.begin());
    dry = 1.0;
    w = 0.0;
    return;
  }
  double scale = 1.0;
  if (w < 1e-10) {
    w = 0.0;
  } else if (w > 0.9999995) {
    w = 1.0;
  } else {
    // With x_w = 0.4 and w = 0.25 the scale is 1.333 and the water entry becomes 1.333 * 0.15 =
    // 0.2, the others summing to 0.8.
    scale = 1.0 / (1.0 - w);
  }
  dry = 1.0 - w;
  for (int32_t i = 0; i < n; ++i) xd[static_cast<std::size_t>(i)] = scale * x[static_cast<std::size_t>(i)];
  // Replaces the entry the loop wrote. It reads x again after xd was filled, so the two must not
  // share storage.
  xd[static_cast<std::size_t>(fw - 1)] = scale * (x[static_cast<std::size_t>(fw - 1)] - w);
}

}  // namespace streamprops
