// XPCALC: the correlations of one data set evaluated for a component list,
// with the tables, the extrapolation beyond the limits, the family bounds
// and the mass basis; and the check of the temperature it is given.
#include <algorithm>
#include <cmath>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/timing.h"
#include "datamgr/workarray.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcalc.h"
#include "propmethods/xpcomp.h"
#include "propmethods/xpcurrent.h"
#include "propmethods/xpdump.h"

namespace propmethods {

namespace {

// For these types the output vectors are indexed from the first solid component, not from
// component 1; XPCALC's inrange and pos depend on it.
bool solidtype(int32_t type) { return type == 311 || type == 312 || type == 1321 || type == 1331; }
bool logtype(int32_t type) { return type == 1001 || type == 1222 || type == 1902 || type == 1907; }

// k and w both count from 1, so with a width of 5, word 1 of entry 3 is word 11 of the sector.
int32_t entryword(int k, int w) { return datamgr::iw(int64_t{XPCURRENT.int3} + int64_t{k - 1} * XPCURRENT.width + w); }
double realword(int32_t r, int j) { return datamgr::dw(int64_t{XPCURRENT.real1} + r + j); }

// The values of a table entry (form 800 to 899) at t (K): logarithmic
// interpolation (ln Y linear in 1/T) for code 2 between two positive values,
// else linear with extrapolation from the nearer grid point. The grid is in
// kelvin, so are the table's factors. j carries the interval from the
// previous entry of the call that quotes the same grid (desc).
void table(int32_t code, int32_t desc, int32_t r, double cvf, double t, int32_t ifdrv, int32_t& lastdesc,
           int& j, double& y, double& dy, XpDumpEntry& dump) {
  // A descriptor of 12005 means 5 grid points stored after real word 12.
  const int32_t g = desc / 1000, npts = desc % 1000;
  const auto grid = [&](int i) { return realword(g, i); };
  const auto value = [&](int i) { return realword(r, XPCURRENT.coefoff + i); };
  if (npts <= 1) {
    y = npts == 1 ? cvf * value(1) : 0.0;
    dy = 0.0;
    dump.interp = 1;
    return;
  }
  // The search starts at point 2 and falls back to the last point, so j - 1 is always a valid
  // point: a t below the grid uses the first interval, one above it the last. Reusing j is sound
  // because t is the same throughout one XPCALC call.
  if (desc != lastdesc) {
    j = npts;
    for (int i = 2; i <= npts; ++i) {
      if (t <= grid(i)) {
        j = i;
        break;
      }
    }
    lastdesc = desc;
  }
  const double t0 = grid(j - 1), t1 = grid(j), y0 = value(j - 1), y1 = value(j);
  if (code == 2 && y0 > 0.0 && y1 > 0.0) {
    // b is the slope of ln Y against 1/T, and the exponent below equals b (1/t - 1/t0). With Y = 1
    // at 300 K and 4 at 400 K, the midpoint in 1/T, 342.86 K, gives 2, the geometric mean.
    const double b = std::log(y1 / y0) * t0 * t1 / (t0 - t1);
    const double e = std::exp(b * (t0 - t) / (t0 * t));
    y = cvf * y0 * e;
    dy = -b * y0 * e / (t * t);
    if (ifdrv > 0) dy *= cvf;
    dump.interp = 1;
    return;
  }
  // One straight line through both points, anchored at the upper one, serves inside and outside
  // the grid. With 10 at 300 K and 20 at 400 K the slope is 0.1, so 420 K gives 22.
  dy = (cvf * y0 - cvf * y1) / (t0 - t1);
  XPEXTRAP({}, 1, cvf * y1, dy, t1, t, y, dy);
  dump.interp = 2;
}

[[noreturn]] void nodata(int32_t type) {
  datamgr::msgint(1) = type;
  datamgr::MSGABORT(1990002100, " ");
}

}  // namespace

// Not a pure query: XPFIND makes the data set it finds the current one.
bool XPHASDATA(int32_t type) {
  int32_t found = 0;
  XPFIND(type, XPSETNUMBER(type), found);
  return found != 0;
}

void XPTEMPCHECK(int32_t type, double t) {
  if (std::isfinite(t) && t > 0.0) return;
  datamgr::msgint(1) = type;
  datamgr::MSGABORT(1990002101, " ");
}

void XPCALC(int32_t type, int32_t set, int32_t ncomps, int32_t iconly, int32_t ifdrv, int32_t iextrp, double t,
            double p, const RealVec& val, const RealVec& drv) {
  const double stamp = datamgr::TIMERENTER(kTimeXPCALC);
  int32_t found = 0;
  XPFIND(type, set, found);
  if (found == 0) nodata(type);
  XPTEMPCHECK(type, t);
  const XpCurrent& x = XPCURRENT;
  // Only entries that fit whole in the sector count: 47 words of width 5 hold 9.
  const int32_t entries = std::clamp(x.width > 0 ? std::min(x.entries, x.int3len / x.width) : 0, 0, x.listlen);
  const int32_t listlen = std::clamp(x.listlen, 0, x.int2len);
  const int32_t maxcix = iconly != 0 && ncomps == 1 ? 1 : entries;
  // A single component is picked only when ncomps is 1 and iconly is not 0; otherwise c0 is 0 and
  // the loop walks the whole list.
  const int32_t c0 = ncomps == 1 ? iconly : 0;
  const auto nout = static_cast<std::size_t>(std::max(ncomps, 0));
  val.fill(nout, 0.0);
  drv.fill(nout, 0.0);
  const int32_t jextrp = iextrp != 0 ? iextrp : logtype(type) ? 2 : 1;
  const bool solid = solidtype(type);
  const int32_t f0 = solidfirst(), fl = f0 + solidcount() - 1;
  const auto inrange = [&](int32_t n) { return solid ? n >= f0 && n <= fl : n >= 1 && n <= ncomps; };
  const auto listentry = [&](int i) { return datamgr::iw(int64_t{x.int2} + i); };

  XpForm f;
  XpTemp u;
  double tu = t;
  // Neither start value can match a usable entry, so the first one always decodes its code and
  // searches its grid.
  int32_t lastcode = 0, lastdesc = -1;
  int interval = 0;
  XpDumpEntry dump;
  for (int i = 1; i <= maxcix; ++i) {
    int32_t n = 0, k = 0;
    std::size_t pos = 0;
    if (c0 == 0) {
      n = listentry(i);
      k = i;
      if (!inrange(n)) continue;
      pos = static_cast<std::size_t>(solid ? n - f0 : n - 1);
    } else {
      n = c0;
      if (solid && !inrange(n)) continue;
      for (int l = 1; l <= listlen && k == 0; ++l) {
        if (listentry(l) == n) k = l;
      }
      // The list may be longer than the stored entries, so a component can be listed and still
      // have no data.
      if (k == 0 || k > entries) continue;
    }
    if (pos >= val.size() || (ifdrv > 0 && pos >= drv.size())) continue;
    const int32_t code = entryword(k, 1);
    if (code <= 1000000) continue;
    // A code of 5001004 splits into form 5, class 1 and unit 4. Neighbouring entries often share a
    // code, so tu is converted again only when it changes.
    if (code != lastcode) {
      f.ideqn = code / 1000000;
      f.itempc = code / 1000 % 1000;
      f.itempu = code % 1000;
      u = XPTCONV(f.itempc, f.itempu);
      tu = u.a3 * t + u.a4;
      lastcode = code;
    }
    const int32_t basis = entryword(k, 2), nw = entryword(k, 4), r = entryword(k, 5);
    f.logbas = std::max(basis / 1000000 % 1000, 1);
    const int32_t molbas = basis / 1000 % 1000;
    const bool table800 = f.ideqn >= 800 && f.ideqn <= 899;
    const int32_t ncoef = table800 ? nw % 1000 : std::clamp(nw, 0, kXpMaxCoef);
    // Word 9 is the last fixed word read below, so the record must reach it even with few
    // coefficients. A record that does not fit leaves the component at 0.
    if (r < 0 || int64_t{r} + std::max(x.coefoff + ncoef, 9) > x.real1len) continue;
    f.cvf = realword(r, 1);
    XPAUXVAL = realword(r, 2);
    dump = {.ideqn = f.ideqn, .itempc = f.itempc, .itempu = f.itempu, .logbas = f.logbas,
            .molbas = molbas, .jextrp = jextrp, .nocoef = ncoef, .cvf = f.cvf};

    double y = 0.0, dy = 0.0;
    if (table800) {
      const int32_t g = nw / 1000;
      if (g < 0 || int64_t{g} + ncoef > x.real1len) continue;
      // Tables take their interpolation code from the data type alone; the caller's iextrp has no
      // effect on them.
      table(logtype(type) ? 2 : 1, nw, r, f.cvf, t, ifdrv, lastdesc, interval, y, dy, dump);
      dump.jextrp = logtype(type) ? 2 : 1;
    } else {
      f.tmin = realword(r, 4);
      f.tmax = realword(r, 5);
      // The upper limit moves down by 0.01 in the entry's unit, so temperatures just under the
      // stored limit are already extrapolated, with the stored bound value placed at the shifted
      // limit.
      if (type == kXpLiquidDensity) f.tmax -= 0.01;
      f.n = ncoef;
      f.c.fill(0.0);
      for (int j = 1; j <= ncoef; ++j) f.c[static_cast<std::size_t>(j - 1)] = realword(r, x.coefoff + j);
      f.tc = compconst(kCompTc, n);
      f.pc = compconst(kCompPc, n);
      f.tb = compconst(kCompTb, n);
      dump.tmin = f.tmin;
      dump.tmax = f.tmax;
      dump.coef = std::span<const double>(f.c.data(), static_cast<std::size_t>(ncoef));
      // Outside the limits XPEQN leaves y and dy untouched, and XPEXTRAP must fill them. The
      // stored bound values are already in final units, so cvf is not applied again.
      const int32_t range = XPEQN(f, tu, ifdrv, y, dy);
      dump.interp = range == 0 ? 0 : 2;
      if (range != 0) {
        const bool above = range > 0;
        const double yb = realword(r, above ? 8 : 6), dyb = realword(r, above ? 9 : 7);
        XPEXTRAP(u, jextrp, yb, dyb, above ? f.tmax : f.tmin, tu, y, dy);
      }
    }
    // The bounds act before the mass conversion, so they apply to the value on the entry's own
    // basis.
    XPLIMIT(type / 100, y, dy);
    if (molbas == 2) {
      const double mw = compconst(kCompMw, n);
      // Densities have mass in the numerator and are divided: with a molecular weight of 18.015,
      // 1000 becomes about 55.5. Other quantities are per mass and are multiplied.
      const bool divide = type == kXpLiquidDensity || type == kXpSolidDensity;
      y = divide ? y / mw : y * mw;
      dy = divide ? dy / mw : dy * mw;
    }
    val.set(pos, y);
    if (ifdrv > 0) drv.set(pos, dy);
  }
  // The dump details describe only the last entry that got as far as filling them, while val and
  // drv cover the whole call.
  if (dumpwanted()) {
    XPDUMP({type, set, ncomps, iconly, maxcix, ifdrv, iextrp, t, p}, dump, val, drv);
  }
  datamgr::TIMERLEAVE(kTimeXPCALC, stamp);
}

}  // namespace propmethods
