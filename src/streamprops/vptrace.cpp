// The trace level and values of the vapour-pressure routines, the Reid
// simulations' composition table and the comparison tables of SPETVP.
#include "streamprops/vptrace.h"

#include <cmath>
#include <cstdio>

#include "access/rptwrite.h"
#include "datamgr/coremem.h"
#include "flashdrv/flstream.h"
#include "kvalfug/kwork.h"
#include "propmethods/realvec.h"
#include "propmethods/thsethead.h"
#include "simdb/runswitches.h"
#include "streamprops/spropblocks.h"

namespace streamprops {

namespace {

using propmethods::RealVec;

RealVec area(int32_t h, int32_t n) { return RealVec::work(h, static_cast<std::size_t>(n)); }

// Percent change from a to b; 0 when a is 0.
double pct(double a, double b) { return a != 0.0 ? 100.0 * (b - a) / a : 0.0; }

std::string cmp(std::size_t i) {
  char b[16];
  std::snprintf(b, sizeof b, "CMP %4zu", i + 1);
  return b;
}

// dst = src(i) divided by their sum (as they are for a sum not above 0).
template <class F>
void normalcopy(const RealVec& dst, std::size_t n, F src) {
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += src(i);
  for (std::size_t i = 0; i < n; ++i) dst.set(i, s > 0.0 ? src(i) / s : src(i));
}

// The component with z above 0.0001 whose value changes most in percent
// from a(i) to b(i); n when there is none.
template <class A, class B>
std::size_t worst(std::span<const double> z, std::size_t n, A a, B b) {
  std::size_t w = n;
  double big = -1.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double c = std::fabs(pct(a(i), b(i)));
    if (z[i] > 1e-4 && c > big) {
      big = c;
      w = i;
    }
  }
  return w;
}

void line(const std::string& text) { accessif::RPTWRITE(text); }
std::string iter(int32_t it) { return "SPETVP ITER=" + std::to_string(it) + " "; }

}  // namespace

int32_t vptracelevel() { return simdb::runswitch(kSpTraceWord) % 10; }

std::string vpnum(double v) {
  char b[32];
  std::snprintf(b, sizeof b, " %14.6G", v);
  return b;
}

void vpcomptable(std::string_view header, int32_t nc) {
  line(std::string(header));
  for (int32_t i = 1; i <= nc; ++i) {
    const double v = flashdrv::cv(flashdrv::Comp::Z, i);
    char b[16];
    std::snprintf(b, sizeof b, "%4d", i);
    if (v > 0.0) line(b + vpnum(v));
  }
}

void TvpTrace::start(int32_t lv, int32_t n, int32_t fwpos, std::span<const double> z, std::span<const double> y) {
  level = lv;
  if (level < 2) return;
  nc = n;
  fw = fwpos;
  // Zero-filled; without storage the tables are left out rather than the
  // run ended.
  bool all = true;
  for (int32_t* h : {&oldk, &oldkx, &newkx, &oldy, &newy}) {
    *h = datamgr::ICMGTR(nc, 11);
    all = all && *h != 0;
  }
  if (!all) {
    finish();
    level = 1;
    return;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) {
    area(oldk, nc).set(i, z[i] > 0.0 ? y[i] / z[i] : 0.0);
    area(oldkx, nc).set(i, y[i]);
  }
}

void TvpTrace::term(std::size_t i, double kx) const {
  if (level >= 2) area(newkx, nc).set(i, kx);
}

void TvpTrace::kvalues(int32_t it, std::span<const double> z, std::span<const double> k, std::span<const double> y,
                       double waterx) const {
  if (level < 2) return;
  const auto n = static_cast<std::size_t>(nc);
  const RealVec ok = area(oldk, nc), okx = area(oldkx, nc), nkx = area(newkx, nc);
  std::size_t ia = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (std::fabs(nkx.get(i) - okx.get(i)) > std::fabs(nkx.get(ia) - okx.get(ia))) ia = i;
  line(iter(it) + cmp(ia) + " OLD KX=" + vpnum(okx.get(ia)) + " CAL KX=" + vpnum(nkx.get(ia)) +
       " MAX ABS CHG=" + vpnum(nkx.get(ia) - okx.get(ia)));
  const std::size_t ik = worst(z, n, [&](std::size_t i) { return ok.get(i); }, [&](std::size_t i) { return k[i]; });
  if (ik < n)
    line(iter(it) + cmp(ik) + " OLD K=" + vpnum(ok.get(ik)) + " CAL K=" + vpnum(k[ik]) +
         " MAX PCT CHG=" + vpnum(pct(ok.get(ik), k[ik])));
  if (level >= 3) {
    const RealVec nx = kvalfug::kwork(kvalfug::kKvCompX), ny = kvalfug::kwork(kvalfug::kKvCompY);
    for (std::size_t i = 0; i < n; ++i) {
      if (!(z[i] > 0.0)) continue;
      std::string l = cmp(i);
      if (static_cast<int32_t>(i) + 1 == fw)
        l += " XWD   =" + vpnum(propmethods::THSETHEAD.xwsol) + " X(I)  =" + vpnum(z[i]) + " WATERX=" +
             vpnum(waterx) + " YI=" + vpnum(y[i]) + " K=" + vpnum(k[i]);
      else
        l += " NX    =" + vpnum(nx.get(i)) + " NY=" + vpnum(ny.get(i)) + " K=" + vpnum(k[i]);
      line(i == ik ? l + " ** KWORST" : l);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    ok.set(i, k[i]);
    okx.set(i, nkx.get(i));
  }
}

void TvpTrace::vapour(int32_t it, std::span<const double> z, std::span<const double> y) const {
  if (level < 2) return;
  const auto n = static_cast<std::size_t>(nc);
  const RealVec oy = area(oldy, nc), ny = area(newy, nc), nkx = area(newkx, nc);
  normalcopy(oy, n, [&](std::size_t i) { return y[i]; });
  normalcopy(ny, n, [&](std::size_t i) { return nkx.get(i); });
  const auto get = [](const RealVec& v) { return [&v](std::size_t i) { return v.get(i); }; };
  const std::size_t iy = worst(z, n, get(oy), get(ny));
  if (iy < n)
    line(iter(it) + cmp(iy) + " OLD Y=" + vpnum(oy.get(iy)) + " NEW Y=" + vpnum(ny.get(iy)) +
         " MAX PCT CHG=" + vpnum(pct(oy.get(iy), ny.get(iy))));
  if (level < 3) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(z[i] > 0.0)) continue;
    const std::string l = cmp(i) + " YOLD=" + vpnum(oy.get(i)) + " YNEW=" + vpnum(ny.get(i)) +
                          " PCT DIF=" + vpnum(pct(oy.get(i), ny.get(i)));
    line(i == iy ? l + " ** WORST" : l);
  }
}

void TvpTrace::finish() {
  if (level < 2) return;
  for (int32_t* h : {&oldk, &oldkx, &newkx, &oldy, &newy})
    if (*h != 0) datamgr::CMFRER(*h);
}

}  // namespace streamprops
