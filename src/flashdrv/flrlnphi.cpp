// FLRLNPHI: one phase's fugacity coefficients on the set's own route.
#include "flashdrv/flrlnphi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "propmethods/methoddata.h"

namespace flashdrv {

namespace {

// The routes' component flags and a pure component's composition and
// coefficients, kept between calls.
std::vector<int32_t> FLAGS;
std::vector<double> PURE, PURELNPHI, PHASELNPHI;

// The first evaluation of each kind (0 vapour, 1 liquid) since a
// FlrLnphiRecord opened: its T, P, root settings, flags, composition,
// coefficients and Z.
struct Evaluation {
  bool held = false;
  double t = 0.0, p = 0.0, z = 0.0;
  int32_t iseudi = 0, iseudp = 0;
  std::vector<int32_t> flags;
  std::vector<double> w, lnphi;
};
struct Record {
  int32_t open = 0;
  Evaluation kind[2];
};
Record RECORD;

// Whether e is the evaluation of w on FLAGS at a's T and P under the root
// settings in force, to the last bit.
bool same(const Evaluation& e, const FlashRArgs& a, std::span<const double> w) {
  const propmethods::MethodData& md = propmethods::METHODDATA;
  return e.t == a.t && e.p == a.p && std::equal(w.begin(), w.end(), e.w.begin(), e.w.end()) &&
         e.iseudi == md.iseudi && e.iseudp == md.iseudp && e.flags == FLAGS;
}

// The evaluation of w on the components of FLAGS, with the phase's Z; the
// record's where it holds the same evaluation.
bool evaluate(const FlashRArgs& a, bool liquid, std::span<const double> w, std::span<double> lnphi, double& z) {
  Evaluation& e = RECORD.kind[liquid ? 1 : 0];
  if (RECORD.open > 0 && e.held && same(e, a, w)) {
    std::copy(e.lnphi.begin(), e.lnphi.end(), lnphi.begin());
    z = e.z;
    return true;
  }
  z = 0.0;
  int32_t status = 0, numder = 0;
  if (liquid)
    kvalfug::FLCALC(a.ncl, w, lnphi, a.t, a.p, z, 0, FLAGS, 0, status, numder);
  else
    kvalfug::FVCALC(a.ncl, w, lnphi, a.t, a.p, z, 0, FLAGS, 0, status, numder);
  if (status != 0) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncv); ++i)
    if (FLAGS[i] > 0 && !std::isfinite(lnphi[i])) return false;
  if (RECORD.open > 0 && !e.held) {
    const propmethods::MethodData& md = propmethods::METHODDATA;
    e.held = true;
    e.t = a.t;
    e.p = a.p;
    e.z = z;
    e.iseudi = md.iseudi;
    e.iseudp = md.iseudp;
    e.flags = FLAGS;
    e.w.assign(w.begin(), w.end());
    e.lnphi.assign(lnphi.begin(), lnphi.end());
  }
  return true;
}

// FLAGS on the components of the feed.
void feedflags(const FlashRArgs& a) {
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  FLAGS.assign(n, 0);
  for (std::size_t i = 0; i < nv; ++i) FLAGS[i] = a.z[i] > 0.0 ? 1 : 0;
}

}  // namespace

FlrLnphiRecord::FlrLnphiRecord() { ++RECORD.open; }

FlrLnphiRecord::~FlrLnphiRecord() {
  if (--RECORD.open > 0) return;
  for (Evaluation& e : RECORD.kind) e.held = false;
}

bool flrlnphi(const FlashRArgs& a, bool liquid, std::span<const double> w, std::span<double> lnphi) {
  feedflags(a);
  double z = 0.0;
  return evaluate(a, liquid, w, lnphi, z);
}

bool flrphasez(const FlashRArgs& a, bool liquid, std::span<const double> w, double& z) {
  feedflags(a);
  PHASELNPHI.assign(static_cast<std::size_t>(a.ncl), 0.0);
  double zz = 0.0;
  if (!evaluate(a, liquid, w, PHASELNPHI, zz) || !std::isfinite(zz) || !(zz > 0.0)) return false;
  z = zz;
  return true;
}

void flrpointphases(const FlashRArgs& a, bool dew, std::span<double> feed, std::span<double> inc) {
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  double zsum = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double z = i < nv && a.z[i] > 0.0 ? a.z[i] : 0.0;
    zsum += feed[i] = z;
    sum += inc[i] = z > 0.0 && a.k[i] > 0.0 ? (dew ? z / a.k[i] : z * a.k[i]) : 0.0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    feed[i] /= zsum;
    inc[i] /= sum;
  }
}

bool flrpurephase(const FlashRArgs& a, std::size_t key, bool liquid, double& lnphi, double& z) {
  const auto n = static_cast<std::size_t>(a.ncl);
  if (key >= n) return false;
  FLAGS.assign(n, 0);
  PURE.assign(n, 0.0);
  PURELNPHI.assign(n, 0.0);
  FLAGS[key] = 1;
  PURE[key] = 1.0;
  if (!evaluate(a, liquid, PURE, PURELNPHI, z)) return false;
  lnphi = PURELNPHI[key];
  return true;
}

}  // namespace flashdrv
