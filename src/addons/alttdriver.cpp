// ALTTDRIVER: transport properties of the alternative package (method
// 765), and ALTPROPSETUP, the factor of its ammonia-purification K-values.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "access/uomconvert.h"
#include "addons/altdrivers.h"
#include "addons/altpkg.h"
#include "addons/pkgcalls.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "streamprops/mixgravity.h"

namespace addons {

namespace {

// Gets viscosity, conductivity or surface tension from the package and, separately, a factor from
// the fractions of package codes 1, 3, 4 and 16. ALTTDRIVER maps four compositions to slots, loads
// those it needs into a TranCall one at a time, and makes the vapour call for phase 0 or the
// liquid call otherwise. For a liquid it asks for up to three values, with a water share, with
// none and for pure water, and blends the first and the last. Both entry points run ALTPKGSETUP
// before they read ALTPKG. Transport values come back in unit set 2 and are converted to set 1.
constexpr double kMissing = -1.5e35;
constexpr int32_t kClassTemp = 1, kClassPres = 4;
// Unit set of the package's transport values.
constexpr int32_t kPkgTransportSet = 2;

// The class of property p (1 viscosity, 2 conductivity, 3 surface tension).
int32_t pclass(int32_t p) { return p == 1 ? 40 : p == 2 ? 35 : 42; }

double fromset2(double v, int32_t p) { return accessif::UOMCONVERT(v, pclass(p), kPkgTransportSet, 1); }

// The package's transport call and the vectors it works on.
struct TranCall {
  float tp = 0.0f, pp = 0.0f, refp = 14.7f, reft = 519.7f;
  std::vector<float> comp, second;
  std::array<float, 32> result{};
  std::array<float, 17> work{};
  int32_t prop = 0;
  // The composition vector from a vector by slot: element 1 is 1.0.
  void set(const std::vector<double>& byslot) {
    std::fill(comp.begin(), comp.end(), 0.0f);
    comp[0] = 1.0f;
    // Slot 3 is byslot[2] and goes to comp[3], behind the leading 1.0. The fill above is needed
    // because the same vector serves several calls in a row.
    for (std::size_t s = 0; s < byslot.size() && s + 1 < comp.size(); ++s) comp[s + 1] = static_cast<float>(byslot[s]);
  }
  float vapour(float mw, float va, float aa) {
    float word = 0.0f;
    result[4] = mw;
    std::array<void*, 11> w{&tp, &pp, comp.data(), result.data(), &prop, &refp, &mw, &va, &word, &reft, &aa};
    PKGCALL(PkgEntry::PKGTRANCALL1, w);
    return prop == 1 ? result[9] : prop == 2 ? result[10] : 0.0f;
  }
  void liquid(float water) {
    float copy = water, w1 = 0.0f, w2 = 0.0f, w3 = 0.0f, w4 = 0.0f, w5 = 0.0f;
    std::array<void*, 16> w{&tp,  &pp,  comp.data(), &water, result.data(), &prop, &copy, &refp,
                            &reft, work.data(), &w1, &w2, &w3, &w4, second.data(), &w5};
    PKGCALL(PkgEntry::PKGTRANCALL2, w);
  }
  // The liquid value of the last call: the mixture's (words 17, 18, 20)
  // or the water's (23, 24, 25).
  float liquidvalue(bool water) const {
    const std::size_t k = water ? (prop == 1 ? 22 : prop == 2 ? 23 : 24) : (prop == 1 ? 16 : prop == 2 ? 17 : 19);
    return result[k];
  }
};

}  // namespace

void ALTTDRIVER(const AltTransport& in, double& r1, double& r2, double& r3, int32_t& status) {
  if (in.method != 765) return;
  ALTPKGSETUP(in.nc);
  const AltModel m = altmodel('T', in.method, in.nc);
  const auto n = static_cast<std::size_t>(std::max(in.nc, 0));
  // The four compositions by slot; slots outside 1 to NC count as unmapped.
  std::array<std::vector<double>, 4> byslot;
  std::array<AltUnmapped, 4> un;
  const std::array<std::span<const double>, 4> src{in.a, in.b, in.c, in.d};
  for (std::size_t v = 0; v < 4; ++v) {
    byslot[v].assign(n, 0.0);
    un[v] = altmap(m.slots, src[v].first(n), byslot[v]);
  }
  // Only the composition of the phase asked for is reported, c for phase 0 and d otherwise. This
  // comes before the presence test, so the message appears even when the package is not there.
  altunmapped(un[in.phase == 0 ? 2 : 3], "", "ALT PACKAGE TRANSPORT");
  r1 = r2 = r3 = 0.0;
  status = 0;
  if (!PKGPRESENT(in.phase == 0 ? PkgEntry::PKGTRANCALL1 : PkgEntry::PKGTRANCALL2)) {
    status = kPkgStatusNotAvailable;
    return;
  }
  for (auto& v : byslot) {
    double total = 0.0;
    auto count = static_cast<int32_t>(n);
    std::array<void*, 3> w{v.data(), &count, &total};
    PKGCALL(PkgEntry::PKGCOMPVAL, w);
  }
  int32_t pcount = 0;
  std::array<void*, 1> wc{&pcount};
  PKGCALL(PkgEntry::PKGTRANCOUNT, wc);
  // Room for the package's components and for every slot of the problem.
  TranCall call;
  const std::size_t size = static_cast<std::size_t>(std::max<int32_t>(pcount, in.nc)) + 1;
  call.comp.assign(size, 0.0f);
  call.second.assign(size, 0.0f);
  call.prop = in.prop;
  call.tp = static_cast<float>(accessif::UOMCONVERT(in.t, kClassTemp, 1, alttempset()));
  call.pp = static_cast<float>(accessif::UOMCONVERT(in.p, kClassPres, 1, altpresset()));

  if (in.phase == 0) {
    double vx = 0.0, va = 0.0, ax = 0.0, aa = 0.0;
    streamprops::MIXGRAVITY(streamprops::kMgMolWeight, 1, in.nc, in.w, in.c.first(n), vx, va, ax, aa);
    call.set(byslot[2]);
    r2 = fromset2(call.vapour(aa > 0.0 ? static_cast<float>(va) : 0.0f, static_cast<float>(va), static_cast<float>(aa)),
                  in.prop);
    call.set(byslot[0]);
    r1 = ax > 0.0 ? fromset2(call.vapour(static_cast<float>(vx), static_cast<float>(va), static_cast<float>(aa)), in.prop)
                  : kMissing;
    return;
  }

  const double a = in.g, b = in.h;
  // The package slot (from 1) of component i, 0 for none.
  const auto slotof = [&](int32_t i) {
    // Checks both the component position and the slot, as the result is used to index vectors of
    // length n.
    const int32_t s = i >= 1 && static_cast<std::size_t>(i) <= std::min(n, m.slots.size())
                          ? m.slots[static_cast<std::size_t>(i - 1)]
                          : 0;
    return s >= 1 && static_cast<std::size_t>(s) <= n ? s : 0;
  };
  if (a > 0.0) {
    std::vector<double> d = byslot[3];
    // With in.g 3 and in.h 1 the free-water slot gains 0.25, the same share that the call gets as
    // its water argument. d is a copy, so byslot[3] keeps its values.
    if (const int32_t fw = slotof(propmethods::THSETHEAD.fwpos); fw > 0)
      d[static_cast<std::size_t>(fw - 1)] += b / (a + b);
    call.set(d);
    call.liquid(static_cast<float>(b / (a + b)));
    r2 = fromset2(call.liquidvalue(false), in.prop);
    call.set(byslot[1]);
    call.liquid(0.0f);
    r1 = fromset2(call.liquidvalue(false), in.prop);
  }
  // When water has no slot r3 stays 0, and the viscosity and conductivity rules below then give a
  // missing r2.
  if (const int32_t ws = slotof(in.w); ws > 0 && b > 0.0) {
    std::vector<double> water(n, 0.0);
    water[static_cast<std::size_t>(ws - 1)] = 1.0;
    call.set(water);
    call.liquid(1.0f);
    r3 = fromset2(call.liquidvalue(true), in.prop);
  }
  // There is something to blend only when both weights are positive. Otherwise r2 stands, unless
  // in.f exceeds 99 percent of in.e, say 0.995 against 1: then the pure-water value replaces it
  // and r1 is marked missing.
  if (!(a * b > 0.0)) {
    if (in.f > 0.99 * in.e) {
      r2 = r3;
      r1 = kMissing;
    }
    return;
  }
  if (in.prop == 3) {
    r2 = (a * r2 + b * r3) / (a + b);
  } else if (!(r2 > 0.0) || !(r3 > 0.0)) {
    // The viscosity and conductivity rules need two positive values.
    r2 = kMissing;
  } else if (in.prop == 1) {
    // With equal weights, values 1 and 8 give ((1 + 2) / 2) cubed = 3.375, not the plain mean of
    // 4.5.
    r2 = std::pow((a * std::cbrt(r2) + b * std::cbrt(r3)) / (a + b), 3);
  } else {
    // The water-free liquid's mean molecular weight, over its components.
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      s += in.d[i] * propmethods::compconst(propmethods::kCompMw, static_cast<int32_t>(i + 1));
    const double mw = propmethods::compconst(propmethods::kCompMw, in.w);
    // Each weight is multiplied by its molecular weight and the inverse squares are averaged: with
    // equal products, values 1 and 2 give sqrt(2 / 1.25), about 1.265.
    r2 = std::sqrt((a * s + b * mw) / (a * s / (r2 * r2) + b * mw / (r3 * r3)));
  }
}

void ALTPROPSETUP(double p, int32_t nc, std::span<const double> x, std::span<const double> y, int32_t& first,
                  int32_t& second, double& value) {
  ALTPKGSETUP(nc);
  const double pp = accessif::UOMCONVERT(p, kClassPres, 1, altpresset());
  // first and second become the positions, counted from 1, of the components with package codes 3
  // and 4; 0 means there is none.
  first = second = 0;
  value = 1.0;
  std::array<double, 4> xs{}, ys{};
  constexpr std::array<int32_t, 4> kCodes{1, 3, 4, 16};
  for (int32_t i = 0; i < nc && static_cast<std::size_t>(i) < ALTPKG.code.size(); ++i) {
    for (std::size_t s = 0; s < kCodes.size(); ++s) {
      if (ALTPKG.code[static_cast<std::size_t>(i)] != kCodes[s]) continue;
      xs[s] = x[static_cast<std::size_t>(i)];
      ys[s] = y[static_cast<std::size_t>(i)];
      if (s == 1) first = i + 1;
      if (s == 2) second = i + 1;
    }
  }
  for (auto* v : {&xs, &ys}) {
    double total = 0.0;
    int32_t count = 4;
    std::array<void*, 3> w{v->data(), &count, &total};
    PKGCALL(PkgEntry::PKGCOMPVAL, w);
  }
  // A product that is not above 0, as when code 3 or 4 is absent, leaves value at 1. With xs[1] +
  // xs[2] of 1, pp of 14.7 and ys[2] of 0.2 it becomes 0.378 - 0.018 = 0.36.
  if (xs[1] * xs[2] * ys[1] * ys[2] > 0.0) value = 0.378 * std::pow((xs[1] + xs[2]) * pp / 14.7, 0.186) - 0.09 * ys[2];
}

}  // namespace addons
